#pragma once
#include "engine/core/MathTypes.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

/// What the shaders read from a material, resolved from its named properties.
struct MaterialParams {
    Color baseColor{1.0f};
    Color emission{0.0f};
    Color tint{1.0f};
    float opacity = 1.0f;
    /// Main texture scale (xy) and offset (zw).
    Vec4 mainST{1.0f, 1.0f, 0.0f, 0.0f};
    float windSpeed = 0.0f;
    float windFrequency = 0.0f;
    const Texture* baseMap = nullptr;
};

/// Named shader properties over a built-in shader. Property names follow the usual conventions and
/// some are two names of one value: "_BaseColor" = "_Color" (main colour), "_EmissionColor" =
/// "_Emission", "_BaseMap" = "_MainTex". Also read by the shaders: "_TintColor" (multiplies the
/// result, ghost and particle looks), "_Globalopacity" (multiplies alpha), "_WindSpeed" and
/// "_WindFrequency" (vertex sway, world units and Hz). Shared through std::shared_ptr: a renderer's
/// `sharedMaterial()` is the shared one, its `material()` a private copy.
class Material {
public:
    /// A null shader means "Lit".
    explicit Material(const Shader* shader = nullptr, std::string name = "Material");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    /// A material of the named built-in shader (falls back to "Lit") with the main colour set.
    static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color = Colors::white,
                                            std::string name = "");

    /// The stable id of a property name (aliases share one id).
    static int PropertyToID(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);

    bool HasProperty(std::string_view name) const;
    /// A property never set reads as its default: colours "_BaseColor" and "_TintColor" white,
    /// other colours transparent black; "_Globalopacity" 1, other numbers 0.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    Vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& v);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vec2& scale);

    /// The main colour ("_BaseColor", also read as "_Color").
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_BaseMap", std::move(t)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset("_BaseMap"); }
    void SetMainTextureOffset(const Vec2& o) { SetTextureOffset("_BaseMap", o); }
    Vec2 mainTextureScale() const { return GetTextureScale("_BaseMap"); }
    void SetMainTextureScale(const Vec2& s) { SetTextureScale("_BaseMap", s); }

    /// The shader's queue unless overridden (-1 restores the shader's).
    int renderQueue() const { return queue_ >= 0 ? queue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { queue_ = queue; }
    bool isTransparent() const { return renderQueue() >= RenderQueue::Transparent; }

    /// Changes after every edit.
    uint64_t version() const { return version_; }
    const MaterialParams& params() const;

private:
    enum class Kind : uint8_t { Color, Float, Vector };
    struct Prop {
        int id;
        Kind kind;
        Vec4 value;
    };
    struct TexSlot {
        int id;
        std::shared_ptr<Texture> texture;
        Vec4 st{1.0f, 1.0f, 0.0f, 0.0f};
    };
    const Prop* Find(int id) const;
    void Store(int id, Kind kind, const Vec4& v);
    TexSlot& Slot(int id);
    const TexSlot* FindSlot(int id) const;
    void Changed();

    std::string name_;
    const Shader* shader_;
    int queue_ = -1;
    std::vector<Prop> props_;
    std::vector<TexSlot> textures_;
    uint64_t version_ = 0;
    mutable uint64_t resolvedVersion_ = ~uint64_t(0);
    mutable MaterialParams params_;
};

} // namespace engine
