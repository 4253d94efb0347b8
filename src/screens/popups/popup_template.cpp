/*
 * Builds popups in code: a root with its transition component, a panel, and the titles, texts,
 * buttons and pictures placed on it. PopupTemplate wraps BuildPopup and a caller's fill function
 * into a template, and OpenPopup instantiates that under a layer. BuildPopup returns PopupParts,
 * which the PopupTitle, PopupText and button helpers take to find the panel. For the fade-in kind
 * the helpers also register what they build with its manager, so they belong inside fill, before
 * that manager's Start reads the lists.
 */
#include "screens/popups/popup_template.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/image.h"
#include "platform/ui/canvas.h"
#include "presentation/fonts/font_attachment.h"

namespace ui = engine::ui;
using engine::Color;
using engine::Element;
using engine::Vec2;

namespace {

using ui::SlicedSprite;

ui::Builder Sliced(Element& parent, std::string name, engine::SpritePtr sprite, Color color) {
    return ui::Build(parent, std::move(name)).Sliced(std::move(sprite), color);
}

// A label with a font style, and the style's look built in for runs without the styles file.
ui::Builder StyledText(Element& parent, std::string name, std::string text, const char* style, int size,
                       Color color, bool bold) {
    auto b = ui::Build(parent, std::move(name)).Stretch().Text(std::move(text), size, color);
    auto& label = b.Get<ui::Text>();
    label.SetBold(bold);
    // The text may shrink to size 8 to fit its box but does not grow past the requested size.
    label.SetAutoSize(true, 8, size);
    // Labels take no raycasts, so a tap on a button's caption is left to the button.
    label.raycastTarget = false;
    b.Add<Vantor::Fonts::FontAttachment>(style);
    return b;
}

// Pictures made in code where the resource folder has none: the night sky and the planets.
engine::SpritePtr Generated(engine::Runtime& runtime, const engine::Image& pixels) {
    auto* renderer = runtime.TryGet<engine::Renderer>();
    // Without a renderer there is no texture to make; BuildIrregular checks for the missing sky
    // picture and uses a flat colour.
    if (!renderer) return nullptr;
    return engine::MakeSprite(renderer->CreateTexture(pixels.width, pixels.height, pixels.pixels));
}

engine::Image NightSky() {
    // One pixel wide is enough, as the colour changes only from row to row. Dividing by kHeight -
    // 1 makes the last row, 63, exactly the bottom colour.
    constexpr int kHeight = 64;
    engine::Image sky(1, kHeight);
    const Color top = Color::Rgb(24, 22, 58, 235), bottom = Color::Rgb(62, 46, 104, 235);
    for (int y = 0; y < kHeight; ++y)
        sky.at(0, y) = engine::PackRgba(engine::Lerp(top, bottom, float(y) / (kHeight - 1)));
    return sky;
}

// A disc lit from the upper left, with a soft edge.
engine::Image Planet(Color base) {
    constexpr int kSize = 128;
    engine::Image disc(kSize, kSize);
    // One pixel short of half the size, here 63, so the disc keeps clear of the picture's border.
    const float r = kSize / 2.f - 1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's centre in units of the radius, so the rim lies at distance
            // 1.
            const float dx = (x + 0.5f - kSize / 2.f) / r, dy = (y + 0.5f - kSize / 2.f) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls from 1 to 0 across the outermost pixel of the radius; anything beyond
            // the rim is skipped and keeps the new image's initial value.
            const float edge = std::clamp((1 - d) * r, 0.f, 1.f);
            if (edge <= 0) continue;
            // The centre gets 0.75. Towards the upper left dx + dy is negative and the light rises
            // to its cap of 1.15; towards the lower right it falls to 0.45. As it can pass 1, the
            // channels below are capped: 242 / 255 x 1.15 is about 1.09 and becomes 1.
            const float light = std::clamp(0.75f - 0.35f * (dx + dy), 0.45f, 1.15f);
            Color c{std::min(1.f, base.r * light), std::min(1.f, base.g * light),
                    std::min(1.f, base.b * light), edge};
            disc.at(x, y) = engine::PackRgba(c);
        }
    return disc;
}

ui::Builder PanelOf(Element& parent, const PopupLook& look) {
    auto panel = Sliced(parent, "Panel", SlicedSprite(parent.runtime(), "UI/panel", 32), look.panelColor)
                     .Anchor({0.5f, 0.5f})
                     .Size(look.panelSize.x, look.panelSize.y);
    return panel;
}

