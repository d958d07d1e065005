#include "content/game/AutoPlayer.h"

#include "battle/fighters/Character.h"
#include "progression/CoinHolder.h"
#include "battle/pickups/CollectableFood.h"
#include "battle/match/GameConfig.h"
#include "ui/LosePanel.h"
#include "ui/BonusButton.h"
#include "ui/BoosterList.h"
#include "ui/TreasureItem.h"
#include "ui/TreasurePopup.h"
#include "ui/WeaponSelectPopup.h"
#include "battle/boosters/BoosterData.h"
#include "battle/weapons/WeaponData.h"
#include "battle/levels/MapController.h"
#include "ui/MenuController.h"
#include "ui/UIManager.h"
#include "ui/WinPanel.h"
#include "battle/levels/LevelData.h"
#include "battle/levels/LevelGenerator.h"
#include "island/FoodHolder.h"
#include "island/FoodManager.h"
#include "island/IdleMapController.h"
#include "island/SpecialOfferPanel.h"
#include "persistence/DataController.h"
#include "persistence/SavedKeys.h"
#include "progression/OutfitManager.h"
#include "services/AdManager.h"
#include "services/AdPresenter.h"
#include "ui/Loading.h"
#include "ui/NotificationPanel.h"
#include "ui/TutorialsButton.h"
#include "ui/progression/ItemOutfitUi.h"
#include "ui/progression/NewOutfitPopup.h"
#include "ui/progression/OutfitPopup.h"
#include "ui/progression/StatsButton.h"
#include "ui/progression/UpgradeStatsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/platform/ProcessStats.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

using namespace engine;

