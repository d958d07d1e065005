// The notice a player sees while progress is not being saved.
#include "ui/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/Screen.h"
#include "tests/testkit/FaultyVfs.h"
#include "tests/testkit/TestApp.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>

using namespace engine;
using testkit::FaultyVfs;

namespace {
// Breaks the preference store in several ways and checks that the notice gives the reason, stays
// away once dismissed and leaves when saving works again. The fixture sets a portrait screen and
// installs a file layer for SQLite whose writes can be made to fail. A test changes the store,
// steps a frame so the notice can react, then reads its text. Faults and the storage problem are
// static state, so teardown clears them before the base class shuts down.
class SaveNoticeTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        Screen::SetHeadlessSize(1080, 1920);
        ASSERT_TRUE(UiSystem::Install());
        FaultyVfs::Install();
    }
    void TearDown() override {
        FaultyVfs::Clear();
        Prefs::SetStorageProblem({});
        TestApp::TearDown();
        UiSystem::Uninstall();
        Input::Uninstall();
    }
    Text* Detail(SaveNotice* n) {
        // The path must match the notice's own hierarchy; a renamed node gives null here, which
        // the test asserts on before reading the text.
        Transform* t = n->transform()->Find("Area/Card/Detail");
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
};
} // namespace

TEST_F(SaveNoticeTest, ShowsWhileProgressIsNotSavedAndGoesWhenItIsAgain) {
    SaveNotice* notice = SaveNotice::Create();
    Step();
    EXPECT_FALSE(notice->isShowing()) << "a healthy store shows nothing";
    const std::string folder = tempDir() + "/folder";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::function<void()> cause;
        const char* says;
    } cases[] = {
        {"the save path is a folder", [&] { Prefs::Open(folder); }, "the save path is not a file"},
        {"the save folder cannot be made", [] { Prefs::Open("/proc/self/nonexistent/prefs.db"); },
         "the save folder cannot be written"},
        {"the disk refuses a write",
         [this] {
             Prefs::Open(prefsPath(), FaultyVfs::kName);
             // Set after Open, so the store opens normally and the SetInt below is the first call
             // to meet the full disk.
             FaultyVfs::writeFails = SQLITE_FULL;
             Prefs::SetInt("total_coin", 5);
         },
         "saving to the disk failed"},
        {"the storage under the file keeps nothing (a browser with storage off)",
         [this] {
             Prefs::Open(prefsPath());
             Prefs::SetStorageProblem("this browser keeps no storage for the page");
         },
         "this browser keeps no storage for the page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cause();
        Step();
        ASSERT_TRUE(notice->isShowing());
        Text* detail = Detail(notice);
        ASSERT_NE(detail, nullptr);
        EXPECT_NE(detail->text().find(c.says), std::string::npos) << detail->text();
        EXPECT_TRUE(detail->layout().fits()) << detail->text();
        notice->Dismiss();
        // The cause is still in place during these frames, so a notice that only looked at the
        // store's state would come back.
        Step(3);
        EXPECT_FALSE(notice->isShowing()) << "dismissed until the reason changes";
        FaultyVfs::Clear();
        Prefs::SetStorageProblem({});
        // Reopening the normal path on the default file layer gives the next case a healthy store
        // to break.
        Prefs::Open(prefsPath());
        Step();
        EXPECT_FALSE(notice->isShowing());
    }
    // A write that finally reaches the disk takes the notice away by itself.
    Prefs::Open(prefsPath(), FaultyVfs::kName);
    FaultyVfs::writeFails = SQLITE_IOERR_WRITE;
    Prefs::SetInt("total_coin", 6);
    Step();
    EXPECT_TRUE(notice->isShowing());
    FaultyVfs::Clear();
    // No reopen here: the next successful write alone has to clear the problem.
    Prefs::SetInt("total_coin", 7);
    Step();
    EXPECT_FALSE(notice->isShowing());
}
