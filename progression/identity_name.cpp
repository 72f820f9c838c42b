#include <cstdint>
#include <string>
#include <string_view>

#include "progression/identity.h"

namespace hb {
namespace {

// Decodes one UTF-8 sequence at s[i]; false for a broken, overlong or surrogate one.
bool DecodeUtf8(std::string_view s, size_t i, char32_t& cp, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        cp = lead;
        length = 1;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return false;
    }
    if (i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp >= kSmallest[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Characters a label must never receive: control codes, which the text renderer cannot
// show, and the invisible direction overrides, which would let a name reorder what is
// drawn after it.
bool IsUnwanted(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    if (cp >= 0x202A && cp <= 0x202E) return true;
    if (cp >= 0x2066 && cp <= 0x2069) return true;
    return cp == 0x200E || cp == 0x200F || cp == 0xFEFF;
}

bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x3000;
}

}  // namespace

std::string SanitizePlayerName(std::string_view typed) {
    std::string out;
    std::string pending;  // spaces held back until a visible character follows them
    int count = 0;
    for (size_t i = 0; i < typed.size();) {
        char32_t cp = 0;
        size_t length = 1;
        if (!DecodeUtf8(typed, i, cp, length)) {
            ++i;
            continue;
        }
        const std::string_view bytes = typed.substr(i, length);
        i += length;
        if (IsUnwanted(cp)) continue;
        if (IsSpace(cp)) {
            if (count > 0) pending += bytes;
            continue;
        }
        // Held spaces count towards the cap only once a character follows them.
        int spaces = 0;
        for (size_t k = 0; k < pending.size();) {
            char32_t s = 0;
            size_t n = 1;
            DecodeUtf8(pending, k, s, n);
            k += n;
            ++spaces;
        }
        if (count + spaces + 1 > IdentityUI::kPlayerNameMaxLength) break;
        out += pending;
        pending.clear();
        out += bytes;
        count += spaces + 1;
    }
    return out;
}

}  // namespace hb