namespace content {

namespace {

std::unique_ptr<AutoPlayer> gBot;
Event<Character*>::Callback gOnKill;
Event<>::Callback gOnWin;
Event<>::Callback gOnLose;
Event<>::Callback gOnPlay;

/// Frames between two taps, so a panel's show animation or a scene load can land.
constexpr int kTapFrames = 20;
/// Frames to leave a rewarded video asked for from a panel before tapping again.
constexpr int kVideoFrames = 120;
/// Pixels the finger moves from where it landed: past the stick's reach, so the stick reads 1.
constexpr float kFingerReach = 160.0f;
/// A dash carries power units, then slides 2/5 of that.
constexpr float kDashTravel = 1.4f;
/// Food within this distance is worth a detour while no enemy is closer than kEnemyNear.
constexpr float kFoodDetour = 2.5f;
constexpr float kEnemyNear = 5.0f;
/// This many dashes in a row that start within kStuckMove of the last one's start send the finger
/// sideways for kDetourFrames.
constexpr int kStuckDashes = 3;
constexpr float kStuckMove = 0.2f;
constexpr int kDetourFrames = 30;
/// Frames the bot waits on the outfit offer for a video to load.
constexpr int kOfferPatience = 240;

Vec2 FingerAnchor() {
    return Vec2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.3f);
}

bool Visible(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

int Food() { return Prefs::GetInt(FoodHolder::FoodKey); }


/// The current row's enemies by kind, the kinds it has only: {"plain":3,"shield":1}.
std::string EnemiesOfLevel() {
    const LevelGenerator* generator = LevelGenerator::Manager.get();
    const LevelData* table = generator ? generator->data : nullptr;
    const int row = DataController::CurrentLevel();
    if (!table || row < 0 || row >= table->Length()) return "{}";
    const LevelData::Data& r = (*table)[row];
    const std::pair<const char*, int> kinds[] = {
        {"plain", r.Enemy1}, {"boss", r.Boss}, {"bomb", r.EnemyBomb}, {"mage", r.EnemyMage}, {"shield", r.EnemyShield}};
    std::string out = "{";
    for (const auto& [name, count] : kinds) {
        if (count <= 0) continue;
        if (out.size() > 1) out += ",";
        out += fmt::format("\"{}\":{}", name, count);
    }
    return out + "}";
}

Button* Child(const GameObject* go, const char* name) {
    const Transform* t = go ? go->transform()->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

/// Centre of a button's rectangle on screen.
bool TapAt(const Component* c) {
    const auto* rect = c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const Vec2 at = rect->ScreenCentre();
    Log::Debug("autoplay: tap \"{}\" at ({:.0f}, {:.0f})", c->gameObject()->name(), at.x, at.y);
    InputInjector::Tap(at);
    return true;
}

} // namespace

AutoPlayer* AutoPlayer::Start(const AutoPlayDef& def) {
    if (gBot) return nullptr;
    gBot.reset(new AutoPlayer(def));
    AutoPlayer* bot = gBot.get();
    gOnKill = Event<Character*>::Callback([bot](Character*) { ++bot->current_.kills; });
    gOnWin = Event<>::Callback([bot] {
        bot->current_.result = "win";
        bot->decided_ = true;
    });
    gOnLose = Event<>::Callback([bot] {
        bot->current_.result = "lose";
        bot->decided_ = true;
    });
    gOnPlay = Event<>::Callback([bot] {
        Log::Debug("autoplay: match of level {} starts", DataController::CurrentLevelDisplay() + 1);
        bot->inMatch_ = true;
        bot->decided_ = false;
        bot->current_ = Level{};
        bot->levelClock_ = 0.0f;
        bot->current_.level = DataController::CurrentLevelDisplay() + 1;
        bot->current_.enemies = EnemiesOfLevel();
        bot->stuckDashes_ = 0;
        bot->detourFrames_ = 0;
        // The menu's shopping (stats, lab) is the line's `spent`, not the level's; a booster paid at the
        // wheel counts against this level.
        bot->TrackCoins();
        const long spent = bot->spentStats_ + bot->spentLab_;
        bot->current_.spent = static_cast<int>(spent - bot->spentMark_);
        bot->spentMark_ = spent;
        bot->startCoins_ = bot->sceneCoins_ - bot->current_.spent;
        if (const MenuController* menu = MenuController::Manager.get(); menu && menu->listBooster)
            bot->current_.booster = Nimbrel::Scripts::Application::BoosterTypeName(menu->listBooster->granted);
        bot->startFood_ = Food();
    });
    GameConfig::OnKill.AddListener(gOnKill);
    GameConfig::OnWin.AddListener(gOnWin);
    GameConfig::OnLose.AddListener(gOnLose);
    GameConfig::OnPlay.AddListener(gOnPlay);
    Application::AddSystem(bot);
    return bot;
}

void AutoPlayer::Stop() {
    if (!gBot) return;
    GameConfig::OnKill.RemoveListener(gOnKill);
    GameConfig::OnWin.RemoveListener(gOnWin);
    GameConfig::OnLose.RemoveListener(gOnLose);
    GameConfig::OnPlay.RemoveListener(gOnPlay);
    Application::RemoveSystem(gBot.get());
    gBot.reset();
}

AutoPlayer* AutoPlayer::Current() { return gBot.get(); }

void AutoPlayer::OnShutdown() {}

void AutoPlayer::Finish(int code, const std::string& why) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = code;
    failure_ = why;
    if (def_.print) {
        if (code != 0) std::printf("{\"error\":\"%s\",\"level\":%d}\n", why.c_str(), current_.level);
        int wins = 0;
        for (const Level& l : levels_) wins += l.result == "win" ? 1 : 0;
        const std::string stop = interrupted_.empty() ? "" : ",\"interrupted\":\"" + interrupted_ + "\"";
        std::printf("{\"summary\":true,\"levels\":%zu,\"wins\":%d,\"losses\":%zu,\"coins\":%d,\"food\":%d,"
                    "\"earned\":%ld,\"spent\":{\"stats\":%ld,\"lab\":%ld,\"island\":%ld,\"other\":%ld},\"gifts\":%d%s,"
                    "\"ok\":%s}\n",
                    levels_.size(), wins, levels_.size() - static_cast<size_t>(wins), CoinHolder::Coin(), Food(),
                    earned_, spentStats_, spentLab_, spentIsland_, spentOther_, gifts_, stop.c_str(),
                    code == 0 ? "true" : "false");
        std::fflush(stdout);
    }
    if (code != 0) Log::Error("autoplay: {}", why);
    Application::Quit();
}

void AutoPlayer::Interrupt(const std::string& signalName) {
    if (finished_) return;
    interrupted_ = signalName;
    Finish(0, "");
}

void AutoPlayer::Record() {
    current_.coins = CoinHolder::Coin() - startCoins_;
    current_.food = Food() - startFood_;
    current_.rssKb = engine::ProcessStats::ResidentKb();
    const CharacterData stats = DataController::LoadCharacterData();
    const int levels[5] = {stats.health, stats.attack, stats.bounce, stats.speed, stats.charge};
    std::copy(std::begin(levels), std::end(levels), std::begin(current_.stats));
    current_.outfit = Nimbrel::Application::Manager::OutfitManager::currentOutfit();
    current_.buildings = AutoIsland::LevelsBought();
    current_.hunger = FoodManager::HungerPoint();
    current_.tombs = std::exchange(tombsCleared_, 0);
    current_.fed = std::exchange(animalsFed_, 0);
    levels_.push_back(current_);
    if (def_.print) {
        // Only replayable figures on stdout: the same seed prints the same lines.
        std::printf("{\"level\":%d,\"result\":\"%s\",\"seconds\":%.2f,\"kills\":%d,\"enemies\":%s,\"coins\":%d,"
                    "\"food\":%d,\"frames\":%d,\"pet\":\"%s\",\"animals\":%d,\"booster\":\"%s\",\"weapon\":\"%s\","
                    "\"spent\":%d,\"stats\":[%d,%d,%d,%d,%d],\"outfit\":\"%s\",\"buildings\":%d,\"hunger\":%.1f,"
                    "\"tombs\":%d,\"fed\":%d}\n",
                    current_.level, current_.result.c_str(), current_.seconds, current_.kills, current_.enemies.c_str(),
                    current_.coins, current_.food, current_.frames, DataController::CurrentPet().c_str(),
                    AutoCollector::OwnedCount(), current_.booster.c_str(), current_.weapon.c_str(), current_.spent,
                    current_.stats[0], current_.stats[1], current_.stats[2], current_.stats[3], current_.stats[4],
                    current_.outfit.c_str(), current_.buildings, current_.hunger, current_.tombs, current_.fed);
        std::fflush(stdout);
    }
    Log::Info("autoplay: level {} resident {} kB", current_.level, current_.rssKb);
    inMatch_ = false;
    decided_ = false;
    ++choice_;
    if (static_cast<int>(levels_.size()) >= def_.levels) Finish(0, "");
}

void AutoPlayer::OnSceneLoaded() {
    holding_ = false;
    visitPlanned_ = false;
    islandPlanned_ = false;
    island_.OnSceneLoaded();
    sceneSeconds_ = 0.0f;
    tapCooldown_ = kTapFrames;
    shopDone_ = false;
    outfitDone_ = false;
    offerTaps_ = 0;
    giftWatches_ = 0;
    giftWaits_ = 0;
    spendingOnStats_ = false;
    // A decided match ends with a reload (next, skip or retry): the level is over.
    if (inMatch_ && decided_) Record();
    sceneCoins_ = CoinHolder::Coin();
    treasureTaps_ = 0;
    spinFrames_ = 0;
}

void AutoPlayer::OnEndOfFrame() {
    if (finished_) return;
    // Unscaled: a freeze (a tutorial panel at time scale 0) must not stop the stuck clock.
    sceneSeconds_ += Time::unscaledDeltaTime();
    CheckInvariants();
    if (finished_) return;
    TrackCoins();
    if (inMatch_ && !decided_) {
        current_.seconds += Time::deltaTime();
        levelClock_ += Time::unscaledDeltaTime();
        ++current_.frames;
    }
    const float stuck = inMatch_ && !decided_ ? levelClock_ : sceneSeconds_;
    if (stuck > def_.maxLevelSeconds) {
        Finish(1, fmt::format("level not decided within {} simulated seconds", def_.maxLevelSeconds));
        return;
    }
    if (tapCooldown_ > 0) --tapCooldown_;
    if (TutorialOpen()) {
        if (holding_) Release();
        if (tapCooldown_ == 0) {
            InputInjector::Tap(Vec2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f));
            tapCooldown_ = kTapFrames;
        }
        return;
    }
    if (const TreasurePopup* offer = TreasurePopup::instance.get(); offer && offer->isShown()) {
        if (holding_) Release();
        TakeTreasure();
        return;
    }
    treasureTaps_ = 0;
    GameConfig* match = GameConfig::Manager.get();
    if (inMatch_ && !decided_ && match && match->isPlaying) {
        Fight();
        return;
    }
    // On the island the finger stays on the stick from one frame to the next while the keeper
    // walks (lifted every frame, the stick re-centred under it and the keeper never moved).
    const bool island = AutoIsland::OnIsland();
    if (holding_ && !island) Release();
    // The loading overlay takes every touch: wait for it to go, as a player would.
    if (!Object::FindObjectsOfType<Nimbrel::Application::Screens::Loading>().empty()) {
        if (holding_) Release();
        return;
    }
    // An offer over the island or the menu first; then the island's visit or the menu's business.
    if (HandleSpecialOffer()) return;
    if (island) {
        VisitIsland();
        return;
    }
    // The menu's panels slide back after a screen closes: tap them once they rest.
    if (const MenuController* menu = MenuController::Manager.get(); menu && menu->isAnimating()) return;
    if (HandleMenuTutorial() || HandleOutfitOffer()) return;
    Press();
}

