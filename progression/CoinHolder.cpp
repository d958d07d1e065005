/*
 * Keeps the saved coin balance and animates the number that shows it. The balance changes at once,
 * while the counter catches up through a tween towards Shown(), which is the balance minus any
 * coins on hold. Hold credits coins without showing them and Release lets the counter reveal them.
 * Flying coins are also credited up front, and the counter starts moving when the first one lands.
 */
#include "progression/CoinHolder.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"
#include "persistence/SavedKeys.h"

#include <algorithm>
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

int CoinHolder::Coin() { return Prefs::GetInt(CoinKey, 200); }
// The wallet saturates at both ends: a sum never wraps and the balance is never negative.
void CoinHolder::SetCoin(long long v) { Prefs::SetInt(CoinKey, static_cast<int>(std::clamp<long long>(v, 0, SavedKeys::kMaxCount))); }

void CoinHolder::Awake() {
    Instance = this;
    if (Transform* t = transform()->Find("Image")) image = t;
}

void CoinHolder::OnEnable() {
    displayCoin = Shown();
    Show(displayCoin);
}

void CoinHolder::Update() {
    if (Input::GetKeyDown(KeyCode::C)) AddCoin(999); // debug key
}

void CoinHolder::Show(int value) {
    if (text) text->SetText("<sprite=0> " + std::to_string(value));
}

void CoinHolder::AddCoin(int coin) {
    SetCoin(static_cast<long long>(Coin()) + coin);
    UpdateCoin(Shown());
}

// Spending can reach into held coins: with 100 in the wallet and 60 held, paying 80 leaves 20 -
// 60, which is shown as 0.
int CoinHolder::Shown() const { return std::max(Coin() - held_, 0); }

void CoinHolder::Hold(int coin) {
    const int before = Coin();
    SetCoin(static_cast<long long>(before) + coin);
    // With 999,999,990 in the wallet, holding 50 adds just 10 before the cap, so 10 are held.
    held_ += Coin() - before; // what the saturating wallet took
}

void CoinHolder::Release(int coin) {
    // Hold may have kept less than was asked, so releasing the full amount must stop at 0; a
    // negative hold would show more than the wallet has.
    held_ = std::max(held_ - coin, 0);
    UpdateCoin(Shown());
}

bool CoinHolder::TryRemove(int coin) {
    // A negative price is refused because negating it below would add coins.
    if (coin < 0 || Coin() < coin) return false;
    AddCoin(-coin);
    return true;
}

void CoinHolder::UpdateCoin(int coin) {
    // Two counts running at once would fight over displayCoin. The new one starts from the number
    // on screen, even halfway through the old count.
    Tweens::Kill("update_coin");
    Ref<CoinHolder> self = this;
    float from = static_cast<float>(displayCoin);
    Tweens::To([from] { return from; },
               [self](float v) {
                   if (!self) return;
                   self->displayCoin = static_cast<int>(v);
                   self->Show(self->displayCoin);
               },
               static_cast<float>(coin), 0.25f)
        .SetId("update_coin")
        .SetLink(this)
        .OnComplete([self, coin] {
            if (!self) return;
            // The exact integer is set at the end because a float cannot hold every balance:
            // 16,777,217 would come out as 16,777,216.
            self->displayCoin = coin;
            self->Show(coin);
        });
}

void CoinHolder::AddFlyingCoin(const Vec3& pos, int coin) {
    // Credited before the flight, so the coins count even if the animation never finishes.
    SetCoin(static_cast<long long>(Coin()) + coin);
    GameObject* tpl = coinPrefabs.get();
    if (!tpl) {
        UpdateCoin(Shown());
        return;
    }
    Vec3 landing = tpl->transform()->position();
    Transform* parent = transform()->parent();
    Ref<CoinHolder> self = this;
    // The number of coins in flight is fixed and does not depend on the amount.
    for (int i = 0; i < 20; ++i) {
        GameObject* c = Object::Instantiate(tpl, pos, QuatIdentity, parent);
        c->SetActive(true);
        Vec2 off = Random::insideUnitCircle() * 100.0f;
        Transform* ct = c->transform();
        // The first coin skips the random pause and lands after 0.25 + 1.0 = 1.25 s; the others
        // take up to half a second longer.
        float delay = i == 0 ? 0.0f : Random::Range(0.0f, 0.5f);
        bool first = i == 0;
        Sequence s = Tweens::Sequence();
        s.Append(DOBlendableLocalMoveBy(ct, Vec3(off.x, off.y, 0.0f), 0.25f));
        s.AppendInterval(delay);
        s.Append(DOJump(ct, landing, 50.0f, 1, 1.0f));
        if (first)
            s.AppendCallback([self] {
                // Shown() is read on landing, so coins earned or spent during the flight are
                // included.
                if (self) self->UpdateCoin(self->Shown());
            });
        s.SetLink(c);
    }
}

void CoinHolder::Shake() {
    Transform* t = transform();
    // Stop a running shake and reset the scale first, or a repeated call would punch from a
    // half-stretched size.
    Tweens::Kill(t);
    t->SetLocalScale(Vec3(1.0f));
    DOPunchScale(t, Vec3(1.1f), 0.5f, 10, 1.0f);
}
