#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace sky {

// Which program the app draws a material with.
enum class ShaderKind {
    Lit,       // diffuse lighting, fog
    Unlit,     // flat colour, fog
    Building,  // lit facade with a procedural window grid
    Sky,       // the scene's sky gradient (RenderSettings::skybox)
};
const char* ShaderKindName(ShaderKind kind);

namespace render_queue {
constexpr int kBackground = 1000;
constexpr int kGeometry = 2000;
constexpr int kTransparent = 3000;
}  // namespace render_queue

// Named colour and float properties of a surface. Materials are shared between
// renderers by shared_ptr; MeshRenderer::material() gives a renderer its own copy.
class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = "Material");
    Material(const Material& other);
    Material& operator=(const Material& other);

    static std::shared_ptr<Material> Create(ShaderKind shader, std::string name = "Material");
    // A renderer's own copy: same shader and values, name + " (Instance)".
    static std::shared_ptr<Material> Instance(const Material& source);
    // The material a renderer without one is drawn with (white, lit).
    static const std::shared_ptr<Material>& Default();

    std::string name;

    ShaderKind shader() const { return shader_; }
    // Adds the new shader's default properties that are missing; keeps the others.
    void SetShader(ShaderKind shader);

    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);
    bool transparent() const { return renderQueue_ >= render_queue::kTransparent; }
    void SetTransparent(bool transparent);

    void SetColor(std::string_view property, const Color& value);
    // A missing property reads as transparent black, logged once per name.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;  // missing: 0, logged once
    bool HasProperty(std::string_view property) const;
    // Quiet lookups for the renderer, which probes optional properties every frame.
    bool TryGetColor(std::string_view property, Color& out) const;
    bool TryGetFloat(std::string_view property, float& out) const;

    // "_Color", the main colour.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    // Changes on every edit; unique across materials, so caches may key on it.
    uint64_t version() const { return version_; }
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

private:
    void Touch();
    void WarnMissing(std::string_view property) const;

    ShaderKind shader_;
    int renderQueue_ = render_queue::kGeometry;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    mutable std::vector<std::string> warned_;
    uint64_t version_ = 0;
};

}  // namespace sky