void AutoPlayer::TrackCoins() {
    const int now = CoinHolder::Coin();
    if (lastCoins_ >= 0 && now != lastCoins_) {
        const int delta = now - lastCoins_;
        if (delta > 0) earned_ += delta;
        else if (spendingOnStats_) spentStats_ -= delta;
        else if (spendingOnLab_) spentLab_ -= delta;
        else if (AutoIsland::OnIsland()) spentIsland_ -= delta;
        else spentOther_ -= delta;
    }
    lastCoins_ = now;
}

void AutoPlayer::CheckInvariants() {
    // A run whose progress did not reach the disk is not a good run, whatever it played.
    if (!Prefs::isSaving()) Finish(1, fmt::format("progress is not being saved: {}", Prefs::problem()));
    if (CoinHolder::Coin() < 0) Finish(1, fmt::format("negative coin balance {}", CoinHolder::Coin()));
    if (decided_ && current_.result == "win" && GameConfig::Manager && GameConfig::Manager->TotalEnemy() > 0)
        Finish(1, fmt::format("{} enemies still registered after a win", GameConfig::Manager->TotalEnemy()));
    if (const std::string island = island_.CheckInvariants(); !island.empty()) Finish(1, island);
    if (Time::frameCount() % 60 != 0) return; // the key scan reads the whole store
    std::string wrong;
    Prefs::ForEach([&wrong](const std::string& key, Prefs::Type type) {
        const SavedKey* k = SavedKeys::Find(key);
        if (k && k->type != type && wrong.empty()) wrong = key;
    });
    if (!wrong.empty()) Finish(1, fmt::format("saved key \"{}\" holds the wrong type", wrong));
}

