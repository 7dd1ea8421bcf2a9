#pragma once

namespace sky::shaders {

// GLSL bodies without a #version line; ShaderLibrary prefixes the one the context
// takes (330 core or 300 es), so every body stays within what GLES 3.0 accepts.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // LIT, UNLIT or BUILDING defined by the library
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kParticleVertex;  // in ParticleShaders.cpp
extern const char* const kParticleFragment;

}  // namespace sky::shaders