PopupParts BuildStandard(Element& root, const PopupLook& look) {
    root.rect().Stretch();
    // The transition takes it from clear to half black.
    root.AddComponent<ui::Image>().color = Color::Black().WithAlpha(0.5f);
    // The root itself is the dimming layer and the panel is its child, so removing the layer takes
    // the whole popup with it.
    PopupParts parts{.root = &root, .panel = &PanelOf(root, look).element()};
    // Just one manager is created, and only its own pointer in parts is set; transition points to
    // the same object for code that does not care which kind it is.
    if (look.kind == PopupKind::FadeIn) {
        auto& fade = root.AddComponent<PopupFadeInManager>();
        fade.popup = parts.panel;
        fade.blackLayer = &root;
        parts.fadeInManager = &fade;
        parts.transition = &fade;
    } else {
        auto& slide = root.AddComponent<PopupManager>();
        slide.popup = parts.panel;
        slide.blackLayer = &root;
        parts.popupManager = &slide;
        parts.transition = &slide;
    }
    return parts;
}

PopupParts BuildIrregular(Element& root, const PopupLook& look) {
    engine::Runtime& runtime = root.runtime();
    // The transition lifts its own element by a sixth of the panel's height and the panel as
    // much again; the sky reaches that far below the screen, and its stage is the screen itself.
    const float lift = look.panelSize.y / 6.666f;
    // The manager's Awake works out the same offset from the panel's height, so the divisor 6.666
    // has to match the one there. A panel 1000 high gives a lift of about 150 and a sky 300 taller
    // than the screen.
    auto& rect = root.rect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 2 * lift};
    rect.anchoredPosition = {0, lift};
    auto& sky = root.AddComponent<ui::Image>(Generated(runtime, NightSky()));
    if (!sky.sprite) sky.color = Color::Rgb(24, 22, 58);
    Element& stage = ui::Build(root, "Stage").Stretch(0, 0, 0, 2 * lift);

    auto& m = root.AddComponent<IrregularPopupFadeInManager>();
    m.blackBackground = &sky;
    // Anchors are fractions of the stage, so the decorations keep their relative places on any
    // screen shape. They take no raycasts and so do not catch taps.
    auto decoration = [&stage](std::string name, engine::SpritePtr sprite, Vec2 anchor, float size) {
        return &ui::Build(stage, std::move(name))
                    .Anchor(anchor)
                    .Size(size, size)
                    .Image(std::move(sprite))
                    .Raycast(false)
                    .Get<ui::Image>();
    };
    m.planet1 =
        decoration("Planet1", Generated(runtime, Planet(Color::Rgb(242, 140, 90))), {0.16f, 0.84f}, 250);
    m.planet2 =
        decoration("Planet2", Generated(runtime, Planet(Color::Rgb(150, 128, 214))), {0.86f, 0.1f}, 330);
    // Loaded once and shared by the six stars and the final one.
    auto star = ui::CanvasSystem::Of(runtime).LoadSprite("Icons/star_unlocked");
    struct Place {
        Vec2 anchor;
        float size;
    };
    constexpr Place kStars[] = {{{0.1f, 0.6f}, 70},   {{0.88f, 0.9f}, 90}, {{0.9f, 0.52f}, 60},
                                {{0.14f, 0.27f}, 80}, {{0.7f, 0.2f}, 56},  {{0.55f, 0.95f}, 64}};
    // Runs in step with kStars: entry i gets the place and size of entry i, so both lists need six
    // entries in the same order.
    engine::Ref<ui::Image>* stars[] = {&m.star1, &m.star2, &m.star3, &m.star4, &m.star5, &m.star6};
    for (size_t i = 0; i < 6; ++i)
        *stars[i] = decoration("Star" + std::to_string(i + 1), star, kStars[i].anchor, kStars[i].size);

    PopupParts parts{.root = &root, .panel = &PanelOf(stage, look).element()};
    m.popup = parts.panel;
    // Flashes where the panel vanishes.
    auto* flash = decoration("FinalStar", star, {0.5f, 0.5f}, 360);
    // The panel rests at this same offset within the stage, so the star is centred on it.
    flash->element().rect().anchoredPosition = {0, lift};
    // The final star is not among Decorations(), so Awake does not hide it; a scale of 0 keeps it
    // out of sight until PlayClosing grows it.
    flash->element().transform().localScale = {0, 0, 0};
    m.finalStar = flash;
    parts.irregularManager = &m;
    parts.transition = &m;
    return parts;
}

}  // namespace

PopupParts BuildPopup(Element& root, const PopupLook& look) {
    return look.kind == PopupKind::Irregular ? BuildIrregular(root, look) : BuildStandard(root, look);
}

// The template holds its own look and fill, so it can be instantiated many times, each with fresh
// parts. The parts live only while the root is being built: handlers made in fill must copy the
// pointers they need and not keep a reference to the struct. An empty fill gives a bare panel.
engine::Template PopupTemplate(std::string name, PopupLook look, std::function<void(PopupParts&)> fill) {
    return {std::move(name), [look, fill = std::move(fill)](Element& root) {
                PopupParts parts = BuildPopup(root, look);
                if (fill) fill(parts);
            }};
}

