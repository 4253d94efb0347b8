/*
 * Gives the build's visual styles their names and reads the chosen name from an asset, with
 * Papercut as the fallback.
 */
#include "presentation/fonts/vantor_graphic_styles.h"

#include "framework/params/vantor_streaming_assets_helper.h"

namespace Vantor {

// Every value other than Irregular is named "Papercut".
std::string_view GraphicStyleName(VantorGraphicStyles style) {
    return style == VantorGraphicStyles::Irregular ? "Irregular" : "Papercut";
}

std::string ReadGraphicStyleName() {
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kGraphicStyleFile))
        return std::move(*text);
    return std::string(GraphicStyleName(VantorGraphicStyles::Papercut));
}

}  // namespace Vantor
