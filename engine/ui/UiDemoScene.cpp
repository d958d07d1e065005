/*
 * Builds a whole demo screen in one function and leaves two small behaviours to run it. Build
 * creates the widgets from back to front, then hands the ones that change to DemoAnimator, which
 * refreshes them every frame. Button callbacks only alter its coin total, and the shown number
 * catches up in Update. PageSnap takes over the carousel's content when a drag ends and eases it
 * to a page in LateUpdate. Sizes in Build depend on one another, so a changed inset or row height
 * has to be carried through the others.
 */
#include "engine/ui/UiDemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/tween/Tweening.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

using B = UiBuilder;

/// Snaps a horizontal scroll view to whole pages after a drag (a flick turns one page) and lights
/// the page's dot.
class PageSnap : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
public:
    Ref<ScrollRect> scroll;
    // Distance between the left edges of neighbouring pages, in content units. It is a divisor, so
    // it must not be zero.
    float pageWidth = 1;
    int pages = 1;
    // Entry i belongs to page i, so the dots have to be added in page order.
    std::vector<Ref<Image>> dots;

    // A new drag cancels the snap, so LateUpdate does not pull the content away from the pointer.
    void OnBeginDrag(PointerEventData&) override { snapping_ = false; }
    void OnEndDrag(PointerEventData&) override {
        // The content moves left as pages advance, hence the minus: x = -1296 with pages 864 wide
        // is 1.5, halfway between the second and third page.
        float at = -scroll->content()->anchoredPosition().x / pageWidth;
        float v = scroll->velocity().x;
        // Negative velocity means the content is moving left, towards later pages. From 1.2, a
        // flick at -500 goes to page 2 and one at +500 to page 1; a slow release rounds to the
        // nearest, page 1.
        int target = v < -300 ? static_cast<int>(std::ceil(at)) : v > 300 ? static_cast<int>(std::floor(at))
                                                                           : Mathf::RoundToInt(at);
        // A flick beyond the last page, say from 3.3 to 4, comes back to page 3 of four.
        page_ = Mathf::Clamp(target, 0, pages - 1);
        snapping_ = true;
    }

protected:
    void Start() override { ShowDots(); }
    void LateUpdate() override {
        if (!snapping_ || !scroll) return;
        // Ends the scroll view's own glide, which would otherwise move the content along with the
        // easing below.
        scroll->StopMovement();
        RectTransform* c = scroll->content();
        Vec2 p = c->anchoredPosition();
        float goal = -static_cast<float>(page_) * pageWidth;
        // Covers a share of the remaining distance that depends on elapsed time, about 21% in 1/60
        // s, so the motion looks the same at other frame rates. Unscaled time keeps it going while
        // the game is paused through the time scale.
        p.x += (goal - p.x) * (1.0f - std::exp(-Time::unscaledDeltaTime() * 14.0f));
        // The easing only approaches its goal, so the last unit is jumped and the snap ends.
        if (std::fabs(goal - p.x) < 1.0f) p.x = goal, snapping_ = false;
        c->SetAnchoredPosition(p);
        ShowDots();
    }

private:
    void ShowDots() {
        for (size_t i = 0; i < dots.size(); ++i)
            if (Image* d = dots[i].get()) d->SetColor(static_cast<int>(i) == page_ ? B::kOrange : Color(0.78f, 0.8f, 0.85f, 1));
    }
    int page_ = 0;
    bool snapping_ = false;
};

