/*
 * Plays a visit to the island as a chain of timed stages. OnMenu arms it, OpenFromMenu presses
 * BUILD, and OnSceneLoaded turns the opening into an arrival once the island scene is active. From
 * then on Next, given the seconds since the last call, answers with a Step: a control to tap, a
 * direction to steer, or nothing. The order is tombs, one purchase, food, feeding, coins, then the
 * way back, and Enter restarts the stage clock at every change. Tallies of tombs and fed animals
 * build up on the way until they are taken, while CheckInvariants watches the island's rules apart
 * from the stages.
 */
#include "content/game/AutoIsland.h"

#include "island/AnimalCreator.h"
#include "island/Build.h"
#include "island/CollectableCoin.h"
#include "island/CollectableCoinManager.h"
#include "island/FoodData.h"
#include "island/FoodEntitiesManager.h"
#include "island/FoodManager.h"
#include "island/IdleAnimal.h"
#include "island/IdleCharacter.h"
#include "island/MapObjectCellView.h"
#include "island/MapObjectData.h"
#include "island/Menu.h"
#include "island/PetFoodPopup.h"
#include "island/Tomb.h"

#include "services/AdPresenter.h"
#include "ui/MenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

using namespace engine;
using IslandMenu = Nimbrel::Application::Screens::Menu;

