#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/FocusNavigator.h"

#include <vector>

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine
class DotPage;
class Page;

namespace Tessaly::UI {

/// A horizontally paged strip: pages are copies of `pageSample` side by side under `content`; a
/// drag moves the strip with the pointer, a quick flick (under minGestureTime, over a tenth of the
/// screen width) turns one page, and any release centres the strip on the current page. Only a
/// press inside `parent` drags, so taps elsewhere on the screen leave it alone.
class SwipeControl : public engine::Behaviour, public engine::IFocusMoveHandler {
public:
    engine::Ref<engine::RectTransform> parent;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> pageSample;
    engine::Ref<engine::Transform> content;
    engine::Ref<DotPage> dotPage;
    engine::Ref<engine::Camera> camera;
    bool isOverlay = true;
    /// Set: touches do not start dragging.
    bool isLock = false;
    /// Gap between pages, reference pixels.
    float space = 0.0f;
    /// Seconds (300 ms): a release sooner than this may be a flick.
    float minGestureTime = 0.3f;
    /// Raised when centring on a page starts.
    engine::Event<int> onPageSelected;
    std::vector<engine::Ref<Page>> pages;
    int lengthPage = 0;
    bool isInit = false;

    void Initialize();
    Page* AddNewPage();
    Page* GetPageAt(int index) const;
    /// Starts centring on `index` unless it is the current page.
    void SwipeToPage(int index);
    /// Jumps to `index` at once.
    void GotoPage(int index);
    void Clean();
    int currentPageIndex() const { return currentPageIndex_; }
    bool isDragging() const { return dragging_; }
    bool isCentering() const { return centering_; }
    /// The strip's anchored position that shows page `index`.
    engine::Vec2 PagePosition(int index) const;
    /// Left and right turn a page for the keys and the pad once the focus reaches the strip's side.
    bool OnFocusMove(engine::FocusDirection d) override;

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartCentering();
    /// The pointer in `parent`'s local space.
    engine::Vec2 PointerLocal() const;
    bool PointerInsideParent() const;

    engine::Vec2 initialPosition_{0.0f, 0.0f};
    std::vector<engine::Vec3> pagePositions_;
    int currentPageIndex_ = 0;
    bool centering_ = false;
    bool dragging_ = false;
    bool announce_ = false;
    float dragStartTime_ = 0.0f;
    float dragStartScreenX_ = 0.0f;
    float dragOffsetX_ = 0.0f;
};

} // namespace Tessaly::UI
