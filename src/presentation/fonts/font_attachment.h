#pragma once

#include <string>

#include "platform/core/component.h"

namespace Vantor::Fonts {

struct FontStyle;

// Gives the text label of its element the look of a named font style when it is created. A
// name that no style has leaves the label as its template made it.
class FontAttachment : public engine::Component {
  public:
    FontAttachment() = default;
    explicit FontAttachment(std::string style) : fontStyle(std::move(style)) {}

    // The id of the style to apply.
    std::string fontStyle;

    // Sets the element's label to this look.
    void Apply(const FontStyle& style);

  protected:
    void Awake() override;
};

}  // namespace Vantor::Fonts
