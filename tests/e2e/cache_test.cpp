// The real game binary against its disk cache of synthesised clips and painted textures: damaged,
// cut or foreign cache files are ignored and made again, and a seeded headless run plays the same
// whether the cache is cold or warm.
#include "tests/testkit/TestApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
};

GameRun Game(const std::string& dir, const std::string& args) {
    const std::string log = dir + "/out.txt";
    std::string cmd = std::string(NIMBREL_BINARY) + " --prefs " + dir + "/prefs.db " + args + " > " + log + " 2>/dev/null";
    GameRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    r.out.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Every cache entry by its path inside the cache folder.
std::map<std::string, std::string> Entries(const std::string& cache) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(cache + "/nimbrel", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".bin")
            files[fs::relative(it->path(), cache).string()] = ReadAll(it->path());
    return files;
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testkit::MakeTempDir();
        cache_ = dir_ + "/cache";
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_, cache_;
};

} // namespace

TEST_F(CacheTest, DamagedCacheFilesAreIgnoredAndMadeAgain) {
    // A windowed run (offscreen) makes the clips on its worker and paints what it draws.
    const std::string windowed = "--offscreen --seed 4 --frames 150";
    GameRun first = Game(dir_, windowed);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const auto made = Entries(cache_);
    ASSERT_TRUE(made.count("nimbrel/audio/click.bin")) << "effects are cached";
    ASSERT_TRUE(made.count("nimbrel/textures/UiAtlas.bin")) << "the UI atlas is cached";

    // Each file damaged a different way: emptied, cut, a flipped byte, another program's bytes.
    int n = 0;
    for (const auto& [rel, bytes] : made) {
        std::string bad = bytes;
        switch (n++ % 4) {
        case 0: bad.clear(); break;
        case 1: bad.resize(bad.size() / 3); break;
        case 2: bad[bad.size() - 1] ^= 0x5a; break;
        default: bad.assign(bytes.size(), '#'); break;
        }
        std::ofstream(cache_ + "/" + rel, std::ios::binary | std::ios::trunc) << bad;
    }
    GameRun second = Game(dir_, windowed);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const auto rebuilt = Entries(cache_);
    for (const auto& [rel, bytes] : made) {
        SCOPED_TRACE(rel);
        ASSERT_TRUE(rebuilt.count(rel));
        EXPECT_TRUE(rebuilt.at(rel) == bytes) << "made again, the same as the first time";
    }

    // A cache folder that cannot be made at all only costs the time to make everything again.
    fs::remove_all(cache_);
    std::ofstream(cache_) << "not a folder";
    EXPECT_EQ(Game(dir_, "--offscreen --frames 30").exitCode, 0);
}

TEST_F(CacheTest, NothingIsSynthesisedBeforeTheFirstFrameIsShown) {
    // The first frame plays no sound and the synthesis starts once it is shown, so a run of one
    // windowed frame makes no clip at all (the music least of all).
    ASSERT_EQ(Game(dir_, "--offscreen --seed 4 --frames 1").exitCode, 0);
    for (const auto& [rel, bytes] : Entries(cache_)) EXPECT_FALSE(rel.starts_with("nimbrel/audio/")) << rel;
    // Past the first frame the worker makes them: the effects come first.
    ASSERT_EQ(Game(dir_, "--offscreen --seed 4 --frames 60").exitCode, 0);
    EXPECT_TRUE(Entries(cache_).count("nimbrel/audio/click.bin"));
}

TEST_F(CacheTest, SeededHeadlessRunIsTheSameWithAColdOrAWarmCache) {
    const std::string bot = "--headless --seed 1 --autoplay 2";
    fs::remove(dir_ + "/prefs.db");
    GameRun cold = Game(dir_, bot);
    ASSERT_EQ(cold.exitCode, 0) << cold.out;
    ASSERT_EQ(Game(dir_, "--offscreen --frames 150").exitCode, 0);
    ASSERT_FALSE(Entries(cache_).empty());
    for (const char* f : {"/prefs.db", "/prefs.db-wal", "/prefs.db-shm"}) fs::remove(dir_ + f);
    GameRun warm = Game(dir_, bot);
    ASSERT_EQ(warm.exitCode, 0) << warm.out;
    EXPECT_EQ(warm.out, cold.out);
}
