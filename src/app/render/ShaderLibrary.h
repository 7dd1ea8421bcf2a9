#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sky {

struct UniformNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

enum class GlProfile { Core33, Es30 };

enum class ProgramId { Lit, Unlit, Building, Sky, Text, Particle, Count };

// Mesh programs come in variants by the number of local light slots they loop over and
// by the fog's formula: the software rasteriser runs both sides of every branch, so what
// a scene does not use is left out of the program rather than skipped in it.
constexpr int kLightVariants = 4;
constexpr int kLightSlots[kLightVariants] = {0, 2, 4, 8};
constexpr int kFogModes = 4;  // none, linear, exponential, exponential squared
constexpr int kMeshVariants = kLightVariants * kFogModes;
// The smallest variant with room for count lights.
int LightVariantFor(int count);

// Compiles and links one program for the profile, defines going after the version line;
// 0 with the compiler's log in error when it does not build.
unsigned LinkProgram(GlProfile profile, const std::string& defines, const char* vertex, const char* fragment,
                     std::string& error);

// Compiles the app's programs once and looks up their uniforms by name.
class ShaderLibrary {
public:
    ShaderLibrary() = default;
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // False with the compiler's log in error when a program does not build.
    bool Init(GlProfile profile, std::string& error);
    // Variants other than the plain one are compiled on first use; one that fails falls back
    // to it (no local lights, no fog). Only mesh programs have variants.
    void Use(ProgramId id, int lightVariant = 0, int fogMode = 0);
    // Location in the program in use; -1 (ignored by GL) when the program lacks it.
    int Uniform(std::string_view name);
    int currentLightSlots() const { return current_ < 0 ? 0 : kLightSlots[current_ % kLightVariants]; }

private:
    static constexpr int kSlots = static_cast<int>(ProgramId::Count) * kMeshVariants;
    // variant = fogMode * kLightVariants + light variant
    bool Build(ProgramId id, int variant, std::string& error);

    GlProfile profile_ = GlProfile::Core33;
    unsigned programs_[kSlots] = {};
    bool failed_[kSlots] = {};
    std::unordered_map<std::string, int, UniformNameHash, std::equal_to<>> uniforms_[kSlots];
    int current_ = -1;
};

}  // namespace sky
