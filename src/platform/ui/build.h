#pragma once

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine::ui {

// Builds interface elements in code, one line per element:
//   ui::Build(panel, "Play").Anchor({0.5f, 0}).Size(400, 120).Pos(0, 200)
//       .Image("Buttons/green").Button([&] { Play(); });
//   ui::Build(panel, "Title").Stretch().Text("Hello", 64, Color::White());
class Builder {
public:
    explicit Builder(Element& element) : e_(&element) {}

    Element& element() const { return *e_; }
    operator Element&() const { return *e_; }
    RectTransform& rect() const { return e_->rect(); }
    // A child of this element, to build further.
    Builder Child(std::string name) const { return Builder(e_->AddChild(std::move(name))); }

    // --- Rectangle and transform.
    Builder& Anchors(Vec2 min, Vec2 max);
    Builder& Anchor(Vec2 both) { return Anchors(both, both); }
    Builder& Pivot(Vec2 pivot);
    Builder& Size(float width, float height);
    Builder& Pos(float x, float y);
    // Fills the parent, less these margins.
    Builder& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    Builder& Scale(float scale);
    Builder& Rotation(float degrees);
    Builder& Active(bool active);

    // --- Components, each returning the builder; the added component is reached with Get<T>().
    Builder& Canvas(int order = 0, std::string layer = "Default");
    Builder& Image(const std::string& sprite = {}, Color color = Color::White());
    Builder& Image(SpritePtr sprite, Color color = Color::White());
    Builder& Color(engine::Color color);  // of the element's graphic
    // A nine-sliced panel picture.
    Builder& Sliced(const std::string& sprite, engine::Color color = engine::Color::White());
    Builder& Sliced(SpritePtr sprite, engine::Color color = engine::Color::White());
    Builder& Text(std::string text, int size = 36, engine::Color color = engine::Color::White(),
                  TextAnchor alignment = TextAnchor::MiddleCenter);
    Builder& Button(std::function<void()> onClick = {});
    Builder& Toggle(bool on, std::function<void(bool)> onChange = {});
    // Whether the element's graphic catches pointers.
    Builder& Raycast(bool on);

    template <class T, class... Args>
    Builder& Add(Args&&... args) {
        e_->AddComponent<T>(std::forward<Args>(args)...);
        return *this;
    }
    // Runs `f` on the element's T, adding one first when it has none.
    template <class T, class F>
    Builder& With(F&& f) {
        T* t = e_->GetComponent<T>();
        if (!t) t = &e_->AddComponent<T>();
        f(*t);
        return *this;
    }
    template <class T>
    T& Get() const {
        T* t = e_->GetComponent<T>();
        if (!t) throw std::logic_error("interface element '" + e_->name() + "' has no such component");
        return *t;
    }
    // Hands out the element's T, for code that keeps it.
    template <class T>
    Builder& Keep(T*& out) {
        out = &Get<T>();
        return *this;
    }

private:
    Element* e_;
};

// A picture of the resource folder nine-sliced with corners of `border` pixels on every side;
// null when there is no such picture.
SpritePtr SlicedSprite(Runtime& runtime, const std::string& path, float border);

// A new interface element under `parent`.
Builder Build(Element& parent, std::string name);
// A new root element of the active scene with a canvas.
Builder BuildCanvas(Runtime& runtime, std::string name, int order = 0, std::string layer = "Default");

}  // namespace engine::ui
