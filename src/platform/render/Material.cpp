/*
 * Stores a material's shader kind, render queue and named properties, and stamps it with a new
 * version on each change made through its setters. Colours and floats sit in two separate lists
 * searched by name, which are first filled with the defaults of the shader kind. The Try lookups
 * are the base of the Get ones, which add a fallback value and a single warning. Versions come
 * from one counter shared by all materials; the public name is outside this scheme, so renaming
 * does not change the version.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"

namespace sky {
namespace {
// Atomic, so materials edited on different threads still draw distinct numbers. The first one
// drawn is 1.
std::atomic<uint64_t> g_versions{0};

// Linear search by exact name. The pointer goes into the vector's storage, so it must be used
// before anything is appended to that list.
template <class V>
V* FindIn(std::vector<std::pair<std::string, V>>& v, std::string_view name) {
    for (auto& p : v)
        if (p.first == name) return &p.second;
    return nullptr;
}
template <class V>
const V* FindIn(const std::vector<std::pair<std::string, V>>& v, std::string_view name) {
    for (auto& p : v)
        if (p.first == name) return &p.second;
    return nullptr;
}

// What each program reads; a material starts with these so reads never miss.
void AddDefaults(ShaderKind kind, std::vector<std::pair<std::string, Color>>& colors,
                 std::vector<std::pair<std::string, float>>& floats) {
    // Adds only what is missing, which lets SetShader call this on a material in use: a red Lit
    // material switched to Building keeps its red _Color and gains the window and glass defaults.
    auto color = [&](const char* n, Color c) {
        if (!FindIn(colors, n)) colors.emplace_back(n, c);
    };
    auto number = [&](const char* n, float f) {
        if (!FindIn(floats, n)) floats.emplace_back(n, f);
    };
    switch (kind) {
        case ShaderKind::Lit:
            color("_Color", Color::White());
            color("_EmissionColor", Color::Black());
            break;
        case ShaderKind::Unlit:
            color("_Color", Color::White());
            break;
        case ShaderKind::Building:
            color("_Color", Color(0.75f, 0.75f, 0.78f));
            color("_WindowColor", Color(1.0f, 0.86f, 0.55f));
            color("_GlassColor", Color(0.16f, 0.22f, 0.32f));
            number("_FloorHeight", 3.5f);
            number("_WindowSpacing", 3.0f);
            number("_LitFraction", 0.3f);
            number("_Seed", 0.0f);
            break;
        case ShaderKind::Sky:
            color("_Tint", Color(0.25f, 0.5f, 0.95f));
            color("_GroundColor", Color(0.36f, 0.38f, 0.4f));
            number("_Exposure", 1.0f);
            break;
    }
}
}  // namespace

const char* ShaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit: return "Lit";
        case ShaderKind::Unlit: return "Unlit";
        case ShaderKind::Building: return "Building";
        case ShaderKind::Sky: return "Sky";
    }
    // Reached only by a value outside the enumerators.
    return "Lit";
}

Material::Material(ShaderKind shader, std::string n) : name(std::move(n)), shader_(shader) {
    AddDefaults(shader_, colors_, floats_);
    Touch();
}

Material::Material(const Material& o)
    : name(o.name), shader_(o.shader_), renderQueue_(o.renderQueue_), colors_(o.colors_), floats_(o.floats_) {
    // The copy gets its own version, so a cache keyed on versions sees two materials even while
    // their values agree. warned_ is not copied either, so the copy logs its missing names afresh.
    Touch();
}

Material& Material::operator=(const Material& o) {
    // Self-assignment changes nothing, so the version stays and caches remain valid.
    if (this == &o) return *this;
    name = o.name;
    shader_ = o.shader_;
    renderQueue_ = o.renderQueue_;
    colors_ = o.colors_;
    floats_ = o.floats_;
    Touch();
    return *this;
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, std::string n) {
    return std::make_shared<Material>(shader, std::move(n));
}

std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto m = std::make_shared<Material>(source);
    // The suffix is added each time: an instance of "Rock (Instance)" is named "Rock (Instance)
    // (Instance)".
    m->name = source.name + " (Instance)";
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    // Built on the first call and shared from then on, so an edit through this pointer shows on
    // everything drawn with the default.
    static const std::shared_ptr<Material> m = Create(ShaderKind::Lit, "Default-Material");
    return m;
}

// Increment and read are one atomic step; splitting them could give two materials the same
// version.
void Material::Touch() { version_ = ++g_versions; }

void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    AddDefaults(shader_, colors_, floats_);
    Touch();
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    Touch();
}

void Material::SetTransparent(bool t) {
    // Transparency is nothing but the queue, so either choice overwrites a custom one: a queue of
    // 3100 becomes 3000 or 2000.
    SetRenderQueue(t ? render_queue::kTransparent : render_queue::kGeometry);
}

void Material::SetColor(std::string_view property, const Color& value) {
    // Setting an equal value still advances the version, so avoid needless calls where caches key
    // on it.
    if (Color* c = FindIn(colors_, property)) *c = value;
    else colors_.emplace_back(std::string(property), value);
    Touch();
}

void Material::SetFloat(std::string_view property, float value) {
    if (float* f = FindIn(floats_, property)) *f = value;
    else floats_.emplace_back(std::string(property), value);
    Touch();
}

bool Material::TryGetColor(std::string_view property, Color& out) const {
    const Color* c = FindIn(colors_, property);
    // out stays untouched on a miss; GetColor relies on this to return its preset fallback.
    if (c) out = *c;
    return c != nullptr;
}

bool Material::TryGetFloat(std::string_view property, float& out) const {
    const float* f = FindIn(floats_, property);
    if (f) out = *f;
    return f != nullptr;
}

Color Material::GetColor(std::string_view property) const {
    Color c = Color::Clear();
    if (!TryGetColor(property, c)) WarnMissing(property);
    return c;
}

float Material::GetFloat(std::string_view property) const {
    float f = 0;
    if (!TryGetFloat(property, f)) WarnMissing(property);
    return f;
}

bool Material::HasProperty(std::string_view property) const {
    return FindIn(colors_, property) || FindIn(floats_, property);
}

void Material::WarnMissing(std::string_view property) const {
    // One list serves colours and floats, so a name missing as both is logged once. A failed read
    // writes to it although the method is const, so such reads are not purely read-only across
    // threads.
    if (std::find(warned_.begin(), warned_.end(), property) != warned_.end()) return;
    warned_.emplace_back(property);
    Log::Warning("Material: у материала \"" + name + "\" нет свойства " + std::string(property));
}

}  // namespace sky