/// Keeps the demo moving: the XP bar and the cooldown ring fill, the coin counter counts up to its
/// target, the stick's value shows.
class DemoAnimator : public Behaviour {
public:
    // Filled in at the end of Build, after the component is added, so Update tests each reference
    // before using it.
    Ref<Image> xpFill, cooldown;
    Ref<Text> xpText, coinText, stickText, modeText;
    Ref<Joystick> stick;
    // The real total, changed at once by the buttons; `shownCoins` trails it and is a float so
    // that part-coin steps are not lost.
    int coins = 12450;
    float shownCoins = 12450;

protected:
    void Update() override {
        float t = Time::time();
        float fill = xpFill ? xpFill->fillAmount() : 0.0f; // driven by a looping tween
        if (xpText) xpText->SetText(std::to_string(static_cast<int>(fill * 2000)) + " / 2000 XP");
        // The ring sweeps from a quarter to full in 3 seconds (0.75 / 0.25), then jumps back to a
        // quarter.
        if (cooldown) cooldown->SetFillAmount(0.25f + std::fmod(t * 0.25f, 0.75f));
        // The clamp stops a frame longer than 1/8 s from overshooting. At 60 frames per second
        // each frame closes about 13% of the gap, so a 250 coin purchase first drops the number by
        // about 33.
        shownCoins += (static_cast<float>(coins) - shownCoins) * Mathf::Clamp01(Time::unscaledDeltaTime() * 8.0f);
        if (std::fabs(static_cast<float>(coins) - shownCoins) < 1.0f) shownCoins = static_cast<float>(coins);
        if (coinText) coinText->SetText("<sprite=0> " + Grouped(static_cast<int>(std::lround(shownCoins))));
        if (stick && stickText) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "STICK  %+.2f  %+.2f", stick->Horizontal(), stick->Vertical());
            stickText->SetText(buf);
        }
    }

private:
    static std::string Grouped(int v) {
        std::string s = std::to_string(v);
        // Works from the right so earlier insertions do not shift later ones: "1234567" becomes
        // "1234,567", then "1,234,567". Stopping above 0 avoids a leading comma on "250". A minus
        // sign would count as a digit, so v should not be negative.
        for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
        return s;
    }
};

// Four pages of three cards use indices 0 to 11, one per name; more cards need more names here.
const char* kPets[] = {"BUNNY", "FOX", "PANDA", "OWL", "TIGER", "FROG", "PIG", "DUCK", "BEAR", "CAT", "KOALA", "LION"};
const Color kPastel[] = {{0.62f, 0.82f, 1.0f, 1}, {1.0f, 0.74f, 0.55f, 1}, {0.72f, 0.92f, 0.62f, 1},
                         {0.86f, 0.74f, 1.0f, 1}, {1.0f, 0.86f, 0.5f, 1},  {0.62f, 0.92f, 0.86f, 1}};

// `x` is the card's offset from the centre of its page. The price follows from the index: 250 for
// the first card, 3000 for the twelfth. The shadow goes in first so that the card covers it.
void AddCard(RectTransform* page, int index, float x) {
    Color pastel = kPastel[index % 6];
    B::AddShadow(page, {250, 330}, {x, 0}, 28, 8, {0.5f, 0.5f}, 0.25f);
    Image* card = B::AddRounded(page, kPets[index], {1, 1, 1, 1}, {250, 330}, 28, {x, 0});
    RectTransform* c = card->rectTransform();
    Image* top = B::AddRounded(c, "Art", pastel, {226, 180}, 22, {0, -12}, {0.5f, 1});
    B::AddImage(top->rectTransform(), "Disc", UiSprites::Get("circle"), B::Darker(pastel, 0.85f), {130, 130});
    B::AddImage(top->rectTransform(), "Star", UiSprites::Get("star"), {1, 1, 1, 0.95f}, {84, 84}, {0, 2});
    B::AddLabel(c, "Name", kPets[index], 40, {0.22f, 0.24f, 0.36f, 1}, TextAnchor::MiddleCenter, 0, {240, 52},
                {0, -50});
    B::AddLabel(c, "Price", "<sprite=0> " + std::to_string(250 * (index + 1)), 38, {0.85f, 0.52f, 0.05f, 1},
                TextAnchor::MiddleCenter, 0, {240, 52}, {0, -110});
}

