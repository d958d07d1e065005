/*
 * Keeps the register of canvases and takes them through layout, input and drawing. Install hooks a
 * frame system into the application and a draw pass into the window; that pass calls Render, which
 * lays out, walks the canvases into a draw list and gives it to the renderer. One file-wide state
 * is shared by all this, and the canvas order is worked out anew on each SortedCanvases call.
 * World-space canvases need a view-projection provider for the pass; DrawWorldCanvas draws one
 * with a matrix of the caller's.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNodeParts.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSprites.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// World canvases come first, then camera ones; the remaining mode draws on top.
int ModeRank(RenderMode m) { return m == RenderMode::WorldSpace ? 0 : m == RenderMode::ScreenSpaceCamera ? 1 : 2; }

/// Maps world positions of one canvas to framebuffer pixels (for mask rectangles).
struct Projector {
    const Mat4* viewProjection = nullptr; // null: world is already pixels
    float width = 0, height = 0;

    Vec2 ToPixels(const Vec3& w) const {
        if (!viewProjection) return Vec2(w);
        Vec4 c = *viewProjection * Vec4(w, 1.0f);
        // A zero w yields the middle of the framebuffer. Otherwise -1..1 maps to 0..size: 0.5 at
        // width 1920 gives 1.5 * 0.5 * 1920 = 1440.
        Vec2 ndc = c.w != 0.0f ? Vec2(c) / c.w : Vec2(0);
        return {(ndc.x + 1) * 0.5f * width, (ndc.y + 1) * 0.5f * height};
    }
    // The result is axis-aligned, so a rotated mask clips to the box around its corners.
    Vec4 Bounds(const RectTransform* rt) const {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        Vec2 lo(1e9f), hi(-1e9f);
        for (const Vec3& w : c) {
            Vec2 p = ToPixels(w);
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        return {lo.x, lo.y, hi.x, hi.y};
    }
};

// Disjoint inputs come out inverted: x from 0 to 10 and from 20 to 30 give 20 to 10, which
// EmitNode takes as empty.
Vec4 Intersect(const Vec4& a, const Vec4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// Goes depth first, a parent before its children, so children draw over it. `alpha` and `clip` are
// copies, so a change made in one branch does not reach its siblings.
void EmitNode(const RectTransform* rt, const Canvas* root, float alpha, Vec4 clip, UiDrawList& list,
              const Projector& proj) {
    if (!rt || !rt->gameObject()->activeInHierarchy()) return;
    UiNodeParts n = UiNodeParts::Of(rt);
    if (n.canvas && n.canvas != root && n.canvas->overrideSorting()) return; // drawn as a root of its own
    if (n.group) alpha = n.group->ignoreParentGroups() ? n.group->alpha() : alpha * n.group->alpha();
    if (n.mask) clip = Intersect(clip, proj.Bounds(n.rect));
    if (clip.x >= clip.z || clip.y >= clip.w) return; // masked away entirely
    // Only the drawing is skipped at alpha 0. The walk goes on, since a group further down that
    // ignores its parents can still be visible.
    if (n.graphicCount > 0 && alpha > 0.0f) {
        list.SetClip(clip);
        UiEmitContext ctx;
        ctx.list = &list;
        ctx.matrix = rt->transform()->localToWorldMatrix();
        ctx.alpha = alpha;
        // Without a projection world units are pixels, so the length of the matrix's x axis is the
        // scale on screen.
        ctx.pixelScale = proj.viewProjection ? 1.0f : glm::length(Vec3(ctx.matrix[0]));
        ctx.shadow = n.shadow;
        ctx.outline = n.outline;
        for (int i = 0; i < n.graphicCount; ++i) n.graphics[i]->Emit(ctx);
    }
    for (const RectTransform* c : rt->childRects()) EmitNode(c, root, alpha, clip, list, proj);
}

struct State {
    std::vector<Ref<Canvas>> registry;
    std::vector<Canvas*> sorted;
    /// Sort keys, read once per canvas per sort: the root lookup walks the hierarchy.
    struct Key {
        int rank, order;
        uint64_t enabled;
        Canvas* canvas;
    };
    std::vector<Key> keys;
    UiDrawList list;
    UiSystem::ViewProjectionProvider worldVp;
    int drawPass = 0;
    Window* window = nullptr;
    bool installed = false;
} S;

void AttachWindow() {
    Window* w = Window::Get();
    if (w == S.window) return;
    if (S.window && S.drawPass && Window::Get() == S.window) S.window->RemoveDrawPass(S.drawPass);
    S.window = w;
    S.drawPass = w ? w->AddDrawPass(100, [](int width, int height) { UiSystem::Render(width, height); }) : 0;
}

class UiFrameSystem final : public EngineSystem {
public:
    void OnInput() override {
        AttachWindow();
        // Layout goes first, so that events and focus work on up-to-date rectangles.
        MainThreadDispatcher::Post([] {
            UiSystem::UpdateLayout();
            EventSystem::Process();
            FocusNavigator::Process();
        });
    }
    // With a window the draw pass lays out right before drawing.
    void OnRender() override {
        if (!S.window) UiSystem::UpdateLayout();
    }
    void OnSceneUnloading() override {
        EventSystem::Reset();
        FocusNavigator::Reset();
    }
};
UiFrameSystem g_system;

} // namespace

// Undoes any earlier installation first, so a second call does not add the system twice. If the
// fonts fail, it returns before the system and draw pass are added.
bool UiSystem::Install() {
    Uninstall();
    Input::Install();
    if (!FontLibrary::Init()) return false;
    UiSprites::Build();
    Application::AddSystem(&g_system);
    AttachWindow();
    S.installed = true;
    return true;
}

void UiSystem::Uninstall() {
    Application::RemoveSystem(&g_system);
    // The pass is removed only while its window is still the current one; otherwise the stored
    // pointer is dropped without being followed.
    if (S.window && S.drawPass && Window::Get() == S.window) S.window->RemoveDrawPass(S.drawPass);
    S.window = nullptr;
    S.drawPass = 0;
    EventSystem::Reset();
    FocusNavigator::Reset();
    // Canvases have to register again after this.
    S.registry.clear();
    S.sorted.clear();
    // GL objects die with the context; they are made again on the next window.
    UiRenderer::Release();
    UiSprites::ReleaseTexture();
    FontLibrary::ReleaseTextures();
    S.installed = false;
}

bool UiSystem::installed() { return S.installed; }

void UiSystem::Register(Canvas* canvas) {
    for (const auto& r : S.registry)
        if (r.get() == canvas) return;
    S.registry.emplace_back(canvas);
}

// Also sweeps out references whose canvas is gone.
void UiSystem::Unregister(Canvas* canvas) {
    std::erase_if(S.registry, [canvas](const Ref<Canvas>& r) { return !r || r.get() == canvas; });
}

// Returns the shared S.sorted, which the next call refills, so a loop over the result must not
// call this again.
const std::vector<Canvas*>& UiSystem::SortedCanvases() {
    S.keys.clear();
    for (const auto& r : S.registry) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Canvas* root = c->rootCanvas();
        // A nested canvas without sorting of its own is drawn in its root's walk.
        if (root != c && !c->overrideSorting()) continue;
        S.keys.push_back({ModeRank(root->renderMode()), c->sortingOrder(), c->enableOrder(), c});
    }
    std::sort(S.keys.begin(), S.keys.end(), [](const State::Key& a, const State::Key& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.enabled < b.enabled;
    });
    S.sorted.clear();
    for (const State::Key& k : S.keys) S.sorted.push_back(k.canvas);
    return S.sorted;
}

void UiSystem::UpdateLayout() {
    int w = Screen::width(), h = Screen::height();
    for (Canvas* c : SortedCanvases()) {
        // The root takes its size before the rebuild, which lays out what is inside it.
        if (c->isRootCanvas()) c->FitScreen(w, h);
        LayoutRebuilder::Rebuild(c->rectTransform());
    }
}

void UiSystem::BuildDrawList(UiDrawList& out, int width, int height) {
    out.Clear();
    // Maps pixels straight to the framebuffer, with (0, 0) at the bottom left.
    Mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e5f, 1e5f);
    Mat4 world;
    bool haveWorld = GetWorldViewProjection(world);
    for (Canvas* c : SortedCanvases()) {
        bool worldSpace = c->rootCanvas()->renderMode() == RenderMode::WorldSpace;
        if (worldSpace && !haveWorld) continue;
        Projector proj{worldSpace ? &world : nullptr, static_cast<float>(width), static_cast<float>(height)};
        out.BeginCanvas(worldSpace ? world : screen, !worldSpace);
        Transform* parent = c->transform()->parent();
        // Groups above the canvas are gathered here because the walk starts below them. The lookup
        // begins at the parent, as EmitNode applies the canvas's own group. Masks above are not
        // carried over: the clip starts open.
        float alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
        EmitNode(c->rectTransform(), c, alpha, UiDrawList::kNoClip, out, proj);
    }
}

// The order matters: sprites need their texture name before the walk reads them, and font pages
// are uploaded before Draw samples them.
void UiSystem::Render(int width, int height) {
    UiSprites::EnsureTexture();
    UpdateLayout();
    BuildDrawList(S.list, width, height);
    FontLibrary::Upload();
    UiRenderer::Draw(S.list, width, height);
}

const UiDrawList& UiSystem::lastDrawList() { return S.list; }

void UiSystem::SetWorldViewProjection(ViewProjectionProvider provider) { S.worldVp = std::move(provider); }

// False when no provider is set or when the provider itself returns false.
bool UiSystem::GetWorldViewProjection(Mat4& out) { return S.worldVp && S.worldVp(out); }

// Uses a list of its own, so lastDrawList still shows the last Render. No layout runs here, and
// groups above the canvas do not count, as alpha starts at 1.
void UiSystem::DrawWorldCanvas(Canvas* canvas, const Mat4& viewProjection, int width, int height) {
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    static UiDrawList list;
    list.Clear();
    Projector proj{&viewProjection, static_cast<float>(width), static_cast<float>(height)};
    list.BeginCanvas(viewProjection, false);
    EmitNode(canvas->rectTransform(), canvas, 1.0f, UiDrawList::kNoClip, list, proj);
    FontLibrary::Upload();
    UiRenderer::Draw(list, width, height);
}

} // namespace engine
