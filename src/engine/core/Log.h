#pragma once
// The engine's log: three levels, plain messages, an optional context object, and an event that
// every message raises (the game listens to it; tests capture it).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    const Object* context = nullptr;
};

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Raised for every message, on the thread that logged it.
    static Event<const LogEntry&>& MessageLogged();

    // Messages below this level are not printed to standard error (they still raise the event).
    static void SetPrintLevel(LogLevel level);
    static void SetPrinting(bool enabled);
    static int ErrorCount();  // errors logged since start, for the simulation summary
};

// Records every message while alive; used by tests and by the headless tools.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    bool Contains(LogLevel level, std::string_view text) const;  // exact message
    bool ContainsSubstring(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    ListenerId id;
};

const char* ToString(LogLevel level);

}  // namespace engine
