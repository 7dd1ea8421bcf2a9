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
    // Sorts the camera's particles into this frame's list, before anything of the camera's
    // scene is drawn that needs to know whether particles follow.
    void Gather(const RenderRegistry& registry, const Vec3& cameraPosition, const Quat& viewRotation);
    bool empty() const { return list_.batches.empty(); }
    // Draws the gathered list; the draw calls it made.
    size_t Draw(ShaderLibrary& shaders, const Mat4& viewProj, const Quat& viewRotation);
    const ParticleList& list() const { return list_; }

private:
    // One buffer per blend mode, each read from offset 0 (see the renderer's instance buffers).
    ParticleList list_;
    StreamBuffer buffers_[2];
    unsigned corners_ = 0;  // the quad's four corners, per vertex
    unsigned vao_ = 0;
};

}  // namespace sky
