// Sound and music toggles, the music cross-fade and muted haptics.
#include "foundation/BackgroundMusic.h"
#include "foundation/ClickSound.h"
#include "foundation/EasySetting.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrateManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/testkit/TestApp.h"

using namespace engine;
using Ostra::Common::EasySetting;
using Ostra::Common::SoundManager;
using Ostra::Common::VibrateManager;

namespace {

// Runs the sound manager, the settings toggles and the haptics against an audio mixer installed
// for each test. The stored settings are the shared state: a key holds 1 when its channel is muted
// and 0 when it is on. The manager reads them when the first Instance call wakes it, so tests that
// need a stored mute write it before that call. Toggles read the same keys when they start and
// write them when switched. Music changes are checked by stepping time through the fade.
class SoundTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        AudioMixer::Install(true);
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp, so the mixer is removed while the app still exists.
        AudioMixer::Uninstall();
        TestApp::TearDown();
    }
    /// A settings toggle as the settings screen builds it; started by the next frame.
    struct Setting {
        Toggle* toggle;
        EasySetting* setting;
        int ons = 0, offs = 0;
    };
    // The handlers added here hold a reference to s, so s must stay in place for as long as the
    // toggle can raise them.
    static void Make(Setting& s, EasySetting::Type type, bool reverse) {
        GameObject* go = GameObject::Create("toggle");
        s.toggle = go->AddComponent<Toggle>();
        s.setting = go->AddComponent<EasySetting>();
        s.setting->type = type;
        s.setting->reverse = reverse;
        s.setting->on += [&s] { ++s.ons; };
        s.setting->off += [&s] { ++s.offs; };
    }
};

TEST_F(SoundTest, SwitchingATogglesOffStoresItsKeyAndMutesAtOnce) {
    struct Case {
        EasySetting::Type type;
        const char* key;
        const char* line;
    };
    const Case cases[] = {{EasySetting::Type::Sfx, "sound", "toggle Sfx: False"},
                          {EasySetting::Type::Music, "music", "toggle Music: False"},
                          {EasySetting::Type::Vibrate, "vibrate", "toggle Vibrate: False"}};
    SoundManager* sm = SoundManager::Instance();
    ASSERT_TRUE(sm->music->isPlaying()) << "the table's bg starts when the manager wakes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Setting s;
        Make(s, c.type, false);
        Step();
        ASSERT_TRUE(s.toggle->isOn()) << "a fresh store has everything on";
        s.toggle->SetIsOn(false);
        // The fallback of -1 tells a key that was never written from one stored as 0 or 1.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 1);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(s.offs, 1);
        if (c.type == EasySetting::Type::Sfx) {
            EXPECT_TRUE(sm->speaker->mute()) << "effects are muted without waiting for a frame";
            EXPECT_FALSE(sm->music->mute());
            EXPECT_TRUE(sm->music->isPlaying()) << "muting effects leaves the music playing";
        }
        if (c.type == EasySetting::Type::Music) {
            EXPECT_TRUE(sm->music->mute());
        }
        s.toggle->SetIsOn(true);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 0);
    }
    EXPECT_FALSE(sm->speaker->mute());
    EXPECT_FALSE(sm->music->mute());
}

TEST_F(SoundTest, ToggleShowsTheStoredSettingWhenTheScreenOpens) {
    struct Case {
        int stored; // "sound" value
        bool reverse;
        bool shownOn;
    };
    // Without reverse, a stored 0 shows as on; reverse flips that, so a stored 1 shows as on.
    const Case cases[] = {{0, false, true}, {1, false, false}, {0, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " reverse " << c.reverse);
        Prefs::SetInt("sound", c.stored);
        Setting s;
        Make(s, EasySetting::Type::Sfx, c.reverse);
        // Starts from the opposite state and raises no event, so a right result must come from the
        // setting reading its key, and the counters still stand at 0.
        s.toggle->SetIsOnWithoutNotify(!c.shownOn); // whatever the layout left there
        Step();
        EXPECT_EQ(s.toggle->isOn(), c.shownOn);
        EXPECT_EQ(s.ons, c.shownOn ? 1 : 0);
        EXPECT_EQ(s.offs, c.shownOn ? 0 : 1);
        EXPECT_EQ(Prefs::GetInt("sound", -1), c.stored) << "opening the screen writes nothing";
        // Removed before s leaves scope, because the toggle's handlers refer to its counters.
        Object::Destroy(s.toggle->gameObject());
        Step();
    }
}

