#pragma once

#include <string>
#include <string_view>

namespace Vantor {

// The visual family of the build.
enum class VantorGraphicStyles { Papercut = 0, Irregular = 1 };

// The read-only asset file that names the build's style.
inline constexpr std::string_view kGraphicStyleFile = "Vantor/graphicStyle.json";

// "Papercut" or "Irregular".
std::string_view GraphicStyleName(VantorGraphicStyles style);

// The style's name: the whole text of the graphic style file, read again on every call. When the
// file cannot be read (the asset reader logs why as a warning) it is "Papercut".
std::string ReadGraphicStyleName();

// Whether a style name is this style's, compared as a whole string.
inline bool IsGraphicStyle(std::string_view name, VantorGraphicStyles style) {
    return name == GraphicStyleName(style);
}

}  // namespace Vantor
