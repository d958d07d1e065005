/*
 * Turns short builder calls into steps of tween-library sequences. A builder finds its component,
 * makes an engine tween and passes it to Append, which adds it to the open sequence from
 * GetSequence; delays, callbacks, loops and names go to GetSequence directly. `sequence` is the
 * chain being built, while `sequences` holds the handles by which the stop, pause, speed and
 * lookup methods reach running chains. Close a chain with Sequence() before starting another in
 * the same frame, or the new steps join the old chain.
 */
#include "foundation/Tweener.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Math.h"

#include <algorithm>

namespace Nimbrel {

using engine::Tween;
using engine::Vec3;

namespace {
// Reads the line's current end colours and replaces only their alpha; the line itself is not
// changed here.
engine::Color2 WithAlpha(const engine::LineRenderer* line, float alpha) {
    engine::Color2 c{line->startColor(), line->endColor()};
    c.ca.a = alpha;
    c.cb.a = alpha;
    return c;
}
} // namespace

// Only the base part is copied and the other members take their defaults. Shared handles would let
// stopping the copy stop the original's animations.
Tweener::Tweener(const Tweener& other) : Base(other) {}

Tween Tweener::Append(const Tween& t) {
    // Tested before GetSequence, so a step that could not be made neither opens an empty sequence
    // nor overwrites `tween`.
    if (!t.IsActive()) return {};
    tween = t;
    GetSequence().Append(t);
    return t;
}

// ---- colour, alpha, camera ----

Tween Tweener::Field(float time, float value) {
    auto* camera = GetComponent<engine::Camera>();
    return camera ? Append(engine::DOFieldOfView(camera, value, time)) : Tween{};
}

// The first component found is faded and the rest are left alone: with a canvas group and an
// image, only the group fades. The general engine::Renderer comes last, so a sprite or line goes
// to its own overload.
Tween Tweener::Fade(float time, float fade) {
    if (auto* g = GetComponent<engine::CanvasGroup>()) return Fade(g, time, fade);
    if (auto* s = GetComponent<engine::SpriteRenderer>()) return Fade(s, time, fade);
    if (auto* i = GetComponent<engine::Image>()) return Fade(i, time, fade);
    if (auto* t = GetComponent<engine::Text>()) return Fade(t, time, fade);
    // Both ends start from the start colour's alpha. With alphas 1 and 0 and `fade` 0.5, the far
    // end begins at 1 too, and both run to 0.5.
    if (auto* l = GetComponent<engine::LineRenderer>()) return Fade(l, time, l->startColor().a, fade);
    if (auto* r = GetComponent<engine::Renderer>()) return Fade(r, time, fade);
    return {};
}

Tween Tweener::Fade(float time, float start, float finish) {
    auto* line = GetComponent<engine::LineRenderer>();
    return line ? Fade(line, time, start, finish) : Tween{};
}

// The overloads taking a component also accept one from another object. The step still joins this
// component's sequence, so stopping or pausing here governs it.
Tween Tweener::Fade(engine::SpriteRenderer* sprite, float time, float fade) {
    return sprite ? Append(engine::DOFade(sprite, fade, time)) : Tween{};
}
Tween Tweener::Fade(engine::Image* image, float time, float fade) {
    return image ? Append(engine::DOFade(image, fade, time)) : Tween{};
}
Tween Tweener::Fade(engine::Text* text, float time, float fade) {
    return text ? Append(engine::DOFade(text, fade, time)) : Tween{};
}
Tween Tweener::Fade(engine::CanvasGroup* group, float time, float fade) {
    return group ? Append(engine::DOFade(group, fade, time)) : Tween{};
}
Tween Tweener::Fade(engine::LineRenderer* line, float time, float start, float finish) {
    if (!line) return {};
    return Append(engine::DOColor(line, WithAlpha(line, start), WithAlpha(line, finish), time));
}
Tween Tweener::Fade(engine::Renderer* renderer, float time, float fade) {
    return renderer ? Append(engine::DOFade(renderer, fade, time)) : Tween{};
}

Tween Tweener::Color(float time, float r, float g, float b, float a) {
    return Color(time, engine::Color(r, g, b, a));
}

// As in Fade, the first match wins, here with the camera ahead of the renderers. A canvas group is
// not looked for, so an object with only that gets none.
Tween Tweener::Color(float time, const engine::Color& color) {
    if (auto* c = GetComponent<engine::Camera>()) return Color(c, time, color);
    if (auto* s = GetComponent<engine::SpriteRenderer>()) return Color(s, time, color);
    if (auto* m = GetComponent<engine::MeshRenderer>()) return Color(m, time, color);
    if (auto* i = GetComponent<engine::Image>()) return Color(i, time, color);
    if (auto* t = GetComponent<engine::Text>()) return Color(t, time, color);
    if (auto* l = GetComponent<engine::LineRenderer>()) return Color(l, time, color);
    return {};
}

Tween Tweener::Color(engine::Camera* camera, float time, const engine::Color& color) {
    return camera ? Append(engine::DOColor(camera, color, time)) : Tween{};
}
Tween Tweener::Color(engine::SpriteRenderer* sprite, float time, const engine::Color& color) {
    return sprite ? Append(engine::DOColor(sprite, color, time)) : Tween{};
}
Tween Tweener::Color(engine::Material* material, float time, const engine::Color& color) {
    return material ? Append(engine::DOColor(material, color, time)) : Tween{};
}
Tween Tweener::Color(engine::Image* image, float time, const engine::Color& color) {
    return image ? Append(engine::DOColor(image, color, time)) : Tween{};
}
Tween Tweener::Color(engine::Text* text, float time, const engine::Color& color) {
    return text ? Append(engine::DOColor(text, color, time)) : Tween{};
}
Tween Tweener::Color(engine::MeshRenderer* renderer, float time, const engine::Color& color) {
    return renderer ? Append(engine::DOColor(renderer, color, time)) : Tween{};
}
Tween Tweener::Color(engine::LineRenderer* line, float time, const engine::Color& color) {
    if (!line) return {};
    // Each end starts from its own colour, read while the chain is built rather than when the step
    // begins, and both arrive at `color`.
    engine::Color2 from{line->startColor(), line->endColor()};
    return Append(engine::DOColor(line, from, engine::Color2{color, color}, time));
}

Tween Tweener::SharedColor(float time, const engine::Color& color) {
    auto* m = GetComponent<engine::MeshRenderer>();
    if (!m || !m->sharedMaterial()) return {};
    return Color(m->sharedMaterial().get(), time, color);
}

// ---- sequences ----

void Tweener::SetTween(const Tween& t) { tween = t; }
Tween Tweener::GetTween() { return tween; }

// With capacity 4, four entries and one still active, the list shrinks to one and the push below
// needs no new memory.
engine::Sequence Tweener::CreateSequence() {
    // Finished sequences are only dropped when the list would grow, so a node that keeps
    // animating reuses its capacity instead of allocating.
    if (sequences.size() == sequences.capacity())
        std::erase_if(sequences, [](const engine::Sequence& s) { return !s.IsActive(); });
    // StopTweens passes this same Object pointer to Tweens::Kill, which finds the sequences by it.
    sequence = engine::Tweens::Sequence().SetTarget(static_cast<const engine::Object*>(this));
    sequences.push_back(sequence);
    return sequence;
}

void Tweener::DestroySequence(engine::Sequence s, bool complete) {
    // Killed first because its callbacks may edit `sequences`; the search then works on the list
    // as it stands and finds nothing if the entry is already gone. `s` is a copy, so edits to the
    // list cannot invalidate it.
    s.Kill(complete);
    for (size_t i = sequences.size(); i-- > 0;)
        if (sequences[i] == s) {
            sequences.erase(sequences.begin() + static_cast<long>(i));
            break;
        }
}

void Tweener::PauseSequence(engine::Sequence s) { s.Pause(); }
void Tweener::ResumeSequence(engine::Sequence s) { s.Play(); }

engine::Sequence Tweener::Spawn() { return {}; }

// Clearing `sequence` makes the next builder open a new one, while the closed chain stays in
// `sequences` and can still be stopped. With no chain open, the result is inactive.
engine::Sequence Tweener::Sequence() {
    engine::Sequence built = sequence;
    sequence = {};
    return built;
}

// Steps and settings open a chain through here on demand. A killed sequence is inactive and gets
// replaced, so DestroySequence need not clear `sequence`.
engine::Sequence Tweener::GetSequence() {
    // A chain left open past a frame has started playing and can no longer take steps.
    if (!sequence.IsActive() || sequence.Elapsed() > 0.0f || sequence.IsComplete()) CreateSequence();
    return sequence;
}

void Tweener::StopTweens(bool reset, bool complete) {
    // Read before the loop empties the list; when nothing was listed, the library-wide kill below
    // is skipped.
    const bool hadAny = !sequences.empty();
    for (size_t i = sequences.size(); i-- > 0;) {
        if (i >= sequences.size()) continue; // a completion callback stopped some already
        // Copied, as the element is erased during the destroy. Counting down keeps lower indexes
        // valid: removing index 2 of three leaves 0 and 1 in place.
        engine::Sequence s = sequences[i];
        if (!reset && s.HasId(kButtonAnimation)) continue;
        DestroySequence(s, complete);
    }
    if (reset && hadAny) engine::Tweens::Kill(static_cast<const engine::Object*>(this), complete);
    // Also drops the handles spared above, so later pause, speed and name calls no longer reach
    // them.
    sequences.clear();
}

void Tweener::PauseTweens() {
    for (size_t i = sequences.size(); i-- > 0;) PauseSequence(sequences[i]);
}

// Also resumes sequences paused singly with PauseSequence, as no record is kept of how they were
// paused.
void Tweener::ResumeTweens() {
    for (size_t i = sequences.size(); i-- > 0;) ResumeSequence(sequences[i]);
}

void Tweener::StopTween(std::string_view name, bool complete) {
    for (size_t i = sequences.size(); i-- > 0;) {
        // A callback of the sequence just destroyed may have shortened the list, say from four to
        // one; `i` then counts down to a valid index.
        if (i >= sequences.size()) continue;
        engine::Sequence s = sequences[i];
        if (s.HasId(name)) DestroySequence(s, complete);
    }
}

const std::vector<engine::Sequence>& Tweener::GetTweens() { return sequences; }

// Searches newest first. A paused sequence is not found here, though StopTween, which checks only
// the name, still ends it.
engine::Sequence Tweener::GetTween(std::string_view name) {
    for (size_t i = sequences.size(); i-- > 0;)
        if (sequences[i].HasId(name) && sequences[i].IsPlaying()) return sequences[i];
    return {};
}

engine::Sequence Tweener::Delay(float time) { return GetSequence().AppendInterval(time); }

// The callback is a step, so after Delay(0.5f, f) a 0.2 s Scale runs from 0.5 s to 0.7 s, with f
// called in between.
engine::Sequence Tweener::Delay(float time, engine::TweenCallback callback) {
    return GetSequence().AppendInterval(time).AppendCallback(std::move(callback));
}

// The length is drawn once, while the chain is built, so a looping sequence repeats the same
// pause.
engine::Sequence Tweener::Delay(float min, float max) { return Delay(Math::Random(min, max)); }

// Holds a place among the steps, so builders called later play after it; Complete and Kill attach
// to the whole sequence instead.
void Tweener::Finish(engine::TweenCallback callback) { GetSequence().AppendCallback(std::move(callback)); }
void Tweener::Complete(engine::TweenCallback callback) { GetSequence().OnComplete(std::move(callback)); }
void Tweener::Kill(engine::TweenCallback callback) { GetSequence().OnKill(std::move(callback)); }
void Tweener::Loops() { GetSequence().SetLoops(-1, engine::LoopType::Restart); }
void Tweener::Loops(int count, engine::LoopType type) { GetSequence().SetLoops(count, type); }
void Tweener::Loops(engine::LoopType type) { GetSequence().SetLoops(-1, type); }
// Call before Sequence(): afterwards GetSequence would open a new, empty sequence and name that
// one. The same holds for Loops, Complete and Kill.
void Tweener::Name(std::string_view name) { GetSequence().SetId(name); }

// ---- transform ----

Tween Tweener::Move(float time, const Vec3& point) {
    // UI objects move by anchored position, so the same numbers mean another place than for a
    // scene object.
    if (auto* r = GetComponent<engine::RectTransform>()) return Append(engine::DOAnchorPos3D(r, point, time));
    return Append(engine::DOLocalMove(transform(), point, time));
}
Tween Tweener::Move(float time, float x, float y, float z) { return Move(time, Vec3(x, y, z)); }

Tween Tweener::MoveBy(float time, float x, float y, float z, bool local) {
    Vec3 by(x, y, z);
    return Append(local ? engine::DOBlendableLocalMoveBy(transform(), by, time)
                        : engine::DOBlendableMoveBy(transform(), by, time));
}
Tween Tweener::MoveBy(float time, float x, float y, bool local) { return MoveBy(time, x, y, 0.0f, local); }

Tween Tweener::OffsetMaxX(float time, float value) {
    auto* r = GetComponent<engine::RectTransform>();
    return r ? Append(engine::DOOffsetMaxX(r, value, time)) : Tween{};
}
Tween Tweener::OffsetMaxY(float time, float value) {
    auto* r = GetComponent<engine::RectTransform>();
    return r ? Append(engine::DOOffsetMaxY(r, value, time)) : Tween{};
}
Tween Tweener::OffsetMinX(float time, float value) {
    auto* r = GetComponent<engine::RectTransform>();
    return r ? Append(engine::DOOffsetMinX(r, value, time)) : Tween{};
}
Tween Tweener::OffsetMinY(float time, float value) {
    auto* r = GetComponent<engine::RectTransform>();
    return r ? Append(engine::DOOffsetMinY(r, value, time)) : Tween{};
}

// A missing component reaches the overload below as null, and the check there covers both.
Tween Tweener::Pitch(float time, float pitch) { return Pitch(GetComponent<engine::AudioSource>(), time, pitch); }
Tween Tweener::Pitch(engine::AudioSource* audio, float time, float pitch) {
    return audio ? Append(engine::DOPitch(audio, pitch, time)) : Tween{};
}

Tween Tweener::Progress(float time, float value) {
    auto* i = GetComponent<engine::Image>();
    return i ? Append(engine::DOFillAmount(i, value, time)) : Tween{};
}

// The RB builders drive the physics body instead of the transform, and give none without a body
// even though the transform could move.
Tween Tweener::RBMove(const Vec3& to, float duration, bool snapping) {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? Append(engine::DOMove(b, to, duration, snapping)) : Tween{};
}
Tween Tweener::RBMoveX(float to, float duration, bool snapping) {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? Append(engine::DOMoveX(b, to, duration, snapping)) : Tween{};
}
Tween Tweener::RBMoveY(float to, float duration, bool snapping) {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? Append(engine::DOMoveY(b, to, duration, snapping)) : Tween{};
}
Tween Tweener::RBMoveZ(float to, float duration, bool snapping) {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? Append(engine::DOMoveZ(b, to, duration, snapping)) : Tween{};
}
Tween Tweener::RBRotate(const Vec3& to, float duration, engine::RotateMode mode) {
    auto* b = GetComponent<engine::Rigidbody>();
    return b ? Append(engine::DORotate(b, to, duration, mode)) : Tween{};
}

Tween Tweener::Rotate(float time, float x, float y, float z, bool localRotate) {
    return Rotate(time, Vec3(x, y, z), localRotate);
}
Tween Tweener::Rotate(float time, const Vec3& vector, bool localRotate) {
    return Append(localRotate ? engine::DOLocalRotate(transform(), vector, time)
                              : engine::DORotate(transform(), vector, time));
}
Tween Tweener::Rotate(float time, const engine::Quat& quaternion) {
    return Append(engine::DORotateQuaternion(transform(), quaternion, time));
}
Tween Tweener::Rotate(float time, float rotation) {
    // Sampled while the chain is built, so turns made by earlier steps of the chain are not seen.
    // From local angles (10, 20, 30), a `rotation` of 90 aims at (10, 20, 90).
    Vec3 local = transform()->localEulerAngles();
    return Rotate(time, Vec3(local.x, local.y, rotation), false);
}

Tween Tweener::RotateBy(float time, float x, float y, float z) {
    return Append(engine::DOBlendableLocalRotateBy(transform(), Vec3(x, y, z), time));
}
Tween Tweener::RotateBy(float time, float rotation) { return RotateBy(time, 0.0f, 0.0f, rotation); }

Tween Tweener::Scale(float time, float x, float y, float z) {
    return Append(engine::DOScale(transform(), Vec3(x, y, z), time));
}
Tween Tweener::Scale(float time, float scale) { return Scale(time, scale, scale, scale); }
Tween Tweener::ScaleBy(float time, float x, float y, float z) {
    return Append(engine::DOBlendableScaleBy(transform(), Vec3(x, y, z), time));
}
Tween Tweener::ScaleBy(float time, float scale) { return ScaleBy(time, scale, scale, scale); }

Tween Tweener::Shake(float time, float strength, int vibrate, float randomness, bool fade) {
    return Append(engine::DOShakePosition(transform(), time, strength, vibrate, randomness, false, fade));
}
Tween Tweener::Shake(float time, const Vec3& strength, int vibrate, float randomness, bool fade) {
    return Append(engine::DOShakePosition(transform(), time, strength, vibrate, randomness, false, fade));
}

Tween Tweener::Size(float time, float x, float y) {
    auto* r = GetComponent<engine::RectTransform>();
    return r ? Append(engine::DOSizeDelta(r, engine::Vec2(x, y), time)) : Tween{};
}

// ---- speed, values, audio ----

void Tweener::SetTweenSpeed(std::string_view name, float speed) {
    // Only the newest playing match changes; others of that name keep their speed. At 2, a 0.4 s
    // chain takes 0.2 s.
    if (engine::Sequence s = GetTween(name); s.IsActive()) s.SetTimeScale(speed);
}

void Tweener::SetTweensSpeed(float speed) {
    // Covers the sequences listed now; those created later are not affected.
    for (engine::Sequence s : sequences) s.SetTimeScale(speed);
}

// `setter` runs after this call has returned, so whatever it captures by reference must stay valid
// until the sequence ends.
Tween Tweener::Value(float time, float start, float finish, engine::InlineFunction<void(float), 48> setter) {
    return Append(engine::Tweens::Virtual::Float(start, finish, time, std::move(setter)));
}

Tween Tweener::Volume(float time, float volume) { return Volume(GetComponent<engine::AudioSource>(), time, volume); }
Tween Tweener::Volume(engine::AudioSource* audio, float time, float volume) {
    // For an audio source DOFade changes the volume, unlike the Fade overloads above, which change
    // alpha.
    return audio ? Append(engine::DOFade(audio, volume, time)) : Tween{};
}

} // namespace Nimbrel