// ---- the fight ----

void AutoPlayer::Steer(const Vec3& dir) {
    const Vec2 anchor = FingerAnchor();
    const Vec2 to = anchor + Vec2(dir.x, dir.z) * kFingerReach; // screen up is the arena's +z
    if (!holding_) {
        // The stick re-centres where the finger lands: land this frame, move from the next.
        InputInjector::PointerDown(anchor);
        holding_ = true;
        return;
    }
    InputInjector::PointerMove(to);
}

void AutoPlayer::Release() {
    InputInjector::PointerUp(FingerAnchor());
    holding_ = false;
}

void AutoPlayer::Fight() {
    Character* hero = GameConfig::Manager->player();
    if (!hero || hero->isDead) {
        if (holding_) Release();
        return;
    }
    if (!hero->canMove || hero->isAttack) return; // mid-dash or stunned: the finger waits, lifted
    const Vec3 at = Flat(hero->transform()->position());
    Character* enemy = nullptr;
    float enemyDist = std::numeric_limits<float>::max();
    for (const auto& e : GameConfig::Manager->allEnemy) {
        if (!e || e->isDead) continue;
        const float d = glm::length(Flat(e->transform()->position()) - at);
        if (d < enemyDist) {
            enemyDist = d;
            enemy = e.get();
        }
    }
    Vec3 target = enemy ? Flat(enemy->transform()->position()) : at;
    float dist = enemyDist;
    // The level's cage holds the win as an enemy does: it is dashed at when it is the nearest.
    if (const auto& cage = GameConfig::Manager->jail) {
        const float d = glm::length(Flat(cage->transform()->position()) - at);
        if (d < dist) {
            dist = enemyDist = d;
            target = Flat(cage->transform()->position());
            enemy = nullptr;
        }
    }
    const bool cageTarget = !enemy && GameConfig::Manager->jail && enemyDist == dist;
    if (enemyDist > kEnemyNear) {
        for (const CollectableFood* f : Object::FindObjectsOfType<CollectableFood>()) {
            const float d = glm::length(Flat(f->transform()->position()) - at);
            if (d < kFoodDetour && d < dist) {
                dist = d;
                target = Flat(f->transform()->position());
            }
        }
    }
    // The chest, while no enemy or cage is close: walk into it holding, never dashing into it.
    const GameObject* chest = GameConfig::Manager->chest.get();
    const bool toChest = chest && chest->activeInHierarchy() && enemyDist > kEnemyNear;
    if (toChest) {
        target = Flat(chest->transform()->position());
        dist = glm::length(target - at);
    }
    // Weapons on the carousel but bare hands chosen: take the next one.
    if (const WeaponSelectPopup* carousel = WeaponSelectPopup::Get();
        carousel && carousel->isShown() && !carousel->selectedWeapon() && carousel->weaponUISelects.size() > 1 && !holding_ &&
        TapButton(carousel->buttonNext.get()))
        return;
    if (!enemy && !cageTarget && !toChest && dist > kFoodDetour) {
        if (holding_) Release();
        return;
    }
    Vec3 dir = target - at;
    if (glm::length(dir) < 1e-3f) dir = Vec3(0.0f, 0.0f, 1.0f);
    dir = glm::normalize(dir);
    if (toChest) {
        Steer(dir);
        return;
    }
    if (hero->GetCurrentWeaponData() && enemy && target == Flat(enemy->transform()->position())) {
        Swing(hero, dist, dir);
        return;
    }
    if (detourFrames_ > 0) {
        // Dashes keep ending where they start (a prop in the way, a shield bearer standing behind
        // it): walk round to the side first.
        --detourFrames_;
        Steer(Vec3(-dir.z, 0.0f, dir.x));
        return;
    }
    Steer(dir);
    // Release once the charge carries the hero onto the target without leaving the arena.
    const float need = std::clamp(dist + 0.5f, Character::MinPower + 0.2f, Character::MaxPower);
    if (hero->power < need) return;
    const MapController* map = MapController::Manager.get();
    const Vec3 end = at + dir * hero->power * kDashTravel;
    const bool staysIn = !map || map->IsInSideMap(end);
    if (staysIn || dist < hero->power) {
        Log::Debug("autoplay: dash from ({:.1f}, {:.1f}) at ({:.1f}, {:.1f}), power {:.2f}", at.x, at.z, target.x,
                   target.z, hero->power);
        stuckDashes_ = glm::length(at - dashFrom_) < kStuckMove ? stuckDashes_ + 1 : 0;
        dashFrom_ = at;
        if (stuckDashes_ >= kStuckDashes) {
            stuckDashes_ = 0;
            detourFrames_ = kDetourFrames;
        }
        Release();
    }
}

