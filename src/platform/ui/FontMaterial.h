#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace sky {

// The material text is drawn with: named colours ("_FaceColor", "_OutlineColor")
// and floats ("_OutlineWidth"). Labels share one until a label asks for its own
// copy, so a face colour set on that copy changes that label alone.
class FontMaterial {
public:
    explicit FontMaterial(std::string name = "Default Font Material");

    std::string name;

    void SetColor(std::string_view property, const Color& c);
    // The fallback when the property was never set.
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property, float fallback = 0) const;

    // A copy named "<name> (Instance)".
    std::shared_ptr<FontMaterial> Clone() const;

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace sky
