// The remembered window: what a placement file may hold, how it fits the displays of the day, and
// a real (offscreen) window reading and writing it.
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlacement.h"
#include "tests/testkit/TestApp.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
// Checks the remembered window at three levels: the JSON file and its validation, the fitting of a
// placement to a list of display areas, and a real offscreen window that reads the file when
// created and writes it when destroyed. Write puts arbitrary text at a path in the test's
// temporary folder, so bad files can be made by hand; each call replaces the previous one. The
// file tests expect Load to return nothing for bad or missing input, never a half-filled
// placement.
class WindowPlacementTest : public testkit::TestApp {
protected:
    std::string Write(const std::string& text) {
        const std::string path = tempDir() + "/window.json";
        std::ofstream(path) << text;
        return path;
    }
};
} // namespace

TEST_F(WindowPlacementTest, RoundTripsThroughItsFile) {
    WindowPlacement p;
    // A negative x is valid: a display to the left of the main one has negative coordinates.
    p.x = -1200;
    p.y = 40;
    p.width = 720;
    p.height = 1280;
    p.fullscreen = true;
    const std::string path = tempDir() + "/window.json";
    ASSERT_TRUE(p.Save(path));
    const auto back = WindowPlacement::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -1200);
    EXPECT_EQ(back->y, 40);
    EXPECT_EQ(back->width, 720);
    EXPECT_EQ(back->height, 1280);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_FALSE(back->maximized);
    // No temporary file may be left beside the placement once Save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(WindowPlacementTest, BadFilesAreIgnoredWithAWarning) {
    const char* cases[] = {
        "",
        "garbage {",
        "[1, 2, 3]",
        R"({"x": 1, "y": 2, "width": 500})",                                   // no height
        R"({"x": 1, "y": 2, "width": 10, "height": 500})",                     // too small to use
        R"({"x": 1, "y": 2, "width": 500, "height": 99999999})",               // too large
        R"({"x": "left", "y": 2, "width": 500, "height": 900})",               // not a number
        R"({"x": 1.5, "y": 2, "width": 500, "height": 900})",                  // not whole
        R"({"x": 1e300, "y": 2, "width": 500, "height": 900})",                // off any desktop
        R"({"x": 1, "y": 2, "width": 500, "height": 900, "fullscreen": "yes"})", // not a flag
    };
    for (const char* text : cases) {
        EXPECT_FALSE(WindowPlacement::Load(Write(text))) << text;
    }
    EXPECT_TRUE(Logged("is not a window placement"));
    EXPECT_FALSE(WindowPlacement::Load(tempDir() + "/none.json")) << "a first run has no file";
}

TEST_F(WindowPlacementTest, FitsTheDisplaysThereAreNow) {
    // The displays sit side by side, the second starting at x = 1920 and being slightly lower in
    // height.
    const std::vector<WindowPlacement::Area> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlacement in;
        // What FitTo returns: true when the position is kept, even if the size had to shrink (1400
        // becomes 1024 on the second display). On false the window is centred on the first
        // display: (1920 - 540) / 2 = 690 and (1080 - 960) / 2 = 60. At x = 1900 only 20 pixels
        // lie on the first display but 520 on the second, so it stays. At y = -500 the lower 460
        // pixels would still show, yet it is moved because its top edge is out of reach.
        bool stays;
        int x, y, width, height;
    } cases[] = {
        {"on the first display", {100, 50, 540, 960, false, false}, true, 100, 50, 540, 960},
        {"on the second display", {2000, 10, 540, 960, false, false}, true, 2000, 10, 540, 960},
        {"taller than its display", {2000, 0, 540, 1400, false, false}, true, 2000, 0, 540, 1024},
        {"on a display since unplugged", {4000, 200, 540, 960, false, false}, false, 690, 60, 540, 960},
        {"title bar above every display", {100, -500, 540, 960, false, false}, false, 690, 60, 540, 960},
        {"only a sliver showing", {1900, 0, 540, 960, false, false}, true, 1900, 0, 540, 960},
        {"a sliver narrower than a grip", {1890, 2000, 540, 960, false, false}, false, 690, 60, 540, 960},
    };
    for (const Case& c : cases) {
        // FitTo changes the placement in place, so it works on a copy of the case.
        WindowPlacement p = c.in;
        EXPECT_EQ(p.FitTo(two), c.stays) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
    }
}

TEST_F(WindowPlacementTest, AWindowOpensAtItsRememberedSizeAndWritesItsNewOne) {
    const std::string path = Write(R"({"x": 20, "y": 30, "width": 300, "height": 500})");
    WindowDef def;
    def.offscreen = true;
    def.highDpi = false;
    def.placementFile = path;
    Window* w = Window::Create(def);
    if (!w) GTEST_SKIP() << "no offscreen GL here";
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdlWindow(), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 500);
    SDL_SetWindowSize(w->sdlWindow(), 420, 640);
    // Destroying the window writes its current size, so the file must be read after this call.
    Window::Destroy();
    const auto saved = WindowPlacement::Load(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 420);
    EXPECT_EQ(saved->height, 640);

    // A size named on the command line wins over the remembered one.
    def.width = 256;
    def.height = 320;
    // The file now holds 420 by 640, so getting 256 by 320 shows that the size in def was used.
    def.rememberSize = false;
    w = Window::Create(def);
    ASSERT_TRUE(w);
    SDL_GetWindowSize(w->sdlWindow(), &width, &height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 320);
    Window::Destroy();
}