void AutoPlayer::Swing(Character* hero, float dist, const Vec3& dir) {
    Steer(dir);
    // Within the zones' reach (the ring's radius, the arc's depth) and facing the enemy.
    constexpr float kReach = 2.0f;
    const Vec3 facing = Flat(hero->transform()->forward());
    const bool faces = glm::length(facing) > 0.0f && glm::dot(glm::normalize(facing), dir) > 0.9f;
    if (dist > kReach || !faces || !holding_) return;
    Log::Debug("autoplay: swing \"{}\" at {:.1f}", hero->GetCurrentWeaponData()->name, dist);
    current_.weapon = hero->GetCurrentWeaponData()->name;
    Release();
}

// ---- menus and panels ----

void AutoPlayer::TakeTreasure() {
    const TreasurePopup* offer = TreasurePopup::instance.get();
    if (!offer || tapCooldown_ > 0) return;
    // An affordable coin cell first.
    for (const auto& item : offer->treasureItems) {
        if (!Visible(item.get()) || item->unlockType != TreasureUnlockType::Coin || !item->data) continue;
        if (CoinHolder::Coin() >= item->data->price && TapButton(item->buttonUnlockByCoin.get())) {
            ++treasureTaps_;
            return;
        }
    }
    // Every other chest, the video cell once; then the way out.
    if (treasureTaps_ == 0 && choice_ % 2 == 0) {
        for (const auto& item : offer->treasureItems) {
            if (!Visible(item.get()) || item->unlockType != TreasureUnlockType::Video) continue;
            if (TapButton(item->buttonUnlockByVideo.get())) {
                ++treasureTaps_;
                tapCooldown_ = kVideoFrames; // the video plays over everything meanwhile
                return;
            }
        }
    }
    if (TapButton(offer->closeButton.get())) ++treasureTaps_;
}

