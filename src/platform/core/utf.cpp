/*
 * Converts text between UTF-8 and UTF-16 code units and raises Latin letters to upper case.
 * Decoding doesn't fail: what it can't represent becomes U+FFFD, and the string versions of the
 * other functions apply the single-unit ones along the text.
 */
#include "platform/core/utf.h"

namespace engine {

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Counts the continuation bytes the lead byte promises, or -1 if it can't lead. For C3 A9
        // that is one: 3 shifted left by 6, joined with 0x29, gives U+00E9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Skips just the lead byte so that what follows is still read: E2 41 42 gives U+FFFD, A,
        // B.
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += extra + 1;
        out.push_back(cp <= 0xFFFF && !(cp >= 0xD800 && cp <= 0xDFFF) ? static_cast<char16_t>(cp) : u'\uFFFD');
    }
    return out;
}

std::string Utf16ToUtf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) out += Utf16ToUtf8(c);
    return out;
}

char16_t ToUpperLatin(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    // In Latin-1 the cases lie 0x20 apart, except that 0xF7 is the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    if (c == 0x153) return 0x152;  // œ
    if (c == 0xFF) return 0x178;   // ÿ
    return c;
}

std::u16string ToUpperLatin(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = ToUpperLatin(c);
    return out;
}

}  // namespace engine
