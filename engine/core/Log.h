#pragma once
#include <spdlog/spdlog.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

/// The engine's log: stderr and, once a data folder is known, a rotating file in it.
/// Lines are plain text; callers format with fmt syntax.
class Log {
public:
    /// Sets up the sinks. `logDir` empty means stderr only. Safe to call again (replaces the sinks).
    static void Init(const std::string& logDir, LogLevel level);
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    /// Parses "debug", "info", "warning"/"warn", "error", "off"; false on anything else.
    static bool ParseLevel(std::string_view text, LogLevel& out);

    /// Every line at or above the level also goes to `observer` (tests read log lines through it).
    /// Pass an empty function to stop. Main thread only.
    static void SetObserver(std::function<void(LogLevel, const std::string&)> observer);

    template <typename... A> static void Debug(spdlog::format_string_t<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A> static void Info(spdlog::format_string_t<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A> static void Warning(spdlog::format_string_t<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A> static void Error(spdlog::format_string_t<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    static void Write(LogLevel level, const std::string& line);
};

} // namespace engine
