#pragma once
#include "engine/platform/Prefs.h"
#include "tests/testkit/TestApp.h"

#include <cstdlib>
#include <filesystem>
#include <string>

/// A test of the real binary with a data folder of its own: a fresh temporary folder that
/// XDG_DATA_HOME points at (the game's log, window and crash files land there), removed afterwards,
/// with any saved state the test opened closed first.
class GameDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testkit::MakeTempDir();
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        engine::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};
