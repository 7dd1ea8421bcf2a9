/*
 * Draws a world's cameras in order of depth, first those with a target texture and then those of
 * the screen. Render collects and sorts the cameras, picks the scene resolution and calls
 * DrawCamera for each; that builds list_ for the one camera, and the sky, batch and uniform steps
 * all read it. A scene drawn at reduced size stays in sceneTarget_ until PresentScene stretches it
 * over the screen. Target textures have a ring of surfaces, from which TextureFor picks one by its
 * frame number. frames_ drives that choice as well as the periodic clean-up of meshes and targets.
 */
#include "app/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace sky {
namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Feeds the eight Vec4s of an instance to locations 3 to 10, after the mesh's own 0 to 2; the last
// one sits at byte 7 * 16 = 112. The settings go into the bound vertex array, so the mesh's array
// must be bound first, and they are made anew for each batch because a mesh can be drawn from
// different instance buffers.
void BindInstanceAttributes(unsigned vbo) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (int i = 0; i < 8; ++i) {
        GLuint loc = 3 + static_cast<GLuint>(i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(i * sizeof(Vec4)));
        glVertexAttribDivisor(loc, 1);
    }
}

// The sky has its own path in DrawSky; a batch that carries that kind is drawn as lit.
ProgramId ProgramFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Unlit: return ProgramId::Unlit;
        case ShaderKind::Building: return ProgramId::Building;
        case ShaderKind::Lit:
        case ShaderKind::Sky: break;
    }
    return ProgramId::Lit;
}

}  // namespace

