#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The GL program family a shader draws with (see GlPrograms).
enum class ShaderKind { Lit, LitFlat, Unlit, Grayscale, Ghost, Water, Ground, Billboard, Line };
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Off };

/// Render queues: opaque draws first (front to back), then transparent ones back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
/// Queues from here on are sorted back to front and drawn without depth writes by default.
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

/// A built-in shader: a program family plus its fixed state. Shaders live for the run; materials
/// point at them. Names: "Lit", "Lit Flat", "Textured", "Unlit", "Unlit Transparent",
/// "Transparent", "Grayscale", "Ghost", "Water", "Particles", "Particles Additive", "Sprite", "Line".
class Shader {
public:
    /// The built-in shader of that name, or null with a warning.
    static const Shader* Find(std::string_view name);
    /// "Lit": what a material gets when given none.
    static const Shader* Default();
    static const std::vector<Shader>& all();

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    int renderQueue() const { return queue_; }
    BlendMode blend() const { return blend_; }
    bool zWrite() const { return zWrite_; }
    CullMode cull() const { return cull_; }
    bool isTransparent() const { return queue_ >= RenderQueue::Transparent; }

    Shader(std::string name, ShaderKind kind, int queue, BlendMode blend, bool zWrite, CullMode cull);

private:
    std::string name_;
    ShaderKind kind_;
    int queue_;
    BlendMode blend_;
    bool zWrite_;
    CullMode cull_;
};

} // namespace engine
