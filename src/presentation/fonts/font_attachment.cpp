#include "presentation/fonts/font_attachment.h"

#include "platform/ui/text.h"
#include "presentation/fonts/font_styles_param_file.h"

namespace Vantor::Fonts {

namespace {

// Labels draw one family in a regular and a bold face; a style names the face.
bool IsBoldFace(std::string_view font) {
    constexpr std::string_view kBold = "-Bold";
    return font.size() >= kBold.size() && font.substr(font.size() - kBold.size()) == kBold;
}

}  // namespace

void FontAttachment::Awake() {
    if (const FontStyle* style = FontStylesParamFile::Instance().FirstStyle(fontStyle)) Apply(*style);
}

void FontAttachment::Apply(const FontStyle& style) {
    auto* label = element().GetComponent<engine::ui::Text>();
    if (!label) return;
    if (!style.font.empty()) label->SetBold(IsBoldFace(style.font));
    label->color = style.color;
    label->SetFontSize(style.size);
    if (style.useAutosize)
        label->SetAutoSize(true, 8, style.size);
    else
        label->SetAutoSize(false, label->minSize(), label->maxSize());
}

}  // namespace Vantor::Fonts
