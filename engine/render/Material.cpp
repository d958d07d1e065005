/*
 * Stores shader settings as small lists keyed by integer ids and resolves them on demand into the
 * fixed struct the shaders read. Names pass through one process-wide table where aliases map to
 * one id, so a value written under one name reads back under the other. Edits to properties,
 * textures or the shader take a new number from a shared counter, and params() compares that
 * number with the one it last resolved to decide whether its cached result still holds.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <unordered_map>

namespace engine {

namespace {
// One counter serves the whole program, so two materials do not share a version, copies included.
// The first number is 1.
uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

struct Ids {
    std::unordered_map<std::string, int> byName;
    int next = 0;
    Ids() {
        // Two names for one value, as shaders of both naming styles expect.
        Alias({"_BaseColor", "_Color"});
        Alias({"_EmissionColor", "_Emission"});
        Alias({"_BaseMap", "_MainTex"});
    }
    // Gives the listed names one id: the three calls above take 0, 1 and 2, so the first new name
    // met by Get becomes 3.
    void Alias(std::initializer_list<const char*> names) {
        int id = next++;
        for (const char* n : names) byName.emplace(n, id);
    }
    int Get(std::string_view name) {
        auto it = byName.find(std::string(name));
        if (it != byName.end()) return it->second;
        int id = next++;
        byName.emplace(std::string(name), id);
        return id;
    }
};
// Built on first use, so a material created during static initialisation in another source file
// still finds the table ready.
Ids& IdTable() {
    static Ids ids;
    return ids;
}

struct Known {
    int baseColor = Material::PropertyToID("_BaseColor");
    int emission = Material::PropertyToID("_EmissionColor");
    int tint = Material::PropertyToID("_TintColor");
    int opacity = Material::PropertyToID("_Globalopacity");
    int windSpeed = Material::PropertyToID("_WindSpeed");
    int windFrequency = Material::PropertyToID("_WindFrequency");
    int baseMap = Material::PropertyToID("_BaseMap");
};
// Looks the built-in names up once, so params() can compare integers instead of hashing strings.
const Known& K() {
    static const Known k;
    return k;
}
} // namespace

int Material::PropertyToID(std::string_view name) { return IdTable().Get(name); }

Material::Material(const Shader* shader, std::string name)
    : name_(std::move(name)), shader_(shader ? shader : Shader::Default()), version_(NextVersion()) {}

Material::Material(const Material& o)
    : name_(o.name_), shader_(o.shader_), queue_(o.queue_), props_(o.props_), textures_(o.textures_),
      version_(NextVersion()) {}

// An empty name becomes the requested shader name, not that of the shader actually used.
std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color, std::string name) {
    const Shader* s = Shader::Find(shaderName);
    auto m = std::make_shared<Material>(s, name.empty() ? std::string(shaderName) : std::move(name));
    m->SetColor(color);
    return m;
}

void Material::Changed() { version_ = NextVersion(); }

void Material::SetShader(const Shader* shader) {
    if (!shader) {
        Log::Warning("material {}: null shader ignored", name_);
        return;
    }
    shader_ = shader;
    Changed();
}

const Material::Prop* Material::Find(int id) const {
    for (const Prop& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

// Keeps at most one entry per id. Writing an equal value of the same kind returns early and leaves
// the version alone, so repeating the same colour every frame does not make params() resolve
// again.
void Material::Store(int id, Kind kind, const Vec4& v) {
    for (Prop& p : props_) {
        if (p.id == id) {
            if (p.value == v && p.kind == kind) return;
            p.kind = kind;
            p.value = v;
            Changed();
            return;
        }
    }
    props_.push_back({id, kind, v});
    Changed();
}

const Material::TexSlot* Material::FindSlot(int id) const {
    for (const TexSlot& t : textures_)
        if (t.id == id) return &t;
    return nullptr;
}

// Finds or adds the slot. The reference points into textures_, so it must not be held across
// another call that may add a slot.
Material::TexSlot& Material::Slot(int id) {
    for (TexSlot& t : textures_)
        if (t.id == id) return t;
    textures_.push_back({id, nullptr, Vec4(1.0f, 1.0f, 0.0f, 0.0f)});
    return textures_.back();
}

// Looking up an unknown name registers it in the id table. A slot counts even with a null texture,
// for instance after just setting an offset.
bool Material::HasProperty(std::string_view name) const {
    int id = PropertyToID(name);
    return Find(id) || FindSlot(id);
}

Color Material::GetColor(std::string_view name) const {
    int id = PropertyToID(name);
    if (const Prop* p = Find(id)) return p->value;
    if (id == K().baseColor || id == K().tint) return Colors::white;
    return Colors::clear;
}

void Material::SetColor(std::string_view name, const Color& c) { Store(PropertyToID(name), Kind::Color, c); }

float Material::GetFloat(std::string_view name) const {
    int id = PropertyToID(name);
    if (const Prop* p = Find(id)) return p->value.x;
    return id == K().opacity ? 1.0f : 0.0f;
}

void Material::SetFloat(std::string_view name, float v) { Store(PropertyToID(name), Kind::Float, Vec4(v, 0, 0, 0)); }

Vec4 Material::GetVector(std::string_view name) const {
    if (const Prop* p = Find(PropertyToID(name))) return p->value;
    return Vec4(0.0f);
}

void Material::SetVector(std::string_view name, const Vec4& v) { Store(PropertyToID(name), Kind::Vector, v); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const TexSlot* t = FindSlot(PropertyToID(name));
    return t ? t->texture : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Slot(PropertyToID(name)).texture = std::move(texture);
    Changed();
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const TexSlot* t = FindSlot(PropertyToID(name));
    return t ? Vec2(t->st.z, t->st.w) : Vec2(0.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& o) {
    TexSlot& t = Slot(PropertyToID(name));
    t.st.z = o.x;
    t.st.w = o.y;
    Changed();
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    const TexSlot* t = FindSlot(PropertyToID(name));
    return t ? Vec2(t->st.x, t->st.y) : Vec2(1.0f);
}

void Material::SetTextureScale(std::string_view name, const Vec2& s) {
    TexSlot& t = Slot(PropertyToID(name));
    t.st.x = s.x;
    t.st.y = s.y;
    Changed();
}

const MaterialParams& Material::params() const {
    // The resolved version starts at the largest 64-bit value, which the counter does not reach in
    // practice, so the first call resolves.
    if (resolvedVersion_ == version_) return params_;
    const Known& k = K();
    MaterialParams p;
    for (const Prop& prop : props_) {
        if (prop.id == k.baseColor) p.baseColor = prop.value;
        else if (prop.id == k.emission) p.emission = prop.value;
        else if (prop.id == k.tint) p.tint = prop.value;
        else if (prop.id == k.opacity) p.opacity = prop.value.x;
        else if (prop.id == k.windSpeed) p.windSpeed = prop.value.x;
        else if (prop.id == k.windFrequency) p.windFrequency = prop.value.x;
    }
    if (const TexSlot* t = FindSlot(k.baseMap)) {
        // A raw pointer, valid as long as the texture lives; SetTexture changes the version, so
        // the next call picks up the new one.
        p.baseMap = t->texture.get();
        p.mainST = t->st;
    }
    params_ = p;
    resolvedVersion_ = version_;
    return params_;
}

} // namespace engine
