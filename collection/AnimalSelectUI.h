#pragma once
#include "foundation/ButtonExtend.h"

#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine
struct AnimalData;

/// One animal of the pet list: its picture, the "new" mark until first tapped, and the chosen look
/// (exactly one entry shows it: the current pet).
class AnimalSelectUI : public ButtonExtend<AnimalSelectUI> {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> newLabel;
    AnimalData* dat = nullptr;
    std::function<void(AnimalSelectUI*)> onClick;

    AnimalData* GetData() const { return dat; }
    void Init(AnimalData* data, std::function<void(AnimalSelectUI*)> click);
    void OnClicked();

protected:
    void Start() override;

private:
    bool wired_ = false;
};
