#include "app/CrashReport.h"

#include "app/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr size_t kLines = 24;
constexpr size_t kLineBytes = 240;

// Everything the handler writes is laid out here before any crash can happen.
struct Prepared {
    char path[1024] = {};
    char head[2048] = {};   ///< version, commit, seed, recording
    char where[256] = {};   ///< scene and level, refreshed on each scene load
    char lines[kLines][kLineBytes] = {};
    std::atomic<unsigned> nextLine{0};
    int replayFd = -1;
    volatile sig_atomic_t writing = 0;
    bool installed = false;
    int faultFrame = -1;
    char fault[16] = {};
    std::terminate_handler previousTerminate = nullptr;
    struct sigaction previous[std::size(kSignals)] = {};
    std::array<char, 64 * 1024> altStack{};
} P;

void Put(int fd, const char* s) {
    size_t n = std::strlen(s);
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

/// Decimal digits without the C library (not async-signal-safe).
void PutNumber(int fd, long long v) {
    char buf[24];
    char* p = buf + sizeof(buf);
    *--p = 0;
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--p = '-';
    Put(fd, p);
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (aborted)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGBUS: return "SIGBUS (bus error)";
    default: return "a fatal signal";
    }
}

/// The report and the recording's end line. Async-signal-safe: open, write, close only.
/// `dying`: the process ends here, so the recording gets its crash line; otherwise the run shuts
/// down and the recorder closes the file itself.
void WriteReport(const char* cause, const char* detail, bool dying) {
    if (P.writing) return; // a fault while writing the report: leave what was written
    P.writing = 1;
    const int frame = engine::Time::frameCount(); // a plain read of the frame counter
    const int fd = ::open(P.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        Put(fd, "nimbrel crash report\n");
        Put(fd, P.head);
        Put(fd, P.where);
        Put(fd, "frame: ");
        PutNumber(fd, frame);
        Put(fd, "\ncause: ");
        Put(fd, cause);
        if (detail && *detail) {
            Put(fd, ": ");
            Put(fd, detail);
        }
        Put(fd, "\n\nlast log lines:\n");
        const unsigned next = P.nextLine.load(std::memory_order_relaxed);
        for (unsigned i = next > kLines ? next - kLines : 0; i < next; ++i) {
            Put(fd, P.lines[i % kLines]);
            Put(fd, "\n");
        }
        ::close(fd);
    }
    if (dying && P.replayFd >= 0) {
        Put(P.replayFd, "{\"end\":");
        PutNumber(P.replayFd, frame);
        Put(P.replayFd, ",\"crash\":true}\n");
        P.replayFd = -1;
    }
    Put(STDERR_FILENO, "nimbrel: ");
    Put(STDERR_FILENO, cause);
    Put(STDERR_FILENO, "; crash report written to ");
    Put(STDERR_FILENO, P.path);
    Put(STDERR_FILENO, "\n");
    P.writing = 0;
}

/// Puts back the handler that was there before us: the default action, or a sanitizer's report.
void RestorePrevious(int sig) {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == sig) sigaction(sig, &P.previous[i], nullptr);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    WriteReport(SignalName(sig), nullptr, true);
    RestorePrevious(sig);
    // A fault raised by the processor comes back when the instruction runs again on return, with
    // its real address; one sent by kill() or abort() is sent again (delivered once we return).
    if (info && info->si_code > 0) return;
    ::raise(sig);
}

void OnTerminate() {
    const char* what = "unknown exception";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            WriteReport("uncaught exception", ex.what(), true);
            what = nullptr;
        } catch (...) {
        }
    }
    if (what) WriteReport("uncaught exception", what, true);
    RestorePrevious(SIGABRT); // the report is written; abort() must not write it again
    std::abort();
}

CrashReport g_system;
// Read at run time, so the crash test's store is a real fault the compiler cannot see coming.
int* volatile g_nowhere = nullptr;
} // namespace

void CrashReport::Install(const std::string& dataDir, uint64_t seed) {
    std::snprintf(P.path, sizeof(P.path), "%s/crash-report.txt", dataDir.c_str());
    std::snprintf(P.head, sizeof(P.head), "version: %s (commit %s)\nseed: %llu\n", BuildInfo::Version(),
                  BuildInfo::Commit(), static_cast<unsigned long long>(seed));
    std::snprintf(P.where, sizeof(P.where), "scene: (none yet)\n");
    engine::Log::SetObserver([](engine::LogLevel, const std::string& line) {
        const unsigned i = P.nextLine.fetch_add(1, std::memory_order_relaxed) % kLines;
        std::snprintf(P.lines[i], kLineBytes, "%s", line.c_str());
    });
#ifndef __EMSCRIPTEN__ // a page has no signal stacks (nor signals from faults)
    stack_t ss{};
    ss.ss_sp = P.altStack.data();
    ss.ss_size = P.altStack.size();
    sigaltstack(&ss, nullptr); // a stack overflow still gets its report
#endif
    struct sigaction sa{};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &P.previous[i]);
    P.previousTerminate = std::set_terminate(OnTerminate);
    if (const char* f = std::getenv("NIMBREL_CRASH_AT"))
        if (std::sscanf(f, "%d:%15s", &P.faultFrame, P.fault) != 2) P.faultFrame = -1;
    P.installed = true;
    engine::Application::AddSystem(&g_system);
}

void CrashReport::SetRecording(const std::string& path, int fd) {
    const size_t used = std::strlen(P.head);
    std::snprintf(P.head + used, sizeof(P.head) - used, "replay: %s\n", path.c_str());
    P.replayFd = fd;
}

void CrashReport::WriteForException(const char* what) {
    if (P.installed) WriteReport("uncaught exception", what, false);
}

void CrashReport::Uninstall() {
    if (!P.installed) return;
    engine::Application::RemoveSystem(&g_system);
    for (int sig : kSignals) RestorePrevious(sig);
    std::set_terminate(P.previousTerminate);
    engine::Log::SetObserver(nullptr);
    P.replayFd = -1;
    P.installed = false;
}

const char* CrashReport::path() { return P.path; }

void CrashReport::OnEndOfFrame() {
    if (P.faultFrame < 0 || engine::Time::frameCount() != P.faultFrame) return;
    const std::string kind = P.fault;
    engine::Log::Warning("crash test: {} at frame {}", kind, P.faultFrame);
    if (kind == "throw") throw std::runtime_error("crash test");
    if (kind == "thread-throw") std::thread([] { throw std::runtime_error("crash test in a thread"); }).join();
    if (kind == "segv") *g_nowhere = 1;
}

void CrashReport::OnSceneLoaded() {
    std::snprintf(P.where, sizeof(P.where), "scene: %s\nlevel: %d\n", engine::SceneManager::GetActiveScene().name().c_str(),
                  engine::Prefs::GetInt("current_level_display", 0) + 1); // as the menu shows it
}
