/*
 * Estimates text width from the UTF-8 bytes that start a code point: a two-byte é at size 20
 * measures 10.
 */
#include "platform/ui/font_source.h"

namespace engine::ui {

size_t CountCodePoints(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

float FixedFont::Width(std::string_view utf8, int pixelSize, bool bold) {
    return static_cast<float>(CountCodePoints(utf8)) * static_cast<float>(pixelSize) * (bold ? 0.55f : 0.5f);
}

}  // namespace engine::ui
