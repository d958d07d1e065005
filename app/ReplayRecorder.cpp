/*
 * Writes a run to disk line by line while it is played. Start opens the file, writes the header
 * and attaches two sources: the input tap, which writes events as they are applied, and the frame
 * loop, which calls OnInput for clock and size lines and OnEndOfFrame for digests. They share one
 * descriptor through Write, and a failed write sets it to -1, which silences the later ones.
 * Finish detaches both before it adds the end line, so nothing can follow that line.
 */
#include "app/ReplayRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
std::unique_ptr<ReplayRecorder> g_recorder;
}

ReplayRecorder* ReplayRecorder::Start(const std::string& path, const ReplayFile::Header& header) {
    if (g_recorder) return nullptr;
    // An existing file at this path is emptied here, before the run has produced anything.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "nimbrel: --record: cannot write \"%s\": %s\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    g_recorder.reset(new ReplayRecorder());
    ReplayRecorder* r = g_recorder.get();
    r->path_ = path;
    r->fd_ = fd;
    r->windowed_ = header.windowed;
    // The header's size is the starting point for OnInput, so a size line appears only once the
    // screen differs from it.
    r->width_ = header.width;
    r->height_ = header.height;
    r->Write(ReplayFile::HeaderLine(header));
    // The tap captures the raw recorder pointer, so Finish has to remove it before the recorder is
    // destroyed. An empty line means the event is one a replay can do without.
    engine::Input::SetEventTap([r](const SDL_Event& e) {
        const std::string line = ReplayFile::EventLine(engine::Time::frameCount(), e);
        if (!line.empty()) r->Write(line);
    });
    engine::Application::AddSystem(r);
    engine::Log::Info("recording the run to {}", path);
    return r;
}

ReplayRecorder* ReplayRecorder::Current() { return g_recorder.get(); }

void ReplayRecorder::Finish() {
    ReplayRecorder* r = g_recorder.get();
    if (!r) return;
    engine::Input::SetEventTap(nullptr);
    engine::Application::RemoveSystem(r);
    char line[160];
    const int n = std::snprintf(line, sizeof(line), "{\"end\":%d,\"prefs\":\"%s\",\"check\":%llu}\n",
                                engine::Time::frameCount(), ReplayFile::PrefsDigest().c_str(),
                                static_cast<unsigned long long>(ReplayFile::SimulationDigest()));
    r->Write(line, static_cast<size_t>(n));
    ::close(r->fd_);
    engine::Log::Info("recording written to {}", r->path_);
    g_recorder.reset();
}

void ReplayRecorder::Write(const char* text, size_t n) {
    while (n > 0 && fd_ >= 0) {
        // A write may take only part of the text: if 25 of 40 bytes went out, the loop goes on
        // with the remaining 15. A call interrupted by a signal is simply repeated.
        const ssize_t w = ::write(fd_, text, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            engine::Log::Error("recording to {} failed: {}; the rest of the run is not recorded", path_, std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            return;
        }
        text += w;
        n -= static_cast<size_t>(w);
    }
}

void ReplayRecorder::OnInput() {
    char line[96];
    const int frame = engine::Time::frameCount();
    if (windowed_) {
        // A window's frames last what they lasted; the replay runs them at the same lengths.
        const int n = std::snprintf(line, sizeof(line), "{\"f\":%d,\"dt\":%.9g,\"rt\":%.9g}\n", frame,
                                    static_cast<double>(engine::Time::unscaledDeltaTime()),
                                    static_cast<double>(engine::Time::realtimeSinceStartup()));
        Write(line, static_cast<size_t>(n));
    }
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Only changes are written, and the new size becomes the one to compare with: going from
    // 800x600 to 1024x768 gives one line, however long that size then stays.
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        const int n = std::snprintf(line, sizeof(line), "{\"f\":%d,\"screen\":1,\"w\":%d,\"h\":%d}\n", frame, w, h);
        Write(line, static_cast<size_t>(n));
    }
}

void ReplayRecorder::OnEndOfFrame() {
    const int frame = engine::Time::frameCount();
    // Frames 60, 120, 180 and so on get a digest, taken at the end of the frame because the player
    // compares at the same point.
    if (frame % ReplayFile::kCheckEvery != 0) return;
    char line[64];
    const int n = std::snprintf(line, sizeof(line), "{\"f\":%d,\"check\":%llu}\n", frame,
                                static_cast<unsigned long long>(ReplayFile::SimulationDigest()));
    Write(line, static_cast<size_t>(n));
}