Element& OpenPopup(const engine::Template& popup, Element& popupLayer) {
    Element& root = popupLayer.runtime().Instantiate(popup, popupLayer);
    root.transform().localScale = {1, 1, 1};
    return root;
}

Element& OpenPopup(const engine::Template& popup, Element& popupLayer, const std::string& sortingLayer,
                   int sortingOrder) {
    Element& root = OpenPopup(popup, popupLayer);
    // An existing canvas is reused, so the root does not end up with two; with its own canvas the
    // popup can be sorted apart from its layer.
    auto* canvas = root.GetComponent<ui::Canvas>();
    if (!canvas) canvas = &root.AddComponent<ui::Canvas>();
    canvas->SetSorting(sortingLayer, sortingOrder);
    return root;
}

ui::Builder PopupTitle(const PopupParts& parts, std::string text) {
    // The anchors span the panel's top edge, so the width of -120 is relative: a panel 900 wide
    // gives a title 780 wide. It starts 60 below the edge.
    auto box =
        ui::Build(*parts.panel, "Title").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-120, 110).Pos(0, -60);
    StyledText(box, "Text", std::move(text), "popup.title", 64, kPopupInk, true)
        .Get<ui::Text>()
        .SetWordWrap(false);
    return box;
}

ui::Builder PopupText(const PopupParts& parts, std::string text) {
    auto box = ui::Build(*parts.panel, "Body").Stretch(80, 300, 80, 200);
    StyledText(box, "Text", std::move(text), "popup.body", 42, kPopupInk, false);
    return box;
}

// Builds a pill button at an offset from the panel's centre, with its icon and label as children.
// An empty icon name means no icon.
ui::Builder PopupButton(const PopupParts& parts, std::string name, std::string label, Color color,
                        Vec2 position, std::function<void()> onClick, const std::string& icon) {
    auto button =
        Sliced(*parts.panel, std::move(name), SlicedSprite(parts.panel->runtime(), "UI/pill", 47), color)
            .Anchor({0.5f, 0.5f})
            .Size(600, 140)
            .Pos(position.x, position.y)
            .Button(std::move(onClick));
    Element* iconElement = nullptr;
    if (!icon.empty())
        iconElement = &ui::Build(button, "Icon")
                           .Anchor({0, 0.5f})
                           .Size(96, 96)
                           .Pos(90, 0)
                           .Image(icon)
                           .Raycast(false)
                           .element();
    auto text = StyledText(button, "Label", std::move(label), "popup.button", 48, Color::White(), true);
    // With an icon the label starts 150 in and not 40, leaving room for the picture.
    if (iconElement)
        text.Stretch(150, 10, 40, 10);
    else
        text.Stretch(40, 10, 40, 10);
    // Only the fade-in kind keeps these lists: buttons are switched off when closing starts, and
    // icons may wiggle.
    if (auto* fade = parts.fadeInManager) {
        fade->buttons.push_back(&button.element());
        if (iconElement) fade->buttonIcons.push_back(iconElement);
    }
    return button;
}

ui::Builder PopupCloseButton(const PopupParts& parts, std::function<void()> onClick) {
    // With no handler given, the button closes the popup. It keeps a reference to the transition
    // and not to parts, which is gone by the time of a tap, and checks it before the call.
    if (!onClick)
        onClick = [transition = engine::Ref<PopupTransition>(parts.transition)] {
            if (transition) transition->ClosePopup();
        };
    auto button =
        Sliced(*parts.panel, "CloseButton", SlicedSprite(parts.panel->runtime(), "UI/pill", 47), kPopupCoral)
            .Anchor({1, 1})
            .Size(120, 120)
            .Pos(-36, -36)
            .Button(std::move(onClick));
    StyledText(button, "Label", "X", "popup.button", 56, Color::White(), true);
    if (auto* fade = parts.fadeInManager) fade->buttons.push_back(&button.element());
    return button;
}

ui::Builder PopupTopImage(const PopupParts& parts, const std::string& sprite, Vec2 size) {
    // Centred on the panel's top edge and raised by 15% of its own height, so a picture 200 high
    // moves up 30.
    auto image = ui::Build(*parts.panel, "TopImage")
                     .Anchor({0.5f, 1})
                     .Size(size.x, size.y)
                     .Pos(0, size.y * 0.15f)
                     .Image(sprite)
                     .Raycast(false);
    // Having an entry here is what lets the button icons wiggle, as the manager's Start skips them
    // when the list is empty.
    if (auto* fade = parts.fadeInManager) fade->topImages.push_back(&image.element());
    return image;
}
