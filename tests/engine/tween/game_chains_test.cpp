// The game's hardest tween chains, each written as one chain, at the game's 60 frames a second.
#include "engine/tween/Tweening.h"
#include "tests/testkit/TestApp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

struct Material {
    // The transparent comparator lets a string_view be looked up without building a std::string
    // first.
    std::map<std::string, Color, std::less<>> colors;
    Color GetColor(std::string_view name) const {
        auto it = colors.find(name);
        // A name that was never set reads as black instead of failing, and the lookup adds no
        // entry.
        return it == colors.end() ? Colors::black : it->second;
    }
    void SetColor(std::string_view name, const Color& c) { colors[std::string(name)] = c; }
};

struct Body {
    Vec3 p{0};
    Vec3 position() const { return p; }
    // The new position is visible at once, so a tween callback that reads position() gets what was
    // last written.
    void MovePosition(const Vec3& v) { p = v; }
};

class GameChainTest : public testkit::TestApp {
protected:
    void Seconds(float s) { StepSeconds(s); }
    Transform* NewTransform(const char* name) { return GameObject::Create(name)->transform(); }
};

TEST_F(GameChainTest, ANamedSequenceIsStoppedByNameAndRestarted) {
    Transform* cam = NewTransform("camera");
    // Opening the preview twice: the second call stops the first by name, then starts again from
    // wherever the camera got to.
    auto preview = [&](Vec3 to) {
        // Has to come before the new sequence is built, or two moves would drive the camera
        // together. The id is on the sequence, so this stops the move inside it as well; on the
        // first call there is nothing to stop.
        Tweens::Kill("move_to_preview");
        return Tweens::Sequence().Append(DOMove(cam, to, 0.5f)).SetId("move_to_preview");
    };
    Sequence first = preview(Vec3(10, 0, 0));
    Seconds(0.25f);
    // Half of the 0.5 s on an out-quad covers three quarters of the way, so this is about 7.5.
    float reached = cam->position().x;
    EXPECT_GT(reached, 5.0f) << "out-quad is past halfway at half time";
    Sequence second = preview(Vec3(0, 0, 10));
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(second.HasId("move_to_preview"));
    Seconds(0.55f);
    EXPECT_NEAR(cam->position().x, 0.0f, 1e-3);
    EXPECT_NEAR(cam->position().z, 10.0f, 1e-3);
    // The finished sequence has been removed, so its id no longer matches anything.
    EXPECT_FALSE(Tweens::IsTweening("move_to_preview"));
}

TEST_F(GameChainTest, ASevenLoopYoyoColourBlinkEndsRed) {
    Material bomb;
    bomb.SetColor("_EmissionColor", Colors::black);
    const float duration = 1.4f;
    int explosions = 0;
    // Each loop lasts 1.4 / 7 = 0.2 s. Odd loops run towards red and even ones back, so an odd
    // count is what leaves the colour red at the end.
    DOColor(&bomb, Colors::red, "_EmissionColor", duration / 7).SetLoops(7, LoopType::Yoyo).OnComplete([&] {
        ++explosions;
    });
    Seconds(0.2f); // end of the first loop: red
    EXPECT_NEAR(bomb.GetColor("_EmissionColor").r, 1.0f, 0.02f);
    Seconds(0.2f); // end of the second: back to black
    EXPECT_NEAR(bomb.GetColor("_EmissionColor").r, 0.0f, 0.02f);
    // Brings the total just past 1.4 s; the extra frame absorbs the rounding of summed frame
    // times, so the last loop has surely finished.
    Seconds(1.0f + 1.0f / 60);
    EXPECT_FLOAT_EQ(bomb.GetColor("_EmissionColor").r, 1.0f);
    EXPECT_EQ(explosions, 1);
}

