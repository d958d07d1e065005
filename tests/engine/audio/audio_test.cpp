/*
 * Exercises sound from the making of samples to playback: synthesised clips, clips whose samples
 * are made on demand, voices sharing the mixer's channels, and the opening of an SDL device. The
 * AudioTest fixture installs a silent backend that keeps time and counts calls, so playback can be
 * checked just by stepping frames. The Synth and AudioClip tests work on clips alone, without a
 * mixer. The device tests start the application themselves and skip where no SDL driver opens.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synth.h"
#include "tests/testkit/TestApp.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class AudioTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        // Passing true selects the null backend, which the cast in null() depends on.
        AudioMixer::Install(true);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the mixer goes while the application is still up.
        AudioMixer::Uninstall();
        TestApp::TearDown();
    }
    // Valid only while the backend from Install(true) is in place; it gives access to the call
    // counters.
    NullAudioBackend& null() { return *static_cast<NullAudioBackend*>(AudioMixer::backend()); }
    AudioSource* MakeSource() { return GameObject::Create("speaker")->AddComponent<AudioSource>(); }
    static AudioClipPtr Tone(float seconds) {
        // One second is 44100 samples. The sine advances 0.06 radians per sample, about 421 Hz at
        // half of full scale.
        std::vector<float> s(static_cast<size_t>(seconds * 44100));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
        return AudioClip::Create("tone", std::move(s));
    }
};

// Inclusive bounds on a clip's length, in seconds.
struct Expected {
    const char* key;
    float minSeconds, maxSeconds;
};

TEST(Synth, EveryClipOfTheSoundTableIsAudibleAndSizedForItsUse) {
    // Effects are short and punchy; music is a loop of several seconds.
    const Expected table[] = {
        {"click", 0.02f, 0.12f},      {"dash", 0.2f, 0.6f},           {"kick", 0.1f, 0.4f},
        {"kickFinish", 0.2f, 0.8f},   {"hit1", 0.1f, 0.4f},           {"hit2", 0.1f, 0.4f},
        {"hit3", 0.1f, 0.4f},         {"flyingDeath", 0.4f, 1.5f},    {"waterSplash", 0.3f, 1.2f},
        {"levelUp", 0.4f, 1.5f},      {"collectCoin", 0.2f, 0.8f},    {"collectFood", 0.08f, 0.4f},
        {"win", 0.8f, 3.0f},          {"levelFail", 0.6f, 3.0f},      {"readyToBoom", 0.5f, 2.0f},
        {"boomExplosion", 0.6f, 2.5f}, {"rescueBreak", 0.2f, 1.0f},   {"mergeSpin", 0.6f, 3.0f},
        {"mergeComplete", 0.5f, 2.0f}, {"sword", 0.1f, 0.5f},          {"scythe", 0.2f, 0.7f},
        {"music1", 8.0f, 40.0f},      {"music2", 8.0f, 40.0f},
    };
    Synth::BuildAll();
    // Equal counts, together with every key of the table being found below, mean that a newly
    // added clip fails here until it gets its own entry.
    EXPECT_EQ(Synth::Keys().size(), std::size(table));
    for (const auto& e : table) {
        SCOPED_TRACE(e.key);
        AudioClipPtr clip = Synth::Get(e.key);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        // The lower bound on loudness rules out a silent clip, and the peak limit keeps samples
        // within full scale.
        EXPECT_GT(clip->Rms(), 0.02f);
        EXPECT_LE(clip->Peak(), 1.0f);
        EXPECT_EQ(Synth::IsMusic(e.key), std::string_view(e.key).starts_with("music"));
    }
    EXPECT_EQ(Synth::Get("click"), Synth::Get("click")); // built once
    EXPECT_FALSE(Synth::Get("nope"));
}

TEST(Synth, EveryRecipeMakesTheLengthItAnnounces) {
    std::vector<std::string> errors;
    Log::SetObserver([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    for (const auto& key : Synth::Keys()) {
        SCOPED_TRACE(key);
        AudioClipPtr clip = Synth::Get(key);
        // Read before data(), because data() makes the samples of a deferred clip; this way the
        // count is the announced one.
        const size_t announced = clip->samples();
        EXPECT_EQ(clip->data().size(), announced);
        EXPECT_TRUE(clip->ready());
    }
    // The observer refers to the local vector, so it must be removed before the test returns.
    Log::SetObserver(nullptr);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(AudioClip, DeferredClipKnowsItsLengthAndMakesItsSamplesOnce) {
    int made = 0;
    AudioClipPtr clip = AudioClip::CreateDeferred("later", 22050, [&] {
        ++made;
        return std::vector<float>(22050, 2.0f); // out of range: clamped like any clip
    });
    ASSERT_TRUE(clip);
    // 22050 samples at 44100 per second make 0.5 s, known before the maker has run.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(made, 0) << "nothing is made until someone reads the samples";
    EXPECT_EQ(clip->data().size(), 22050u);
    EXPECT_TRUE(clip->ready());
    EXPECT_FLOAT_EQ(clip->Peak(), 1.0f);
    // The samples already exist, so this must not call the maker again.
    clip->Prepare();
    EXPECT_EQ(made, 1);
    // A clip of zero samples is refused with an empty pointer.
    EXPECT_FALSE(AudioClip::CreateDeferred("empty", 0, [] { return std::vector<float>{}; }));
}

TEST(AudioClip, MakerThatThrowsLeavesTheClipToTryAgain) {
    int calls = 0;
    AudioClipPtr clip = AudioClip::CreateDeferred("flaky", 100, [&] {
        if (++calls == 1) throw std::runtime_error("interrupted");
        return std::vector<float>(100, 0.25f);
    });
    // The exception passes through to the caller and the clip stays not ready, so the read of
    // data() below runs the maker a second time.
    EXPECT_THROW(clip->Prepare(), std::runtime_error);
    EXPECT_FALSE(clip->ready());
    EXPECT_FLOAT_EQ(clip->data()[99], 0.25f);
    EXPECT_EQ(calls, 2);
}

TEST(Synth, HitVariantsDifferAndEffectsEndInSilence) {
    auto a = Synth::Get("hit1"), b = Synth::Get("hit2");
    EXPECT_NE(a->samples(), b->samples());
    for (const auto& key : Synth::Keys()) {
        // Music is meant to loop, so it need not fade out; its join has a test of its own.
        if (Synth::IsMusic(key)) continue;
        SCOPED_TRACE(key);
        // A clip cut off mid-sound clicks; the last millisecond must be near zero.
        const auto& d = Synth::Get(key)->data();
        // 44 samples are about 1 ms at 44100 Hz. The subtraction is unsigned and needs at least
        // that many samples; the shortest clip the table allows, 0.02 s, has 882.
        for (size_t i = d.size() - 44; i < d.size(); ++i) ASSERT_LT(std::fabs(d[i]), 0.05f);
    }
}

TEST(Synth, MusicLoopsJoinWithoutAStep) {
    for (const char* key : {"music1", "music2"}) {
        SCOPED_TRACE(key);
        // The reference stays good after the temporary pointer is gone because Synth keeps its
        // clips and hands out the same one each time.
        const auto& d = Synth::Get(key)->data();
        // The jump across the loop point is no larger than a typical sample-to-sample step.
        double step = 0;
        for (size_t i = 1; i < d.size(); ++i) step += std::fabs(d[i] - d[i - 1]);
        step /= static_cast<double>(d.size() - 1);
        // With a mean step of 0.01, for example, the jump from the last sample to the first may be
        // up to 0.09. The constant keeps the limit from vanishing for very smooth clips.
        EXPECT_LT(std::fabs(d.front() - d.back()), step * 8 + 0.01);
    }
}

TEST_F(AudioTest, NullBackendAcceptsEveryCallAndKeepsTime) {
    ASSERT_FALSE(AudioMixer::hasDevice());
    EXPECT_STREQ(AudioMixer::backendName(), "null");
    AudioSource* s = MakeSource();
    // Without a clip every call is harmless.
    s->Play();
    s->Pause();
    s->UnPause();
    s->Stop();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    // Play without a clip must not reach the backend as a start.
    EXPECT_EQ(null().starts, 0);

    s->SetClip(Tone(1.0f));
    s->SetPitch(2.0f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.25f);
    EXPECT_NEAR(s->time(), 0.5f, 0.05f); // twice as fast
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // If time ran on during the pause, a second at pitch 2 would finish the clip and the check
    // after UnPause would fail.
    StepSeconds(1.0f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.3f); // 0.25 + 0.3 s at pitch 2 passes the 1 s clip
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioMixer::activeVoices(), 0);

    // The pitch is still 2, and Play after the clip has ended starts again from the beginning.
    s->SetLoop(true);
    s->Play();
    StepSeconds(2.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 0.05f); // 4.4 s of clip time wraps to 0.4
    s->SetVolume(0.5f);
    s->SetMute(true);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // One start for each Play with a clip; resuming from a pause is not a new start.
    EXPECT_EQ(null().starts, 2);
    EXPECT_GE(null().pauses, 2);
    EXPECT_GE(null().volumes, 1);
}

TEST_F(AudioTest, OneShotsOverlapAndAFullBankGivesUpItsOldestVoice) {
    AudioSource* s = MakeSource();
    AudioClipPtr clip = Tone(2.0f);
    for (int i = 0; i < AudioMixer::kEffectChannels; ++i) {
        s->PlayOneShot(clip, 0.5f);
        // Stepping between the shots gives them different ages, so there is a clear oldest voice
        // to give up.
        Step();
    }
    EXPECT_EQ(AudioMixer::activeVoices(), AudioMixer::kEffectChannels);
    AudioSource* other = MakeSource();
    other->SetClip(clip);
    other->Play();
    EXPECT_TRUE(other->isPlaying());
    // The new voice replaced the oldest one-shot, so the total stays at the limit.
    EXPECT_EQ(AudioMixer::activeVoices(), AudioMixer::kEffectChannels);
    s->Stop(); // the eight most recent one-shots are tracked and stopped
    // The sum works only with more than eight effect channels: the voice given up is then older
    // than the eight that Stop ends.
    EXPECT_EQ(AudioMixer::activeVoices(), AudioMixer::kEffectChannels - 8);
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(AudioTest, MusicHasOneChannelAndDestroyingASourceStopsIt) {
    AudioSource* a = MakeSource();
    AudioSource* b = MakeSource();
    for (AudioSource* s : {a, b}) {
        s->SetOutputGroup(AudioGroup::Music);
        s->SetLoop(true);
        s->SetClip(Tone(1.0f));
    }
    a->Play();
    b->Play();
    // Starting b takes the single music channel away from a, even though a was looping.
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    Object::Destroy(b->gameObject());
    // Destroy takes effect at the end of the frame, so the voice is checked only after a step.
    Step();
    EXPECT_EQ(AudioMixer::activeVoices(), 0);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("music");
    // Inactive while it is set up, so that the clip and the flag are in place before the source is
    // first enabled.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Tone(1.0f));
    s->SetPlayOnAwake(true);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDevice, SdlMixerOpensOnTheDummyDriverAndPlays) {
    ApplicationDef def;
    Application::Init(def);
    // Install reports whether a device opened, so a machine without a usable driver skips instead
    // of failing.
    if (!AudioMixer::Install(false)) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_STREQ(AudioMixer::backendName(), "sdl_mixer");
    VoiceParams p;
    p.pitch = 1.5f;
    uint32_t v = AudioMixer::Play(Synth::Get("collectCoin"), p);
    EXPECT_TRUE(AudioMixer::IsPlaying(v));
    AudioMixer::SetVolume(v, 0.2f);
    AudioMixer::SetPaused(v, true);
    AudioMixer::SetPaused(v, false);
    AudioMixer::Stop(v);
    EXPECT_FALSE(AudioMixer::IsPlaying(v));
    AudioMixer::Uninstall();
    Application::Shutdown();
}

TEST(AudioDevice, ADeferredDeviceOpensAtTheEndOfTheFirstFrameAndTakesOverWhatPlays) {
    std::string music;
    for (const std::string& k : Synth::Keys())
        if (Synth::IsMusic(k)) music = k;
    ASSERT_FALSE(music.empty());
    // A limit of -1 stands for a run that goes on, and 1 for a run whose first frame is also its
    // last.
    for (int maxFrames : {-1, 1}) {
        SCOPED_TRACE(maxFrames < 0 ? "a long run" : "a one-frame run");
        ApplicationDef def;
        def.maxFrames = maxFrames;
        Application::Init(def);
        // This first call only finds out whether a driver opens; the next one, with its second
        // argument true, puts the opening off.
        if (!AudioMixer::Install(false)) GTEST_SKIP() << "no SDL audio driver here";
        AudioMixer::Install(false, true);
        EXPECT_FALSE(AudioMixer::hasDevice());
        VoiceParams p;
        p.group = AudioGroup::Music;
        p.loop = true;
        // The voice starts while the silent backend is still in place, and its id must stay valid
        // when the device takes over.
        const uint32_t v = AudioMixer::Play(Synth::Get(music), p);
        Application::Step(1.0f / 60.0f);
        EXPECT_TRUE(AudioMixer::IsPlaying(v)) << "the voice goes on across the change of backend";
        // A one-frame run ends before a device would be of use, so it stays on the null backend.
        EXPECT_EQ(AudioMixer::hasDevice(), maxFrames < 0);
        EXPECT_STREQ(AudioMixer::backendName(), maxFrames < 0 ? "sdl_mixer" : "null");
        AudioMixer::Uninstall();
        Application::Shutdown();
    }
}

} // namespace