void Build(Scene&) {
    Canvas* canvas = Canvas::Create("UiDemo Canvas");
    RectTransform* root = canvas->rectTransform();
    auto* anim = canvas->gameObject()->AddComponent<DemoAnimator>();

    // Sky: a blue fill with white fading in towards the top, and a few soft clouds.
    B::AddFill(root, "Sky")->gameObject()->AddComponent<Image>()->SetColor({0.50f, 0.76f, 0.97f, 1});
    Image* haze = B::AddImage(root, "Haze", UiSprites::Get("gloss"), {1, 1, 1, 0.6f}, {0, 0});
    // Replaces the zero size given above. The bottom inset of 700 keeps the haze to the upper part
    // of the screen.
    haze->rectTransform()->Stretch(0, 700, 0, 0);
    // Each entry is an offset from the screen centre and a radius. Only the first has to spell out
    // the tuple; the others take their type from it.
    for (auto [x, y, r] : {std::tuple{-380.f, 820.f, 150.f}, {-250.f, 850.f, 110.f}, {420.f, 760.f, 130.f},
                           {330.f, 790.f, 90.f}, {-470.f, -860.f, 160.f}, {460.f, -900.f, 190.f}})
        B::AddImage(root, "Cloud", UiSprites::Get("circle"), {1, 1, 1, 0.35f}, {r * 2, r * 2}, {x, y})
            ->SetRaycastTarget(false);

    // Top bar: coins, level, pause.
    Image* pill = B::AddRounded(root, "Coins", {0.08f, 0.16f, 0.36f, 0.45f}, {330, 96}, 48, {36, -48}, {0, 1});
    Text* coins = B::AddLabel(pill->rectTransform(), "Amount", "<sprite=0> 12,450", 48, {1, 1, 1, 1},
                              TextAnchor::MiddleLeft, 4);
    coins->rectTransform()->Stretch(22, 0, 10, 0);
    B::AddLabel(root, "Level", "LEVEL 7", 64, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5, {380, 110}, {40, 864});
    B::AddButton(root, "Pause", "II", B::kBlue, {124, 124}, {-36, -36}, {1, 1}, 52);

    // The panel.
    const Vec2 panelSize{960, 1380};
    const Vec2 panelPos{0, 40};
    B::AddShadow(root, panelSize, panelPos, 48, 18);
    Image* panel = B::AddRounded(root, "Panel", B::kPanel, panelSize, 48, panelPos);
    RectTransform* p = panel->rectTransform();
    // Pinned by its top edge 52 above the panel's, the 132 tall ribbon sticks out by 52 and covers
    // the panel's top 80 units. The face is raised by 12 to show a lip, as on a button.
    Image* ribbonLip = B::AddRounded(p, "Ribbon", B::Darker(B::kOrange), {620, 132}, 40, {0, 52}, {0.5f, 1});
    Image* ribbon = B::AddRounded(ribbonLip->rectTransform(), "Face", B::kOrange, {620, 132}, 40);
    ribbon->rectTransform()->Stretch(0, 12, 0, 0);
    B::AddLabel(ribbon->rectTransform(), "Title", "SHOP", 78, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5);

    // Leaves 864 x 1216 inside the panel, with the top inset of 120 clearing the ribbon. The six
    // rows total 1052 and their five gaps 150, so 1202 is used and only 14 remain for taller rows.
    RectTransform* body = B::AddFill(p, "Body", 48, 44, 48, 120);
    auto* column = body->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(30);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(false);
    // Rows stack from top to bottom in the order they are created. The column controls their size,
    // so each one states its height through a LayoutElement.
    auto row = [&](const char* name, float height) {
        RectTransform* r = RectTransform::Create(name, body);
        r->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(height);
        return r;
    };

    // Progress: a cooldown ring and the XP bar.
    RectTransform* progress = row("Progress", 104);
    B::AddImage(progress, "RingBack", UiSprites::Get("circle"), {0.2f, 0.24f, 0.4f, 0.18f}, {104, 104}, {0, 0},
                {0, 0.5f});
    // Being 16 smaller than the disc behind it and shifted by 8, the ring sits centred on it with
    // an even rim.
    Image* ring = B::AddImage(progress, "Cooldown", UiSprites::Get("circle"), B::kBlue, {88, 88}, {8, 0}, {0, 0.5f});
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillOrigin(Image::Origin360Top);
    B::AddImage(ring->rectTransform(), "Star", UiSprites::Get("star"), {1, 1, 1, 1}, {52, 52});
    Image* track = B::AddRounded(progress, "Track", {0.2f, 0.24f, 0.4f, 0.25f}, {0, 84}, 42);
    // Starts 24 to the right of the 104 wide ring. The insets of 10 leave a height of 84, twice
    // the corner radius of 42, so the ends are half circles.
    track->rectTransform()->Stretch(128, 10, 0, 10);
    Image* fill = B::AddImage(track->rectTransform(), "Fill", UiSprites::White(), B::kGreen, {0, 0});
    fill->rectTransform()->Stretch(12, 12, 12, 12);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    Image* shine = B::AddImage(fill->rectTransform(), "Shine", UiSprites::Get("gloss"), {1, 1, 1, 0.35f}, {0, 0});
    shine->rectTransform()->Stretch(0, 30, 0, 0);
    // Attached to the track after the fill, so the text is drawn over the bar.
    Text* xp = B::AddLabel(track->rectTransform(), "Value", "0 / 2000 XP", 40, {1, 1, 1, 1},
                           TextAnchor::MiddleCenter, 4);

    // Difficulty: a toggle group.
    RectTransform* modes = row("Modes", 112);
    auto* h = modes->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(18);
    h->SetChildControlWidth(true);
    h->SetChildControlHeight(true);
    auto* group = modes->gameObject()->AddComponent<ToggleGroup>();
    const char* names[] = {"EASY", "NORMAL", "HARD"};
    const Color modeColors[] = {B::kGreen, B::kBlue, {0.93f, 0.33f, 0.3f, 1}};
    for (int i = 0; i < 3; ++i) {
        // The layout group resizes the toggle, but the size given here still sets its corner
        // radius.
        Toggle* t = B::AddToggle(modes, names[i], names[i], modeColors[i], {260, 112});
        // The toggle joins the group before its state is set, so NORMAL is switched on as a member
        // of it. The listener comes last, which keeps this setup out of the log.
        t->SetGroup(group);
        t->SetIsOn(i == 1);
        t->onValueChanged.AddListener([name = std::string(names[i])](bool on) {
            if (on) Log::Info("demo: mode {}", name);
        });
    }

    // Carousel: four pages of three cards, snapping, with page dots.
    RectTransform* carousel = row("Carousel", 400);
    // The body's width, 960 less its two side insets of 48; change them together.
    const float pageWidth = panelSize.x - 96;
    // Raised by 22, the 356 tall view meets the top of its 400 tall row and leaves 44 free below
    // for the dots.
    ScrollRect* scroll = B::AddScrollView(carousel, "Pets", {pageWidth, 356}, {0, 22});
    scroll->SetDecelerationRate(0.05f);
    RectTransform* content = scroll->content();
    content->SetSizeDelta({pageWidth * 4, 356});
    auto* snap = scroll->gameObject()->AddComponent<PageSnap>();
    snap->scroll = scroll;
    snap->pageWidth = pageWidth;
    snap->pages = 4;
    for (int pg = 0; pg < 4; ++pg) {
        // Page n starts at n * pageWidth, the same spacing PageSnap uses to work out its goal.
        RectTransform* page = B::AddRect(content, "Page", {pageWidth, 356}, {pageWidth * static_cast<float>(pg), 0},
                                         {0, 1});
        page->SetPivot({0, 1});
        RectTransform* inner = B::AddRect(page, "Cards", {pageWidth, 356}, {0, 0});
        // Cards sit at -282, 0 and 282. At 250 wide they are 32 apart, and the outer ones end 25
        // short of the page's edges.
        for (int k = 0; k < 3; ++k) AddCard(inner, pg * 3 + k, (static_cast<float>(k) - 1.0f) * 282.0f);
    }
    // The dots belong to the row, not the scroll content, so they stay put while the pages move.
    // Their centres are at -66, -22, 22 and 66.
    for (int d = 0; d < 4; ++d)
        snap->dots.emplace_back(B::AddImage(carousel, "Dot", UiSprites::Get("circle"), B::kGrey, {26, 26},
                                            {(static_cast<float>(d) - 1.5f) * 44.0f, 14}, {0.5f, 0}));

    // Rich text with the coin icon.
    RectTransform* note = row("Note", 136);
    Image* noteBack = B::AddRounded(note, "Back", {0.95f, 0.88f, 0.74f, 1}, {0, 0}, 28);
    noteBack->rectTransform()->Stretch();
    Text* rich = B::AddLabel(noteBack->rectTransform(), "Rich",
                             "Win <color=#FF7A00>x2</color> to earn <sprite=0> <size=58><color=#D98E00>2,500</color>"
                             "</size>\n<size=34>Daily bonus ready</size>",
                             44, {0.22f, 0.24f, 0.36f, 1}, TextAnchor::MiddleCenter, 0);
    rich->rectTransform()->Stretch(16, 6, 16, 6);

    // Buttons: buy with coins, watch a video, locked.
    RectTransform* buttons = row("Buttons", 136);
    auto* hb = buttons->gameObject()->AddComponent<HorizontalLayoutGroup>();
    hb->SetSpacing(24);
    hb->SetChildControlWidth(true);
    hb->SetChildControlHeight(true);
    Button* buy = B::AddButton(buttons, "Buy", "<sprite=0> 250", B::kOrange, {260, 136}, {0, 0}, {0.5f, 0.5f}, 50);
    // The leading spaces push the text to the right, clear of the play icon placed left of centre.
    Button* video = B::AddButton(buttons, "Video", "    x2", B::kPurple, {260, 136}, {0, 0}, {0.5f, 0.5f}, 52);
    // AddButton returns only the Button, so its face is found by name; renaming "Face" there has
    // to be matched here, as the result is used without a check.
    Image* play = B::AddImage(video->transform()->Find("Face")->gameObject()->GetComponent<RectTransform>(), "Play",
                              UiSprites::Get("play"), {1, 1, 1, 1}, {62, 62}, {-52, 0});
    play->SetRaycastTarget(false);
    Button* locked = B::AddButton(buttons, "Locked", "LOCKED", B::kGreen, {260, 136}, {0, 0}, {0.5f, 0.5f}, 44);
    locked->SetInteractable(false);
    for (Image* img : locked->GetComponentsInChildren<Image>()) img->SetMaterial(UiMaterial::Grayscale());
    // With fewer than 250 coins the press is only logged, so the total never drops below zero.
    buy->onClick.AddListener([anim] {
        if (anim->coins >= 250) anim->coins -= 250;
        Log::Info("demo: buy");
    });
    video->onClick.AddListener([anim] {
        anim->coins += 500;
        Log::Info("demo: video");
    });

    // The primary button.
    RectTransform* playRow = row("PlayRow", 164);
    Button* go = B::AddButton(playRow, "Play", "PLAY", B::kGreen, {620, 164}, {0, 0}, {0.5f, 0.5f}, 80);
    go->onClick.AddListener([anim] {
        anim->coins += 1000;
        Log::Info("demo: play");
    });

    // Joystick, bottom left, with the value read out beside it.
    RectTransform* zone = B::AddRect(root, "Joystick", {300, 300}, {36, 24}, {0, 0});
    zone->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0});
    Image* bg = B::AddImage(zone, "Background", UiSprites::Get("circle"), {0.08f, 0.16f, 0.36f, 0.35f}, {260, 260});
    B::AddImage(bg->rectTransform(), "Ring", UiSprites::Get("ring"), {1, 1, 1, 0.7f}, {260, 260})->SetRaycastTarget(false);
    Image* knob = B::AddImage(bg->rectTransform(), "Handle", UiSprites::Get("circle"), {1, 1, 1, 0.95f}, {124, 124});
    knob->SetRaycastTarget(false);
    B::AddImage(knob->rectTransform(), "Dot", UiSprites::Get("circle"), {0.3f, 0.55f, 0.95f, 1}, {56, 56})
        ->SetRaycastTarget(false);
    auto* stick = zone->gameObject()->AddComponent<FixedJoystick>();
    stick->SetBackground(bg->rectTransform());
    stick->SetHandle(knob->rectTransform());
    stick->SetHandleRange(0.6f);
    Text* readout = B::AddLabel(root, "Stick", "STICK", 40, {1, 1, 1, 1}, TextAnchor::MiddleLeft, 4, {560, 80},
                                {380, 130});
    // AddLabel places from the centre, so the label is pinned again to the bottom-left corner,
    // like the joystick, and its position set anew: 34 to the right of the zone, near its
    // mid-height.
    readout->rectTransform()->SetAnchors({0, 0}, {0, 0});
    readout->rectTransform()->SetPivot({0, 0.5f});
    readout->rectTransform()->SetAnchoredPosition({370, 170});

    anim->xpFill = fill;
    // The starting fill is set before the tween, which then swings between 0.45 and 0.95 without
    // end, so the XP text runs from about 900 to 1900 and back.
    fill->SetFillAmount(0.45f);
    DOFillAmount(fill, 0.95f, 2.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    anim->cooldown = ring;
    anim->xpText = xp;
    anim->coinText = coins;
    anim->stickText = readout;
    anim->stick = stick;
}

} // namespace

void UiDemoScene::Register() { SceneManager::RegisterScene(kName, Build); }

} // namespace engine
