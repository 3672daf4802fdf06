#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool console = true;
    std::FILE* file = nullptr;
    Event<LogLevel, std::string_view> onLine;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}
void Log::SetConsole(bool enabled) {
    State().console = enabled;
}
Event<LogLevel, std::string_view>& Log::OnLine() {
    return State().onLine;
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    if (path.empty())
        return true;
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        Warning("log: cannot open log file {}", path);
        return false;
    }
    std::lock_guard lock(State().mutex);
    State().file = f;
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    if (State().file)
        std::fclose(State().file);
    State().file = nullptr;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level < s.level)
        return;
    {
        // Worker threads may log; the sinks are shared.
        std::lock_guard lock(s.mutex);
        if (s.console) {
            fmt::print(stderr, "[{}] {}\n", Prefix(level), message);
        }
        if (s.file) {
            fmt::print(s.file, "[{}] {}\n", Prefix(level), message);
            std::fflush(s.file);
        }
    }
    // Listeners are main-thread code; worker threads report through their own channels.
    if (s.onLine.HasSubscribers())
        s.onLine.Invoke(level, message);
}

}  // namespace platform
