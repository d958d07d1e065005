/*
 * Runs one state machine per controller layer, mixes the clips they play and writes the result to
 * the bones. The parameter setters only store numbers in values_, indexed like the controller's
 * parameters; transitions read them in the next Evaluate. Evaluate binds if needed, advances each
 * layer, which also raises events and may start a transition, then blends the layers into pose_
 * and writes the bound bones. Poses hold offsets from rest, so an untouched entry means rest.
 * SetController has to come first, as it sizes values_ and layers_.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {
// The set is shared by all animators, so a name is reported for the first one that misses it and
// then no more.
void WarnUnknown(const Animator& a, std::string_view name) {
    // Once per name: game code sets the same missing parameter every frame.
    static std::set<std::string, std::less<>> seen;
    if (seen.count(name)) return;
    seen.emplace(name);
    Log::Warning("animator {}: parameter \"{}\" does not exist", a.name(), name);
}
} // namespace

// ---- pose ----

void Animator::Pose::Reset(size_t n) {
    // Identity, zero and one leave a bone at rest; a mask of 0 marks it as driven by nothing.
    rotation.assign(n, QuatIdentity);
    position.assign(n, Vec3(0.0f));
    scale.assign(n, Vec3(1.0f));
    mask.assign(n, 0);
}

void Animator::Pose::BlendTowards(const Pose& o, float w, bool crossFade, const std::vector<uint8_t>* filter) {
    for (size_t i = 0; i < mask.size(); ++i) {
        // A cross-fade moves every bone either pose drives (a bone the other lacks returns to
        // rest); an overlay touches only the other's bones.
        if (crossFade ? !(o.mask[i] | mask[i]) : !o.mask[i]) continue;
        // A null or empty filter lets every bone through.
        if (filter && !filter->empty() && !(*filter)[i]) continue;
        // Channels the other pose lacks count as the rest pose.
        Quat target = (o.mask[i] & AnimationClip::kRotation) ? o.rotation[i] : QuatIdentity;
        // An overlay that drives only a bone's rotation therefore also pulls its position and
        // scale towards rest: a position offset of 2 from the layers below becomes 1.5 at weight
        // 0.25.
        rotation[i] = Quaternion::Slerp(rotation[i], target, w);
        position[i] = glm::mix(position[i], (o.mask[i] & AnimationClip::kPosition) ? o.position[i] : Vec3(0.0f), w);
        scale[i] = glm::mix(scale[i], (o.mask[i] & AnimationClip::kScale) ? o.scale[i] : Vec3(1.0f), w);
        mask[i] |= o.mask[i];
    }
}

// ---- life ----

Animator::Animator(const Animator& o)
    : Behaviour(o), controller_(o.controller_), values_(o.values_), layers_(o.layers_), speed_(o.speed_),
      updateMode_(o.updateMode_) {}

// Unregisters even when OnDisable already did, so that the system is not left with a pointer to a
// destroyed animator.
Animator::~Animator() { AnimatorSystem::Get().Unregister(this); }
void Animator::OnEnable() { AnimatorSystem::Get().Register(this); }
void Animator::OnDisable() { AnimatorSystem::Get().Unregister(this); }

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    // Indexes into values_ and layers_ come from the controller, so old contents would be
    // meaningless under a new one. Without a controller both stay empty.
    values_.clear();
    layers_.clear();
    if (controller_) {
        for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
        for (const auto& l : controller_->layers()) {
            LayerState s;
            s.state = l.defaultState;
            s.weight = l.defaultWeight;
            layers_.push_back(std::move(s));
        }
    }
    bound_ = false;
}

// Only marks the binding as stale; the next Evaluate rebuilds it.
void Animator::Rebind() { bound_ = false; }

// ---- parameters ----

int Animator::Param(std::string_view name) const {
    return controller_ ? controller_->FindParameter(name) : -1;
}

bool Animator::HasParameter(std::string_view name) const { return Param(name) >= 0; }

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that tests it starts or ResetTrigger clears it, so
    // it can be set ahead of time.
    if (int i = Param(name); i >= 0) values_[static_cast<size_t>(i)] = 1.0f;
    else WarnUnknown(*this, name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name); i >= 0) values_[static_cast<size_t>(i)] = 0.0f;
    else WarnUnknown(*this, name);
}

void Animator::SetBool(std::string_view name, bool v) {
    if (int i = Param(name); i >= 0) values_[static_cast<size_t>(i)] = v ? 1.0f : 0.0f;
    else WarnUnknown(*this, name);
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

void Animator::SetInteger(std::string_view name, int v) {
    // Integers are kept as floats, which is exact up to 16777216.
    if (int i = Param(name); i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(v);
    else WarnUnknown(*this, name);
}

int Animator::GetInteger(std::string_view name) const {
    int i = Param(name);
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<size_t>(i)])) : 0;
}

void Animator::SetFloat(std::string_view name, float v) {
    if (int i = Param(name); i >= 0) values_[static_cast<size_t>(i)] = v;
    else WarnUnknown(*this, name);
}

float Animator::GetFloat(std::string_view name) const {
    int i = Param(name);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float w) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("animator {}: no layer {} (has {})", name(), layer, layerCount());
        return;
    }
    // Layer 0 stores a weight too, but Evaluate mixes that layer at 1 regardless.
    layers_[static_cast<size_t>(layer)].weight = std::clamp(w, 0.0f, 1.0f);
}

// ---- states ----

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || layer >= layerCount()) return;
    int s = controller_->FindState(layer, state);
    if (s < 0) {
        Log::Warning("animator {}: no state \"{}\" on layer {}", name(), state, layer);
        return;
    }
    LayerState& L = layers_[static_cast<size_t>(layer)];
    L.state = s;
    // A normalizedTime of 0.5 on a 2 s clip starts at 1.0 s.
    L.time = normalizedTime * StateLength(layer, s);
    // Lets the next Advance also raise an event that lies exactly on the start time.
    L.fresh = true;
    L.next = -1;
}

void Animator::CrossFade(std::string_view state, float seconds, int layer) {
    if (!controller_ || layer < 0 || layer >= layerCount()) return;
    int s = controller_->FindState(layer, state);
    if (s < 0) {
        Log::Warning("animator {}: no state \"{}\" on layer {}", name(), state, layer);
        return;
    }
    // Having no conditions, this transition uses up no trigger. Zero seconds or less switches at
    // once.
    AnimatorTransition t;
    t.to = s;
    t.duration = seconds;
    StartTransition(layer, t);
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    StateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const LayerState& L = layers_[static_cast<size_t>(layer)];
    const AnimatorState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
    info.name = s.name;
    const float clipLength = StateLength(layer, L.state);
    // Not wrapped: two and a half loops give 2.5. During a fade these values describe the state
    // being left.
    info.normalizedTime = clipLength > 0.0f ? L.time / clipLength : 0.0f;
    // Playing time at the state's speed: a 1.2 s clip at speed 2 gives 0.6. The floor keeps speed
    // 0 from dividing by zero.
    info.length = clipLength / std::max(1e-3f, std::abs(s.speed));
    info.loop = s.clip ? s.clip->isLooping() : true;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::StateLength(int layer, int state) const {
    // State time runs in clip seconds (the state's speed already applied).
    const AnimatorState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (s.clip) return s.clip->length();
    if (!s.blend.empty()) return s.blend.front().clip->length();
    // A state with nothing to play counts as one second long, so exit times still work.
    return 1.0f;
}

// ---- bones ----

Transform* Animator::FindBone(std::string_view name) const { return transform()->FindDeep(name); }

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    auto i = static_cast<size_t>(bone);
    if (i >= human_.size()) return nullptr;
    // An empty entry is searched for again on each call, so a bone added later is found, but
    // asking for a missing one repeats the deep search.
    if (!humanLooked_[i] || !human_[i]) {
        human_[i] = FindBone(HumanBoneName(bone));
        humanLooked_[i] = true;
    }
    return human_[i].get();
}

int Animator::ClipIndex(const AnimationClip* clip) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i] == clip) return static_cast<int>(i);
    return -1;
}

// Resolves clip tracks and layer masks to slots in bones_, so that evaluation works with indexes
// instead of names. binding_[c][k] is the slot for track k of clips_[c], or -1 when the rig lacks
// the bone; the -1 is kept so that positions in the map still match the tracks.
void Animator::Bind() {
    bound_ = true;
    bones_.clear();
    binding_.clear();
    clips_ = controller_->clips();
    auto boneIndex = [&](const std::string& name) {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].transform && bones_[i].transform->gameObject()->name() == name) return static_cast<int>(i);
        Transform* t = FindBone(name);
        if (!t) return -1;
        // The transform's values at this moment become the rest pose that all offsets build on, so
        // the rig must be at rest when binding runs.
        bones_.push_back({t, t->localRotation(), t->localPosition(), t->localScale(), true});
        return static_cast<int>(bones_.size()) - 1;
    };
    for (const AnimationClip* c : clips_) {
        std::vector<int> map;
        for (const auto& track : c->tracks()) map.push_back(boneIndex(track.bone));
        binding_.push_back(std::move(map));
    }
    const auto& layers = controller_->layers();
    for (size_t l = 0; l < layers.size(); ++l) {
        auto& filter = layers_[l].filter;
        filter.clear();
        if (layers[l].mask.empty()) continue;
        std::vector<int> ids;
        for (const auto& n : layers[l].mask) ids.push_back(boneIndex(n));
        // Sized only after the names are resolved, since boneIndex can add to bones_.
        filter.assign(bones_.size(), 0);
        for (int id : ids)
            if (id >= 0) filter[static_cast<size_t>(id)] = 1;
    }
    // Masks may have added bones after earlier filters were sized.
    for (auto& L : layers_)
        if (!L.filter.empty()) L.filter.resize(bones_.size(), 0);
    for (Pose* p : {&pose_, &layerPose_, &stateA_, &stateB_}) p->Reset(bones_.size());
}

// ---- evaluation ----

bool Animator::Passes(const AnimatorTransition& t, int layer) const {
    const LayerState& L = layers_[static_cast<size_t>(layer)];
    // L.time is not wrapped, so an exit time of 0.9 holds from 0.9 of the first pass onwards, in
    // later loops too.
    if (t.hasExitTime) {
        float len = StateLength(layer, L.state);
        if (len > 0.0f && L.time / len < t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        // An unresolved parameter blocks the transition. With no conditions at all, the exit time
        // alone decides.
        if (c.parameter < 0) return false;
        float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0.0f; break;
        case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        // Both sides are rounded, so 1.6 equals 2.
        case AnimatorConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StartTransition(int layer, const AnimatorTransition& t) {
    LayerState& L = layers_[static_cast<size_t>(layer)];
    if (controller_) {
        const auto& params = controller_->parameters();
        // Uses up the triggers this transition tests, so one SetTrigger starts at most one
        // transition; other triggers stay set.
        for (const AnimatorCondition& c : t.conditions)
            if (c.parameter >= 0 && params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)] = 0.0f;
    }
    if (L.next >= 0) {
        // Interrupted mid-fade: the incoming state becomes the one we fade from.
        L.state = L.next;
        L.time = L.nextTime;
        L.fresh = L.nextFresh;
    }
    if (t.duration <= 0.0f) {
        L.state = t.to;
        L.time = 0.0f;
        L.fresh = true;
        L.next = -1;
        return;
    }
    L.next = t.to;
    L.nextTime = 0.0f;
    L.nextFresh = true;
    L.fade = 0.0f;
    L.fadeDuration = t.duration;
}

bool Animator::TryTransitions(int layer) {
    const AnimatorLayer& def = controller_->layers()[static_cast<size_t>(layer)];
    LayerState& L = layers_[static_cast<size_t>(layer)];
    // While fading, the state being entered counts as playing, so an any-state transition does not
    // restart it on each step unless it allows that.
    const int playing = L.next >= 0 ? L.next : L.state;
    // Any-state transitions first; they may also cut into a running fade.
    for (const AnimatorTransition& t : def.transitions) {
        if (t.from != -1) continue;
        if (t.to == playing && !t.canTransitionToSelf) continue;
        if (Passes(t, layer)) {
            StartTransition(layer, t);
            return true;
        }
    }
    // A state's own transitions wait until the fade has ended.
    if (L.next >= 0) return false;
    for (const AnimatorTransition& t : def.transitions) {
        if (t.from != L.state) continue;
        if (Passes(t, layer)) {
            StartTransition(layer, t);
            return true;
        }
    }
    return false;
}

void Animator::Advance(int layer, int state, float& time, bool& fresh, float dt, bool fireEvents) {
    const AnimatorState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const float before = time;
    float rate = s.speed;
    if (!s.clip && !s.blend.empty()) {
        // A blend runs in its first child's seconds, at the pace of the blended length.
        size_t lo, hi;
        float w = BlendPick(s, lo, hi);
        // Children of 1.0 s and 0.6 s at w = 0.5 blend to 0.8 s, so time runs 1.25 times as fast
        // and one pass takes 0.8 s.
        float blended = glm::mix(s.blend[lo].clip->length(), s.blend[hi].clip->length(), w);
        rate *= s.blend.front().clip->length() / std::max(1e-3f, blended);
    }
    time += dt * rate;
    const AnimationClip* clip = s.clip ? s.clip.get() : (!s.blend.empty() ? s.blend.front().clip.get() : nullptr);
    if (!fireEvents || !clip || clip->events().empty()) {
        fresh = false;
        return;
    }
    // Events in (before, time], plus those at 0 on entering. Loops fire once per pass.
    const float len = clip->length();
    const bool enter = fresh;
    fresh = false;
    if (clip->isLooping()) {
        // State time keeps growing, so each pass has its own copy of the events. In a 1 s clip,
        // going from 0.9 to 1.2 covers passes 0 and 1, and an event at 0.1 fires as 1.1. Backward
        // play raises none, as no moment can be both after the old time and before the new one.
        long loopsBefore = static_cast<long>(std::floor(before / len));
        long loopsAfter = static_cast<long>(std::floor(time / len));
        for (long k = loopsBefore; k <= loopsAfter; ++k) {
            for (const AnimationEvent& e : clip->events()) {
                float at = e.time + static_cast<float>(k) * len;
                bool inside = (at > before || (enter && at >= before)) && at <= time;
                if (inside) onEvent_.Invoke(e);
            }
        }
    } else {
        for (const AnimationEvent& e : clip->events()) {
            bool inside = (e.time > before || (enter && e.time >= before)) && e.time <= time;
            if (inside) onEvent_.Invoke(e);
        }
    }
}

void Animator::StepLayer(int layer, float dt) {
    LayerState& L = layers_[static_cast<size_t>(layer)];
    if (L.next >= 0) {
        // The state being left stays silent; only the incoming one raises events during a fade.
        Advance(layer, L.state, L.time, L.fresh, dt, false);
        Advance(layer, L.next, L.nextTime, L.nextFresh, dt, true);
        L.fade += dt;
        if (L.fade >= L.fadeDuration) {
            L.state = L.next;
            L.time = L.nextTime;
            L.fresh = L.nextFresh;
            L.next = -1;
        }
    } else {
        Advance(layer, L.state, L.time, L.fresh, dt, true);
    }
    // Transitions come after the advance, so a state entered here is first sampled at time 0 and
    // moves on in the next step.
    TryTransitions(layer);
}

void Animator::SampleClip(int clipIndex, float time, Pose& out, float weight) {
    if (clipIndex < 0) return;
    const AnimationClip* clip = clips_[static_cast<size_t>(clipIndex)];
    const auto& map = binding_[static_cast<size_t>(clipIndex)];
    const float t = clip->LocalTime(time);
    for (size_t k = 0; k < map.size(); ++k) {
        int b = map[k];
        if (b < 0) continue;
        Quat r = QuatIdentity;
        Vec3 p(0.0f), s(1.0f);
        uint8_t m = clip->Sample(k, t, r, p, s);
        auto i = static_cast<size_t>(b);
        // A bone that nothing has driven yet takes the value whole: if just the second blend child
        // moves it, it gets that child's full offset and not a share of it.
        if (weight >= 1.0f || !out.mask[i]) {
            if (m & AnimationClip::kRotation) out.rotation[i] = r;
            if (m & AnimationClip::kPosition) out.position[i] = p;
            if (m & AnimationClip::kScale) out.scale[i] = s;
        } else {
            if (m & AnimationClip::kRotation) out.rotation[i] = Quaternion::Slerp(out.rotation[i], r, weight);
            if (m & AnimationClip::kPosition) out.position[i] = glm::mix(out.position[i], p, weight);
            if (m & AnimationClip::kScale) out.scale[i] = glm::mix(out.scale[i], s, weight);
        }
        out.mask[i] |= m;
    }
}

// Needs at least one child, with thresholds in rising order. For 0, 2 and 5, a value of 3 picks
// children 1 and 2 with a weight of 1/3; below 0 or above 5 the end child plays alone.
float Animator::BlendPick(const AnimatorState& s, size_t& lo, size_t& hi) const {
    float v = s.blendParameter >= 0 ? values_[static_cast<size_t>(s.blendParameter)] : 0.0f;
    hi = 0;
    while (hi < s.blend.size() && s.blend[hi].threshold < v) ++hi;
    lo = hi == 0 ? 0 : hi - 1;
    if (hi >= s.blend.size()) hi = lo = s.blend.size() - 1;
    float span = s.blend[hi].threshold - s.blend[lo].threshold;
    return (hi != lo && span > 1e-6f) ? std::clamp((v - s.blend[lo].threshold) / span, 0.0f, 1.0f) : 0.0f;
}

void Animator::SampleState(int layer, int state, float time, Pose& out) {
    const AnimatorState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (s.clip) {
        SampleClip(ClipIndex(s.clip.get()), time, out, 1.0f);
        return;
    }
    if (s.blend.empty()) return;
    // 1D blend: the two children around the parameter, played in step (same normalised time).
    size_t lo, hi;
    float w = BlendPick(s, lo, hi);
    const float base = s.blend.front().clip->length();
    // With children of 1.0 s and 0.6 s, time 0.25 is phase 0.25 and puts the second child at 0.15
    // s, so both are equally far through their motion.
    const float phase = base > 0.0f ? time / base : 0.0f;
    SampleClip(ClipIndex(s.blend[lo].clip.get()), phase * s.blend[lo].clip->length(), out, 1.0f);
    if (w > 0.0f) SampleClip(ClipIndex(s.blend[hi].clip.get()), phase * s.blend[hi].clip->length(), out, w);
}

void Animator::Evaluate(float dt) {
    if (!controller_ || layers_.empty()) return;
    if (!bound_) Bind();
    dt *= speed_;
    // Layers at weight 0 are advanced too, so their events and transitions go on while they are
    // unseen.
    for (int l = 0; l < layerCount(); ++l) StepLayer(l, dt);

    pose_.Reset(bones_.size());
    for (int l = 0; l < layerCount(); ++l) {
        LayerState& L = layers_[static_cast<size_t>(l)];
        const float weight = l == 0 ? 1.0f : L.weight;
        if (weight <= 0.0f) continue;
        stateA_.Reset(bones_.size());
        SampleState(l, L.state, L.time, stateA_);
        if (L.next >= 0) {
            stateB_.Reset(bones_.size());
            SampleState(l, L.next, L.nextTime, stateB_);
            float f = L.fadeDuration > 0.0f ? std::clamp(L.fade / L.fadeDuration, 0.0f, 1.0f) : 1.0f;
            // Bones only the incoming state moves start from rest.
            stateA_.BlendTowards(stateB_, f, true, nullptr);
        }
        // Layers are laid on in order, so a higher one covers those below by its weight, on the
        // bones its state drives and its filter allows.
        pose_.BlendTowards(stateA_, weight, false, l == 0 ? nullptr : &L.filter);
    }
    // Every bound bone is written, so bones a state stops moving ease back to rest.
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i].transform.get();
        if (!t) continue;
        const Bone& b = bones_[i];
        // The offset multiplies on the right, so it turns the bone within its own rest frame.
        t->SetLocalRotation(b.restRotation * pose_.rotation[i]);
        t->SetLocalPosition(b.restPosition + pose_.position[i]);
        t->SetLocalScale(b.restScale * pose_.scale[i]);
    }
}

} // namespace engine
