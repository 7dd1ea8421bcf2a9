#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sky {

struct TextStyle {
    Color color = Color::White();
    float size = 36;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text drawn in one style. Newlines stay inside the text.
struct TextRun {
    std::string text;
    TextStyle style;
};

namespace richtext {

// Splits text at its tags into runs: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=red> (named colours; the value may be quoted), <#RRGGBB>, <size=N>
// (absolute), <size=N%>, <size=+N>/<size=-N> (relative to the enclosing size),
// <b>, <i>, each closed by its own </color>, </size>, </b>, </i>. Tags nest; a
// closing tag ends the innermost open tag of its kind. Tags left open run to
// the end. Anything that is not a well-formed tag (unknown names, bad values, a
// closing tag with nothing open, a '<' without '>') stays in the text as typed.
// Adjacent runs of equal style are merged; empty runs are dropped.
void Parse(std::string_view text, const TextStyle& base, std::vector<TextRun>& out);
std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
// The characters Parse leaves visible.
std::string Strip(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", "orange", ...).
bool ParseColor(std::string_view value, Color& out);

}  // namespace richtext
}  // namespace sky
