#pragma once
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testkit {

/// A headless engine for one test: seeded random, a temporary prefs database, fixed 1/60 s frames.
/// Everything is torn down after the test.
class TestApp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `n` frames of 1/60 s (or `dt`).
    void Step(int n = 1, float dt = 1.0f / 60.0f);
    /// Runs frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    /// Folder of this test's files (deleted afterwards).
    const std::string& tempDir() const { return dir_; }
    std::string prefsPath() const { return dir_ + "/prefs.db"; }
    /// Log lines seen since SetUp.
    const std::vector<std::string>& logLines() const { return lines_; }
    bool Logged(const std::string& fragment) const;

private:
    std::string dir_;
    std::vector<std::string> lines_;
};

/// A unique empty temporary folder.
std::string MakeTempDir();

} // namespace testkit