namespace content {

namespace {
// The remainder test in OnMenu makes this fights 3, 7, 11 and so on.
constexpr int kEvery = 4;
/// Frames a skip video is given before the next tap.
constexpr int kVideoFrames = 120;
/// Seconds on the island before the first tap (the fade in).
constexpr float kSettle = 1.5f;
/// Longest walk towards one animal, and the whole feeding, the tombs: seconds.
constexpr float kAnimalPatience = 8.0f;
// At 8 s for an animal that cannot be reached, this leaves room to give up on seven of them (56
// s).
constexpr float kFeedPatience = 60.0f;
constexpr float kTombPatience = 40.0f;
/// Seconds on the last bursts' coins after the feeding (a burst comes a second after eating), and
/// the farthest a lying coin draws the keeper off its way to the next animal, metres.
constexpr float kCoinPatience = 6.0f;
// How long the Coins stage stands by with no coin in sight; a little over the second a burst takes
// to come.
constexpr float kBurstWait = 1.2f;
constexpr float kCoinDetour = 5.0f;
/// Seconds before the tap on the way back.
constexpr float kLeaveAfter = 0.5f;
/// Frames the menu's fade in takes touches; between two BUILD presses; from the first press to
/// giving the visit up.
constexpr int kMenuSettleFrames = 75;
// Counted from the first press, the repeats fall on frames 150 and 300, and frame 401 gives the
// visit up.
constexpr int kRetapFrames = 150;
constexpr int kOpenPatience = 400;

// Searched anew on each call, so no pointer to a screen outlives its scene; null when no island
// menu is active.
IslandMenu* IslandScreen() {
    for (IslandMenu* m : Object::FindObjectsOfType<IslandMenu>())
        if (m->gameObject()->activeInHierarchy()) return m;
    return nullptr;
}

// Null stands for "no tap this time", so callers can put the result straight into a Step and try
// again on the next call.
const RectTransform* Tappable(const Button* b) {
    if (!b || !b->gameObject()->activeInHierarchy() || !b->interactable()) return nullptr;
    return b->gameObject()->GetComponent<RectTransform>();
}

const RectTransform* TappableObject(const GameObject* go) {
    return go ? Tappable(go->GetComponent<Button>()) : nullptr;
}

// Distances and directions are taken on the ground plane, so a difference in height neither makes
// a target look farther nor tilts the stick.
Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

/// The keeper's way to a point: the stick's direction, or none when already there.
AutoIsland::Step WalkTo(const Vec3& to) {
    AutoIsland::Step s;
    const IdleCharacter* keeper = IdleCharacter::instance.get();
    if (!keeper) return s;
    Vec3 d = Flat(to) - Flat(keeper->transform()->position());
    // A vector this short has no usable direction, and normalizing a zero one would divide by
    // zero.
    if (glm::length(d) < 1e-3f) return s;
    s.steer = true;
    s.direction = glm::normalize(d);
    return s;
}

/// Where the nearest island coin still on the ground lands (bursting coins too, when asked), within
/// `within` metres of `at`; false when there is none.
bool NearestCoin(const Vec3& at, float within, bool bursting, Vec3& out) {
    // `at` must already be flattened, as only the coin's point is flattened below. `out` is
    // written only when a coin is found, and keeps its height.
    const CollectableCoinManager* coins = CollectableCoinManager::instance.get();
    if (!coins) return false;
    float best = within;
    bool found = false;
    for (const auto& c : coins->collectableCoins) {
        if (!c || !c->onGround() || (!bursting && c->phase() == CollectableCoin::Phase::Burst)) continue;
        // A bursting coin is still in flight, so the keeper heads for where it will land and not
        // for where it is now.
        const Vec3 p = c->phase() == CollectableCoin::Phase::Burst ? c->targetPosition : c->transform()->position();
        const float d = glm::length(Flat(p) - at);
        if (d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}

// Loaded once, on the first call, and shared by LevelsBought and CheckInvariants.
const std::vector<MapObjectData*>& AllObjects() {
    static const std::vector<MapObjectData*> all = MapObjectData::LoadAll();
    return all;
}
} // namespace

bool AutoIsland::OnIsland() { return SceneManager::GetActiveScene().name() == "Idle"; }

int AutoIsland::LevelsBought() {
    int n = 0;
    // The index counts from 0, so an object unlocked up to index 2 adds 3 levels.
    for (const MapObjectData* d : AllObjects()) n += d->GetUnlockedMapObjectIndex() + 1;
    return n;
}

// Reading the tally also resets it to zero, so a cleared tomb is reported once; the same holds for
// the fed animals below.
int AutoIsland::TakeTombsCleared() { return std::exchange(tombsCleared_, 0); }
int AutoIsland::TakeAnimalsFed() { return std::exchange(fed_, 0); }

void AutoIsland::OnMenu(int fight) {
    // The menu comes back after the visit with the same fight ahead: one visit per fight.
    if (stage_ != Stage::None || fight == lastFight_) return;
    // Remembered for fights without a visit too, so a menu shown again for the same fight changes
    // nothing.
    lastFight_ = fight;
    if (fight % kEvery == kEvery - 1) {
        Enter(Stage::Open);
        openingFrames_ = 0;
    }
}

// After the tap on the way back, the next scene load ends the visit whatever the scene. While
// opening, a load of some other scene than the island cancels it. Other stages are left as they
// are.
void AutoIsland::OnSceneLoaded() {
    if (stage_ == Stage::Gone) Enter(Stage::None);
    else if (stage_ == Stage::Opening) Enter(OnIsland() ? Stage::Arrive : Stage::None);
}

const RectTransform* AutoIsland::OpenFromMenu() {
    // The fade into the menu takes touches for its second: press once it is over, then wait for
    // the fade out; a press that was swallowed is made again, and the visit given up at last.
    ++openingFrames_;
    if (stage_ == Stage::Open && openingFrames_ < kMenuSettleFrames) return nullptr;
    // Between presses this returns null. Frames 150 and 300 fall through to press BUILD again, and
    // past frame 400 the visit is dropped.
    if (stage_ == Stage::Opening && openingFrames_ % kRetapFrames != 0) {
        if (openingFrames_ > kOpenPatience) Enter(Stage::None);
        return nullptr;
    }
    const MenuController* menu = MenuController::Manager.get();
    const RectTransform* r = menu ? TappableObject(menu->buildButton.get()) : nullptr;
    if (!r) {
        Enter(Stage::None); // no island yet: nothing to visit
        return nullptr;
    }
    if (stage_ == Stage::Open) {
        Enter(Stage::Opening);
        // From here the counter measures time since the first press; Enter does not reset it.
        openingFrames_ = 0;
    }
    return r;
}

// All stage changes go through here, so no stage inherits the clock or the walking target of the
// one before.
void AutoIsland::Enter(Stage s) {
    stage_ = s;
    stageSeconds_ = 0.0f;
    target_ = nullptr;
    targetSeconds_ = 0.0f;
    if (s == Stage::Arrive) {
        ++visits_;
        skipped_ = false;
        bought_ = false;
        given_up_.clear();
        // These baselines start over with the visit: 5 tombs left standing last time would
        // otherwise count as 5 cleared if the first look finds none.
        tombsSeen_ = 0;
        fedSeen_ = 0;
        Log::Info("autoplay: island visit {}", visits_);
    }
}

AutoIsland::Step AutoIsland::Next(float seconds) {
    // The clock advances before the early returns below, so time spent in a video or without a
    // screen counts against the stage's limit as well.
    stageSeconds_ += seconds;
    frameSeconds_ = seconds;
    const int tombs = TombManager::instance ? TombManager::instance->ActiveCount() : 0;
    // Only a fall counts: from 5 to 3 adds 2, while a rise merely moves the baseline.
    if (tombs < tombsSeen_) tombsCleared_ += tombsSeen_ - tombs;
    tombsSeen_ = tombs;
    int fed = 0; // a purchase lets every animal eat again: the count starts over
    if (AnimalCreator::instance)
        for (const auto& a : AnimalCreator::instance->idleAnimals) fed += a && a->isFeed;
    // Only a rise counts: from 2 to 3 adds 1. When the flags are cleared and the count drops to 0,
    // nothing is added or taken back, and the next animal to eat adds 1 again.
    if (fed > fedSeen_) fed_ += fed - fedSeen_;
    fedSeen_ = fed;
    // Arrived some other way (a run started on the island): straight back to the fights.
    if (stage_ == Stage::None || stage_ == Stage::Open || stage_ == Stage::Opening) Enter(Stage::Leave);
    // While a video covers the screen no tap or steering is given.
    if (Nimbrel::Services::AdPresenter::Current().isPresenting()) return {};
    IslandMenu* screen = IslandScreen();
    if (!screen) return {};
    // Starts as the empty step; stages that want a tap fill it in before returning it.
    Step none;
    switch (stage_) {
    case Stage::Arrive:
        if (stageSeconds_ >= kSettle) Enter(Stage::Tombs);
        return none;
    case Stage::Tombs: return Tombs();
    // BUILD is offered again on each call until the popup is shown. After 3 s the purchase is
    // given up and the visit goes on to the food.
    case Stage::OpenBuild:
        if (screen->buildPopup && screen->buildPopup->isShown()) {
            Enter(Stage::Buy);
            return Buy();
        }
        if (stageSeconds_ > 3.0f) {
            Enter(Stage::OpenFood);
            return none;
        }
        none.tap = Tappable(screen->buttonBuild.get());
        return none;
    case Stage::Buy: return Buy();
    // Leaves only when the popup itself reports that it is closed, so a Close tap that had no
    // effect is repeated.
    case Stage::CloseBuild: {
        const Build* build = screen->buildPopup.get();
        if (!build || !build->isShown()) {
            Enter(Stage::OpenFood);
            return none;
        }
        if (build->closeUnder)
            if (const Transform* t = build->closeUnder->transform()->Find("Close")) none.tap = TappableObject(t->gameObject());
        return none;
    }
    case Stage::OpenFood: {
        const PetFoodPopup* shop = screen->petFoodPopup.get();
        if (shop && shop->gameObject()->activeInHierarchy()) {
            Enter(Stage::BuyFood);
            return none;
        }
        bool roaming = false;
        if (AnimalCreator::instance)
            for (const auto& a : AnimalCreator::instance->idleAnimals) roaming |= a && a->gameObject()->activeInHierarchy();
        const bool carried = FoodEntitiesManager::instance && FoodEntitiesManager::instance->hasFood();
        // No shopping when no animal is about, food is already in hand, hunger is at its maximum,
        // or the shop has not opened within 3 s.
        if (!roaming || carried || FoodManager::HungerPoint() >= FoodManager::MaxHungerPoint() || stageSeconds_ > 3.0f) {
            // Food already carried goes straight to the animals if there are any; in the other
            // cases there is nothing to feed with or nobody to feed.
            Enter(carried && roaming ? Stage::Feed : Stage::Leave);
            return none;
        }
        none.tap = Tappable(screen->buttonPetFood.get());
        return none;
    }
    case Stage::BuyFood: {
        const PetFoodPopup* shop = screen->petFoodPopup.get();
        // Food in hand is the sign that a purchase went through. It is tested before the shop's
        // visibility, so a shop that has closed after the sale leads to Feed and not to Leave.
        if (FoodEntitiesManager::instance && FoodEntitiesManager::instance->hasFood()) {
            Enter(Stage::Feed);
            return none;
        }
        if (!shop || !shop->gameObject()->activeInHierarchy()) {
            Enter(Stage::Leave);
            return none;
        }
        // The food that fills the most hunger among those the stock pays for now, on its page.
        const ItemFoodUI* best = nullptr;
        int bestAt = 0;
        for (size_t i = 0; i < shop->itemFoodUIs.size(); ++i) {
            const ItemFoodUI* item = shop->itemFoodUIs[i].get();
            // activeSelf ignores hidden parents, so a food on a page that is not showing can still
            // be chosen. Among foods with equal points the first stays.
            if (item && item->foodData && item->buttonBuy && item->buttonBuy->gameObject()->activeSelf() &&
                (!best || item->foodData->point > best->foodData->point)) {
                best = item;
                bestAt = static_cast<int>(i);
            }
        }
        if (best && stageSeconds_ < 4.0f) {
            // The index in the list gives the page: with 3 foods to a page, index 7 would be on
            // page 2, counted from 0. One page is turned per step, and the buy button is tapped
            // once the pages match.
            const int page = bestAt / PetFoodPopup::kPerPage;
            if (page != shop->currentPage())
                none.tap = Tappable(page > shop->currentPage() ? shop->buttonNext.get() : shop->buttonPrevious.get());
            else
                none.tap = Tappable(best->buttonBuy.get());
            return none;
        }
        // Reached when nothing can be paid for, or after 4 s without a sale: closes the shop
        // instead, and from 6 s on leaves whether it closed or not.
        if (const Transform* t = shop->transform()->Find("Close")) none.tap = TappableObject(t->gameObject());
        if (stageSeconds_ > 6.0f) Enter(Stage::Leave);
        return none;
    }
    case Stage::Feed: return Feed();
    case Stage::Coins: return Coins();
    case Stage::Leave:
        if (stageSeconds_ < kLeaveAfter) return none;
        none.tap = Tappable(screen->buttonBack.get());
        // Moves on only when there was a button to tap, so a back button that is hidden or
        // disabled is tried again on the next call. Gone then waits for OnSceneLoaded.
        if (none.tap) Enter(Stage::Gone);
        return none;
    case Stage::None:
    case Stage::Open:
    case Stage::Opening:
    case Stage::Gone: return none;
    }
    return none;
}

// Picks the nearest active tomb afresh on each call and only walks towards it; no tap is involved.
// Without a manager or a keeper no tomb is found, and the visit goes straight on to building.
AutoIsland::Step AutoIsland::Tombs() {
    const TombManager* manager = TombManager::instance.get();
    const IdleCharacter* keeper = IdleCharacter::instance.get();
    const Tomb* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    if (manager && keeper)
        for (const auto& t : manager->tombs) {
            if (!t || !t->gameObject()->activeSelf()) continue;
            const float d = glm::length(Flat(t->transform()->position()) - Flat(keeper->transform()->position()));
            if (d < best) {
                best = d;
                nearest = t.get();
            }
        }
    if (!nearest || stageSeconds_ > kTombPatience) {
        Enter(Stage::OpenBuild);
        return {};
    }
    return WalkTo(nearest->transform()->position());
}

AutoIsland::Step AutoIsland::Buy() {
    Step s;
    const IslandMenu* screen = IslandScreen();
    Build* build = screen ? screen->buildPopup.get() : nullptr;
    // One purchase per visit: once bought_ is set, the next call closes the popup. The 5 s limit
    // covers a tab or button that does not respond.
    if (!build || !build->isShown() || bought_ || stageSeconds_ > 5.0f) {
        Enter(Stage::CloseBuild);
        return s;
    }
    // Every other visit, a running build is skipped by video first.
    MapObjectCellView* skip = nullptr;
    MapObjectCellView* cheapest = nullptr;
    bool cheapestIsDecor = false, skipIsDecor = false;
    int price = std::numeric_limits<int>::max();
    // One pass over both lists, buildings first. As the price test below is strict, a building
    // wins over a decoration of the same price.
    for (const bool decor : {false, true})
        for (const auto& cell : decor ? build->decorCells : build->buildingCells) {
            if (!cell || !cell->data) continue;
            // The refresh comes first so that view() tells the cell's present state and not the
            // one from its last drawing.
            cell->RefreshCellView();
            const MapObjectCellView::View v = cell->view();
            if (v == MapObjectCellView::View::Waiting && !skip) {
                skip = cell.get();
                skipIsDecor = decor;
            }
            if (v != MapObjectCellView::View::LevelUp && v != MapObjectCellView::View::Free) continue;
            const ObjectData* next = cell->data->GetNextUnlockObjectData();
            // A cell with no further level to unlock has no next data and is passed over.
            if (next && next->price < price) {
                price = next->price;
                cheapest = cell.get();
                cheapestIsDecor = decor;
            }
        }
    // Visits 2, 4, 6 and so on, at most once in each, and only if some cell is waiting.
    const bool wantSkip = skip && !skipped_ && visits_ % 2 == 0;
    MapObjectCellView* cell = wantSkip ? skip : cheapest;
    if (!cell) {
        Enter(Stage::CloseBuild);
        return s;
    }
    // The cell's tab first.
    const bool decor = wantSkip ? skipIsDecor : cheapestIsDecor;
    // Switching tabs takes a step of its own: the tab is tapped now, and the next call chooses the
    // cell again and finds its tab open.
    if (decor != (build->currentState == Build::State::Decor)) {
        s.tap = TappableObject(decor ? build->decorOff.get() : build->buildingOff.get());
        return s;
    }
    if (wantSkip) {
        s.tap = Tappable(cell->buttonSkipWaiting.get());
        s.cooldown = kVideoFrames;
        // Set even when the button could not be tapped, so the next call goes on to the purchase
        // instead of trying the skip again.
        skipped_ = true;
        if (s.tap) Log::Info("autoplay: skips the build of {} by video", cell->data->name);
        return s;
    }
    // A free unlock has its own button; the coin button serves the paid levels.
    s.tap = cell->view() == MapObjectCellView::View::Free ? Tappable(cell->buttonUnlockFree.get())
                                                           : Tappable(cell->buttonLevelUpByCoin.get());
    // Without a tappable button bought_ stays false, and the purchase is tried again until the
    // stage's time is up.
    if (s.tap) {
        bought_ = true;
        Log::Info("autoplay: buys level {} of {} for {}", cell->data->GetUnlockedMapObjectIndex() + 1, cell->data->name, price);
    }
    return s;
}

AutoIsland::Step AutoIsland::Feed() {
    const bool carried = FoodEntitiesManager::instance && FoodEntitiesManager::instance->hasFood();
    // The stage ends when the pile is used up, when the animals or the keeper are missing, or
    // after 60 s in all.
    if (!carried || !AnimalCreator::instance || !IdleCharacter::instance || stageSeconds_ > kFeedPatience) {
        Enter(Stage::Coins);
        return {};
    }
    // Coins lying near first, then the nearest animal that has not eaten from this pile and was
    // not given up on.
    const Vec3 at = Flat(IdleCharacter::instance->transform()->position());
    Vec3 coin(0.0f);
    // Returns before the target's clock is advanced, so a detour for a coin does not use up the
    // patience for the animal. Coins still bursting are left out here and collected in the Coins
    // stage.
    if (NearestCoin(at, kCoinDetour, false, coin)) return WalkTo(coin);
    const IdleAnimal* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& a : AnimalCreator::instance->idleAnimals) {
        if (!a || a->isFeed || !a->gameObject()->activeInHierarchy()) continue;
        // Animals given up on stay out until the next arrival clears the list; otherwise the
        // nearest unreachable one would be chosen again at once.
        if (std::find(given_up_.begin(), given_up_.end(), a.get()) != given_up_.end()) continue;
        const float d = glm::length(Flat(a->transform()->position()) - at);
        if (d < best) {
            best = d;
            nearest = a.get();
        }
    }
    if (!nearest) {
        Enter(Stage::Coins);
        return {};
    }
    // The 8 s are per target: when another animal becomes the nearest, its time starts from zero.
    if (nearest != target_) {
        target_ = nearest;
        targetSeconds_ = 0.0f;
    }
    // Stuck behind a building: the next one.
    if ((targetSeconds_ += frameSeconds_) > kAnimalPatience) {
        given_up_.push_back(nearest);
        target_ = nullptr;
        return {};
    }
    return WalkTo(nearest->transform()->position());
}

AutoIsland::Step AutoIsland::Coins() {
    // The bursts of the last animals fed: to each landing point, nearest first.
    const IdleCharacter* keeper = IdleCharacter::instance.get();
    Vec3 coin(0.0f);
    // No distance limit and bursting coins included, unlike the short detours while feeding.
    const bool found = keeper && NearestCoin(Flat(keeper->transform()->position()), std::numeric_limits<float>::max(), true, coin);
    // With no coin in sight the keeper stands still for the first 1.2 s, as a burst may still be
    // coming, and then leaves. Coins that remain after 6 s are left lying.
    if ((!found && stageSeconds_ >= kBurstWait) || stageSeconds_ > kCoinPatience) {
        Enter(Stage::Leave);
        return {};
    }
    return found ? WalkTo(coin) : Step{};
}

// Returns the first broken rule as a message, or an empty string when all hold. It keeps the last
// level and remaining seconds of each running build by name, so it must be called repeatedly to
// notice a change.
std::string AutoIsland::CheckInvariants() {
    for (const MapObjectData* d : AllObjects()) {
        if (!d->IsWaiting()) {
            // A finished build is forgotten, so a later one on the same object is not compared
            // with its old time.
            builds_.erase(d->name);
            continue;
        }
        const int level = d->GetUnlockedMapObjectIndex();
        const int left = d->WaitTime();
        auto it = builds_.find(d->name);
        // For the same level the time left may only shrink: 90 then 80 passes, 80 then 95 is
        // reported. The report returns before the record is updated, so it repeats while the time
        // stays above 80. A new level starts a new comparison.
        if (it != builds_.end() && it->second.first == level && left > it->second.second)
            return fmt::format("the build of {} went from {} to {} seconds left", d->name, it->second.second, left);
        builds_[d->name] = {level, left};
    }
    // The second rule applies only on the island and while a tomb stands: until the last one is
    // cleared, no animal may be active.
    if (!OnIsland() || !TombManager::instance || TombManager::instance->ActiveCount() == 0 || !AnimalCreator::instance)
        return {};
    for (const auto& a : AnimalCreator::instance->idleAnimals)
        if (a && a->gameObject()->activeInHierarchy())
            return fmt::format("{} roams while the island has tombs", a->species);
    return {};
}

} // namespace content