TEST_F(GameChainTest, ASpeedBasedDashWhoseCompletionStartsASlide) {
    GameObject* fighter = GameObject::Create("fighter");
    Body body;
    bool dashDone = false;
    float slideStart = -1.0f;
    // The target is worked out from where the body is at the moment of the call, so every dash
    // covers its full distance. The closures refer to the test's locals, which must outlive the
    // tweens.
    auto dash = [&](float distance) {
        // Speed-based, the 20 is units a second and not a duration. The tag is the fighter object
        // although the tween moves `body`, so a kill has to go by the fighter.
        return DOMove(&body, body.position() + Vectors::forward * distance, 20.0f)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .SetId(fighter)
            .OnComplete([&] {
                slideStart = Time::time();
                // Started from inside the dash's completion, at z = 5, and ends at 7. It carries
                // no fighter tag, so killing the fighter's tweens would not match it.
                DOMove(&body, body.position() + Vectors::forward * 2.0f, 0.5f);
                dashDone = true;
            });
    };
    dash(5.0f); // 0.25 s at 20 units a second
    Seconds(0.2f);
    EXPECT_NEAR(body.p.z, 4.0f, 0.01f);
    EXPECT_FALSE(dashDone);
    Seconds(0.1f);
    EXPECT_TRUE(dashDone);
    // Completion is noticed on a frame, so it may come up to one frame after the exact 0.25 s.
    EXPECT_NEAR(slideStart, 0.25f, 1.0f / 60 + 1e-4);
    Seconds(0.55f);
    EXPECT_NEAR(body.p.z, 7.0f, 1e-3);

    // Striking something stops the dash by its tag, without the slide.
    dashDone = false;
    // Heads from 7 to 12; 0.1 s at 20 units a second brings it to 9, where the kill leaves it.
    dash(5.0f);
    Seconds(0.1f);
    EXPECT_EQ(Tweens::Kill(fighter), 1);
    Seconds(0.5f);
    EXPECT_FALSE(dashDone);
    EXPECT_NEAR(body.p.z, 9.0f, 0.01f);
}

TEST_F(GameChainTest, AKillWithCompletionFromInsideItsOwnUpdate) {
    // The pet's lunge: leaving the arena kills the lunge with completion, once.
    Transform* pet = NewTransform("pet");
    // Copied into the setter below, so the start stays fixed while the pet moves. Reading the live
    // position there would add the progress on top of itself.
    const Vec3 p0 = pet->position();
    const Vec3 target(0, 0, 4);
    int completions = 0, kills = 0;
    Tweens::Virtual::Float(0.0f, 1.0f, 0.25f,
                           [=](float f) {
                               pet->SetPosition(p0 + Mathf::Clamp01(f) * (target - p0));
                               // True once f passes 0.5. Completing writes f = 1 through this same
                               // setter, so the condition holds again and Kill is reached a second
                               // time inside the first; the counts of 1 below show that this must
                               // not complete or kill twice.
                               if (pet->position().z > 2.0f) Tweens::Kill("Animal_Attack", true);
                           })
        .SetEase(Ease::Linear)
        .SetId("Animal_Attack")
        .OnComplete([&] { ++completions; })
        .OnKill([&] { ++kills; });
    // Shorter than the 0.25 s tween, which alone would have got to z = 3.2, so reaching 4 can only
    // come from the completing kill.
    Seconds(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(pet->position().z, 4.0f, 1e-4) << "completion ends the lunge at its end";
    EXPECT_FALSE(Tweens::IsTweening("Animal_Attack"));
}

TEST_F(GameChainTest, ACounterRestartsFromWhatItShows) {
    int displayCoin = 0;
    std::string shown;
    auto updateCoin = [&](int coin) {
        Tweens::Kill("update_coin");
        // The start is the number on display, not the previous target, so a change halfway does
        // not make the counter jump.
        Tweens::Virtual::Float(static_cast<float>(displayCoin), static_cast<float>(coin), 0.25f,
                               [&](float v) {
                                   // The cast cuts towards zero, so 99.9 shows as 99; the
                                   // completion below writes the exact total.
                                   displayCoin = static_cast<int>(v);
                                   shown = std::to_string(displayCoin);
                               })
            .SetId("update_coin")
            .OnComplete([&, coin] {
                displayCoin = coin;
                shown = std::to_string(coin);
            });
    };
    updateCoin(100);
    Seconds(0.1f);
    int midway = displayCoin;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 100);
    updateCoin(200);
    Seconds(1.0f / 60);
    // One frame into the second count the display must not have dropped, as it would if counting
    // began again at 0.
    EXPECT_GE(displayCoin, midway);
    Seconds(0.3f);
    EXPECT_EQ(shown, "200");
}

