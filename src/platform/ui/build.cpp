/*
 * Dresses an element through chained calls. Each setter writes straight to the element and returns
 * the builder, so nothing waits for a final step. Color and Raycast look up the graphic already on
 * the element, and Get throws when there is none, so the call that adds one comes first. The
 * rectangle setters share the same fields, so the later of two calls wins. Build and BuildCanvas
 * make the element that such a chain starts from.
 */
#include "platform/ui/build.h"

#include <memory>

namespace engine::ui {

Builder& Builder::Anchors(Vec2 min, Vec2 max) {
    rect().anchorMin = min;
    rect().anchorMax = max;
    return *this;
}
Builder& Builder::Pivot(Vec2 pivot) {
    rect().pivot = pivot;
    return *this;
}
Builder& Builder::Size(float width, float height) {
    rect().sizeDelta = {width, height};
    return *this;
}
Builder& Builder::Pos(float x, float y) {
    rect().anchoredPosition = {x, y};
    return *this;
}
// Uses the pivot as it is now, so Pivot goes before Stretch. With left 10, right 30 and pivot 0.5,
// the width delta is -40 and the x position 10 - 40 * 0.5 = -10, which puts the edges 10 and 30
// units inside the parent.
Builder& Builder::Stretch(float left, float bottom, float right, float top) {
    RectTransform& r = rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {-(left + right), -(bottom + top)};
    r.anchoredPosition = {left - (left + right) * r.pivot.x, bottom - (bottom + top) * r.pivot.y};
    return *this;
}
Builder& Builder::Scale(float scale) {
    e_->transform().localScale = {scale, scale, 1};
    return *this;
}
Builder& Builder::Rotation(float degrees) {
    e_->transform().localRotation = degrees;
    return *this;
}
Builder& Builder::Active(bool active) {
    e_->SetActive(active);
    return *this;
}

Builder& Builder::Canvas(int order, std::string layer) {
    auto& c = e_->AddComponent<ui::Canvas>();
    c.SetSorting(std::move(layer), order);
    return *this;
}

Builder& Builder::Image(const std::string& sprite, engine::Color color) {
    auto& image = e_->AddComponent<ui::Image>();
    if (!sprite.empty()) image.SetSprite(sprite);
    image.color = color;
    return *this;
}

Builder& Builder::Image(SpritePtr sprite, engine::Color color) {
    auto& image = e_->AddComponent<ui::Image>(std::move(sprite));
    image.color = color;
    return *this;
}

Builder& Builder::Color(engine::Color color) {
    Get<Graphic>().color = color;
    return *this;
}

Builder& Builder::Sliced(const std::string& sprite, engine::Color color) {
    Image(sprite, color);
    Get<ui::Image>().type = ui::Image::Type::Sliced;
    return *this;
}

Builder& Builder::Sliced(SpritePtr sprite, engine::Color color) {
    Image(std::move(sprite), color);
    Get<ui::Image>().type = ui::Image::Type::Sliced;
    return *this;
}

SpritePtr SlicedSprite(Runtime& runtime, const std::string& path, float border) {
    auto base = CanvasSystem::Of(runtime).LoadSprite(path);
    if (!base) return nullptr;
    // LoadSprite returns the same cached object to later callers, so the borders are changed on a
    // copy.
    auto sliced = std::make_shared<Sprite>(*base);
    for (float& b : sliced->border) b = border;
    return sliced;
}

Builder& Builder::Text(std::string text, int size, engine::Color color, TextAnchor alignment) {
    auto& t = e_->AddComponent<ui::Text>(std::move(text), size);
    t.color = color;
    t.alignment = alignment;
    return *this;
}

Builder& Builder::Button(std::function<void()> onClick) {
    auto& b = e_->AddComponent<ui::Button>();
    if (onClick) b.AddListener(std::move(onClick));
    return *this;
}

Builder& Builder::Toggle(bool on, std::function<void(bool)> onChange) {
    auto& t = e_->AddComponent<ui::Toggle>();
    // Set silently and before the listener is added, so `onChange` hears later changes but not the
    // starting value.
    t.SetIsOnWithoutNotify(on);
    if (onChange) t.AddListener(std::move(onChange));
    return *this;
}

Builder& Builder::Raycast(bool on) {
    Get<Graphic>().raycastTarget = on;
    return *this;
}

Builder Build(Element& parent, std::string name) {
    Element& e = parent.AddChild(std::move(name));
    e.rect();
    return Builder(e);
}

Builder BuildCanvas(Runtime& runtime, std::string name, int order, std::string layer) {
    Element& e = runtime.CreateElement(std::move(name));
    // PlacementOf applies a root's own rectangle while Refresh ignores it; stretched over the
    // whole canvas, both give the same place.
    e.rect().Stretch();
    auto& c = e.AddComponent<Canvas>();
    c.sortingLayerName = std::move(layer);
    c.sortingOrder = order;
    return Builder(e);
}

}  // namespace engine::ui
