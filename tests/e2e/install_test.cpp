// The package's layout: installed into a scratch prefix, the game finds its own assets there (not
// the source tree's), its menu entry names an installed binary and icon, and it says what it is.
#include "tests/e2e/GameDirTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
struct ShellRun {
    int exitCode = -1;
    std::string output;
};

/// The parts joined (built by appending: GCC 12 warns falsely on chains of string + literal).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s.append(p);
    return s;
}

ShellRun Shell(const std::string& cmd, const std::string& dir) {
    const std::string out = Join({dir, "/shell.txt"});
    ShellRun r;
    const int status = std::system(Join({cmd, " > '", out, "' 2>&1"}).c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The value of `key=` in a desktop entry, or empty.
std::string EntryValue(const std::string& entry, const std::string& key) {
    const auto at = entry.find(Join({"\n", key, "="}));
    if (at == std::string::npos) return {};
    const auto from = at + key.size() + 2;
    return entry.substr(from, entry.find('\n', from) - from);
}

using InstallTest = GameDirTest;
} // namespace

TEST_F(InstallTest, InstalledGameStartsHeadlessFromItsOwnPrefix) {
    const fs::path prefix = fs::path(dir_) / "prefix";
    const ShellRun install =
        Shell(Join({"'", NIMBREL_CMAKE, "' --install '", NIMBREL_BUILD_DIR, "' --prefix '", prefix.string(), "'"}), dir_);
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const fs::path bin = prefix / "bin/nimbrel";
    const fs::path share = prefix / "share";
    ASSERT_TRUE(fs::exists(bin));
    EXPECT_TRUE(fs::exists(share / "nimbrel/assets/Level Data.json"));
    EXPECT_TRUE(fs::exists(share / "metainfo/org.nimbrel.Nimbrel.metainfo.xml"));

    // The menu entry starts the installed binary by name and shows the installed icon.
    const std::string entry = Read(share / "applications/org.nimbrel.Nimbrel.desktop");
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(EntryValue(entry, "Exec"), "nimbrel");
    const fs::path icon = share / "icons/hicolor/256x256/apps" / Join({EntryValue(entry, "Icon"), ".png"});
    const std::string png = Read(icon);
    ASSERT_GE(png.size(), 24u) << icon;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 256u) << "the icon's width";
    EXPECT_EQ(be32(20), 256u) << "the icon's height";

    // Started with nothing pointing at the source tree, it reads the prefix's assets.
    const ShellRun game = Shell(Join({"env -u NIMBREL_ASSETS XDG_DATA_HOME='", dir_, "' '", bin.string(),
                                      "' --headless --frames 120 --prefs '", dir_, "/prefs.db'"}),
                                dir_);
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find(Join({"assets: ", (share / "nimbrel/assets").string()})), std::string::npos) << game.output;
    EXPECT_EQ(game.output.find("not found"), std::string::npos) << game.output;

    const ShellRun version = Shell(Join({"'", bin.string(), "' --version"}), dir_);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("nimbrel " NIMBREL_VERSION " (commit ", 0), 0u) << version.output;
}
