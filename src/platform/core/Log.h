#pragma once
// The engine log. Lines go to stderr and, once a file is opened, to the log file in the data
// directory. Listeners see every line (tests capture with them; the game relays some).
#include <fmt/format.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    // Lines below this level are dropped everywhere (default Info).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // When false, nothing is written to stderr (listeners and the file still get lines).
    static void SetConsole(bool enabled);
    // Appends to this file from now on; an empty path closes it. Returns false and logs a
    // warning when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (Level() <= LogLevel::Debug)
            Format(LogLevel::Debug, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Level() <= LogLevel::Info)
            Format(LogLevel::Info, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Warning, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Error, f, std::forward<A>(a)...);
    }

    // Raised for every line written, with the level and the message (without prefix).
    static Event<LogLevel, std::string_view>& OnLine();

    // A line is formatted on the stack: only one longer than this reaches the heap, so a line
    // logged in play (a haptic pulse in a headless run) allocates nothing.
    static constexpr std::size_t INLINE_LINE = 500;

private:
    template <class... A>
    static void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        fmt::basic_memory_buffer<char, INLINE_LINE> line;
        fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
        Write(level, std::string_view(line.data(), line.size()));
    }
};

}  // namespace platform
