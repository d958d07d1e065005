#pragma once
#include "app/ReplayFile.h"
#include "engine/core/Application.h"

#include <string>

/// `--record FILE`: writes the run as a ReplayFile while it plays. Every line goes to the file as
/// soon as it is known (one write each), so a run that dies keeps everything up to its last frame
/// and the crash report can close the file with its own end line.
class ReplayRecorder : public engine::EngineSystem {
public:
    /// Opens `path`, writes the header and joins the frame loop; null with the reason on stderr when
    /// the file cannot be written. Call once the saved state is open and before the first frame.
    static ReplayRecorder* Start(const std::string& path, const ReplayFile::Header& header);
    /// Writes the end line (the last frame, the saved state's digest) and closes the file.
    static void Finish();
    static ReplayRecorder* Current();

    const std::string& path() const { return path_; }
    /// The open file, for the crash report's end line.
    int fd() const { return fd_; }

    void OnInput() override;
    void OnEndOfFrame() override;

private:
    ReplayRecorder() = default;
    void Write(const char* text, size_t n);
    void Write(const std::string& line) { Write(line.data(), line.size()); }

    std::string path_;
    int fd_ = -1;
    bool windowed_ = false;
    int width_ = 0;
    int height_ = 0;
};
