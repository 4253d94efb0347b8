#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine log: info, warning and error lines to the terminal, to a file and to test captures.
// Safe to call from any thread: service callbacks on worker threads log too.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(LogLevel level, std::string_view message);

    // Appends every line to this file from now on (the app data folder's log).
    void OpenFile(const std::string& path);
    void SetEchoToTerminal(bool echo) { echo_ = echo; }

    // Everything logged since the last Clear, for tests and scenario expectations.
    std::vector<LogEntry> Captured() const;
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    void ClearCaptured();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> captured_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

// The log of the current runtime, or a process-wide fallback before any runtime exists.
Log& CurrentLog();
void SetCurrentLog(Log* log);

inline void LogInfo(std::string_view message) { CurrentLog().Write(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { CurrentLog().Write(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { CurrentLog().Write(LogLevel::Error, message); }

const char* ToString(LogLevel level);

}  // namespace engine
