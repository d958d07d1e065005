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
    billboards_.clear();
    opaque_.clear();
    transparent_.clear();
}

void DrawList::AddMesh(const Mesh* mesh, int subMesh, const Material* material, const Mat4& m, const Bounds& wb,
                       const RenderView& view, bool castShadows, bool shadowsOnly, bool receiveShadows,
                       int sortingOrder, const Color& instanceColor) {
    if (view.shadowPass ? !castShadows : shadowsOnly) return;
    Item it;
    it.mesh = mesh;
    it.material = material;
    it.shader = material->shader();
    it.data = static_cast<uint32_t>(raw_.size());
    it.count = 1;
    it.subMesh = subMesh;
    it.queue = material->renderQueue();
    Vec3 d = wb.center() - view.position;
    it.distance = glm::dot(d, d);
    it.sortingOrder = sortingOrder;
    it.kind = DrawKind::Mesh;
    it.receiveShadows = receiveShadows;
    items_.push_back(it);
    // Rows of the affine part: world = row . (local, 1).
    raw_.push_back({Vec4(m[0][0], m[1][0], m[2][0], m[3][0]), Vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                    Vec4(m[0][2], m[1][2], m[2][2], m[3][2]), instanceColor});
}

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

void DrawList::Emit(std::vector<Batch>& out, const Item* begin, const Item* end) {
    for (const Item* it = begin; it != end; ++it) {
        bool merge = !out.empty() && out.back().mesh == it->mesh && out.back().material == it->material &&
                     out.back().subMesh == it->subMesh && out.back().kind == it->kind &&
                     out.back().receiveShadows == it->receiveShadows;
        if (it->kind == DrawKind::Mesh) {
            if (!merge)
                out.push_back({it->mesh, it->material, it->subMesh, it->kind, it->receiveShadows,
                               static_cast<uint32_t>(instances_.size()), 0, it->queue, it->distance});
            instances_.insert(instances_.end(), raw_.begin() + it->data, raw_.begin() + it->data + it->count);
        } else {
            if (!merge)
                out.push_back({nullptr, it->material, 0, it->kind, false, static_cast<uint32_t>(billboards_.size()), 0,
                               it->queue, it->distance});
            billboards_.insert(billboards_.end(), rawBillboards_.begin() + it->data,
                               rawBillboards_.begin() + it->data + it->count);
        }
        out.back().count += it->count;
        out.back().nearest = std::min(out.back().nearest, it->distance);
    }
}

void DrawList::Finish() {
    auto split = std::partition(items_.begin(), items_.end(),
                                [](const Item& i) { return i.queue < RenderQueue::Transparent; });
    // Opaque: group equal state so instancing merges them; near first within a group.
    std::sort(items_.begin(), split, [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.receiveShadows != b.receiveShadows) return a.receiveShadows;
        return a.distance < b.distance;
    });
    // Transparent: far to near; equal neighbours still merge.
    std::sort(split, items_.end(), [](const Item& a, const Item& b) {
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