Renderer::~Renderer() {
    for (auto& [id, t] : targets_) DeleteSurfaces(t);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool Renderer::Init(GlProfile profile, std::string& error) {
    if (!shaders_.Init(profile, error)) return false;
    if (!sceneTarget_.Init(profile, error)) return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a string must not be built.
    const std::string renderer = name ? name : "";
    software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                renderer.find("SwiftShader") != std::string::npos;
    // A core profile refuses to draw without a vertex array, even when no attribute is read, as in
    // DrawSky.
    glGenVertexArrays(1, &emptyVao_);
    text_.Init();
    particles_.Init();
    return true;
}

void Renderer::Render(const World& world, int width, int height) {
    stats_ = {};
    ++frames_;
    // A scaled scene that was not presented since the last call is dropped.
    scenePending_ = false;
    const RenderRegistry* registry = RenderRegistry::Of(world);
    const RenderSettings* settings = registry ? RenderSettings::Of(world) : nullptr;
    cameras_.clear();
    if (registry)
        for (const auto& ref : registry->cameras.items())
            if (const Camera* c = ref.Get()) cameras_.push_back(c);
    // Stable, so cameras of equal depth keep their registry order from frame to frame.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Pictures first: the UI that shows them draws after the screen's cameras.
    GLint screen = 0;
    // Whatever framebuffer is bound on entry counts as the screen; it need not be 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    bool drewTexture = false;
    for (const Camera* c : cameras_)
        if (c->targetTexture) {
            DrawToTexture(world, *c, settings);
            drewTexture = true;
        }
    if (drewTexture) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    // Below the screen's resolution the cameras draw into a smaller framebuffer, which is
    // then stretched over the whole screen: the screen itself needs no clearing.
    const float scale = renderScale > 0 ? std::min(1.0f, renderScale) : RenderScaleFor(software_, width, height);
    // A width of 1920 at scale 0.75 gives 1440. The lower bound of one pixel keeps the framebuffer
    // valid at tiny sizes.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const bool wantsScaled = registry && (sceneWidth < width || sceneHeight < height);
    const bool scaled = wantsScaled && sceneTarget_.Begin(sceneWidth, sceneHeight);
    // When the smaller framebuffer cannot be used, the cameras draw straight to the screen at full
    // size.
    if (wantsScaled && !scaled) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    const int drawWidth = scaled ? sceneWidth : width, drawHeight = scaled ? sceneHeight : height;
    stats_.renderScale = static_cast<float>(drawWidth) / static_cast<float>(width);
    glViewport(0, 0, drawWidth, drawHeight);
    // glClear obeys both the scissor box and the depth mask, so state left by earlier drawing
    // could keep part of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A first camera over the whole screen that clears it itself leaves no pixel of this
    // clear showing: the software rasteriser need not write the picture twice.
    if (!FirstCameraClearsScreen()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Without a registry there are no cameras, so the clear above has already left a black screen.
    if (!registry) return;
    for (const Camera* c : cameras_)
        if (!c->targetTexture) DrawCamera(world, *c, settings, drawWidth, drawHeight);
    if (scaled) {
        scenePending_ = true;
        screen_ = static_cast<unsigned>(screen);
        screenWidth_ = width;
        screenHeight_ = height;
        glBindFramebuffer(GL_FRAMEBUFFER, screen_);
    }
    // Scanning both caches is spread out, about every five seconds at 60 frames per second.
    if (frames_ % 300 == 0) {
        meshes_.Collect();
        CollectTargets();
    }
}

// The first camera without a target texture settles the answer, since cameras_ is already in
// drawing order. With no such camera the result is false and Render clears.
bool Renderer::FirstCameraClearsScreen() const {
    for (const Camera* c : cameras_) {
        if (c->targetTexture) continue;
        const ViewportRect r = c->pixelRect();
        const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<float>(Camera::screenWidth()) &&
                           r.y + r.height >= static_cast<float>(Camera::screenHeight());
        // The sky (or the colour without one) covers whatever the scene leaves uncovered.
        return whole && (c->clearFlags == CameraClearFlags::SolidColor || c->clearFlags == CameraClearFlags::Skybox);
    }
    return false;
}

// Acts at most once per Render, and not at all when the scene went straight to the screen.
void Renderer::PresentScene(const Vec4& tint) {
    if (!scenePending_) return;
    scenePending_ = false;
    sceneTarget_.Present(screen_, screenWidth_, screenHeight_, tint);
}

// Returns 0 for a picture that has no target.
unsigned Renderer::TextureFor(uint64_t renderTextureId) const {
    auto it = targets_.find(renderTextureId);
    if (it == targets_.end()) return 0;
    const Target& t = it->second;
    // The latest picture old enough to be finished; this frame's while the preview is new
    // (a picture left from an earlier opening is not shown).
    const Surface* shown = &t.surfaces[t.current];
    for (const Surface& s : t.surfaces) {
        // Finished means drawn at least kShownLag frames ago, recent means less than kSurfaces
        // frames ago.
        const bool finished = s.drawnFrame <= frames_ - kShownLag;
        const bool recent = s.drawnFrame > frames_ - kSurfaces;
        // The first surface to qualify replaces the current one if that is still too new; after
        // that only a later picture wins. If none qualifies, the current surface stays the answer.
        if (s.fbo && finished && recent && (shown->drawnFrame > frames_ - kShownLag || s.drawnFrame > shown->drawnFrame))
            shown = &s;
    }
    return shown->color;
}

void Renderer::DeleteSurfaces(Target& t) {
    for (Surface& s : t.surfaces) {
        s.Release();
        // A surface created again later must not count as recent because of its predecessor's
        // frame number.
        s.drawnFrame = -1;
    }
}

void Renderer::DrawToTexture(const World& world, const Camera& camera, const RenderSettings* settings) {
    const RenderTexture& picture = *camera.targetTexture;
    Target& t = targets_[picture.id()];
    // The first surface speaks for the whole ring, because the surfaces are created together and
    // deleted together.
    if (t.surfaces[0].fbo && (t.width != picture.width() || t.height != picture.height())) DeleteSurfaces(t);
    if (!t.surfaces[0].fbo) {
        t.width = picture.width();
        t.height = picture.height();
        for (Surface& surface : t.surfaces)
            if (!surface.Create(t.width, t.height)) {
                // One failure undoes the whole ring, so the next frame starts again from nothing
                // instead of using a partial set.
                DeleteSurfaces(t);
                return;
            }
    }
    t.lastFrame = frames_;
    // Moving on to the next surface leaves the earlier pictures untouched for TextureFor.
    t.current = (t.current + 1) % kSurfaces;
    t.surfaces[t.current].drawnFrame = frames_;
    glBindFramebuffer(GL_FRAMEBUFFER, t.surfaces[t.current].fbo);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, t.width, t.height);
    // Transparent black remains only where the camera's own clear or drawing does not replace it.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The camera's rect is already in the picture's pixels.
    DrawCamera(world, camera, settings, Camera::screenWidth(), Camera::screenHeight());
}

// Pictures no camera drew for a while (the shop closed long ago) give their memory back.
void Renderer::CollectTargets() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        // With a check every 300 frames, a target last drawn in frame 250 survives the one at 600,
        // being 350 frames old, and goes at 900.
        if (frames_ - it->second.lastFrame > 600) {
            DeleteSurfaces(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// The order inside matters: clear, opaque batches, sky, transparent batches, text, particles. Both
// kinds of batch come from the same list_, which the next camera overwrites.
void Renderer::DrawCamera(const World& world, const Camera& camera, const RenderSettings* settings, int width,
                          int height) {
    ViewportRect r = camera.pixelRect();
    // The camera's rect is in screen pixels; the framebuffer may differ (high DPI). A
    // picture's camera has its rect in the picture's own pixels.
    const bool picture = camera.targetTexture != nullptr;
    // With a screen 1920 wide and a framebuffer of 1440 the factor is 0.75, so a rect starting at
    // 960 starts at 720.
    float sx = picture ? 1.0f : static_cast<float>(width) / static_cast<float>(Camera::screenWidth());
    float sy = picture ? 1.0f : static_cast<float>(height) / static_cast<float>(Camera::screenHeight());
    GLint x = static_cast<GLint>(r.x * sx), y = static_cast<GLint>(r.y * sy);
    GLsizei w = std::max(1, static_cast<int>(r.width * sx)), h = std::max(1, static_cast<int>(r.height * sy));
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor keeps this camera's clear off the areas of
    // the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (camera.clearFlags == CameraClearFlags::SolidColor ||
        (camera.clearFlags == CameraClearFlags::Skybox && !(settings && settings->skybox))) {
        Color b = camera.backgroundColor;
        glClearColor(b.r, b.g, b.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags != CameraClearFlags::Nothing) {
        // The colour is kept: either the sky will fill the uncovered pixels, or this camera draws
        // over an earlier picture.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Cannot be null here, since cameras_ is empty without a registry.
    const RenderRegistry& registry = *RenderRegistry::Of(world);
    list_.Build(registry, camera, settings);
    DrawBatches(settings, false);
    // The sky goes after the opaque objects, so only uncovered pixels pay for it, and
    // before the transparent ones, which write no depth and would be painted over.
    if (camera.clearFlags == CameraClearFlags::Skybox && settings && settings->skybox) DrawSky(camera, settings);
    DrawBatches(settings, true);
    const Quat viewRotation = camera.transform().rotation();
    const Mat4 viewProj = list_.projection * list_.view;
    particles_.Gather(registry, list_.cameraPosition, viewRotation);
    // The signs' depth matters only to the particles drawn after them.
    text_.Draw(world, registry, shaders_, viewProj, viewRotation, !particles_.empty());
    stats_.drawCalls += particles_.Draw(shaders_, viewProj, viewRotation);
    glDisable(GL_SCISSOR_TEST);
    // list_ counts for one camera, so its figure is added up before the next Build.
    stats_.culled += list_.culled;
}

void Renderer::DrawSky(const Camera& camera, const RenderSettings* settings) {
    const Material& sky = *settings->skybox;
    // Set beforehand because the material may not have these properties.
    Color zenith(0.25f, 0.5f, 0.95f), ground(0.36f, 0.38f, 0.4f);
    float exposure = 1;
    sky.TryGetColor("_Tint", zenith);
    sky.TryGetColor("_GroundColor", ground);
    sky.TryGetFloat("_Exposure", exposure);
    shaders_.Use(ProgramId::Sky);
    Mat4 inv = glm::inverse(list_.projection * list_.view);
    glUniformMatrix4fv(shaders_.Uniform("u_invViewProj"), 1, GL_FALSE, &inv[0][0]);
    // The horizon takes the camera's background colour, not a property of the sky material.
    Vec3 eye = list_.cameraPosition, horizon = Rgb(camera.backgroundColor), z = Rgb(zenith), g = Rgb(ground);
    glUniform3fv(shaders_.Uniform("u_cameraPos"), 1, &eye[0]);
    glUniform3fv(shaders_.Uniform("u_horizon"), 1, &horizon[0]);
    glUniform3fv(shaders_.Uniform("u_zenith"), 1, &z[0]);
    glUniform3fv(shaders_.Uniform("u_ground"), 1, &g[0]);
    glUniform1f(shaders_.Uniform("u_exposure"), exposure);
    glUniform3fv(shaders_.Uniform("u_sunDir"), 1, &list_.sunDirection[0]);
    glUniform3fv(shaders_.Uniform("u_sunColor"), 1, &list_.sunColor[0]);
    glEnable(GL_DEPTH_TEST);
    // The depth buffer was cleared to 1.0; GL_LESS would reject a fragment lying exactly at that
    // far depth.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the covering triangle's winding is GL's, not the model's
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Drawing after this relies on depth writes and culling being on, and so does the next
    // camera's depth clear.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
}

// Selects the program variant for a batch's lights and fog, then fills in its uniforms. Values are
// stored per program, so the whole set is sent again whenever the program or the light mask
// changes.
void Renderer::SetFrameUniforms(ProgramId id, uint8_t lightMask, const RenderSettings* settings) {
    int lights[DrawList::kMaxLocalLights];
    int count = 0;
    // Packs the chosen lights together: with three lights and mask 5, bits 0 and 2 are set, so
    // lights holds 0 and 2 and count is 2. Bits past the end of the list are ignored.
    for (int i = 0; i < static_cast<int>(list_.localLights.size()); ++i)
        if (lightMask & (1u << i)) lights[count++] = i;
    int fogMode = 0;
    if (settings && settings->fog)
        fogMode = settings->fogMode == FogMode::Linear ? 1 : settings->fogMode == FogMode::Exponential ? 2 : 3;
    shaders_.Use(id, LightVariantFor(count), fogMode);
    Mat4 vp = list_.projection * list_.view;
    glUniformMatrix4fv(shaders_.Uniform("u_viewProj"), 1, GL_FALSE, &vp[0][0]);
    glUniform3fv(shaders_.Uniform("u_cameraPos"), 1, &list_.cameraPosition[0]);
    glUniform3fv(shaders_.Uniform("u_sunDir"), 1, &list_.sunDirection[0]);
    glUniform3fv(shaders_.Uniform("u_sunColor"), 1, &list_.sunColor[0]);
    float ai = settings ? settings->ambientIntensity : 1.0f;
    Vec3 sky = settings ? Rgb(settings->ambientLight) * ai : Vec3(0.5f);
    Vec3 ground = settings ? Rgb(settings->ambientGroundColor) * ai : Vec3(0.3f);
    glUniform3fv(shaders_.Uniform("u_ambientSky"), 1, &sky[0]);
    glUniform3fv(shaders_.Uniform("u_ambientGround"), 1, &ground[0]);
    Vec4 fog(0);
    Vec3 fogColor(0);
    if (fogMode > 0) {
        // The last component is the reciprocal of the fog range: start 10 and end 60 give 1 / 50 =
        // 0.02. The lower bound turns an empty or reversed range into 1000 instead of a division
        // by zero or a negative value.
        fog = Vec4(settings->fogStartDistance, settings->fogEndDistance, settings->fogDensity,
                   1.0f / std::max(settings->fogEndDistance - settings->fogStartDistance, 1e-3f));
        fogColor = Rgb(settings->fogColor);
    }
    glUniform4fv(shaders_.Uniform("u_fogParams"), 1, &fog[0]);
    glUniform3fv(shaders_.Uniform("u_fogColor"), 1, &fogColor[0]);

    // Slots past the frame's lights stay black: they add nothing.
    const int n = shaders_.currentLightSlots();
    Vec4 pos[DrawList::kMaxLocalLights], dir[DrawList::kMaxLocalLights], col[DrawList::kMaxLocalLights],
        cone[DrawList::kMaxLocalLights];
    // A variant may have more slots than the batch has lights, and each slot is written because
    // the program would otherwise keep values from an earlier batch.
    for (int i = 0; i < n; ++i) {
        pos[i] = Vec4(0, 0, 0, 1);
        dir[i] = Vec4(0, 0, 1, 0);
        col[i] = Vec4(0);
        cone[i] = Vec4(-1, -1, 0, 0);
        if (i >= count) continue;
        const LocalLight& l = list_.localLights[static_cast<size_t>(lights[i])];
        pos[i] = Vec4(l.position, l.range);
        // The fourth component tells spot lights, 1, from the others, 0.
        dir[i] = Vec4(l.direction, l.spot ? 1.0f : 0.0f);
        col[i] = Vec4(l.color, 0);
        cone[i] = Vec4(l.cosOuter, l.cosInner, 0, 0);
    }
    if (n > 0) {
        glUniform4fv(shaders_.Uniform("u_lightPos"), n, &pos[0][0]);
        glUniform4fv(shaders_.Uniform("u_lightDir"), n, &dir[0][0]);
        glUniform4fv(shaders_.Uniform("u_lightColor"), n, &col[0][0]);
        glUniform4fv(shaders_.Uniform("u_lightCone"), n, &cone[0][0]);
    }
}

// Runs twice per camera over the same list, once for each value of transparent, and passes over
// the batches of the other kind.
void Renderer::DrawBatches(const RenderSettings* settings, bool transparent) {
    if (list_.batches.empty()) return;
    // Each batch has its own buffer, chosen by its index in the whole list, so the opaque and
    // transparent passes never share one. The vector only grows.
    if (instanceBuffers_.size() < list_.batches.size()) instanceBuffers_.resize(list_.batches.size());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the render model winds front faces clockwise
    int current = -1;
    bool blending = false;
    for (size_t i = 0; i < list_.batches.size(); ++i) {
        const DrawBatch& b = list_.batches[i];
        if (b.transparent != transparent) continue;
        ProgramId id = ProgramFor(b.shader);
        // The mask fits in eight bits, so each pair of program and mask has its own key: program 2
        // with mask 5 gives 517. The start value -1 matches none, which forces the first setup.
        const int key = static_cast<int>(id) * 256 + b.lightMask;
        if (key != current) {
            SetFrameUniforms(id, b.lightMask, settings);
            current = key;
        }
        // Batches that get this far are all of one kind, so the switch happens at most once, at
        // the first transparent one.
        if (b.transparent != blending) {
            blending = b.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
        }
        const MeshCache::Entry& e = meshes_.Get(b.mesh);
        // Must follow Get, which leaves no vertex array bound when it has to upload the mesh.
        glBindVertexArray(e.vao);
        instanceBuffers_[i].Upload(&list_.instances[b.first], b.count * sizeof(InstanceData));
        BindInstanceAttributes(instanceBuffers_[i].id());
        // The null pointer means byte 0 of the index buffer recorded in the mesh's vertex array,
        // whose indices are 32 bits wide.
        glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        stats_.instances += b.count;
        // A mesh with 36 indices drawn ten times counts as 12 * 10 = 120 triangles.
        stats_.triangles += static_cast<size_t>(e.indexCount / 3) * b.count;
    }
    // Done after either pass, so the sky and the next camera start with blending off and depth
    // writes on.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace sky
