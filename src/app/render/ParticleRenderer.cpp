/*
 * Draws the particle list of one camera as instanced quads, turned to the camera by its right and
 * up vectors. Init must run once with a GL context; after that each camera needs Gather and then
 * Draw, with the same view rotation. Draw uploads each batch to the buffer of its blend mode.
 */
#include "app/render/ParticleRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "app/render/ShaderLibrary.h"

namespace sky {

ParticleRenderer::~ParticleRenderer() {
    if (corners_) glDeleteBuffers(1, &corners_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::Init() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Strip order: lower left, lower right, upper left, upper right.
    const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

void ParticleRenderer::Gather(const RenderRegistry& registry, const Vec3& cameraPosition, const Quat& viewRotation) {
    // The camera looks along its local +z, so the rotated axis is the direction in which depths
    // are measured.
    list_.Build(registry, cameraPosition, viewRotation * Vec3(0, 0, 1));
}

size_t ParticleRenderer::Draw(ShaderLibrary& shaders, const Mat4& viewProj, const Quat& viewRotation) {
    const Vec3 right = viewRotation * Vec3(1, 0, 0), up = viewRotation * Vec3(0, 1, 0);
    if (list_.batches.empty() || !vao_) return 0;
    shaders.Use(ProgramId::Particle);
    glUniformMatrix4fv(shaders.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(shaders.Uniform("u_cameraRight"), 1, &right[0]);
    glUniform3fv(shaders.Uniform("u_cameraUp"), 1, &up[0]);
    glBindVertexArray(vao_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    size_t calls = 0;
    for (const ParticleBatch& batch : list_.batches) {
        // Copying from batch.first puts the run at the buffer's start, so the draw needs no base
        // instance.
        buffers_[batch.blend == ParticleBlendMode::Additive ? 1 : 0].Upload(
            &list_.instances[batch.first], batch.count * sizeof(ParticleInstance));
        for (GLuint loc = 0; loc < 2; ++loc) {
            glEnableVertexAttribArray(loc);
            // The pointer records the buffer bound now, so it is set again after each upload.
            // Location 0 reads at byte 0, location 1 at byte 16.
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(loc * sizeof(Vec4)));
            glVertexAttribDivisor(loc, 1);
        }
        if (batch.blend == ParticleBlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count));
        ++calls;
    }
    // The depth mask must come back on, or later depth clears would do nothing.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace sky
