/*
 * Slides a strip of pages sideways by moving one rect, so that the chosen page comes to the
 * strip's rest position. Initialize records that position and empties the lists; AddNewPage then
 * fills them, and PagePosition turns an index into a strip position. A page turn by swipe, focus
 * key or release first sets currentPageIndex_, then StartCentering tells the listeners, and Update
 * eases the strip there over the next frames. Dragging and centring exclude each other: starting
 * one clears the other's flag.
 */
#include "collection/SwipeControl.h"

#include "collection/DotPage.h"
#include "collection/Page.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace Tessaly::UI {

namespace {
// Centring closes this share of the remaining distance per second of frame time (clamped to 1).
constexpr float kCenterRate = 10.0f;
// Within this many reference pixels the strip snaps onto the page.
constexpr float kSnap = 2.0f;
// A flick must travel this share of the screen width.
constexpr float kFlickShare = 0.1f;
} // namespace

void SwipeControl::Initialize() {
    pagePositions_.clear();
    pages.clear();
    lengthPage = 0;
    // Taken once, since a later call may find the strip already scrolled, and every page position
    // is measured from here.
    if (!isInit && rectTransform) {
        initialPosition_ = rectTransform->anchoredPosition();
        isInit = true;
    }
}

Vec2 SwipeControl::PagePosition(int index) const {
    // A bad index gives the rest position, which is also where page 0 shows.
    if (index < 0 || index >= static_cast<int>(pagePositions_.size())) return initialPosition_;
    return initialPosition_ - Vec2(pagePositions_[static_cast<size_t>(index)].x, 0.0f);
}

Page* SwipeControl::AddNewPage() {
    if (!pageSample || !content) {
        Log::Error("SwipeControl {}: no page template or content", gameObject()->name());
        return nullptr;
    }
    const float w = pageSample->sizeDelta().x;
    const float y = pageSample->anchoredPosition().y;
    // With pages 300 wide and a space of 20, the third page (lengthPage 2) lands at x = 640, and
    // PagePosition moves the strip 640 left to show it.
    const float x = (w + space) * static_cast<float>(lengthPage);
    GameObject* copy = Object::Instantiate(pageSample->gameObject(), content.get());
    copy->SetActive(true);
    if (auto* r = copy->GetComponent<RectTransform>()) r->SetAnchoredPosition({x, y});
    pagePositions_.emplace_back(x, 0.0f, y);
    Page* page = copy->GetComponent<Page>();
    // Added even when the copy has no Page component, so an index means the same page here and in
    // pagePositions_.
    pages.emplace_back(page);
    if (dotPage) dotPage->Add();
    ++lengthPage;
    return page;
}

Page* SwipeControl::GetPageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<size_t>(index)].get();
}

void SwipeControl::SwipeToPage(int index) {
    if (index == currentPageIndex_) return;
    // Ends a held drag, or Update would keep following the pointer and not reach the centring
    // step.
    dragging_ = false;
    currentPageIndex_ = index;
    StartCentering();
    Log::Debug("Slide");
}

bool SwipeControl::OnFocusMove(engine::FocusDirection d) {
    const int step = d == engine::FocusDirection::Left ? -1 : d == engine::FocusDirection::Right ? 1 : 0;
    const int next = currentPageIndex_ + step;
    const int count = lengthPage;
    if (step == 0 || next < 0 || next >= count || dragging_) return false;
    SwipeToPage(next);
    return true;
}

void SwipeControl::GotoPage(int index) {
    currentPageIndex_ = index;
    centering_ = false;
    if (rectTransform) rectTransform->SetAnchoredPosition(PagePosition(index));
    onPageSelected.Invoke(index);
}

void SwipeControl::Clean() {
    if (dotPage) dotPage->Clean();
    if (content)
        for (int i = content->childCount(); i-- > 0;) {
            GameObject* child = content->GetChild(i)->gameObject();
            if (!pageSample || child != pageSample->gameObject()) Object::Destroy(child);
        }
    pages.clear();
    pagePositions_.clear();
    lengthPage = 0;
    currentPageIndex_ = 0;
}

void SwipeControl::Start() {
    if (dotPage) onPageSelected.AddListener(Delegate<void(int)>::Bind(dotPage.get(), &DotPage::ChangePage));
    announce_ = true; // raised after this frame's builders have added their pages
}

void SwipeControl::OnDisable() {
    dragging_ = false;
    // A strip closed mid-slide opens on its page.
    if (centering_ && rectTransform) rectTransform->SetAnchoredPosition(PagePosition(currentPageIndex_));
    centering_ = false;
}

void SwipeControl::StartCentering() {
    centering_ = true;
    onPageSelected.Invoke(currentPageIndex_);
}

Vec2 SwipeControl::PointerLocal() const {
    const Vec3 screen = Input::mousePosition();
    const Vec3 p(screen.x, screen.y, 10.0f);
    if (!parent) return Vec2(p);
    // An overlay's screen point serves directly as a world point; otherwise the camera has to
    // convert it first.
    if (isOverlay || !camera) return Vec2(parent->transform()->InverseTransformPoint(p));
    return Vec2(parent->transform()->InverseTransformPoint(camera->ScreenToWorldPoint(p)));
}

bool SwipeControl::PointerInsideParent() const {
    if (!parent) return true;
    return parent->rect().Contains(PointerLocal());
}

void SwipeControl::Update() {
    if (announce_) {
        announce_ = false;
        onPageSelected.Invoke(currentPageIndex_);
    }
    if (!rectTransform) return;
    // isLock blocks new drags but lets one already under way finish.
    if (!isLock && !dragging_ && Input::GetMouseButtonDown(0) && PointerInsideParent()) {
        dragging_ = true;
        centering_ = false;
        dragStartTime_ = Time::unscaledTime();
        dragStartScreenX_ = Input::mousePosition().x;
        // Keeps the grabbed point under the pointer: strip at -320 and pointer at 100 give -420,
        // so moving to 60 puts the strip at -360.
        dragOffsetX_ = rectTransform->anchoredPosition().x - PointerLocal().x;
    }
    if (dragging_) {
        if (Input::GetMouseButton(0)) {
            rectTransform->SetAnchoredPosition({PointerLocal().x + dragOffsetX_, initialPosition_.y});
            return;
        }
        dragging_ = false;
        const float moved = Input::mousePosition().x - dragStartScreenX_;
        const bool quick = Time::unscaledTime() - dragStartTime_ < minGestureTime;
        // On a 1000 pixel wide screen, -150 pixels in 0.2 s turns to the next page. A slower drag,
        // or a flick past either end, slides back to the current page.
        if (quick && std::fabs(moved) > kFlickShare * static_cast<float>(engine::Screen::width())) {
            if (moved > 0.0f && currentPageIndex_ > 0) --currentPageIndex_;
            else if (moved < 0.0f && currentPageIndex_ < lengthPage - 1) ++currentPageIndex_;
        }
        StartCentering();
    }
    if (centering_) {
        const Vec2 target = PagePosition(currentPageIndex_);
        const Vec2 now = rectTransform->anchoredPosition();
        // Each step covers a share of what is left, so without this snap the slide would trail on.
        if (glm::length(target - now) < kSnap) {
            rectTransform->SetAnchoredPosition(target);
            centering_ = false;
            return;
        }
        // At 60 frames a second a sixth of the gap closes per frame, 300 to 250. Frames of 0.1 s
        // or longer land exactly, without overshoot.
        rectTransform->SetAnchoredPosition(now + (target - now) * std::clamp(Time::unscaledDeltaTime() * kCenterRate, 0.0f, 1.0f));
    }
}

} // namespace Tessaly::UI
