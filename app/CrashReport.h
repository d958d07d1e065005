#pragma once
#include "engine/core/Application.h"

#include <string>

/// What a crash leaves behind: on a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) or an
/// uncaught exception, `crash-report.txt` beside the log names the version and commit, the seed,
/// the scene and level, the frame, what killed the run, the last log lines and the replay being
/// recorded (whose file gets its end line, so it still replays). The signal path only reads
/// buffers prepared beforehand and calls open/write/close, which are async-signal-safe; then the
/// handler that was there before (the default action, a sanitizer's) gets the signal, so the
/// process still dies of it. Saved state is never touched: every write committed
/// before the crash is already in the database.
class CrashReport : public engine::EngineSystem {
public:
    /// Installs the handlers and the log tap; `dataDir` is the log's folder.
    static void Install(const std::string& dataDir, uint64_t seed);
    /// Names the recording in the report and closes it with a crash line when the run dies.
    static void SetRecording(const std::string& path, int fd);
    /// For an exception caught at the top of the frame loop: the same report, written at once.
    static void WriteForException(const char* what);
    static void Uninstall();
    /// The report's path (empty before Install).
    static const char* path();

    void OnSceneLoaded() override;
    /// The crash tests' fault, when NIMBREL_CRASH_AT="<frame>:<throw|thread-throw|segv>" asks for one.
    void OnEndOfFrame() override;
};
