#pragma once
#include "battle/fighters/UpgradeTable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class Character;
struct CharacterData;

/// The match as the fighters and pickups see it. The match manager (GameConfig) implements it
/// and sets Current when it wakes, so a fighter reports to the match without including it and
/// the match alone knows both sides.
class IMatch : public engine::Behaviour {
public:
    /// Boosters bought before the match.
    enum class Booster { SuperMan, Shield, SpeedUp, DoubleFood };

    /// The scene's match; none outside the arena.
    static inline engine::Ref<IMatch> Current;

    /// Process-wide: subscribers unsubscribe when they go. For an enemy's death OnWin (when it
    /// was the last) comes before OnKill; the hero's death raises OnLose.
    static inline engine::Event<Character*> OnKill;
    static inline engine::Event<> OnWin;
    static inline engine::Event<> OnLose;
    static inline engine::Event<> OnPlay;
    /// The hero's dash hit an enemy that lives on: the companion pet (collection/) lunges at it.
    static inline engine::Event<Character*> OnPetTarget;
    /// The companion pet while it takes part in the match (set by the pet): a bite's kill is
    /// thrown along its facing.
    static inline engine::Ref<engine::Transform> companion;

    /// The one death report, on Current; nothing without one or without a fighter.
    static void InvokeKill(Character* character) {
        IMatch* match = Current.get();
        if (match && character) match->OnFighterDied(character);
    }

    /// The hero; null until it has started.
    virtual Character* player() const = 0;
    /// The hero announces itself at start.
    virtual void SetPlayer(Character* hero) = 0;
    /// An enemy registers once the hero is there.
    virtual void AddEnemy(Character* enemy) = 0;
    /// Living registered enemies, registration order.
    virtual const std::vector<engine::Ref<Character>>& Enemies() const = 0;
    virtual bool HasBooster(Booster booster) const = 0;
    /// The enemies' stat rows by level; null without a table.
    virtual const UpgradeTable* EnemyStats() const = 0;
    /// The hero's stats from its saved stat levels.
    virtual UpgradeTable::Data GetData(const CharacterData& levels) const = 0;
    /// The hero's dash touched `touched`: true when it is the level's cage, which breaks.
    virtual bool StrikeCage(const engine::GameObject* touched) = 0;

protected:
    virtual void OnFighterDied(Character* character) = 0;
};
