/*
 * Gives each test a headless engine with its own folder and a record of the log. SetUp directs
 * data, cache and log to the test before it opens the preferences and starts the application.
 * TearDown stops the application, closes the preferences and deletes the folder last. Step and
 * StepSeconds run the frames in between.
 */
#include "tests/testkit/TestApp.h"

#include "engine/platform/DataPaths.h"
#include "engine/platform/DiskCache.h"
#include "engine/platform/Prefs.h"

#include <filesystem>
#include <cstdlib>
#include <stdlib.h>

namespace testkit {

std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nimbrel-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so it needs a mutable buffer. On failure the
    // result is an empty string.
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

void TestApp::SetUp() {
    dir_ = MakeTempDir();
    engine::DataPaths::SetUserDataDir(dir_);
    // Clips and textures a test makes go to its own folder, never the user's cache.
    engine::DiskCache::SetDir(dir_ + "/cache");
    engine::Log::SetObserver([this](engine::LogLevel, const std::string& line) { lines_.push_back(line); });
    // Tests read log lines through the observer; stderr stays quiet unless asked for.
    const char* verbose = std::getenv("NIMBREL_TEST_LOG");
    engine::Log::SetLevel(verbose && *verbose ? engine::LogLevel::Debug : engine::LogLevel::Off);
    engine::Random::InitState(12345);
    engine::Prefs::Open(prefsPath());
    engine::ApplicationDef def;
    def.headless = true;
    engine::Application::Init(def);
}

void TestApp::TearDown() {
    engine::Application::Shutdown();
    engine::Prefs::Close();
    // The observer captured `this`, so it must go before the fixture does.
    engine::Log::SetObserver(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TestApp::Step(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Application::Step(dt);
}

void TestApp::StepSeconds(float seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost an
    // extra frame.
    float end = engine::Time::unscaledTime() + seconds - 1e-5f;
    while (engine::Time::unscaledTime() < end) engine::Application::Step(1.0f / 60.0f);
}

bool TestApp::Logged(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace testkit