TEST_F(GameChainTest, ALidOpensWhileTheGameIsPaused) {
    Transform* lid = NewTransform("lid");
    Transform* spinner = NewTransform("spinner");
    Time::SetTimeScale(0.0f);
    // Runs on unscaled time and so finishes within 0.2 s, while the spinner, which follows the
    // scaled clock, must not move at all.
    DOLocalRotate(lid, Vec3(-110, 0, 0), 0.15f).SetUpdate(true);
    DOLocalRotate(spinner, Vec3(0, 90, 0), 0.15f);
    Seconds(0.2f);
    // Compares whole rotations, since a pitch of -110 can read back as a different set of Euler
    // angles.
    EXPECT_LT(Quaternion::Angle(lid->localRotation(), Quaternion::Euler(-110, 0, 0)), 0.05f);
    EXPECT_LT(Quaternion::Angle(spinner->localRotation(), QuatIdentity), 1e-3f);
}

TEST_F(GameChainTest, AKnockBackJumpThenSlideRestartsOnASecondHit) {
    Transform* t = NewTransform("victim");
    int slides = 0;
    auto hit = [&](Vec3 direction, float strength) {
        // Stops the jump or the slide, whichever is running on this transform, before the position
        // is read; a tween left alive would pull against the new jump.
        Tweens::Kill(t);
        Vec3 p = t->position();
        // The landing height is fixed at 0 rather than taken from the current position, so a hit
        // in mid-air still comes down to the ground.
        DOJump(t, Vec3(p.x + direction.x * strength, 0, p.z + direction.z * strength), 0.5f, 1, 0.2f)
            .SetEase(Ease::Linear)
            .OnComplete([&, direction] {
                // Normalising makes the slide one unit long whatever the strength: the first hit
                // lands at x = 2 and slides towards 3. `direction` is captured by copy because it
                // is a parameter of a call that has returned.
                DOMove(t, t->position() + Mathf::Normalized(direction), 0.5f).SetEase(Ease::OutQuad);
                ++slides;
            });
    };
    hit(Vectors::right, 2.0f);
    Seconds(0.1f);
    EXPECT_NEAR(t->position().y, 0.5f, 0.02f) << "the apex at half time";
    Seconds(0.15f);
    EXPECT_EQ(slides, 1);
    Seconds(0.1f);
    hit(Vectors::forward, 1.0f); // struck again while sliding: the slide stops
    float x = t->position().x;
    // Jump and slide take 0.2 + 0.5 s, exactly the time stepped, so the slide may still be a frame
    // short of z = 2; hence the looser bound below.
    Seconds(0.7f);
    EXPECT_EQ(slides, 2);
    EXPECT_NEAR(t->position().x, x, 1e-4);
    EXPECT_GT(t->position().z, 1.9f);
}

TEST_F(GameChainTest, ASpinForeverStoppedWhenTheScaleEnds) {
    // The merge: the centre spins without end while it shrinks; when the shrink ends its tweens
    // are stopped and a relative turn brings it to rest at yaw 0.
    Transform* center = NewTransform("center");
    // A turn of 360 ends at the rotation it began with, so the mode has to keep the full angle.
    // Each incremental loop goes on from the end of the last, and with -1 loops it is only ended
    // by a kill.
    DOLocalRotate(center, Vec3(0, 360, 0), 0.35f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    DOScale(center, 0.3f, 1.5f).OnComplete([center] {
        // Must come before the two new tweens, which have the same target and would be stopped
        // too. It also has to precede the yaw reading, so that the spin no longer changes the
        // angle.
        Tweens::Kill(center);
        float yaw = center->localEulerAngles().y;
        // Turning by 720 minus the current yaw ends on a whole number of turns. After 1.5 s the
        // spin has made about 4.29 turns, so yaw is near 103 and the turn near 617 degrees.
        DOLocalRotate(center, Vec3(0, 720 - yaw, 0), 1.0f, RotateMode::FastBeyond360).SetRelative();
        DOScale(center, 1.0f, 0.5f).SetEase(Ease::InQuad);
    });
    Seconds(1.0f);
    EXPECT_TRUE(Tweens::IsTweening(center, true));
    // At 2.6 s in all, the 1.5 s shrink and the 1 s turn after it are both over, and the endless
    // spin must be gone too.
    Seconds(1.6f);
    EXPECT_LT(Quaternion::Angle(center->localRotation(), QuatIdentity), 0.05f);
    EXPECT_NEAR(center->localScale().x, 1.0f, 1e-4);
    EXPECT_FALSE(Tweens::IsTweening(center));
}

} // namespace
