/*
 * Collects one view's draws and turns them into sorted batches over packed instance arrays. Begin
 * stores the view and empties the lists, the Add methods append an item plus its raw data, and
 * Finish sorts the items and has Emit copy their data out in draw order. Items hold an index into
 * the raw arrays, so sorting moves only the items. Finish appends to the batch lists, so it may
 * run just once per Begin.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void DrawList::Begin(const RenderView& view) {
    view_ = view;
    items_.clear();
    raw_.clear();
    rawBillboards_.clear();
    instances_.clear();
    merged_.clear();
    billboards_.clear();
    opaque_.clear();
    transparent_.clear();
}

void DrawList::AddMesh(const Mesh* mesh, int subMesh, const Material* material, const Mat4& m, const Bounds& wb,
                       const RenderView& view, bool castShadows, bool shadowsOnly, bool receiveShadows,
                       int sortingOrder, const Color& instanceColor, const Color& flash) {
    // A shadow pass drops what casts no shadow; other passes drop what exists only to cast one.
    if (view.shadowPass ? !castShadows : shadowsOnly) return;
    // Depth-only shadow casters need no material: one stand-in lets every small caster merge. A
    // caster drawn from both sides keeps its own stand-in, so the others can cull back faces.
    static const Material caster;
    // Built once, on first use. Its queue matters because the queue decides both the draw kind
    // below and the half of the list Finish puts the item in.
    static const std::shared_ptr<Material> twoSided = [] {
        auto m = Material::Create("Sprite", Colors::white, "Two-sided caster");
        m->SetRenderQueue(RenderQueue::Geometry);
        return m;
    }();
    Item it;
    it.mesh = mesh;
    it.material = !view.shadowPass                          ? material
                  : material->shader()->cull() == CullMode::Off ? twoSided.get()
                                                            : &caster;
    it.shader = it.material->shader();
    it.data = static_cast<uint32_t>(raw_.size());
    it.count = 1;
    it.subMesh = subMesh;
    it.queue = it.material->renderQueue();
    // Squared distance orders items just as well and needs no root: an offset of (3, 4, 0) gives
    // 25.
    Vec3 d = wb.center() - view.position;
    it.distance = glm::dot(d, d);
    it.sortingOrder = sortingOrder;
    // A mesh of 512 vertices merges, one of 513 is instanced. Transparent meshes stay instanced
    // whatever their size.
    const bool small = mesh->vertexCount() <= kMergeVertexLimit;
    it.kind = small && it.queue < RenderQueue::Transparent ? DrawKind::Merged : DrawKind::Mesh;
    // Forced off in a shadow pass so that the flag cannot split batches there.
    it.receiveShadows = receiveShadows && !view.shadowPass;
    items_.push_back(it);
    // Rows of the affine part: world = row . (local, 1).
    raw_.push_back({Vec4(m[0][0], m[1][0], m[2][0], m[3][0]), Vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                    Vec4(m[0][2], m[1][2], m[2][2], m[3][2]), instanceColor, flash});
}

// The pointer is good only until the next call that adds billboards, as the resize may move the
// array; fill it before then. Distance comes from the view given to Begin, whereas AddMesh uses
// the one passed in.
BillboardData* DrawList::AddBillboards(const Material* material, int count, const Vec3& sortPoint, int sortingOrder) {
    if (count <= 0 || view_.shadowPass) return nullptr;
    Item it;
    it.mesh = nullptr;
    it.material = material;
    it.shader = material->shader();
    it.data = static_cast<uint32_t>(rawBillboards_.size());
    it.count = static_cast<uint32_t>(count);
    it.subMesh = 0;
    it.queue = material->renderQueue();
    Vec3 d = sortPoint - view_.position;
    it.distance = glm::dot(d, d);
    it.sortingOrder = sortingOrder;
    it.kind = DrawKind::Billboard;
    it.receiveShadows = false;
    items_.push_back(it);
    rawBillboards_.resize(rawBillboards_.size() + static_cast<size_t>(count));
    return rawBillboards_.data() + it.data;
}

// Compares each item with the last batch only, so how much merges depends on the order Finish has
// set. A batch's data is contiguous because its array grows only while that batch is last.
void DrawList::Emit(std::vector<Batch>& out, const Item* begin, const Item* end) {
    for (const Item* it = begin; it != end; ++it) {
        const Batch* last = out.empty() ? nullptr : &out.back();
        // Merged batches only need the material to agree; instanced ones the mesh too.
        bool merge = last && last->kind == it->kind && last->material == it->material &&
                     last->receiveShadows == it->receiveShadows &&
                     (it->kind != DrawKind::Mesh || (last->mesh == it->mesh && last->subMesh == it->subMesh));
        if (!merge) {
            uint32_t first = it->kind == DrawKind::Mesh     ? static_cast<uint32_t>(instances_.size())
                             : it->kind == DrawKind::Merged ? static_cast<uint32_t>(merged_.size())
                                                            : static_cast<uint32_t>(billboards_.size());
            // Count starts at 0 and grows below, for the first item too: billboard items of 10 and
            // 20 with one material become a batch with count 30.
            out.push_back({it->mesh, it->material, it->subMesh, it->kind, it->receiveShadows, first, 0, it->queue,
                           it->distance});
        }
        switch (it->kind) {
        case DrawKind::Mesh:
            instances_.insert(instances_.end(), raw_.begin() + it->data, raw_.begin() + it->data + it->count);
            break;
        case DrawKind::Merged: merged_.push_back({it->mesh, it->subMesh, raw_[it->data]}); break;
        case DrawKind::Billboard:
            billboards_.insert(billboards_.end(), rawBillboards_.begin() + it->data,
                               rawBillboards_.begin() + it->data + it->count);
            break;
        }
        out.back().count += it->count;
        out.back().nearest = std::min(out.back().nearest, it->distance);
    }
}

void DrawList::Finish() {
    auto split = std::partition(items_.begin(), items_.end(),
                                [](const Item& i) { return i.queue < RenderQueue::Transparent; });
    // Opaque: group equal state so draws merge; near first within a group.
    std::sort(items_.begin(), split, [](const Item& a, const Item& b) {
        // Pointer order means nothing in itself; it just brings equal state together. The keys
        // before distance cover all that Emit compares.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.receiveShadows != b.receiveShadows) return a.receiveShadows;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.distance < b.distance;
    });
    // Transparent: far to near; equal neighbours still merge.
    std::sort(split, items_.end(), [](const Item& a, const Item& b) {
        // sortingOrder decides only between items at exactly the same distance; the higher one is
        // drawn later, on top.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sortingOrder < b.sortingOrder;
    });
    Emit(opaque_, items_.data(), items_.data() + (split - items_.begin()));
    // Near batches first, so the depth test spares the pixels they cover from later ones.
    std::sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.nearest < b.nearest;
    });
    Emit(transparent_, items_.data() + (split - items_.begin()), items_.data() + items_.size());
}

} // namespace engine
