#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

// A picture (or a plain colour when it has none) filling its rectangle: whole, nine-sliced by
// the sprite's borders, or partly filled for bars and radial timers.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum FillOrigin : int { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
    enum RadialOrigin : int { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

    Image() = default;
    explicit Image(SpritePtr picture) : sprite(std::move(picture)) {}

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle too
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;  // sliced: larger makes the borders thinner

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

    // By resource path ("Panels/popup"); an unknown path leaves no picture.
    void SetSprite(const std::string& path);
    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    void SetTexture(std::shared_ptr<Texture> texture);
    // Makes the rectangle the picture's natural size.
    void SetNativeSize();
    // The picture's natural size in canvas units (zero without one).
    Vec2 NativeSize() const;

    Vec2 PreferredSize(float width) override;
    void Populate(DrawContext& context, const Rect& rect) override;

    // The triangles of a fill in the rectangle's frame, uv over `uv`; exposed for checks of the
    // covered part.
    static void FillGeometry(const Rect& rect, Rect uv, FillMethod method, int origin, bool clockwise, float amount,
                             Color color, std::vector<Vertex>& vertices, std::vector<int>& indices);

private:
    Rect AspectRect(const Rect& rect) const;
    void Sliced(DrawContext& context, const Rect& rect, Color shade) const;

    float fillAmount_ = 1;
};

}  // namespace engine::ui
