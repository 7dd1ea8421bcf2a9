#pragma once
#include <cstddef>

#include "app/render/ParticleList.h"
#include "app/render/StreamBuffer.h"
#include "platform/core/Math.h"

namespace sky {

class RenderRegistry;
class ShaderLibrary;

// Draws every particle system as camera-facing soft sprites after the scene's other
// transparent work and the world's text: depth-tested against it all (signs write
// their depth), writing none, one instanced draw per blend mode.
class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    void Init();
    // The draw calls it made.
    size_t Draw(const RenderRegistry& registry, ShaderLibrary& shaders, const Mat4& viewProj,
                const Vec3& cameraPosition, const Quat& viewRotation);
    const ParticleList& list() const { return list_; }

private:
    // One buffer per blend mode, each read from offset 0 (see the renderer's instance buffers).
    ParticleList list_;
    StreamBuffer buffers_[2];
    unsigned corners_ = 0;  // the quad's four corners, per vertex
    unsigned vao_ = 0;
};

}  // namespace sky
