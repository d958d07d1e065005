/*
 * Builds a small panel of performance figures and fills its text from frame counts, renderer
 * statistics and the process's memory use. Install puts the component on a root object that
 * survives scene loads, with the canvas as its child. Only that canvas is switched on and off, so
 * Update keeps running on the root and still hears F3 while the panel is hidden. Time and frames
 * add up between refreshes; Refresh turns them into an average and starts again from zero.
 */
#include "engine/kit/StatsOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ProcessStats.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiRenderer.h"

#include <cstdio>

namespace engine {

namespace {
constexpr int kSortingOrder = 32000; // above the advertisement card too
constexpr float kRefreshSeconds = 0.25f;
const Vec2 kPanel{360, 150};
Ref<StatsOverlay> g_overlay;
} // namespace

StatsOverlay* StatsOverlay::Install(bool visible) {
    if (!Window::Get()) return nullptr;
    if (StatsOverlay* existing = Get()) {
        existing->SetVisible(visible);
        return existing;
    }
    GameObject* root = GameObject::Create("Stats");
    Object::DontDestroyOnLoad(root);
    auto* self = root->AddComponent<StatsOverlay>();
    Canvas* canvas = Canvas::Create("StatsCanvas", kSortingOrder);
    canvas->transform()->SetParent(root->transform(), false);
    Image* back = UiBuilder::AddRounded(canvas->rectTransform(), "Panel", {0.05f, 0.06f, 0.1f, 0.72f}, kPanel, 16,
                                        {16, -16}, {0, 1}); // pivot at the anchor: the corner
    back->SetRaycastTarget(false);
    Text* label = UiBuilder::AddLabel(back->rectTransform(), "Figures", "", 30, {0.85f, 1.0f, 0.85f, 1},
                                      TextAnchor::MiddleLeft, 0, kPanel - Vec2(28, 16));
    label->SetRaycastTarget(false);
    // Best fit keeps every line inside the panel whatever the figures grow to.
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(14);
    label->SetResizeTextMaxSize(30);
    self->panel_ = canvas->gameObject();
    self->label_ = label;
    g_overlay = self;
    // No frames are counted yet, so this first text shows 0.0 ms and 0 fps.
    self->Refresh();
    self->SetVisible(visible);
    return self;
}

StatsOverlay* StatsOverlay::Get() { return g_overlay.get(); }

bool StatsOverlay::visible() const { return panel_ && panel_->activeSelf(); }

void StatsOverlay::SetVisible(bool visible) {
    if (panel_) panel_->SetActive(visible);
}

void StatsOverlay::Update() {
    if (Input::GetKeyDown(KeyCode::F3)) SetVisible(!visible());
    elapsed_ += Time::unscaledDeltaTime();
    ++frames_;
    // The sums keep growing while the panel is hidden, so the first refresh after showing it
    // averages over the hidden time too.
    if (elapsed_ >= kRefreshSeconds && visible()) Refresh();
}

void StatsOverlay::OnDestroy() {
    // Destroying some other instance must not clear the registered one.
    if (g_overlay.get() == this) g_overlay = nullptr;
}

void StatsOverlay::Refresh() {
    const RenderStats& rs = RenderSystem::Get().stats();
    // 15 frames in 0.25 s give 16.7 ms and 60 fps. The checks here and in the fps figure avoid a
    // division by zero.
    const double ms = frames_ > 0 ? 1000.0 * elapsed_ / frames_ : 0.0;
    const int draws = rs.drawCalls + UiRenderer::lastDrawCalls();
    const double tris = (rs.triangles + rs.shadowTriangles) / 1000.0;
    std::snprintf(buffer_, sizeof buffer_, "%.1f ms  %.0f fps\n%d draws  %.1fk tris\n%.0f MB resident", ms,
                  ms > 0 ? 1000.0 / ms : 0.0, draws, tris, ProcessStats::ResidentKb() / 1024.0);
    if (label_) label_->SetText(buffer_);
    elapsed_ = 0.0f;
    frames_ = 0;
}

} // namespace engine
