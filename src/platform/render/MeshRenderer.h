#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"

namespace sky {

// Draws a mesh with its materials. Materials are shared until material() is asked
// for, which gives this renderer its own copy (as game code that tints one object expects).
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;  // null draws nothing
    bool castShadows = true;
    bool receiveShadows = true;
    // Drawn instead of the material's "_Color" when set; costs no material copy.
    std::optional<Color> instanceColor;

    // A new object with a renderer of the shared primitive mesh.
    static MeshRenderer* CreatePrimitive(World& world, PrimitiveType type, std::string name,
                                         GameObject* parent = nullptr);

    void SetPrimitive(PrimitiveType type) { mesh = Mesh::Primitive(type); }
    // The primitive currently drawn, if the mesh is one of the shared primitives.
    std::optional<PrimitiveType> primitive() const;

    // The first material as shared (may be null: drawn with Material::Default()).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of the first material, made on the first call.
    std::shared_ptr<Material> material();
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    bool hasInstancedMaterial() const { return !instanced_.empty() && instanced_[0]; }

    // The material the renderer is drawn with (never null).
    const Material& drawMaterial() const;
    // instanceColor, or else the drawn material's "_Color".
    Color EffectiveColor() const;

    // World-space box around the mesh; empty at the position when there is no mesh.
    Bounds bounds() const;
    // Cached until the transform (or an ancestor) moves.
    const Mat4& worldMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry::List<MeshRenderer>;
    int renderSlot_ = -1;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    mutable Mat4 worldMatrix_{1};
    mutable uint64_t matrixVersion_ = 0;
    // The world box, until the mesh or the pose changes (the renderer culls with it every frame).
    mutable Bounds worldBounds_;
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable uint64_t boundsMeshVersion_ = 0;
    mutable uint64_t boundsMatrixVersion_ = 0;
};

}  // namespace sky
