/*
 * Handles each message in three steps: Write counts errors, prints to standard error and raises
 * MessageLogged, in that order. Info, Warning and Error only pick the level. LogCapture is a
 * listener that joins the event in its constructor and leaves in its destructor, and its queries
 * scan the entries it copied.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogLevel printLevel = LogLevel::Info;
bool printing = true;
int errorCount = 0;
}  // namespace

Event<const LogEntry&>& Log::MessageLogged() {
    static Event<const LogEntry&> event;
    return event;
}

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // Counted before the print test, so errors add up even with printing off.
    if (level == LogLevel::Error) ++errorCount;
    if (printing && level >= printLevel) {
        // A string_view need not end in a zero byte, so the length goes along.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                     message.data());
    }
    LogEntry entry{level, std::string(message), context};
    // A listener that logs comes back into Write from here, so it must not do that for each
    // message it gets.
    MessageLogged().Invoke(entry);
}

void Log::SetPrintLevel(LogLevel level) {
    printLevel = level;
}
void Log::SetPrinting(bool enabled) {
    printing = enabled;
}
int Log::ErrorCount() {
    return errorCount;
}

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

LogCapture::LogCapture() {
    // The handler holds this, which is why the object cannot be copied and must remove the id
    // before it dies.
    id = Log::MessageLogged().Add([this](const LogEntry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::MessageLogged().Remove(id);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view text) const {
    for (const auto& e : entries) {
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries)
        n += e.level == level;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries)
        n += (e.level == level && e.message == text);
    return n;
}

}  // namespace engine
