/*
 * Turns a stop signal into an orderly quit. The handler stores the number in g_signal, and
 * StopWatch, called by the frame loop, sees it there and does the logging and quitting that a
 * signal handler must not do itself.
 */
#include "app/StopSignals.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int sig) { g_signal = sig; }

// Checked at the end of every frame, so the frame that was running when the signal came completes.
class StopWatch : public engine::EngineSystem {
public:
    void OnEndOfFrame() override {
        // The flag makes this happen once, even if more signals come before the loop ends.
        if (g_signal == 0 || quitting_) return;
        quitting_ = true;
        engine::Log::Info("nimbrel: {} received; stopping after this frame", StopSignals::Name(g_signal));
        engine::Application::Quit();
    }

private:
    bool quitting_ = false;
};
StopWatch g_watch;
} // namespace

void StopSignals::Install() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    // System calls that the signal interrupts are resumed where the platform allows it, rather
    // than failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    engine::Application::AddSystem(&g_watch);
}

int StopSignals::received() { return static_cast<int>(g_signal); }

const char* StopSignals::Name(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}
