/*
 * Sends each log line to an optional observer and then, if its level is high enough, to an spdlog
 * logger. Init builds that logger with stderr and, when a directory is given, a rotating file.
 * Before Init, the first use creates one that writes to stderr only, so early messages are not
 * lost.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::shared_ptr<spdlog::logger> g_logger;
LogLevel g_level = LogLevel::Info;
std::function<void(LogLevel, const std::string&)> g_observer;
std::mutex g_mutex;

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    default: return spdlog::level::off;
    }
}

std::shared_ptr<spdlog::logger> Logger() {
    if (!g_logger) {
        g_logger = std::make_shared<spdlog::logger>("nimbrel", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        g_logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        g_logger->set_level(ToSpd(g_level));
    }
    return g_logger;
}
} // namespace

void Log::Init(const std::string& logDir, LogLevel level) {
    std::lock_guard lock(g_mutex);
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    if (!logDir.empty()) {
        std::error_code ec;
        // With the error code this overload does not throw on a failed creation. Opening the file
        // below then reports the problem.
        std::filesystem::create_directories(logDir, ec);
        try {
            // Rotates at 2 MiB and keeps up to three older files.
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(logDir + "/nimbrel.log",
                                                                                  2 * 1024 * 1024, 3));
        } catch (const spdlog::spdlog_ex& e) {
            // Written directly to stderr because the new logger does not exist yet. Logging goes
            // on with the stderr sink alone.
            fprintf(stderr, "log file in %s unavailable: %s\n", logDir.c_str(), e.what());
        }
    }
    g_logger = std::make_shared<spdlog::logger>("nimbrel", sinks.begin(), sinks.end());
    g_logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    g_level = level;
    g_logger->set_level(ToSpd(level));
    // Warnings and errors are flushed at once, so they reach the file even if the program ends
    // abruptly soon after.
    g_logger->flush_on(spdlog::level::warn);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_level = level;
    Logger()->set_level(ToSpd(level));
}

LogLevel Log::GetLevel() { return g_level; }

// Matches exact lower-case names and leaves `out` unchanged when it returns false.
bool Log::ParseLevel(std::string_view t, LogLevel& out) {
    if (t == "debug") out = LogLevel::Debug;
    else if (t == "info") out = LogLevel::Info;
    else if (t == "warning" || t == "warn") out = LogLevel::Warning;
    else if (t == "error") out = LogLevel::Error;
    else if (t == "off") out = LogLevel::Off;
    else return false;
    return true;
}

void Log::SetObserver(std::function<void(LogLevel, const std::string&)> observer) {
    std::lock_guard lock(g_mutex);
    g_observer = std::move(observer);
}

void Log::Write(LogLevel level, const std::string& line) {
    std::function<void(LogLevel, const std::string&)> observer;
    {
        // Copies the observer under the lock but calls it after release, so an observer that calls
        // SetLevel or SetObserver does not deadlock on this non-recursive mutex.
        std::lock_guard lock(g_mutex);
        observer = g_observer;
    }
    // Runs before the level test, so the observer also receives lines that the logger drops.
    if (observer) observer(level, line);
    if (level < g_level) return;
    Logger()->log(ToSpd(level), line);
}

} // namespace engine
