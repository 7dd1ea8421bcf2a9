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

// Mesh programs come in variants by the number of local light slots they loop over.
constexpr int kLightVariants = 4;
constexpr int kLightSlots[kLightVariants] = {0, 2, 4, 8};
// The smallest variant with room for count lights.
int LightVariantFor(int count);

// Compiles the app's programs once and looks up their uniforms by name.
class ShaderLibrary {
public:
    ShaderLibrary() = default;
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // False with the compiler's log in error when a program does not build.
    bool Init(GlProfile profile, std::string& error);
    // Variants other than 0 are compiled on first use; one that fails falls back to 0.
    void Use(ProgramId id, int lightVariant = 0);
    // Location in the program in use; -1 (ignored by GL) when the program lacks it.
    int Uniform(std::string_view name);
    int currentLightSlots() const { return current_ < 0 ? 0 : kLightSlots[current_ % kLightVariants]; }

private:
    static constexpr int kSlots = static_cast<int>(ProgramId::Count) * kLightVariants;
    bool Build(ProgramId id, int variant, std::string& error);

    GlProfile profile_ = GlProfile::Core33;
    unsigned programs_[kSlots] = {};
    bool failed_[kSlots] = {};
    std::unordered_map<std::string, int, UniformNameHash, std::equal_to<>> uniforms_[kSlots];
    int current_ = -1;
};

}  // namespace sky
