/*
 * Scans marked-up text once and cuts it into runs of one style. Ordinary characters gather in a
 * pending string; when a tag is accepted and changes the current style, that string is flushed as
 * a run in the old style before the new one takes over. StyleStack holds the open tags and decides
 * whether a tag body is valid, and a rejected one is copied out as plain characters. Strip reuses
 * the same scan and joins the runs' text.
 */
#include "platform/ui/RichText.h"

#include <charconv>

#include "platform/core/Compat.h"

namespace sky::richtext {

namespace {

// Counts the characters between '<' and '>'; a longer stretch is kept as text without being tried
// as a tag.
constexpr size_t kMaxTagLength = 64;

struct NamedColor {
    std::string_view name;
    std::string_view hex;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", "#00FFFF"},   {"black", "#000000"},  {"blue", "#0000FF"},      {"brown", "#A52A2A"},
    {"cyan", "#00FFFF"},   {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"}, {"green", "#008000"},
    {"grey", "#808080"},   {"gray", "#808080"},   {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
    {"magenta", "#FF00FF"}, {"maroon", "#800000"}, {"navy", "#000080"},     {"olive", "#808000"},
    {"orange", "#FFA500"}, {"purple", "#800080"}, {"red", "#FF0000"},       {"silver", "#C0C0C0"},
    {"teal", "#008080"},   {"white", "#FFFFFF"},  {"yellow", "#FFFF00"},
};

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Removes one pair of quotes, and only when both ends are the same kind; otherwise the value is
// returned unchanged.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = compat::from_chars(s.data(), s.data() + s.size(), out);
    // The number must use up the whole string, so "12px" is refused rather than read as 12.
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The running style: one stack per tag kind.
struct StyleStack {
    // Held by reference, so the style given to Parse must outlive the stack.
    const TextStyle& base;
    std::vector<Color> colors;
    std::vector<float> sizes;
    // Bold and italic carry no value, so a count of open tags is enough where colours and sizes
    // need a stack.
    int bold = 0;
    int italic = 0;

    TextStyle Current() const {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        // A base style that is already bold stays bold after every </b>; tags can only add to it.
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    }
    float CurrentSize() const { return sizes.empty() ? base.size : sizes.back(); }

    bool ParseSize(std::string_view v, float& out) const {
        v = Unquote(v);
        if (v.empty()) return false;
        float n = 0;
        if (v.back() == '%') {
            if (!ParseFloat(v.substr(0, v.size() - 1), n) || n < 0) return false;
            // Relative to the innermost open size, so nested tags compound: with a base of 36,
            // 150% gives 54, and 50% inside that gives 27.
            out = CurrentSize() * n / 100.0f;
            return true;
        }
        if (v.front() == '+' || v.front() == '-') {
            if (!ParseFloat(v.substr(1), n)) return false;
            out = CurrentSize() + (v.front() == '+' ? n : -n);
            // A step that would take the size below zero makes the tag invalid, so it shows as
            // typed.
            return out >= 0;
        }
        if (!ParseFloat(v, n) || n < 0) return false;
        out = n;
        return true;
    }

    // Applies one tag body (between '<' and '>'); false when it is not a tag we know.
    bool Apply(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') {
            std::string_view name = tag.substr(1);
            // The count is checked first, so a closing tag with nothing open falls through to
            // false and never drives it negative.
            if (EqualsNoCase(name, "b") && bold > 0) return --bold, true;
            if (EqualsNoCase(name, "i") && italic > 0) return --italic, true;
            if (EqualsNoCase(name, "color") && !colors.empty()) return colors.pop_back(), true;
            if (EqualsNoCase(name, "size") && !sizes.empty()) return sizes.pop_back(), true;
            return false;
        }
        if (EqualsNoCase(tag, "b")) return ++bold, true;
        if (EqualsNoCase(tag, "i")) return ++italic, true;
        if (tag.front() == '#') {
            Color c;
            if (!Color::FromHex(tag, c)) return false;
            // Shares the stack with <color=...>, so </color> closes this short form too.
            colors.push_back(c);
            return true;
        }
        size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = tag.substr(0, eq);
        std::string_view value = tag.substr(eq + 1);
        if (EqualsNoCase(name, "color")) {
            Color c;
            if (!ParseColor(Unquote(value), c)) return false;
            colors.push_back(c);
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            float s = 0;
            if (!ParseSize(value, s)) return false;
            sizes.push_back(s);
            return true;
        }
        return false;
    }
};

void Append(std::vector<TextRun>& out, std::string& pending, const TextStyle& style) {
    if (pending.empty()) return;
    // Text in the same style as the last run extends it, which happens when an empty styled
    // stretch lay between them.
    if (!out.empty() && out.back().style == style) out.back().text += pending;
    else out.push_back({pending, style});
    pending.clear();
}

}  // namespace

bool ParseColor(std::string_view value, Color& out) {
    if (value.empty()) return false;
    if (value.front() == '#') return Color::FromHex(value, out);
    for (const auto& n : kNamedColors)
        if (EqualsNoCase(n.name, value)) return Color::FromHex(n.hex, out);
    return false;
}

void Parse(std::string_view text, const TextStyle& base, std::vector<TextRun>& out) {
    out.clear();
    StyleStack stack{base, {}, {}, 0, 0};
    std::string pending;
    TextStyle style = base;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // In "1 < 2 <b>x" the first '<' finds the '>' of the real tag; its body holds another
            // '<', so it is kept as text and the scan reaches <b> next.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && close - i - 1 <= kMaxTagLength) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                // A '<' inside means this one was a literal and the real tag starts later.
                if (body.find('<') == std::string_view::npos && stack.Apply(body)) {
                    TextStyle next = stack.Current();
                    // Tags that leave the style as it was, such as bold inside bold, vanish
                    // without splitting the run.
                    if (!(next == style)) {
                        Append(out, pending, style);
                        style = next;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a rejected tag only this one character is consumed, so a valid tag further on is
        // still found.
        pending += text[i];
        ++i;
    }
    Append(out, pending, style);
}

std::vector<TextRun> Parse(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> out;
    Parse(text, base, out);
    return out;
}

std::string Strip(std::string_view text) {
    std::vector<TextRun> runs;
    Parse(text, TextStyle{}, runs);
    std::string s;
    for (auto& r : runs) s += r.text;
    return s;
}

}  // namespace sky::richtext
