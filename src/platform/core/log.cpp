/*
 * Sends each line, under one mutex, to an in-memory capture and, when set, to stderr and a file.
 * An atomic pointer selects the log that CurrentLog returns, with a static one as the fallback.
 */
#include "platform/core/log.h"

#include <atomic>

namespace engine {

namespace {
// Not owned: whoever sets it must replace or clear it before that log is destroyed.
std::atomic<Log*> g_current{nullptr};

Log& FallbackLog() {
    // Built on first use, so logging works even during static initialisation.
    static Log log;
    return log;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    // A long game run must not grow without bound; tests and scripts look at recent lines.
    if (captured_.size() >= 50000) captured_.erase(captured_.begin(), captured_.begin() + 25000);
    // At 50000 entries the oldest 25000 go first, leaving 25001 after this push; Contains no
    // longer finds the dropped ones.
    captured_.push_back({level, std::string(message)});
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "[warning] " : "[error] ";
    // A string_view need not end in a null character, so the length is passed explicitly.
    if (echo_) std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    if (file_) {
        std::fprintf(file_, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
        // Flushed per line so that the last lines survive a crash.
        std::fflush(file_);
    }
}

void Log::OpenFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    // Mode "w" empties an existing file. If opening fails, file_ is null and Write skips it.
    file_ = std::fopen(path.c_str(), "w");
}

std::vector<LogEntry> Log::Captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

bool Log::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : captured_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : captured_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

void Log::ClearCaptured() {
    std::lock_guard lock(mutex_);
    captured_.clear();
}

Log& CurrentLog() {
    Log* log = g_current.load();
    return log ? *log : FallbackLog();
}

void SetCurrentLog(Log* log) { g_current.store(log); }

}  // namespace engine