bool AutoPlayer::TakeWheel() {
    const MenuController* menu = MenuController::Manager.get();
    const BoosterList* wheel = menu ? menu->listBooster.get() : nullptr;
    if (!Visible(wheel) || wheel->isHidden()) return false;
    if (tapCooldown_ > 0) return true;
    // A hash of the offer's count stands in for a player's timing, so seeded runs replay while
    // the wheel rests on every card about as often.
    const uint32_t timing = static_cast<uint32_t>(choice_ + 1) * 2654435761u;
    if (Visible(wheel->buttonSpin.get())) {
        // Every third offer is declined; the others spin after watching the strip drift for up to
        // four seconds (six cards), as a player takes a look first.
        if (choice_ % 3 == 1) {
            TapButton(wheel->buttonLose.get());
        } else if (++spinFrames_ >= static_cast<int>((timing >> 8) % 240u)) {
            TapButton(wheel->buttonSpin.get());
            spinFrames_ = 0;
        }
        return true;
    }
    // Half the spins are braked anywhere within more than a full turn of the strip; the rest slow
    // down on their own. The wheel pays by itself.
    ++spinFrames_;
    if (choice_ % 2 == 0 && !wheel->isSelected && spinFrames_ >= 10 + static_cast<int>((timing >> 20) % 61u))
        TapButton(wheel->buttonStop.get());
    return true;
}

bool AutoPlayer::TutorialOpen() const {
    const UIManager* hud = UIManager::Manager.get();
    if (!hud) return false;
    return (hud->panelTutorials && hud->panelTutorials->activeInHierarchy()) ||
           (hud->panelTutorialWeapon && hud->panelTutorialWeapon->activeInHierarchy());
}

void AutoPlayer::TapRect(const RectTransform* rect) {
    const Vec2 at = rect->ScreenCentre();
    Log::Debug("autoplay: tap \"{}\" at ({:.0f}, {:.0f})", rect->gameObject()->name(), at.x, at.y);
    InputInjector::Tap(at);
    tapCooldown_ = kTapFrames;
}

bool AutoPlayer::TapButton(const Button* button) {
    if (!Visible(button) || !button->interactable() || tapCooldown_ > 0) return false;
    const auto* rect = button->gameObject()->GetComponent<RectTransform>();
    if (!rect) return false;
    const Vec2 at = rect->ScreenCentre();
    Log::Debug("autoplay: tap \"{}\" at ({:.0f}, {:.0f})", button->gameObject()->name(), at.x, at.y);
    InputInjector::Tap(at);
    tapCooldown_ = kTapFrames;
    return true;
}

