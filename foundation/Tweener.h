#pragma once
#include "engine/tween/Easing.h"
#include "engine/tween/Tweening.h"
#include "foundation/Base.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class CanvasGroup;
class Image;
class LineRenderer;
class Material;
class MeshRenderer;
class Renderer;
class SpriteRenderer;
class Text;
} // namespace engine

namespace Nimbrel {

/// Builds timed animations of its object as sequences of the tween library. A chain of builder
/// calls fills one sequence, closed by Sequence():
///
///     Scale(0.2f, 1.2f); Delay(0.1f); Scale(0.2f, 1.0f); Name("pop"); Sequence();
///
/// The first builder of a chain creates the sequence, registers it in `sequences` and the library
/// starts playing it at once; each builder appends its step at the end (steps play one after
/// another) or sets a property of the whole sequence. A sequence cannot change once it has been
/// updated, so a chain is built within one call. A builder whose component is missing returns
/// none (an inactive tween) and appends nothing; the chain goes on. Durations in seconds.
/// Every sequence has this component as its target, so it ends silently with the component.
class Tweener : public Base {
public:
    Tweener() = default;
    /// A copy (Instantiate) starts with no sequences of its own.
    Tweener(const Tweener& other);

    /// Sequences started by this component, oldest first. Finished ones are forgotten lazily.
    std::vector<engine::Sequence> sequences;
    /// The last single tween built.
    engine::Tween tween;
    /// The sequence under construction; inactive between chains.
    engine::Sequence sequence;

    // ---- colour, alpha, camera ----
    /// Camera field of view, degrees.
    virtual engine::Tween Field(float time, float value);
    /// Canvas group, sprite renderer, UI image, UI text, then a line renderer or any renderer's
    /// material alpha.
    virtual engine::Tween Fade(float time, float fade);
    /// Line renderer only: both end colours from alpha `start` to alpha `finish`.
    virtual engine::Tween Fade(float time, float start, float finish);
    virtual engine::Tween Fade(engine::SpriteRenderer* sprite, float time, float fade);
    virtual engine::Tween Fade(engine::Image* image, float time, float fade);
    virtual engine::Tween Fade(engine::Text* text, float time, float fade);
    virtual engine::Tween Fade(engine::CanvasGroup* group, float time, float fade);
    virtual engine::Tween Fade(engine::LineRenderer* line, float time, float start, float finish);
    /// The renderer's own material "_BaseColor" alpha.
    virtual engine::Tween Fade(engine::Renderer* renderer, float time, float fade);
    virtual engine::Tween Color(float time, float r, float g, float b, float a);
    /// Camera background, sprite renderer, mesh renderer material, UI image, UI text, line renderer.
    virtual engine::Tween Color(float time, const engine::Color& color);
    virtual engine::Tween Color(engine::Camera* camera, float time, const engine::Color& color);
    virtual engine::Tween Color(engine::SpriteRenderer* sprite, float time, const engine::Color& color);
    /// "_BaseColor"; the material must outlive the tween.
    virtual engine::Tween Color(engine::Material* material, float time, const engine::Color& color);
    virtual engine::Tween Color(engine::Image* image, float time, const engine::Color& color);
    virtual engine::Tween Color(engine::Text* text, float time, const engine::Color& color);
    virtual engine::Tween Color(engine::MeshRenderer* renderer, float time, const engine::Color& color);
    virtual engine::Tween Color(engine::LineRenderer* line, float time, const engine::Color& color);
    /// The mesh renderer's shared material: every renderer using it changes.
    virtual engine::Tween SharedColor(float time, const engine::Color& color);

    // ---- sequences ----
    virtual void SetTween(const engine::Tween& tween);
    virtual engine::Tween GetTween();
    virtual engine::Sequence CreateSequence();
    /// Kills it (completing it first when `complete`) and forgets it.
    virtual void DestroySequence(engine::Sequence sequence, bool complete);
    virtual void PauseSequence(engine::Sequence sequence);
    virtual void ResumeSequence(engine::Sequence sequence);
    /// No effect; returns none.
    virtual engine::Sequence Spawn();
    template <typename... Steps> engine::Sequence Spawn(const Steps&...) { return Spawn(); }
    /// Closes the chain: returns the sequence built and forgets it as current.
    virtual engine::Sequence Sequence();
    /// The arguments only group a chain's builder calls; they are not read.
    template <typename... Steps> engine::Sequence Sequence(const Steps&...) { return Sequence(); }
    /// The current sequence, made first when there is none (or it already started playing).
    virtual engine::Sequence GetSequence();
    /// Destroys every sequence, last first; unless `reset`, a "button.animation" keeps playing
    /// untracked. `reset` also kills every library tween whose target or id is this component.
    virtual void StopTweens(bool reset, bool complete);
    virtual void PauseTweens();
    virtual void ResumeTweens();
    /// Destroys every sequence named `name`, last first.
    virtual void StopTween(std::string_view name, bool complete = false);
    virtual const std::vector<engine::Sequence>& GetTweens();
    /// The last playing sequence named `name`; none otherwise.
    virtual engine::Sequence GetTween(std::string_view name);
    virtual engine::Sequence Delay(float time);
    /// A pause, then the callback.
    virtual engine::Sequence Delay(float time, engine::TweenCallback callback);
    /// A pause of a random length in [min, max).
    virtual engine::Sequence Delay(float min, float max);
    /// The callback as a step.
    virtual void Finish(engine::TweenCallback callback);
    /// The sequence's completion callback, replacing any earlier one.
    virtual void Complete(engine::TweenCallback callback);
    virtual void Kill(engine::TweenCallback callback);
    /// Forever, restarting each time.
    virtual void Loops();
    /// `count` -1: forever.
    virtual void Loops(int count, engine::LoopType type);
    virtual void Loops(engine::LoopType type);
    virtual void Name(std::string_view name);

