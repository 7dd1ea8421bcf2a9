/*
 * Looks after a renderer's material slots, its cached world matrix and box, and its entry in the
 * world's registry. materials_ and instanced_ are parallel: code that resizes one resizes the
 * other, so flag i tells whether slot i holds a private copy. Setters store shared materials and
 * clear flags, material() and materials() swap in copies and set them, and drawMaterial() reads
 * slot 0 without copying.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

MeshRenderer* MeshRenderer::CreatePrimitive(World& world, PrimitiveType type, std::string name, GameObject* parent) {
    GameObject* g = world.CreateObject(std::move(name), parent);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetPrimitive(type);
    return r;
}

std::optional<PrimitiveType> MeshRenderer::primitive() const {
    // Relies on the enumerators running from 0 up to Quad; one placed after Quad would not be
    // found here.
    for (int i = 0; i <= static_cast<int>(PrimitiveType::Quad); ++i) {
        auto t = static_cast<PrimitiveType>(i);
        if (mesh && mesh == Mesh::Primitive(t)) return t;
    }
    return std::nullopt;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // The result is a reference, so the empty case needs a null pointer that outlives the call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        instanced_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        instanced_.push_back(false);
    }
    // The flag makes a second call return the same copy. A shared material set later clears it,
    // and the next call copies again.
    if (!instanced_[0]) {
        materials_[0] = Material::Instance(materials_[0] ? *materials_[0] : *Material::Default());
        instanced_[0] = true;
    }
    return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Copies made earlier are kept, with the changes game code has made to them.
        if (instanced_[i]) continue;
        materials_[i] = Material::Instance(materials_[i] ? *materials_[i] : *Material::Default());
        instanced_[i] = true;
    }
    return materials_;
}

const Material& MeshRenderer::drawMaterial() const {
    const auto& m = sharedMaterial();
    return m ? *m : *Material::Default();
}

Color MeshRenderer::EffectiveColor() const {
    if (instanceColor) return *instanceColor;
    Color c = Color::White();
    drawMaterial().TryGetColor("_Color", c);
    return c;
}

const Mat4& MeshRenderer::worldMatrix() const {
    uint64_t v = transform().version();
    if (v != matrixVersion_) {
        worldMatrix_ = transform().localToWorldMatrix();
        matrixVersion_ = v;
    }
    return worldMatrix_;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), Vec3(0));
    const Mat4& m = worldMatrix();  // refreshes matrixVersion_
    // The mesh was swapped, edited in place, or moved: one is enough to make the box stale.
    // worldMatrix() has to run before this test, or a move would go unnoticed.
    if (boundsMesh_ != mesh.get() || boundsMeshVersion_ != mesh->version() || boundsMatrixVersion_ != matrixVersion_) {
        worldBounds_ = mesh->bounds().Transformed(m);
        boundsMesh_ = mesh.get();
        boundsMeshVersion_ = mesh->version();
        boundsMatrixVersion_ = matrixVersion_;
    }
    return worldBounds_;
}

void MeshRenderer::OnEnable() {
    if (auto* r = RenderRegistry::Of(world())) r->renderers.Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* r = RenderRegistry::Of(world())) r->renderers.Remove(this);
}

}  // namespace sky
