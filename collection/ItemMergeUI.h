#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
} // namespace engine
struct AnimalData;
class ItemMergeUI;

/// One animal cell of the merge lab: its picture (a black silhouette while locked, with the level
/// that frees it), a video mark for a missing animal, a "can't" mark for an owned animal that
/// cannot be combined now. Its toggle picks and un-picks the animal.
class ItemMergeUI : public engine::Behaviour {
public:
    using OnChoose = std::function<void(AnimalData*, ItemMergeUI*, bool)>;
    static constexpr const char* kMissingPlacement = "Get_Animal_Missing";

    /// Holder of the animal's picture.
    engine::Ref<engine::Image> parent;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> lockLabel;
    engine::Ref<engine::GameObject> cantLabel;
    engine::Ref<engine::GameObject> videoLabel;
    AnimalData* data = nullptr;
    /// Colour of the silhouette.
    engine::Color blackMat{0.05f, 0.05f, 0.09f, 1.0f};
    /// The picture's own colour, kept while the silhouette replaces it.
    std::vector<engine::Color> mats;

    void Init(AnimalData* animal, OnChoose choose);
    void InitLock();
    void InitRender();
    bool Interact() const;
    void SetInteract(bool v);
    bool IsOn() const;
    /// Fires the toggle's change handler when the value changes.
    void SetIsOn(bool v);
    /// Without the handler (the lab's claim resets the cells so).
    void SetIsOnWithoutNotify(bool v);
    AnimalData* GetData() const { return data; }

private:
    void OnToggle(bool on);
    OnChoose onChoose_;
    bool wired_ = false;
};
