#pragma once

#include "platform/ui/graphic.h"

namespace engine::ui {

// Overrides what layout groups read of an element; negative values mean "not set".
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

protected:
    void Awake() override;
    void OnDestroy() override;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places its active children in a row or a column. It runs in every frame's layout pass and
// on Rebuild(), which lays the children out at once (so their rectangles can be read).
// Children are anchored at the group's top-left corner.
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Rebuild();
    // Lays the children out in a box of this size.
    void Arrange(Vec2 size);
    // The group's sizes from its padding, spacing and children.
    float Minimum(int axis);
    float Preferred(int axis);
    float Flexible(int axis);
    bool horizontal() const { return horizontal_; }

protected:
    explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Element*> Children() const;
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float PaddingOf(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }

    bool horizontal_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

// Sizes its own element to its content's preferred (or minimum) size on each axis.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sets the element's size inside a parent of this size.
    void Fit(Vec2 parentSize);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// What layout reads of any element, axis 0 across and 1 up. `other` is the size on the other
// axis when known (a text's height depends on its width).
float MinSize(Element& element, int axis, float other = -1);
float PreferredSize(Element& element, int axis, float other = -1);
float FlexibleSize(Element& element, int axis);

// Rebuilds every layout group in a subtree, innermost first, then the outer ones.
void RebuildLayout(Element& root);

}  // namespace engine::ui