    // ---- transform ----
    /// UI: anchored 3D position (reference pixels); otherwise the local position.
    virtual engine::Tween Move(float time, const engine::Vec3& point);
    virtual engine::Tween Move(float time, float x, float y, float z);
    /// Relative and blendable, about local or world axes.
    virtual engine::Tween MoveBy(float time, float x, float y, float z, bool local);
    virtual engine::Tween MoveBy(float time, float x, float y, bool local);
    virtual engine::Tween OffsetMaxX(float time, float value);
    virtual engine::Tween OffsetMaxY(float time, float value);
    virtual engine::Tween OffsetMinX(float time, float value);
    virtual engine::Tween OffsetMinY(float time, float value);
    virtual engine::Tween Pitch(float time, float pitch);
    virtual engine::Tween Pitch(engine::AudioSource* audio, float time, float pitch);
    /// UI image fill amount.
    virtual engine::Tween Progress(float time, float value);
    /// Physics body position (world units).
    virtual engine::Tween RBMove(const engine::Vec3& to, float duration, bool snapping = false);
    virtual engine::Tween RBMoveX(float to, float duration, bool snapping = false);
    virtual engine::Tween RBMoveY(float to, float duration, bool snapping = false);
    virtual engine::Tween RBMoveZ(float to, float duration, bool snapping = false);
    /// Physics body rotation to Euler degrees.
    virtual engine::Tween RBRotate(const engine::Vec3& to, float duration,
                                   engine::RotateMode mode = engine::RotateMode::Fast);
    /// To Euler degrees, local or world.
    virtual engine::Tween Rotate(float time, float x, float y, float z, bool localRotate);
    virtual engine::Tween Rotate(float time, const engine::Vec3& vector, bool localRotate);
    /// World rotation.
    virtual engine::Tween Rotate(float time, const engine::Quat& quaternion);
    /// World Euler (current local x, current local y, rotation).
    virtual engine::Tween Rotate(float time, float rotation);
    /// Relative, blendable, local.
    virtual engine::Tween RotateBy(float time, float x, float y, float z);
    /// About z.
    virtual engine::Tween RotateBy(float time, float rotation);
    virtual engine::Tween Scale(float time, float x, float y, float z);
    virtual engine::Tween Scale(float time, float scale);
    virtual engine::Tween ScaleBy(float time, float x, float y, float z);
    virtual engine::Tween ScaleBy(float time, float scale);
    /// Local position shake.
    virtual engine::Tween Shake(float time, float strength, int vibrate, float randomness, bool fade);
    virtual engine::Tween Shake(float time, const engine::Vec3& strength, int vibrate, float randomness, bool fade);
    /// Rectangle size, reference pixels.
    virtual engine::Tween Size(float time, float x, float y);

    // ---- speed, values, audio ----
    /// Time scale of GetTween(name), if found.
    virtual void SetTweenSpeed(std::string_view name, float speed);
    virtual void SetTweensSpeed(float speed);
    /// A number from start to finish passed to `setter` every update.
    virtual engine::Tween Value(float time, float start, float finish,
                                engine::InlineFunction<void(float), 48> setter);
    virtual engine::Tween Volume(float time, float volume);
    virtual engine::Tween Volume(engine::AudioSource* audio, float time, float volume);

    /// The identifier the pointer button's press animation runs under.
    static constexpr std::string_view kButtonAnimation = "button.animation";

protected:
    /// Stores `t` as `tween` and appends it to the current sequence; none (nothing appended) when
    /// `t` is inactive.
    engine::Tween Append(const engine::Tween& t);
};

} // namespace Nimbrel
