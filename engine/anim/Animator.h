#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Plays an AnimatorController on the bones (named transforms) under its object: parameters drive
/// the state machines, each layer cross-fades between states, layers above 0 override the ones
/// below by their weight. Evaluated once a frame after Update and the routines (AnimatorSystem), so
/// LateUpdate sees this frame's pose. A disabled Animator holds its pose.
/// The rest pose is what the bones hold when the Animator first binds (its first evaluation).
class Animator : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    /// What a layer is playing.
    struct StateInfo {
        std::string_view name;
        /// Clip time / clip length (passes 1 on loops).
        float normalizedTime = 0.0f;
        /// Real seconds of one pass at the state's speed.
        float length = 0.0f;
        bool loop = false;
        bool IsName(std::string_view n) const { return n == name; }
    };

    Animator() = default;
    /// A copy keeps controller, parameters, speed and weights, and binds to its own bones.
    Animator(const Animator& other);
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    /// Starts every layer in its default state with the controller's parameter defaults.
    void SetController(std::shared_ptr<AnimatorController> controller);

    /// Unknown names log a warning (once per name) and change nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Playback speed multiplier (0 freezes).
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s < 0.0f ? 0.0f : s; }
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode m) { updateMode_ = m; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    /// Clamped to [0, 1]; layer 0 always counts fully.
    void SetLayerWeight(int layer, float weight);

    /// Jumps to a state now (no fade).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float seconds, int layer = 0);
    StateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    /// The humanoid bone's transform, or null when the rig has none.
    Transform* GetBoneTransform(HumanBodyBones bone);
    /// Any descendant by name, or null.
    Transform* FindBone(std::string_view name) const;

    /// Raised for every clip event the playback passes, in order.
    Event<const AnimationEvent&>& onAnimationEvent() { return onEvent_; }

    /// Advances by `dt` seconds (scaled by `speed`) and writes the pose. Called by AnimatorSystem.
    void Evaluate(float dt);
    /// Forgets the bone binding; the next evaluation takes the current pose as the rest pose.
    void Rebind();
    int registryIndex = -1;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bone {
        Ref<Transform> transform;
        Quat restRotation;
        Vec3 restPosition;
        Vec3 restScale;
        bool animated = false;
    };
    struct Pose {
        std::vector<Quat> rotation;
        std::vector<Vec3> position;
        std::vector<Vec3> scale;
        std::vector<uint8_t> mask;
        void Reset(size_t n);
        void BlendTowards(const Pose& other, float w, bool crossFade, const std::vector<uint8_t>* boneFilter);
    };
    struct LayerState {
        int state = 0;
        float time = 0.0f;
        bool fresh = true;
        int next = -1;
        float nextTime = 0.0f;
        bool nextFresh = true;
        float fade = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
        /// Bones this layer may drive (empty: all).
        std::vector<uint8_t> filter;
    };

    int Param(std::string_view name) const;
    void Bind();
    void StepLayer(int layer, float dt);
    void Advance(int layer, int state, float& time, bool& fresh, float dt, bool fireEvents);
    bool TryTransitions(int layer);
    bool Passes(const AnimatorTransition& t, int layer) const;
    void StartTransition(int layer, const AnimatorTransition& t);
    float StateLength(int layer, int state) const;
    void SampleState(int layer, int state, float time, Pose& out);
    /// The two blend children around the parameter and the weight of the upper one.
    float BlendPick(const AnimatorState& s, size_t& lo, size_t& hi) const;
    void SampleClip(int clipIndex, float time, Pose& out, float weight);
    int ClipIndex(const AnimationClip* clip) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<float> values_;
    std::vector<LayerState> layers_;
    float speed_ = 1.0f;
    UpdateMode updateMode_ = UpdateMode::Normal;
    bool bound_ = false;
    std::vector<Bone> bones_;
    std::vector<const AnimationClip*> clips_;
    std::vector<std::vector<int>> binding_;
    Pose pose_, layerPose_, stateA_, stateB_;
    std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::LastBone)> human_{};
    std::array<bool, static_cast<size_t>(HumanBodyBones::LastBone)> humanLooked_{};
    Event<const AnimationEvent&> onEvent_;
};

} // namespace engine
