#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FontMaterial.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace sky {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A label. With richText on, tags in `text` style its runs (see richtext::Parse);
// with it off the text shows exactly as written, which is how text a player typed
// must be shown. Sizes are in canvas units. A run's final colour is its own
// colour (the label's colour or a tag's) times the tint, the face colour of the
// font material and the CanvasGroup alpha: see RunDrawColor.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool italic = false;
    bool richText = true;
    bool wordWrap = true;
    std::string font;  // empty: the app's default font
    // Filled over the label's rect behind the text (times the CanvasGroup alpha); clear draws none.
    Color backgroundColor = Color::Clear();

    // Shows s exactly as written: tags in it are not parsed.
    void SetPlainText(std::string s);

    // The runs to draw; parsed again only after text or style changed.
    const std::vector<TextRun>& runs() const;
    // The visible characters (tags removed when rich text is on).
    std::string displayText() const;
    Color RunDrawColor(const TextRun& run) const;

    // The material shared with other labels (the world's default unless set).
    std::shared_ptr<FontMaterial> fontSharedMaterial() const;
    // Shares m from now on and drops this label's own copy.
    void SetSharedMaterial(std::shared_ptr<FontMaterial> m);
    // This label's own copy of the shared material, made on first use; changes
    // to it touch no other label.
    std::shared_ptr<FontMaterial> fontMaterial();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // The material in use: the own copy if there is one, else the shared one.
    std::shared_ptr<FontMaterial> activeMaterial() const;
    Color faceColor() const;
    void SetFaceColor(const Color& c);

    void Inspect(PropertyVisitor& v) override;

private:
    TextStyle BaseStyle() const;
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable TextStyle parsedStyle_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    std::shared_ptr<FontMaterial> shared_;
    std::shared_ptr<FontMaterial> own_;
};

}  // namespace sky