void AutoPlayer::Press() {
    if (TakeWheel() || tapCooldown_ > 0) return;
    if (UIManager* hud = UIManager::Manager.get()) {
        // A full outfit bar opens its offer when its run ends: the bot lets it, as a player would.
        const bool barRunning = Nimbrel::Application::Manager::OutfitManager::currentProgress() >= 100.0f;
        if (barRunning && (Visible(hud->winPanel.get()) || Visible(hud->losePanel.get()))) return;
        if (WinPanel* win = hud->winPanel.get(); Visible(win)) {
            if (TapButton(win->nextButton.get())) return;
            const Button* bonus = win->button ? win->button->button.get() : nullptr;
            const Button* pick = (choice_ % 2 == 0 && Visible(bonus)) ? bonus : win->noThanks.get();
            TapButton(pick);
            return;
        }
        if (LosePanel* lose = hud->losePanel.get(); Visible(lose)) {
            TapButton(choice_ % 2 == 0 ? lose->retry.get() : lose->skip.get());
            return;
        }
    }
    if (MenuController* menu = MenuController::Manager.get(); Visible(menu)) {
        // The rating panel: five stars every other time, later otherwise.
        if (UIManager* hud = UIManager::Manager.get(); hud && hud->ratePanel && hud->ratePanel->activeInHierarchy()) {
            TapButton(Child(hud->ratePanel.get(), choice_ % 2 == 0 ? "Card/Rate" : "Card/Later"));
            return;
        }
        // Every few menus the island first: the menu and its shopping come back after it.
        if (!islandPlanned_) {
            islandPlanned_ = true;
            island_.OnMenu(static_cast<int>(levels_.size()));
        }
        if (island_.busy()) {
            if (tapCooldown_ == 0)
                if (const RectTransform* r = island_.OpenFromMenu()) TapRect(r);
            return;
        }
        if (Shop()) return;
        // Now and then a visit to the pet screen: another companion, a merge when affordable.
        if (!visitPlanned_) {
            visitPlanned_ = true;
            collector_.OnMenu(static_cast<int>(levels_.size()));
        }
        if (collector_.busy()) {
            spendingOnLab_ = true;
            if (const RectTransform* r = collector_.NextTap()) TapRect(r);
            return;
        }
        spendingOnLab_ = false;
        TapButton(menu->playButton.get());
    }
}


void AutoPlayer::VisitIsland() {
    // A step's tap is acted on when it is given: none is asked for while the last one settles.
    if (tapCooldown_ > 0) {
        if (holding_) Release();
        return;
    }
    const AutoIsland::Step step = island_.Next(Time::unscaledDeltaTime());
    tombsCleared_ += island_.TakeTombsCleared();
    animalsFed_ += island_.TakeAnimalsFed();
    if (step.steer) {
        Steer(step.direction);
        return;
    }
    if (holding_) Release();
    if (step.tap) {
        TapRect(step.tap);
        tapCooldown_ = std::max(tapCooldown_, step.cooldown);
    }
}

bool AutoPlayer::HandleMenuTutorial() {
    TutorialsButton* overlay = TutorialsButton::Existing();
    const MenuController* menu = MenuController::Manager.get();
    if (!overlay || !overlay->gameObject()->activeInHierarchy())
        return menu && menu->isShowTutorials; // between steps: the next one comes (or is skipped)
    if (tapCooldown_ > 0) return true;
    tapCooldown_ = kTapFrames;
    const Button* close = overlay->notificationPanel ? overlay->notificationPanel->close.get() : nullptr;
    if (choice_ % 3 == 2 && Visible(close)) {
        Log::Debug("autoplay: closes the tutorial");
        TapAt(close);
        return true;
    }
    if (overlay->currentClone) TapAt(overlay->currentClone->GetComponent<Button>());
    else if (Visible(overlay->button.get())) TapAt(overlay->button.get());
    return true;
}

bool AutoPlayer::HandleOutfitOffer() {
    UIManager* hud = UIManager::Manager.get();
    if (!hud || tapCooldown_ > 0) return false;
    for (NewOutfitPopup* offer : Object::FindObjectsOfType<NewOutfitPopup>()) {
        if (!Visible(offer)) continue;
        if (Nimbrel::Services::AdPresenter::Current().isPresenting()) return true; // the claim's video plays
        // Claims once a video is loaded; one that does not come within a few seconds leaves the
        // offer for later.
        AdManager* ads = AdManager::Instance();
        const bool ready = ads && ads->IsRewardedAdReady();
        ++offerTaps_;
        if (!ready && offerTaps_ < kOfferPatience) return true;
        TapButton(Child(offer->gameObject(), ready && offerTaps_ < 2 * kOfferPatience ? "Card/Claim" : "Card/Later"));
        return true;
    }
    return false;
}

