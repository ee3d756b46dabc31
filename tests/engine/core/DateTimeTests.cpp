/*
 * Pins down the date and time-span types: splitting into calendar fields, text forms, saturating
 * arithmetic and conversion between UTC and local time. Both types count ticks of 100 ns, dates
 * from the start of year 1. A date also carries a kind, which equality ignores, so the tests
 * compare the kind separately where it matters. The clock tests change process-wide state (the
 * clock, the UTC offset and the TZ variable) and therefore use a fixture that cleans up after
 * them.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace engine {

// Readable failure messages.
void PrintTo(const DateTime& d, std::ostream* os) {
    *os << d.ToIso8601Utc() << " kind " << int(d.Kind());
}

namespace {

TEST(DateTimeTest, CalendarFieldsOfKnownDates) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        int dayOfYear;
        DayOfWeek weekday;
    };
    // The days of the year show the leap rule: 1 March 1900 is 31 + 28 + 1 = 60, and 29 February
    // 2000 is 31 + 29 = 60, because a century year is a leap year only when 400 divides it.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, DayOfWeek::Monday},
        {1900, 3, 1, 12, 0, 0, 0, 60, DayOfWeek::Thursday},  // 1900 is not a leap year
        {1970, 1, 1, 0, 0, 0, 0, 1, DayOfWeek::Thursday},
        {2000, 2, 29, 23, 59, 59, 999, 60, DayOfWeek::Tuesday},
        {2024, 12, 31, 6, 7, 8, 9, 366, DayOfWeek::Tuesday},
        {9999, 12, 31, 23, 59, 59, 999, 365, DayOfWeek::Friday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        DateTime d(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(d.Year(), c.y);
        EXPECT_EQ(d.Month(), c.mo);
        EXPECT_EQ(d.Day(), c.d);
        EXPECT_EQ(d.Hour(), c.h);
        EXPECT_EQ(d.Minute(), c.mi);
        EXPECT_EQ(d.Second(), c.s);
        EXPECT_EQ(d.Millisecond(), c.ms);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(d.DayOfWeek(), c.weekday);
        EXPECT_EQ(d.Date(), DateTime(c.y, c.mo, c.d));
        EXPECT_EQ(d.TimeOfDay(), d - d.Date());
    }
    // There are 719,162 days from the start of year 1 to the Unix epoch, each of 864,000,000,000
    // ticks.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    // The maximum is the last tick of year 9999. The fields reach 9,990,000 ticks into the last
    // second and 0.9999 ms adds the missing 9,999, so dropping the fraction of a millisecond would
    // fall short.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddMilliseconds(0.9999), DateTime::MaxValue());
}

TEST(DateTimeTest, InvalidFieldsAreRejectedOrClamped) {
    EXPECT_FALSE(DateTime::TryCreate(1900, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(2023, 2, 29));
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(0, 1, 1));
    EXPECT_FALSE(DateTime::TryCreate(10000, 1, 1));
    EXPECT_FALSE(DateTime::TryCreate(2020, 13, 1));
    EXPECT_FALSE(DateTime::TryCreate(2020, 4, 31));
    EXPECT_FALSE(DateTime::TryCreate(2020, 1, 1, 24));
    EXPECT_FALSE(DateTime::TryCreate(2020, 1, 1, 0, 60));
    EXPECT_FALSE(DateTime::TryCreate(2020, 1, 1, 0, 0, 60));
    EXPECT_FALSE(DateTime::TryCreate(2020, 1, 1, 0, 0, 0, 1000));
    // The constructor clamps where TryCreate refuses. Fields are clamped one by one with no carry:
    // day 31 becomes 28, hour 25 becomes 23 and minute -1 becomes 0.
    EXPECT_EQ(DateTime(2023, 2, 31, 25, -1), DateTime(2023, 2, 28, 23, 0));
}

TEST(DateTimeTest, TextFormsRoundTripByteExact) {
    struct Case {
        DateTime date;
        const char* invariant;
        const char* iso;
    };
    const Case cases[] = {
        {DateTime::MinValue(), "01/01/0001 00:00:00", "0001-01-01T00:00:00.0000000Z"},
        {DateTime::MaxValue(), "12/31/9999 23:59:59", "9999-12-31T23:59:59.9999999Z"},
        {DateTime(2024, 2, 29, 7, 5, 9) + TimeSpan(1234567), "02/29/2024 07:05:09",
         "2024-02-29T07:05:09.1234567Z"},
        {DateTime(1999, 12, 31, 23, 0, 0), "12/31/1999 23:00:00", "1999-12-31T23:00:00.0000000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(c.date.ToInvariantString(), c.invariant);
        EXPECT_EQ(c.date.ToIso8601Utc(), c.iso);

        auto fromInvariant = DateTime::ParseInvariant(c.invariant);
        ASSERT_TRUE(fromInvariant);
        EXPECT_EQ(fromInvariant->ToInvariantString(), c.invariant);
        // The invariant form has no fraction, so parsing returns the date cut to whole seconds;
        // the remainder here is 1,234,567 ticks for the 2024 case.
        EXPECT_EQ(*fromInvariant, c.date.Add(-TimeSpan(c.date.Ticks() % TimeSpan::TicksPerSecond)));
        EXPECT_EQ(fromInvariant->Kind(), DateTimeKind::Unspecified);

        auto fromIso = DateTime::ParseIso8601(c.iso);
        ASSERT_TRUE(fromIso);
        EXPECT_EQ(*fromIso, c.date);
        // The trailing Z makes the result UTC, whereas the invariant form says nothing about the
        // zone and stays Unspecified.
        EXPECT_EQ(fromIso->Kind(), DateTimeKind::Utc);
        EXPECT_EQ(fromIso->ToIso8601Utc(), c.iso);
    }
}

TEST(DateTimeTest, ParsingAcceptsShortFieldsAndFractions) {
    // The month comes first, so 1/2 is 2 January.
    EXPECT_EQ(DateTime::ParseInvariant("1/2/2020 3:04:05"), DateTime(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(DateTime::ParseInvariant("12/31/2020 13:4:5"), DateTime(2020, 12, 31, 13, 4, 5));
    const DateTime base(2020, 1, 2, 3, 4, 5);
    EXPECT_EQ(DateTime::ParseIso8601("2020-01-02T03:04:05Z"), base);
    // The digits are a decimal fraction, not a tick count: .5 is 5,000,000 ticks and .000001 is
    // 10.
    EXPECT_EQ(DateTime::ParseIso8601("2020-01-02T03:04:05.5Z"), base + TimeSpan(5'000'000));
    EXPECT_EQ(DateTime::ParseIso8601("2020-01-02T03:04:05.000001Z"), base + TimeSpan(10));
}

TEST(DateTimeTest, ParsingRejectsGarbageAndOutOfRangeFields) {
    // The whole text has to match: a leading space, a trailing x or a missing time fails. Short
    // fields have limits too, as a three-digit month and a two-digit year are refused.
    const char* badInvariant[] = {
        "",
        "13/01/2020 00:00:00",
        "00/01/2020 00:00:00",
        "02/30/2020 00:00:00",
        "01/01/0000 00:00:00",
        "01/01/2020 24:00:00",
        "01/01/2020 00:60:00",
        "01/01/2020 00:00:60",
        "01/01/20 00:00:00",
        "001/01/2020 00:00:00",
        "01/01/2020",
        "01/01/2020 00:00:00x",
        "01/01/2020 00:00:00 PM",
        " 01/01/2020 00:00:00",
        "01-01-2020 00:00:00",
        "2020-01-01T00:00:00.0000000Z",
    };
    for (const char* text : badInvariant)
        EXPECT_FALSE(DateTime::ParseInvariant(text)) << '"' << text << '"';

    // This form is stricter than the invariant one: the month needs two digits, and both the T and
    // the final Z are required. A dot must be followed by digits, and eight are too many since
    // seven already reach one tick. An offset of +00:00 is refused although it means UTC.
    const char* badIso[] = {
        "",
        "2020-01-01T00:00:00",
        "2020-01-01T00:00:00.Z",
        "2020-01-01T00:00:00.12345678Z",
        "2020-01-01 00:00:00Z",
        "2020-1-01T00:00:00Z",
        "2020-01-01T00:00:00Zjunk",
        "2020-02-30T00:00:00Z",
        "2020-01-01T24:00:00Z",
        "0000-01-01T00:00:00Z",
        "+2020-01-01T00:00:00Z",
        "2020-01-01T00:00:00+00:00",
        "01/01/2020 00:00:00",
    };
    for (const char* text : badIso)
        EXPECT_FALSE(DateTime::ParseIso8601(text)) << '"' << text << '"';
}

TEST(DateTimeTest, ArithmeticSaturatesAtBothEnds) {
    const DateTime max = DateTime::MaxValue(), min = DateTime::MinValue();
    EXPECT_EQ(max.AddSeconds(1), max);
    // Converting a double this large to an integer is undefined in C++, so the limit has to be
    // applied before the conversion.
    EXPECT_EQ(max.AddDays(1e300), max);
    EXPECT_EQ(max + TimeSpan::MaxValue(), max);
    EXPECT_EQ(min.AddDays(-1), min);
    EXPECT_EQ(min - TimeSpan::MaxValue(), min);
    EXPECT_EQ(min + TimeSpan::MinValue(), min);
    EXPECT_EQ(max - TimeSpan::MinValue(), max);
    // NaN compares false with both limits, so range checks alone would not catch it; the date has
    // to come back unchanged.
    EXPECT_EQ(DateTime(2020, 1, 1).AddHours(std::nan("")), DateTime(2020, 1, 1));
    // The earliest date is tick 0, so the distance between the two ends is the largest tick count
    // itself.
    EXPECT_EQ((max - min).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ((min - max).Ticks(), -DateTime::MaxTicks);
    // Five ticks minus a day is clamped to the earliest date, and the kind has to survive the
    // clamping.
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc).AddDays(-1).Kind(), DateTimeKind::Utc);

    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
    // A two's complement minimum has no positive counterpart, so plain negation could overflow;
    // the result must be the maximum.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(1e20), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e20), TimeSpan::MinValue());
    EXPECT_EQ(TimeSpan::FromHours(1) * 1e30, TimeSpan::MaxValue());
}

TEST(TimeSpanTest, ComponentsAndTotals) {
    TimeSpan span = TimeSpan::FromDays(3) + TimeSpan::FromHours(4) + TimeSpan::FromMinutes(5) +
                    TimeSpan::FromSeconds(6) + TimeSpan::FromMilliseconds(7);
    EXPECT_EQ(span.Days(), 3);
    EXPECT_EQ(span.Hours(), 4);
    EXPECT_EQ(span.Minutes(), 5);
    EXPECT_EQ(span.Seconds(), 6);
    EXPECT_EQ(span.Milliseconds(), 7);
    TimeSpan back = -span;
    // Components are cut toward zero and share the sign of the span. Rounding down would give -4
    // days with positive hours instead.
    EXPECT_EQ(back.Days(), -3);
    EXPECT_EQ(back.Hours(), -4);
    EXPECT_EQ(back.Milliseconds(), -7);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(1.5).TotalSeconds(), 90.0);
    // Totals express the whole span in one unit, fraction included, unlike the components above.
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.25).Ticks(), 2'500);
    EXPECT_EQ(TimeSpan::FromHours(1) / 4, TimeSpan::FromMinutes(15));
    EXPECT_LT(TimeSpan::FromSeconds(59), TimeSpan::FromMinutes(1));
}

// Saves the TZ variable and restores it along with the clock, so that a faked time or zone does
// not leak into later tests.
class DateTimeClockTest : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (tz) savedTz = tz;
        hadTz = tz != nullptr;
    }
    void TearDown() override {
        // The injected clock captures a local of the test body by reference, so it must not stay
        // installed after the test.
        DateTime::ResetClock();
        if (hadTz) {
            setenv("TZ", savedTz.c_str(), 1);
        } else {
            // An unset TZ means the system's default zone, which an empty value does not, so the
            // two cases are restored differently.
            unsetenv("TZ");
        }
        // Makes the C library read TZ again; changing the environment alone need not affect
        // conversions.
        tzset();
    }
    std::string savedTz;
    bool hadTz = false;
};

TEST_F(DateTimeClockTest, InjectedClockAndOffsetDriveNowAndConversions) {
    const DateTime utc(2020, 12, 31, 23, 30, 0, 0, DateTimeKind::Utc);
    DateTime::SetClock([&] { return utc; });
    // Two hours on top of 23:30 on 31 December give 01:30 on 1 January 2021, so the conversion
    // crosses day, month and year at once.
    DateTime::SetUtcOffset(TimeSpan::FromHours(2));

    EXPECT_EQ(DateTime::UtcNow(), utc);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    DateTime local = DateTime::Now();
    EXPECT_EQ(local, DateTime(2021, 1, 1, 1, 30));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // The text is always in UTC, so a local date is converted back before it is printed.
    EXPECT_EQ(local.ToIso8601Utc(), "2020-12-31T23:30:00.0000000Z");
    // Unspecified reads as local going to UTC, and as UTC going to local.
    EXPECT_EQ(DateTime(2021, 1, 1, 1, 30).ToUniversalTime(), utc);
    EXPECT_EQ(DateTime(2020, 12, 31, 23, 30).ToLocalTime(), local);
    // Conversions saturate as well.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());

    DateTime::ResetClock();
    const DateTime system = DateTime::UtcNow();
    const DateTime fromTime = DateTime(1970, 1, 1).AddSeconds(static_cast<double>(std::time(nullptr)));
    // The two clocks are read one after the other and std::time has whole seconds only, hence the
    // tolerance.
    EXPECT_LT(std::abs((system - fromTime).TotalSeconds()), 5.0);
}

TEST_F(DateTimeClockTest, ProcessTimeZoneIncludingSummerTime) {
    // A POSIX rule needs no zone files: US Eastern, UTC-5, summer UTC-4.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    const DateTime winter(2021, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    const DateTime summer(2021, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    // The same UTC hour gives 07:00 in January and 08:00 in July, so the offset must be looked up
    // for the date being converted, not for today.
    EXPECT_EQ(winter.ToLocalTime(), DateTime(2021, 1, 15, 7, 0));
    EXPECT_EQ(summer.ToLocalTime(), DateTime(2021, 7, 15, 8, 0));
    EXPECT_EQ(winter.ToLocalTime().ToUniversalTime(), winter);
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
    // The morning after the spring change: the offset of that moment, not of the day before.
    EXPECT_EQ(DateTime(2021, 3, 14, 5, 0, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2021, 3, 14, 9, 0));
}

}  // namespace
}  // namespace engine
