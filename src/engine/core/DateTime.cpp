/*
 * Implements tick-based spans and dates, their calendar fields, time zone conversion and the two
 * text forms. A date is one tick count from 0001-01-01; TryCreate turns fields into ticks through
 * DaysFromCivil, and CivilFromTicks goes back whenever a field is read. Results from doubles pass
 * through SaturatedTicks and sums through SaturatedAdd, and the DateTime constructor then clamps
 * to the calendar range. UtcNow and UtcOffset consult a process-wide, mutex-guarded clock first,
 * so a replaced clock or offset reaches Now and the conversions too.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

// The range has to be checked before llround, whose result is unspecified for values that do not
// fit. NaN is tested first because it would pass both comparisons.
TimeSpan SaturatedTicks(double ticks) {
    if (std::isnan(ticks)) return TimeSpan::Zero();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (ticks >= 9223372036854775808.0) return TimeSpan::MaxValue();
    if (ticks <= -9223372036854775808.0) return TimeSpan::MinValue();
    return TimeSpan(std::llround(ticks));
}

int64_t SaturatedAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum can only overflow when both operands have the same sign, so the sign of b tells which
    // end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end of the year. January
    // and February therefore belong to the year before.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before month n counted from March: 0, 31, 61 and so
    // on.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int64_t DaysTo0001 = -719162;  // DaysFromCivil(1, 1, 1)

struct Civil {
    int year, month, day;
};

Civil CivilFromTicks(int64_t ticks) {
    // Days since 0000-03-01, the origin of the 400-year eras of 146097 days. Tick 0 gives 306,
    // which the steps below turn into month index 10, day 1, and so 0001-01-01.
    int64_t z = ticks / TimeSpan::TicksPerDay + DaysTo0001 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365; the last term keeps the final day of an era
    // from counting as year 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

int ClampInt(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// An empty utcNow or utcOffset means the system's own clock or time zone. The mutex guards both.
struct Clock {
    std::mutex mutex;
    std::function<DateTime()> utcNow;
    std::optional<TimeSpan> utcOffset;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

// Reads fixed-width or variable-width digit fields from text; any mismatch sets failed.
class Scanner {
public:
    explicit Scanner(std::string_view text_) : text(text_) {}
    // Stops after maxCount digits, leaving the rest for the next call. A failure does not stop the
    // scan, so the values mean nothing until Ok has been checked.
    int Digits(size_t minCount, size_t maxCount, size_t* count = nullptr) {
        int value = 0;
        size_t n = 0;
        while (n < maxCount && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos++] - '0');
            ++n;
        }
        if (n < minCount) failed = true;
        if (count) *count = n;
        return value;
    }
    void Expect(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
        } else {
            failed = true;
        }
    }
    bool Accept(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Text left over after the last field is a failure too.
    bool Ok() const { return !failed && pos == text.size(); }

private:
    std::string_view text;
    size_t pos = 0;
    bool failed = false;
};

}  // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return SaturatedTicks(days * static_cast<double>(TicksPerDay));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return SaturatedTicks(hours * static_cast<double>(TicksPerHour));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SaturatedTicks(minutes * static_cast<double>(TicksPerMinute));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return SaturatedTicks(seconds * static_cast<double>(TicksPerSecond));
}
TimeSpan TimeSpan::FromMilliseconds(double ms) {
    return SaturatedTicks(ms * static_cast<double>(TicksPerMillisecond));
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    return TimeSpan(SaturatedAdd(ticks, o.ticks));
}
TimeSpan TimeSpan::operator-(TimeSpan o) const {
    return *this + -o;
}
TimeSpan TimeSpan::operator-() const {
    // The smallest value has no positive counterpart in 64 bits, so its negation saturates.
    return TimeSpan(ticks == INT64_MIN ? INT64_MAX : -ticks);
}
TimeSpan TimeSpan::operator*(double factor) const {
    return SaturatedTicks(static_cast<double>(ticks) * factor);
}
TimeSpan TimeSpan::operator/(double divisor) const {
    // Dividing by zero does not trap: in floating point it gives infinity, which saturates, or NaN
    // for 0 / 0, which becomes zero.
    return SaturatedTicks(static_cast<double>(ticks) / divisor);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind_) {
    year = ClampInt(year, 1, 9999);
    // Year and month are clamped before the day, whose limit depends on them; for month 13
    // DaysInMonth would return 0. With all fields in range TryCreate cannot return an empty
    // result, so it can be dereferenced.
    month = ClampInt(month, 1, 12);
    *this =
        *TryCreate(year, month, ClampInt(day, 1, DaysInMonth(year, month)), ClampInt(hour, 0, 23),
                   ClampInt(minute, 0, 59), ClampInt(second, 0, 59), ClampInt(millisecond, 0, 999), kind_);
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    // Whole days since 0001-01-01, so that date itself gives 0. Second 60 was already refused
    // above, so leap seconds cannot be expressed.
    int64_t days = DaysFromCivil(year, month, day) - DaysTo0001;
    int64_t t = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(t, kind);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DateTime::Year() const {
    return CivilFromTicks(ticks).year;
}
int DateTime::Month() const {
    return CivilFromTicks(ticks).month;
}
int DateTime::Day() const {
    return CivilFromTicks(ticks).day;
}

int DateTime::DayOfYear() const {
    int64_t days = ticks / TimeSpan::TicksPerDay + DaysTo0001;
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1) + 1);
}

DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const {
    // Two limits apply: the sum saturates at 64 bits, then the constructor clamps it to the years
    // 1 to 9999.
    return DateTime(SaturatedAdd(ticks, span.Ticks()), kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset depends on the instant; a second look settles the days when it changes.
    TimeSpan guess = UtcOffset(DateTime(ticks, DateTimeKind::Utc));
    // Say the offset goes from +1 to +2 hours at 01:00 UTC. Local 01:30 that day, read as UTC,
    // guesses +2; looking again at 23:30 UTC the day before finds +1, and the result is 00:30 UTC.
    TimeSpan offset = UtcOffset(Add(-guess));
    return Add(-offset).WithKind(DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // One lookup is enough here, as the ticks already name a UTC instant.
    return Add(UtcOffset(*this)).WithKind(DateTimeKind::Local);
}

TimeSpan DateTime::UtcOffset(DateTime utc) {
    {
        Clock& clock = TheClock();
        std::lock_guard lock(clock.mutex);
        if (clock.utcOffset) return *clock.utcOffset;
    }
    int64_t seconds = (utc.ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r is not required to do this by itself.
    tzset();  // pick up a changed TZ
    if (!localtime_r(&t, &local)) return TimeSpan::Zero();
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

DateTime DateTime::UtcNow() {
    std::function<DateTime()> hook;
    {
        Clock& clock = TheClock();
        std::lock_guard lock(clock.mutex);
        // The hook is copied and called after the lock is released. A hook that calls SetClock or
        // UtcOffset would otherwise block on the mutex its own thread holds.
        hook = clock.utcNow;
    }
    if (hook) return hook().WithKind(DateTimeKind::Utc);
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

void DateTime::SetClock(std::function<DateTime()> utcNow) {
    Clock& clock = TheClock();
    std::lock_guard lock(clock.mutex);
    clock.utcNow = std::move(utcNow);
}

void DateTime::SetUtcOffset(std::optional<TimeSpan> offset) {
    Clock& clock = TheClock();
    std::lock_guard lock(clock.mutex);
    clock.utcOffset = offset;
}

void DateTime::ResetClock() {
    Clock& clock = TheClock();
    std::lock_guard lock(clock.mutex);
    clock.utcNow = nullptr;
    clock.utcOffset.reset();
}

// The fraction of a second is cut off, not rounded, and the kind is not recorded, so parsing the
// text back can lose both.
std::string DateTime::ToInvariantString() const {
    Civil c = CivilFromTicks(ticks);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
    Scanner s(text);
    int month = s.Digits(1, 2);
    s.Expect('/');
    int day = s.Digits(1, 2);
    s.Expect('/');
    int year = s.Digits(4, 4);
    s.Expect(' ');
    int hour = s.Digits(1, 2);
    s.Expect(':');
    int minute = s.Digits(1, 2);
    s.Expect(':');
    int second = s.Digits(1, 2);
    if (!s.Ok()) return std::nullopt;
    // The scanner checks only the shape; TryCreate refuses impossible values such as 02/30/2024.
    return TryCreate(year, month, day, hour, minute, second);
}

std::string DateTime::ToIso8601Utc() const {
    DateTime d = kind == DateTimeKind::Local ? ToUniversalTime() : *this;
    Civil c = CivilFromTicks(d.ticks);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07dZ", c.year, c.month, c.day, d.Hour(),
                  d.Minute(), d.Second(), static_cast<int>(d.ticks % TimeSpan::TicksPerSecond));
    return buf;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    Scanner s(text);
    int year = s.Digits(4, 4);
    s.Expect('-');
    int month = s.Digits(2, 2);
    s.Expect('-');
    int day = s.Digits(2, 2);
    s.Expect('T');
    int hour = s.Digits(2, 2);
    s.Expect(':');
    int minute = s.Digits(2, 2);
    s.Expect(':');
    int second = s.Digits(2, 2);
    int64_t fraction = 0;
    if (s.Accept('.')) {
        size_t count = 0;
        fraction = s.Digits(1, 7, &count);
        // Pads the digits to seven so that they count ticks: ".5" reads as 5 with one digit and
        // becomes 5,000,000 ticks, half a second.
        for (size_t i = count; i < 7; ++i)
            fraction *= 10;
    }
    s.Expect('Z');
    if (!s.Ok()) return std::nullopt;
    auto date = TryCreate(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
    if (!date) return std::nullopt;
    // The fraction is added as ticks because TryCreate takes nothing finer than milliseconds. It
    // stays below one second, so even the last second of 9999 remains in range.
    return DateTime(date->ticks + fraction, DateTimeKind::Utc);
}

}  // namespace engine