bool AutoPlayer::HandleSpecialOffer() {
    SpecialOfferPanel* offer = nullptr;
    for (SpecialOfferPanel* p : Object::FindObjectsOfType<SpecialOfferPanel>())
        if (Visible(p)) offer = p;
    if (!offer) {
        giftWatches_ = 0;
        giftWaits_ = 0;
        return false;
    }
    if (holding_) Release(); // the island's walk stops under the offer
    if (tapCooldown_ > 0 || offer->isWatching() || Nimbrel::Services::AdPresenter::Current().isPresenting()) return true;
    const AdManager* ads = AdManager::Instance();
    const bool ready = ads && ads->IsRewardedAdReady();
    if (giftWatches_ == 0 && choice_ % 3 != 2) {
        if (ready) {
            const auto gift = Food() < IdleMapController::kOfferFood ? SpecialOfferPanel::Food : SpecialOfferPanel::Coin;
            Log::Debug("autoplay: watches the special offer's gift {}", static_cast<int>(gift));
            ++giftWatches_;
            ++gifts_;
            TapButton(offer->offerButtons[static_cast<size_t>(gift)].get());
            tapCooldown_ = kVideoFrames; // the video plays over everything meanwhile
            return true;
        }
        if (++giftWaits_ < kOfferPatience) return true;
    }
    // Declined, or its video came back unwatched: the panel is still up.
    TapButton(offer->closeButton.get());
    return true;
}

bool AutoPlayer::Shop() {
    MenuController* menu = MenuController::Manager.get();
    if (!menu) return false;
    // Stats: open the screen, buy the cheapest affordable row, close when nothing is affordable.
    GameObject* stats = menu->levelUpPopup.get();
    if (stats && stats->activeInHierarchy()) {
        spendingOnStats_ = true;
        auto* upgrades = stats->GetComponent<UpgradeStatsUI>();
        StatsButton* cheapest = nullptr;
        int best = std::numeric_limits<int>::max();
        const CharacterData data = DataController::LoadCharacterData();
        for (const Ref<StatsButton>& b : upgrades ? upgrades->buttons : std::vector<Ref<StatsButton>>{}) {
            int price = 0;
            if (!b || !upgrades->GetNextPrice(UpgradeStatsUI::GetCurrentLevel(b->type, data) + 1, b->type, price)) continue;
            if (price <= CoinHolder::Coin() && price < best) {
                best = price;
                cheapest = b.get();
            }
        }
        if (cheapest) TapButton(cheapest->button.get());
        else {
            shopDone_ = true;
            TapButton(Child(stats, "Close"));
        }
        return true;
    }
    spendingOnStats_ = false;
    OutfitPopup* outfits = menu->outfitPopup.get();
    if (outfits && Visible(outfits)) {
        // Wears the outfit after the worn one, then closes.
        if (!outfitDone_ && !outfits->itemOutfitUis.empty()) {
            outfitDone_ = true;
            const std::string worn = Nimbrel::Application::Manager::OutfitManager::currentOutfit();
            size_t at = 0;
            for (size_t i = 0; i < outfits->itemOutfitUis.size(); ++i)
                if (outfits->itemOutfitUis[i] && outfits->itemOutfitUis[i]->data && outfits->itemOutfitUis[i]->data->name == worn)
                    at = i;
            const Ref<ItemOutfitUi>& next = outfits->itemOutfitUis[(at + 1) % outfits->itemOutfitUis.size()];
            if (next) {
                outfits->ShowPage(next->page);
                TapButton(next->button.get());
                return true;
            }
        }
        outfitDone_ = true;
        TapButton(Child(outfits->gameObject(), "Close"));
        return true;
    }
    if (!shopDone_ && menu->buttonLevelup && Visible(menu->buttonLevelup.get())) {
        TapButton(menu->buttonLevelup.get());
        return true;
    }
    // Every fourth menu, a look at the wardrobe.
    if (!outfitDone_ && choice_ % 4 == 3 && menu->outfitButton && menu->outfitButton->activeInHierarchy()) {
        outfitDone_ = true;
        TapButton(menu->outfitButton->GetComponent<Button>());
        return true;
    }
    return false;
}

} // namespace content