TEST_F(SoundTest, ManagerWakesWithTheStoredMutes) {
    // Both keys are written before the first Instance call, since the manager takes its mutes from
    // them on waking.
    Prefs::SetInt("sound", 1);
    Prefs::SetInt("music", 1);
    SoundManager* sm = SoundManager::Instance();
    EXPECT_TRUE(sm->speaker->mute());
    EXPECT_TRUE(sm->music->mute());
    EXPECT_TRUE(sm->music->loop());
    EXPECT_TRUE(sm->music->isPlaying()) << "muted music still runs, so unmuting resumes it";
}

TEST_F(SoundTest, MusicSwitchFadesThePlayingMusicOutFirst) {
    SoundManager* sm = SoundManager::Instance();
    AudioSource* music = sm->music.get();
    const AudioClipPtr bg = music->clip();
    const AudioClipPtr next = Synth::Get("music2");
    ASSERT_TRUE(music->isPlaying());
    ASSERT_NE(bg, next);

    sm->PlayMusic(next);
    // The fade is still running at 0.3 s and has ended by 0.55 s, when the clip is swapped and the
    // volume put back.
    StepSeconds(0.3f);
    EXPECT_EQ(music->clip(), bg) << "the old music is still fading";
    EXPECT_GT(music->volume(), 0.0f);
    EXPECT_LT(music->volume(), SoundManager::kMusicVolume);
    StepSeconds(0.25f);
    EXPECT_EQ(music->clip(), next);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), SoundManager::kMusicVolume) << "the new music starts at the old volume";

    // Nothing playing: the switch is immediate.
    music->Stop();
    sm->PlayMusic(bg);
    EXPECT_EQ(music->clip(), bg);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(sm->isFading());
}

TEST_F(SoundTest, StopMusicRestoresTheVolumeAndCallsBack) {
    SoundManager* sm = SoundManager::Instance();
    int done = 0;
    sm->StopMusic([&] { ++done; });
    sm->StopMusic([&] { done += 10; }); // a second stop mid-fade replaces the ending
    StepSeconds(0.6f);
    // Exactly 10 means that the first callback was dropped: running it alone would give 1, and
    // running both would give 11.
    EXPECT_EQ(done, 10);
    EXPECT_FALSE(sm->music->isPlaying());
    // The fade lowers the source's own volume, so it has to be restored or the next music would
    // start silent.
    EXPECT_FLOAT_EQ(sm->music->volume(), SoundManager::kMusicVolume);
}

TEST_F(SoundTest, ButtonClicksAndSceneMusicGoThroughTheManager) {
    SoundManager* sm = SoundManager::Instance();
    sm->SetVolume(0.2f); // left by a quiet splash
    GameObject* go = GameObject::Create("button");
    auto* button = go->AddComponent<Button>();
    go->AddComponent<ClickSound>();
    auto* scene = GameObject::Create("scene music")->AddComponent<BackgroundMusic>();
    scene->audioClip = {Synth::Get("music2")};
    Step();
    auto* null = static_cast<NullAudioBackend*>(AudioMixer::backend());
    // The backend counts starts since it was created, so the click is measured as a difference
    // that leaves out earlier sounds.
    const int before = null->starts;
    button->onClick.Invoke();
    EXPECT_EQ(null->starts - before, 1);
    EXPECT_FLOAT_EQ(sm->speaker->volume(), 1.0f) << "clicks play at full volume";
    EXPECT_TRUE(sm->isFading()) << "the scene's music cross-fades in";
    // Long enough for the old music to fade out and the scene's clip to take its place.
    StepSeconds(0.6f);
    EXPECT_EQ(sm->music->clip(), scene->audioClip[0]);
}

TEST_F(SoundTest, MutedVibrationPlaysNoHaptic) {
    VibrateManager* vm = VibrateManager::Instance();
    vm->SetIsMute(true);
    EXPECT_EQ(Prefs::GetInt("vibrate", -1), 1);
    vm->Haptic(Ostra::Common::HapticTypes::LightImpact);
    vm->Haptic(Ostra::Common::HapticTypes::HeavyImpact);
    // Muted calls aren't counted or saved up: after unmuting, one more call brings the count to 1
    // and not 3.
    EXPECT_EQ(vm->pulses(), 0);

    vm->SetIsMute(false);
    vm->Haptic(Ostra::Common::HapticTypes::MediumImpact);
    EXPECT_EQ(vm->pulses(), 1);
}

} // namespace
