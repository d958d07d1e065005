#pragma once

/// SIGINT, SIGTERM and SIGHUP end the run the way closing the window does: the frame in progress
/// finishes, the loop quits, the summary is printed and the saved state is flushed. The handler
/// only records the signal; the frame loop reads it. Fatal signals are not handled here.
class StopSignals {
public:
    /// Installs the handlers and a frame hook that quits the loop once a signal came.
    static void Install();
    /// The signal that asked the run to stop, or 0.
    static int received();
    /// "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* Name(int signal);
    /// The exit code of a run stopped by `signal`: the shell's 128 + signal.
    static int ExitCode(int signal) { return 128 + signal; }
};
