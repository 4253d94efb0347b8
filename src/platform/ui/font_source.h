#pragma once

#include <memory>
#include <string_view>

#include "platform/render/renderer.h"

namespace engine::ui {

// Where texts get their measures and pictures. Sizes are pixels of the emulated screen.
class FontSource {
public:
    virtual ~FontSource() = default;
    // The height of one line (the run textures are this tall).
    virtual float LineHeight(int pixelSize, bool bold) = 0;
    // The advance of a run of UTF-8 text on one line.
    virtual float Width(std::string_view utf8, int pixelSize, bool bold) = 0;
    // The run drawn in white on transparent, to be tinted by vertex colour; null when it cannot
    // be drawn. Sources cache these, so asking again for the same run makes nothing new.
    virtual std::shared_ptr<Texture> Render(std::string_view utf8, int pixelSize, bool bold) = 0;
};

// Fixed measures without pictures: every character is half a size wide (bold 0.55) and a line
// is 1.2 sizes tall. Layout in tests and headless runs is then exact and predictable.
class FixedFont : public FontSource {
public:
    float LineHeight(int pixelSize, bool) override { return 1.2f * static_cast<float>(pixelSize); }
    float Width(std::string_view utf8, int pixelSize, bool bold) override;
    std::shared_ptr<Texture> Render(std::string_view, int, bool) override { return nullptr; }
};

// Code points in a UTF-8 text (continuation bytes are not counted).
size_t CountCodePoints(std::string_view utf8);

}  // namespace engine::ui
