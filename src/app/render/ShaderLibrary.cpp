/*
 * Builds GL programs from source strings and keeps them in a flat table of kMeshVariants slots per
 * ProgramId. Init fills the plain variant of each id, and Use builds the others when first asked
 * for. Use also sets current_, which Uniform and currentLightSlots read, so it has to come before
 * them and again after a change of program.
 */
#include "app/render/ShaderLibrary.h"

#include <epoxy/gl.h>

#include "app/render/Shaders.h"
#include "platform/core/Log.h"

namespace sky {
namespace {

// GLSL wants the version line ahead of the other code, so defines go after this text; ES fragment
// shaders have no default float precision.
std::string Header(GlProfile p) {
    return p == GlProfile::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                : "#version 330 core\n";
}

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned LinkProgram(GlProfile profile, const std::string& defines, const char* vertex, const char* fragment,
                     std::string& error) {
    const std::string head = Header(profile) + defines;
    GLuint v = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program, whether or
    // not the link succeeded.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

ShaderLibrary::~ShaderLibrary() {
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
}

// Three lights give variant 2 with 4 slots. Above 8 the last variant is returned, so the caller
// must not upload more lights than it has slots.
int LightVariantFor(int count) {
    for (int v = 0; v < kLightVariants; ++v)
        if (count <= kLightSlots[v]) return v;
    return kLightVariants - 1;
}

bool ShaderLibrary::Build(ProgramId id, int variant, std::string& error) {
    using namespace shaders;
    const char* vs = kMeshVertex;
    const char* fs = kMeshFragment;
    // Undoes the packing done in Use: variant 6 is 6 % 4 = 2, so 4 light slots, and 6 / 4 = 1,
    // linear fog.
    std::string defines = "#define LIGHT_SLOTS " + std::to_string(kLightSlots[variant % kLightVariants]) +
                          "\n#define FOG_MODE " + std::to_string(variant / kLightVariants) + "\n";
    switch (id) {
        case ProgramId::Lit: defines += "#define LIT\n"; break;
        case ProgramId::Unlit: defines += "#define UNLIT\n"; break;
        case ProgramId::Building: defines += "#define BUILDING\n"; break;
        case ProgramId::Sky: vs = kSkyVertex; fs = kSkyFragment; break;
        case ProgramId::Text: vs = kTextVertex; fs = kTextFragment; break;
        case ProgramId::Particle: vs = kParticleVertex; fs = kParticleFragment; break;
        case ProgramId::Count: return false;
    }
    const unsigned p = LinkProgram(profile_, defines, vs, fs, error);
    if (!p) return false;
    programs_[static_cast<int>(id) * kMeshVariants + variant] = p;
    return true;
}

bool ShaderLibrary::Init(GlProfile profile, std::string& error) {
    profile_ = profile;
    for (int id = 0; id < static_cast<int>(ProgramId::Count); ++id)
        if (!Build(static_cast<ProgramId>(id), 0, error)) return false;
    return true;
}

void ShaderLibrary::Use(ProgramId id, int lightVariant, int fogMode) {
    const bool meshProgram = id == ProgramId::Lit || id == ProgramId::Unlit || id == ProgramId::Building;
    if (lightVariant < 0 || lightVariant >= kLightVariants) lightVariant = 0;
    if (fogMode < 0 || fogMode >= kFogModes) fogMode = 0;
    // Fog mode 2 with light variant 1 is 2 * 4 + 1 = 9; for Unlit (id 1) that lands in slot 16 + 9
    // = 25.
    const int variant = meshProgram ? fogMode * kLightVariants + lightVariant : 0;
    int slot = static_cast<int>(id) * kMeshVariants + variant;
    // failed_ keeps a variant that does not build from being compiled and logged again on later
    // calls.
    if (!programs_[slot] && !failed_[slot]) {
        std::string error;
        if (!Build(id, variant, error)) {
            failed_[slot] = true;
            Log::Error("ShaderLibrary: вариант программы не собрался: " + error);
        }
    }
    // current_ takes the fallback slot too, so currentLightSlots then reports 0 and callers size
    // their light arrays for the program really in use.
    if (!programs_[slot]) slot = static_cast<int>(id) * kMeshVariants;
    current_ = slot;
    glUseProgram(programs_[current_]);
}

int ShaderLibrary::Uniform(std::string_view name) {
    if (current_ < 0) return -1;
    // Locations differ between programs, hence one map per slot. A -1 is cached as well, and the
    // string copy gives GL the terminating zero a string_view may lack.
    auto& map = uniforms_[current_];
    auto it = map.find(name);
    if (it != map.end()) return it->second;
    int loc = glGetUniformLocation(programs_[current_], std::string(name).c_str());
    map.emplace(std::string(name), loc);
    return loc;
}

}  // namespace sky
