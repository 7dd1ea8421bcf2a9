/*
 * Stores a text material's colours and floats by property name, with lookups that return the
 * caller's fallback for an unset name.
 */
#include "platform/ui/FontMaterial.h"

namespace sky {

// The face colour is set from the start, so HasColor reports it and GetColor ignores the fallback
// for it.
FontMaterial::FontMaterial(std::string n) : name(std::move(n)) { colors_["_FaceColor"] = Color::White(); }

void FontMaterial::SetColor(std::string_view property, const Color& c) {
    // The map's transparent comparator finds a string_view directly; a std::string key is built
    // only for a new property.
    auto it = colors_.find(property);
    if (it != colors_.end()) it->second = c;
    else colors_.emplace(std::string(property), c);
}

Color FontMaterial::GetColor(std::string_view property, const Color& fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool FontMaterial::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

void FontMaterial::SetFloat(std::string_view property, float v) {
    auto it = floats_.find(property);
    if (it != floats_.end()) it->second = v;
    else floats_.emplace(std::string(property), v);
}

float FontMaterial::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

std::shared_ptr<FontMaterial> FontMaterial::Clone() const {
    // Both maps are copied by value, so later changes to either material leave the other alone.
    auto copy = std::make_shared<FontMaterial>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace sky
