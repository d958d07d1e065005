#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue = 0.0f;
};

struct AnimatorCondition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold = 0.0f;
};

/// A move from one state (or from any state, `from` = -1) to another. With `hasExitTime` it waits
/// until the source state's normalised time reaches `exitTime`; conditions must all hold. The
/// cross-fade lasts `duration` seconds. Triggers used by the conditions are consumed when it fires.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.15f;
    /// Any-state transitions only: may restart the state it leads to.
    bool canTransitionToSelf = false;
};

/// One motion: a clip, or a 1D blend of clips by a float parameter (idle to run by "Velocity").
struct AnimatorState {
    struct BlendChild {
        std::shared_ptr<AnimationClip> clip;
        float threshold;
    };
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::vector<BlendChild> blend;
    int blendParameter = -1;
    float speed = 1.0f;
};

/// A state machine over a set of bones. Layers above 0 override the layers below on their bones
/// (all the bones their clips touch, or only `mask` when given), by the layer weight.
struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::vector<std::string> mask;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
};

/// States, transitions and parameters shared by every Animator that uses it. Built in code once
/// and kept for the run. Building returns indices; names are looked up when building only.
class AnimatorController {
public:
    explicit AnimatorController(std::string name);

    /// Adds a parameter; adding an existing name returns its index.
    int AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
    int AddLayer(std::string_view name, float weight = 1.0f, std::vector<std::string> mask = {});
    /// The first state added to a layer is its default.
    int AddState(int layer, std::string_view name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    /// A state blending `children` (clip, threshold) by float `parameter`.
    int AddBlendState(int layer, std::string_view name, std::string_view parameter,
                      std::vector<AnimatorState::BlendChild> children);
    void SetDefaultState(int layer, std::string_view state);

    /// Fluent access to one transition while building.
    class TransitionBuilder {
    public:
        TransitionBuilder(AnimatorController& c, int layer, size_t index) : c_(c), layer_(layer), index_(index) {}
        TransitionBuilder& If(std::string_view parameter);
        TransitionBuilder& IfNot(std::string_view parameter);
        TransitionBuilder& Greater(std::string_view parameter, float value);
        TransitionBuilder& Less(std::string_view parameter, float value);
        TransitionBuilder& Equals(std::string_view parameter, int value);
        TransitionBuilder& NotEqual(std::string_view parameter, int value);
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& Duration(float seconds);
        TransitionBuilder& ToSelf(bool allowed = true);

    private:
        TransitionBuilder& Add(std::string_view parameter, AnimatorConditionMode mode, float threshold);
        AnimatorController& c_;
        int layer_;
        size_t index_;
    };
    /// From a named state; a blank `from` is "any state".
    TransitionBuilder AddTransition(int layer, std::string_view from, std::string_view to, float duration = 0.15f);
    TransitionBuilder AddAnyStateTransition(int layer, std::string_view to, float duration = 0.1f);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    /// Every clip the controller plays, each once.
    std::vector<const AnimationClip*> clips() const;

private:
    AnimatorLayer* Layer(int layer);
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

} // namespace engine
