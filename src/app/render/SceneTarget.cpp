#include "app/render/SceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace sky {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
    for (Surface& s : surfaces_) {
        if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
        if (s.color) glDeleteRenderbuffers(1, &s.color);
        if (s.depth) glDeleteRenderbuffers(1, &s.depth);
        s = {};
    }
    width_ = height_ = 0;
}

bool SceneTarget::Begin(int width, int height) {
    if (width != width_ || height != height_ || !surfaces_[0].fbo) {
        Release();
        for (Surface& s : surfaces_) {
            glGenRenderbuffers(1, &s.color);
            glBindRenderbuffer(GL_RENDERBUFFER, s.color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glGenRenderbuffers(1, &s.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glGenFramebuffers(1, &s.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.color);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Release();
                return false;
            }
        }
        width_ = width;
        height_ = height;
    }
    current_ = (current_ + 1) % kSurfaces;
    glBindFramebuffer(GL_FRAMEBUFFER, surfaces_[current_].fbo);
    return true;
}

void SceneTarget::Present(unsigned screen, int screenWidth, int screenHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surfaces_[current_].fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
}

float RenderScaleFor(bool softwareRasteriser, int width, int height) {
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (!softwareRasteriser || pixels <= kSoftwarePixelBudget) return 1.0f;
    return std::max(0.5f, static_cast<float>(std::sqrt(kSoftwarePixelBudget / pixels)));
}

}  // namespace sky
