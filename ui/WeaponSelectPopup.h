#pragma once
#include "battle/fighters/Character.h"
#include "battle/weapons/IWeaponCarousel.h"

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class ScrollSnap;
} // namespace engine
namespace Nimbrel::Scripts::Application::Data {
struct CharacterWeaponCollection;
class WeaponData;
} // namespace Nimbrel::Scripts::Application::Data
class Character;
class WeaponUISelect;

/// The fight's weapon carousel: panel 0 is bare hands, then one panel per weapon with hits left,
/// in catalogue order. Centring a panel chooses its weapon for the hero (WeaponSelected). Built
/// when it starts; follows purchases (UnlockWeapon) and spent weapons (RemoveWeapon). One per
/// "Gameplay" scene, reached through IWeaponCarousel::Current.
class WeaponSelectPopup : public IWeaponCarousel {
public:
    using WeaponData = Nimbrel::Scripts::Application::Data::WeaponData;

    Nimbrel::Scripts::Application::Data::CharacterWeaponCollection* weaponCollection = nullptr;
    /// An inactive panel carrying a WeaponUISelect; copied for every panel.
    engine::Ref<engine::GameObject> panelPrefab;
    engine::Ref<engine::ScrollSnap> scrollSnap;
    std::vector<engine::Ref<WeaponUISelect>> weaponUISelects;
    /// The carousel's canvas group: see-through and untouchable while hidden.
    engine::Ref<engine::CanvasGroup> canvasWeapons;
    /// Runs OnNextWeapon; optional.
    engine::Ref<engine::Button> buttonNext;
    engine::Ref<Character> character;

    static WeaponSelectPopup* Get();

    void SetCharacter(Character* hero) override { character = hero; }
    /// Visible only with at least one weapon panel.
    void Show();
    void Hide();
    bool isShown() const { return shown_; }
    /// Refills a weapon already shown, or adds its panel; then (unless super-attack) shows the
    /// carousel and centres the new panel once the hero can move.
    void AddWeapon(WeaponData* data);
    void RemoveWeapon(WeaponData* data) override;
    void OnWeaponSelected(int center, int selected);
    /// The next panel (wrapping to bare hands), only while the hero can move.
    void OnNextWeapon();
    /// The weapon of the centred panel; none for bare hands.
    WeaponData* selectedWeapon() const { return selected_; }
    int PanelOf(const WeaponData* data) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The hero it was given, else the match's; none once the hero is gone (super-attack).
    Character* Hero() const;
    bool HeroCanMove() const;
    void AppendPanel(WeaponData* data);
    void Build();
    bool built_ = false;
    bool shown_ = false;
    bool scrollPending_ = false;
    WeaponData* selected_ = nullptr;
};
