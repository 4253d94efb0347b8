#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace Vantor::Fonts {

// One named look of text labels.
struct FontStyle {
    std::string id;
    // A font name: "DejaVuSans", or "DejaVuSans-Bold" for the bold face.
    std::string font;
    int size = 36;
    engine::Color color = engine::Color::Black();
    bool useAutosize = false;
};

// The table of text looks, a resource of the build, so that a look changes in one place. It is
// the JSON file Vantor/Resources/FontStyleParams.json of the resource folder:
//
//   {"fonts": [{"id": "popup.title", "font": "DejaVuSans-Bold", "size": 64,
//               "color": "#4A3426FF", "useAutosize": true}]}
//
// Colours are "#RRGGBBAA", or "#RRGGBB" for opaque ones, in hex digits of either case. Missing
// fields keep the defaults above.
class FontStylesParamFile {
  public:
    static constexpr std::string_view FontStylesParamsAssetName = "FontStyleParams";
    static constexpr std::string_view FontStylesParamsPath = "Vantor/Resources";
    static constexpr std::string_view FontStylesParamsExtension = ".json";

    std::vector<FontStyle> fonts;

    // This run's resource, loaded on first use and kept; null when it is missing or is not a
    // font styles file (a warning says which, once).
    static const FontStylesParamFile* NullableInstance();
    // NullableInstance, or an empty file when there is none.
    static const FontStylesParamFile& Instance();

    // The first style with this id, as labels take it, and the last, as the screens' lookups
    // take it; null when there is none.
    const FontStyle* FirstStyle(std::string_view id) const;
    const FontStyle* LastStyle(std::string_view id) const;

    // The resource's path in the resource folder.
    static std::string ResourcePath();
    // A font styles file from its text; throws engine::JsonError naming what is wrong.
    static FontStylesParamFile Parse(std::string_view json);
};

// "#RRGGBBAA" or "#RRGGBB"; nothing for anything else.
std::optional<engine::Color> ParseColor(std::string_view hex);

}  // namespace Vantor::Fonts
