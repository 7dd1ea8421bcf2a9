#include "shop/PlayerNameText.h"

namespace sky {
namespace {

// Byte length of a well-formed UTF-8 sequence at s[i]; 0 when it is not one.
size_t SequenceAt(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}

bool IsControl(std::string_view seq) {
    const auto c = static_cast<unsigned char>(seq[0]);
    if (seq.size() == 1) return c < 0x20 || c == 0x7F;
    // C1 controls U+0080..U+009F are C2 80..C2 9F.
    return seq.size() == 2 && c == 0xC2 && static_cast<unsigned char>(seq[1]) < 0xA0;
}

bool IsSpace(char c) { return c == ' '; }

}  // namespace

std::string CleanPlayerName(std::string_view typed, size_t maxLength) {
    std::string kept;
    for (size_t i = 0; i < typed.size();) {
        const size_t len = SequenceAt(typed, i);
        if (len == 0) {
            ++i;  // a stray byte
            continue;
        }
        std::string_view seq = typed.substr(i, len);
        i += len;
        // Tabs and line breaks are white space too: they go, as other controls do.
        if (!IsControl(seq)) kept.append(seq);
    }
    size_t begin = 0, end = kept.size();
    while (begin < end && IsSpace(kept[begin])) ++begin;
    while (end > begin && IsSpace(kept[end - 1])) --end;
    std::string trimmed = kept.substr(begin, end - begin);
    size_t count = 0, cut = 0;
    while (cut < trimmed.size() && count < maxLength) {
        cut += SequenceAt(trimmed, cut);
        ++count;
    }
    trimmed.resize(cut);
    while (!trimmed.empty() && IsSpace(trimmed.back())) trimmed.pop_back();
    return trimmed;
}

}  // namespace sky
