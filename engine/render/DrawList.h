#pragma once
#include "engine/core/Bounds.h"
#include "engine/render/Frustum.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
class Material;
class Shader;

/// One camera's (or the shadow map's) view of the scene for a frame.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0, 0, 1};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Frustum frustum;
    uint32_t cullingMask = 0xffffffffu;
    /// Shadow-map pass: only casters, depth only.
    bool shadowPass = false;
    /// Fraction of the view height covered by an object of size s at distance d: s * lodScale / d
    /// (perspective), s * lodScale (orthographic).
    float lodScale = 1.0f;
    bool orthographic = false;
    /// Share of the view height an object of `size` world units covers at `position`.
    float ScreenFraction(float size, const Vec3& position) const {
        if (orthographic) return size * lodScale;
        float d = glm::length(position - this->position);
        return d > 1e-4f ? size * lodScale / d : 1e9f;
    }
};

/// Per-instance data of a mesh draw: rows of the object-to-world matrix, a colour that multiplies
/// the vertex colours and a flash (rgb, weight in a) they are mixed towards before lighting. 80 bytes.
struct InstanceData {
    Vec4 row0, row1, row2;
    Color color;
    Color flash;
};

/// Per-instance data of a camera-facing quad: centre and size, colour, uv rectangle (x, y, w, h),
/// and (rotation in radians, height / width, flip x, flip y). 64 bytes.
struct BillboardData {
    Vec4 positionSize;
    Color color;
    Vec4 uvRect;
    Vec4 extra;
};

/// How a batch reaches the GPU: `Mesh` is one instanced call of one mesh; `Merged` joins small
/// meshes of one material, transformed on the CPU into one stream (the software rasteriser pays a
/// fixed cost per instance that dwarfs a small mesh); `Billboard` quads are built on the CPU too.
enum class DrawKind : uint8_t { Mesh, Merged, Billboard };

/// One small mesh in a merged batch.
struct MergedDraw {
    const Mesh* mesh;
    int subMesh;
    InstanceData instance;
};

/// Consecutive draws sharing their state: one GL call.
struct Batch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    DrawKind kind = DrawKind::Mesh;
    bool receiveShadows = true;
    /// Range in instances(), merged() or billboards() by kind.
    uint32_t first = 0;
    uint32_t count = 0;
    int queue = 0;
    /// Squared distance of the nearest draw in the batch (opaque batches go near to far).
    float nearest = 0.0f;
};

/// The draws gathered for one view: renderers add items, Finish() sorts them (opaque by state so
/// equal draws merge; transparent back to front) and lays out the instance data batch by batch.
/// Reuses its storage from frame to frame.
class DrawList {
public:
    /// Meshes up to this many vertices are merged rather than instanced.
    static constexpr int kMergeVertexLimit = 512;

    void Begin(const RenderView& view);
    const RenderView& view() const { return view_; }

    void AddMesh(const Mesh* mesh, int subMesh, const Material* material, const Mat4& model, const Bounds& worldBounds,
                 const RenderView& view, bool castShadows, bool shadowsOnly, bool receiveShadows, int sortingOrder,
                 const Color& instanceColor = Color(1.0f), const Color& flash = Color(0.0f));
    /// Reserves `count` billboards drawn with `material`, sorted as one item at `sortPoint`; fill the
    /// returned array before Finish(). Null when count is 0 or this is a shadow pass.
    BillboardData* AddBillboards(const Material* material, int count, const Vec3& sortPoint, int sortingOrder);

    void Finish();

    const std::vector<Batch>& opaque() const { return opaque_; }
    const std::vector<Batch>& transparent() const { return transparent_; }
    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<MergedDraw>& merged() const { return merged_; }
    const std::vector<BillboardData>& billboards() const { return billboards_; }
    size_t itemCount() const { return items_.size(); }

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        const Shader* shader;
        uint32_t data;
        uint32_t count;
        int subMesh;
        int queue;
        float distance;
        int sortingOrder;
        DrawKind kind;
        bool receiveShadows;
    };
    void Emit(std::vector<Batch>& out, const Item* begin, const Item* end);

    RenderView view_;
    std::vector<Item> items_;
    std::vector<InstanceData> raw_;
    std::vector<BillboardData> rawBillboards_;
    std::vector<InstanceData> instances_;
    std::vector<MergedDraw> merged_;
    std::vector<BillboardData> billboards_;
    std::vector<Batch> opaque_;
    std::vector<Batch> transparent_;
};

} // namespace engine
