// The disk cache of made clips and textures: a hit only for the same key and intact bytes.
#include "engine/platform/DiskCache.h"
#include "tests/testkit/TestApp.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

using namespace engine;

namespace {

using DiskCacheTest = testkit::TestApp;

// Gives the same 4096 bytes on each call: 3, 10, 17 and so on, wrapping at 256. As 7 is odd, all
// 256 byte values appear before the pattern repeats.
std::vector<uint8_t> Payload() {
    std::vector<uint8_t> p(4096);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

// Binary mode keeps the bytes as stored. A file that can't be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncation matters for the shortened variants, which would otherwise keep the old tail. The
// temporary stream closes at the end of the statement, so the bytes are written out before the
// next Load.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

TEST_F(DiskCacheTest, StoredEntryLoadsBackUnderItsKeyOnly) {
    const auto p = Payload();
    ASSERT_TRUE(DiskCache::Store("audio/tone", 42, p.data(), p.size()));
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "/cache/audio/tone.bin"));
    std::vector<uint8_t> out(p.size());
    ASSERT_TRUE(DiskCache::Load("audio/tone", 42, out.data(), out.size()));
    EXPECT_EQ(out, p);
    EXPECT_FALSE(DiskCache::Load("audio/tone", 43, out.data(), out.size())) << "another generator's key";
    // The size must match exactly: asking for 4095 of the 4096 stored bytes is a miss, not a
    // partial read.
    EXPECT_FALSE(DiskCache::Load("audio/tone", 42, out.data(), out.size() - 1)) << "another size";
    EXPECT_FALSE(DiskCache::Load("audio/none", 42, out.data(), out.size())) << "no file";
    // A rewrite replaces the entry in place; no temporary file is left beside it.
    ASSERT_TRUE(DiskCache::Store("audio/tone", 43, p.data(), p.size()));
    EXPECT_TRUE(DiskCache::Load("audio/tone", 43, out.data(), out.size()));
    EXPECT_FALSE(DiskCache::Load("audio/tone", 42, out.data(), out.size()));
    // Adds 1 for each regular file in the folder, so a leftover temporary file would make it 2.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(tempDir() + "/cache/audio")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(DiskCacheTest, DamagedOrForeignFilesAreMissesAndCanBeRewritten) {
    const auto p = Payload();
    const std::string path = DiskCache::PathOf("textures/floor");
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    // The two flips and the foreign file keep the original length, so a check of the size alone
    // would accept them. XOR with a non-zero value is sure to change the byte.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut inside the header", [](std::string s) { return s.substr(0, 20); }},
        {"cut inside the payload", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a byte of the payload flipped", [](std::string s) { s[s.size() - 100] ^= 0x10; return s; }},
        {"a byte of the key flipped", [](std::string s) { s[9] ^= 0x01; return s; }},
        {"bytes added at the end", [](std::string s) { return s + "tail"; }},
        {"another program's file", [](std::string s) { return std::string(s.size(), 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DiskCache::Store("textures/floor", 7, p.data(), p.size()));
        WriteAll(path, c.damage(ReadAll(path)));
        // Made anew for each case, so bytes loaded in an earlier one can't make the final
        // comparison pass.
        std::vector<uint8_t> out(p.size());
        EXPECT_FALSE(DiskCache::Load("textures/floor", 7, out.data(), out.size()));
        // Storing over the damaged file must succeed and load again, or one bad file would block
        // its entry for good.
        ASSERT_TRUE(DiskCache::Store("textures/floor", 7, p.data(), p.size()));
        ASSERT_TRUE(DiskCache::Load("textures/floor", 7, out.data(), out.size()));
        EXPECT_EQ(out, p);
    }
}

TEST_F(DiskCacheTest, UnwritableOrDisabledCacheOnlyMisses) {
    const auto p = Payload();
    std::vector<uint8_t> out(p.size());
    // A file where the folder should be: nothing can be stored, nothing breaks.
    WriteAll(tempDir() + "/blocked", "x");
    // "blocked" is a regular file, so no audio folder can be created beneath it.
    DiskCache::SetDir(tempDir() + "/blocked");
    EXPECT_FALSE(DiskCache::Store("audio/tone", 1, p.data(), p.size()));
    EXPECT_FALSE(DiskCache::Load("audio/tone", 1, out.data(), out.size()));
    // Back to a usable folder first, so that the next refusal comes from the switch and not from
    // the path.
    DiskCache::SetDir(tempDir() + "/cache");
    DiskCache::SetEnabled(false);
    EXPECT_FALSE(DiskCache::Store("audio/tone", 1, p.data(), p.size()));
    DiskCache::SetEnabled(true);
    // The cache is on again, so this miss shows that the refused Store wrote no entry.
    EXPECT_FALSE(DiskCache::Load("audio/tone", 1, out.data(), out.size()));
    EXPECT_NE(DiskCache::Hash(p.data(), p.size()), DiskCache::Hash(p.data(), p.size(), 1)) << "seeds chain";
}
