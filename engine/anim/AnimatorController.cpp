/*
 * Builds and looks up the data of a layered animation state machine: parameters, layers, states
 * and transitions, held in vectors and addressed by index. Names are resolved to indices while
 * building, so a parameter should exist before a condition names it, and states before a
 * transition links them. A failed lookup is logged and building carries on. Transitions are
 * appended first and then refined through the returned builder, which edits the stored entry in
 * place.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
    // The first registration wins: a repeated name keeps its original type and default, and the
    // new ones are ignored.
    if (int i = FindParameter(name); i >= 0) return i;
    parameters_.push_back({std::string(name), type, defaultValue});
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddLayer(std::string_view name, float weight, std::vector<std::string> mask) {
    AnimatorLayer l;
    l.name = std::string(name);
    l.defaultWeight = weight;
    l.mask = std::move(mask);
    layers_.push_back(std::move(l));
    return static_cast<int>(layers_.size()) - 1;
}

AnimatorLayer* AnimatorController::Layer(int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Error("animator controller {}: no layer {}", name_, layer);
        return nullptr;
    }
    // Points into `layers_`, so it is valid only until a layer is added.
    return &layers_[static_cast<size_t>(layer)];
}

// Returns -1 for a bad layer. Duplicate names are accepted, but FindState returns the first match,
// so a later namesake can be reached only by its index.
int AnimatorController::AddState(int layer, std::string_view name, std::shared_ptr<AnimationClip> clip, float speed) {
    AnimatorLayer* l = Layer(layer);
    if (!l) return -1;
    AnimatorState s;
    s.name = std::string(name);
    s.clip = std::move(clip);
    s.speed = speed;
    l->states.push_back(std::move(s));
    return static_cast<int>(l->states.size()) - 1;
}

int AnimatorController::AddBlendState(int layer, std::string_view name, std::string_view parameter,
                                      std::vector<AnimatorState::BlendChild> children) {
    AnimatorLayer* l = Layer(layer);
    if (!l) return -1;
    // Callers may pass children in any order: thresholds 5, 0, 2 are stored as 0, 2, 5. Children
    // with equal thresholds end up in no guaranteed order.
    std::sort(children.begin(), children.end(),
              [](const AnimatorState::BlendChild& a, const AnimatorState::BlendChild& b) { return a.threshold < b.threshold; });
    AnimatorState s;
    s.name = std::string(name);
    s.blend = std::move(children);
    // Creates the parameter with default 0 if it is new, otherwise reuses the index already given
    // to that name.
    s.blendParameter = AddParameter(parameter, AnimatorParameterType::Float);
    l->states.push_back(std::move(s));
    return static_cast<int>(l->states.size()) - 1;
}

void AnimatorController::SetDefaultState(int layer, std::string_view state) {
    AnimatorLayer* l = Layer(layer);
    int s = FindState(layer, state);
    // On failure the previous default state stays in place.
    if (!l || s < 0) {
        Log::Error("animator controller {}: no state \"{}\" to make default", name_, state);
        return;
    }
    l->defaultState = s;
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(int layer, std::string_view from,
                                                                         std::string_view to, float duration) {
    AnimatorLayer* l = Layer(layer);
    AnimatorTransition t;
    t.from = from.empty() ? -1 : FindState(layer, from);
    t.to = FindState(layer, to);
    t.duration = std::max(0.0f, duration);
    // -1 in `t.from` means both "any state" and "not found", so the blank name is checked again to
    // tell them apart.
    if (!l || t.to < 0 || (!from.empty() && t.from < 0)) {
        Log::Error("animator controller {}: transition {} -> {} names a missing state", name_, from, to);
        // Keeps the target a non-negative index even when the lookup gave -1.
        t.to = std::max(0, t.to);
        t.conditions.push_back({-1, AnimatorConditionMode::If, 0.0f}); // never fires
    }
    // The builder needs a stored transition to refer to, so a bad layer index gets a new layer
    // appended to hold this one.
    if (!l) l = &layers_.emplace_back();
    l->transitions.push_back(std::move(t));
    // Indices are handed out instead of pointers, so the builder still finds its transition after
    // the vectors grow. The controller must outlive it.
    return TransitionBuilder(*this, static_cast<int>(l - layers_.data()), l->transitions.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(int layer, std::string_view to,
                                                                                 float duration) {
    return AddTransition(layer, "", to, duration);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Add(std::string_view p,
                                                                                  AnimatorConditionMode mode, float v) {
    int index = c_.FindParameter(p);
    if (index < 0) Log::Error("animator controller {}: condition on unknown parameter \"{}\"", c_.name_, p);
    // An unknown parameter is stored with index -1 instead of being dropped; since all conditions
    // must hold, dropping it would loosen the transition.
    c_.layers_[static_cast<size_t>(layer_)].transitions[index_].conditions.push_back({index, mode, v});
    return *this;
}

using TB = AnimatorController::TransitionBuilder;
TB& TB::If(std::string_view p) { return Add(p, AnimatorConditionMode::If, 0.0f); }
TB& TB::IfNot(std::string_view p) { return Add(p, AnimatorConditionMode::IfNot, 0.0f); }
TB& TB::Greater(std::string_view p, float v) { return Add(p, AnimatorConditionMode::Greater, v); }
TB& TB::Less(std::string_view p, float v) { return Add(p, AnimatorConditionMode::Less, v); }
// Thresholds are floats, so integers are exact only up to 16777216 in magnitude.
TB& TB::Equals(std::string_view p, int v) { return Add(p, AnimatorConditionMode::Equals, static_cast<float>(v)); }
TB& TB::NotEqual(std::string_view p, int v) { return Add(p, AnimatorConditionMode::NotEqual, static_cast<float>(v)); }

TB& TB::ExitTime(float t) {
    auto& tr = c_.layers_[static_cast<size_t>(layer_)].transitions[index_];
    tr.hasExitTime = true;
    // Only the lower end is clamped, so values above 1 are kept; 0.75 means three quarters of a
    // pass.
    tr.exitTime = std::max(0.0f, t);
    return *this;
}

TB& TB::Duration(float s) {
    // Replaces the duration given to AddTransition, with the same clamp at zero.
    c_.layers_[static_cast<size_t>(layer_)].transitions[index_].duration = std::max(0.0f, s);
    return *this;
}

TB& TB::ToSelf(bool allowed) {
    c_.layers_[static_cast<size_t>(layer_)].transitions[index_].canTransitionToSelf = allowed;
    return *this;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // Returns -1 without logging, unlike Layer, leaving the caller to report it.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Lists clips in order of first use. The pointers do not own the clips, which are kept alive by
// the states' shared pointers.
std::vector<const AnimationClip*> AnimatorController::clips() const {
    std::vector<const AnimationClip*> out;
    auto add = [&](const AnimationClip* c) {
        // Null is skipped because blend states leave `clip` unset. States using clips A, B, A give
        // A, B.
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    for (const auto& l : layers_)
        for (const auto& s : l.states) {
            add(s.clip.get());
            for (const auto& b : s.blend) add(b.clip.get());
        }
    return out;
}

} // namespace engine
