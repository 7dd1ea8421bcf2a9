/*
 * Holds a label's string and style and derives what is drawn from them: the runs, their colours
 * and the font material. The runs are cached and checked against their inputs on each request, so
 * the public fields can be assigned directly. Reading the material prefers the label's own copy
 * over the shared one, while setting the face colour creates that copy first.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/World.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"

namespace sky {

void Text::SetPlainText(std::string s) {
    text = std::move(s);
    richText = false;
}

TextStyle Text::BaseStyle() const { return {color, fontSize, bold, italic}; }

const std::vector<TextRun>& Text::runs() const {
    TextStyle base = BaseStyle();
    // parsed_ tells a first call from a cached empty text. The returned reference is to runs_
    // itself, so a later reparse changes what the caller holds.
    if (parsed_ && parsedRich_ == richText && parsedStyle_ == base && parsedText_ == text) return runs_;
    parsed_ = true;
    parsedRich_ = richText;
    parsedStyle_ = base;
    parsedText_ = text;
    if (richText) {
        richtext::Parse(text, base, runs_);
    } else {
        runs_.clear();
        if (!text.empty()) runs_.push_back({text, base});
    }
    return runs_;
}

std::string Text::displayText() const {
    std::string s;
    for (const auto& r : runs()) s += r.text;
    return s;
}

Color Text::RunDrawColor(const TextRun& run) const {
    Color face = faceColor();
    float group = uilayout::GroupStateOf(gameObject()).alpha;
    const Color& c = run.style.color;
    // The group fades alpha only: 1 * 0.5 * 1 with a group alpha of 0.5 gives 0.25.
    return {c.r * tint.r * face.r, c.g * tint.g * face.g, c.b * tint.b * face.b, c.a * tint.a * face.a * group};
}

std::shared_ptr<FontMaterial> Text::fontSharedMaterial() const {
    if (shared_) return shared_;
    if (UISystem* ui = world().GetSystem<UISystem>()) return ui->defaultFontMaterial();
    // A world without a UI system still gets a material, if one nobody else sees.
    static const auto fallback = std::make_shared<FontMaterial>();
    return fallback;
}

void Text::SetSharedMaterial(std::shared_ptr<FontMaterial> m) {
    shared_ = std::move(m);
    // activeMaterial prefers own_, so a copy left here would hide the new shared material.
    own_.reset();
}

std::shared_ptr<FontMaterial> Text::fontMaterial() {
    if (!own_) own_ = fontSharedMaterial()->Clone();
    return own_;
}

std::shared_ptr<FontMaterial> Text::activeMaterial() const { return own_ ? own_ : fontSharedMaterial(); }

Color Text::faceColor() const { return activeMaterial()->GetColor("_FaceColor"); }
void Text::SetFaceColor(const Color& c) { fontMaterial()->SetColor("_FaceColor", c); }

void Text::Inspect(PropertyVisitor& v) {
    Graphic::Inspect(v);
    v("text", text);
    v("displayText", displayText());
}

}  // namespace sky
