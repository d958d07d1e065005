/*
 * Keeps a renderer's material slots and its cached world bounds, and enters it in RenderSystem
 * while enabled. Two parallel lists carry the slots: materials_ holds the pointers and owned_
 * tells which are private copies, so both must change together. Assigning a slot clears its flag,
 * and the next material() or materials() call clones it again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// The suffix is added once: "Wood" becomes "Wood (Instance)", and a clone of that keeps the name.
std::shared_ptr<Material> CloneForRenderer(const Material& m) {
    auto copy = std::make_shared<Material>(m);
    if (m.name().find(" (Instance)") == std::string::npos) copy->SetName(m.name() + " (Instance)");
    return copy;
}
} // namespace

Renderer::Renderer() = default;

// The ownership flags are copied too, so each owned slot needs a fresh clone here, or edits
// through one renderer would show on the other. Registry indices, visibility and cached bounds are
// not copied and start from their defaults.
Renderer::Renderer(const Renderer& o)
    : Behaviour(o), simulates_(o.simulates_), materials_(o.materials_), owned_(o.owned_), shadowMode_(o.shadowMode_),
      receiveShadows_(o.receiveShadows_), sortingOrder_(o.sortingOrder_) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (owned_[i] && materials_[i]) materials_[i] = CloneForRenderer(*materials_[i]);
}

Renderer::~Renderer() { RenderSystem::Get().Unregister(this); }

void Renderer::OnEnable() { RenderSystem::Get().Register(this); }
void Renderer::OnDisable() { RenderSystem::Get().Unregister(this); }

int Renderer::lastRenderedFrame() { return RenderSystem::Get().lastRenderedFrame(); }

const std::shared_ptr<Material>& Renderer::material() {
    // Makes sure index 0 exists before owned_[0] is read.
    if (materials_.empty()) SetSharedMaterial(std::make_shared<Material>());
    if (!owned_[0]) {
        materials_[0] = CloneForRenderer(materials_[0] ? *materials_[0] : Material());
        owned_[0] = true;
    }
    return materials_[0];
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(m);
    owned_[0] = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (owned_[i]) continue;
        materials_[i] = CloneForRenderer(materials_[i] ? *materials_[i] : Material());
        owned_[i] = true;
    }
    return materials_;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

// Slots past the end reuse the last material: with two materials, slot 5 draws with index 1. It
// never clones, so drawing leaves shared slots shared.
const Material* Renderer::MaterialOrDefault(size_t slot) const {
    static const Material fallback;
    if (materials_.empty()) return &fallback;
    const auto& m = materials_[std::min(slot, materials_.size() - 1)];
    return m ? m.get() : &fallback;
}

const Bounds& Renderer::bounds() const {
    uint32_t tv = transform()->version();
    uint64_t gv = GeometryStamp();
    // The cached stamp starts at all ones while boundsVersion_ starts at 0, so the first call
    // computes. changedFrame_ moves only here, so a change is dated by the frame in which bounds()
    // notices it.
    if (cachedBoundsVersion_ != gv || cachedTransformVersion_ != tv) {
        cachedBounds_ = ComputeBounds();
        cachedBoundsVersion_ = gv;
        cachedTransformVersion_ = tv;
        changedFrame_ = Time::frameCount();
    }
    return cachedBounds_;
}

} // namespace engine
