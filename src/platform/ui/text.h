#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"

namespace engine::ui {

// A span of rich text with one look.
struct TextSpan {
    std::string text;
    bool bold = false;
    std::optional<Color> color;  // none: the label's colour
    int link = -1;               // index in the link ids
    bool underline = false;
};

// Rich text: <color=#RRGGBB> (or #RRGGBBAA, or a few names), <b>, <i> (drawn upright), <u>,
// <link="id"> and <br>, each closed by its </...>. A tag it does not know stays as text.
struct RichText {
    std::vector<TextSpan> spans;
    std::vector<std::string> links;
};
RichText ParseRichText(std::string_view source, bool bold);

// A text label: UTF-8, word wrap within its rectangle, alignment, line spacing, auto-size and
// rich-text links. Its layout and run textures are kept until something that shapes them
// changes, so an unchanged label makes no new texture frame after frame.
class Text : public Graphic {
public:
    struct Run {
        std::string text;
        bool bold = false;
        std::optional<Color> color;
        int link = -1;
        bool underline = false;
        float x = 0, width = 0;  // from the line's left end, canvas units
        std::shared_ptr<Texture> texture;
        bool rendered = false;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int fontSize = 0;  // after auto-size
        float lineHeight = 0;
        float width = 0, height = 0;
        bool fits = true;
    };

    Text() = default;
    explicit Text(std::string text, int fontSize = 36) : text_(std::move(text)), fontSize_(fontSize) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool richText() const { return richText_; }
    void SetRichText(bool rich);
    // Shrinks the text between the two sizes until it fits its box.
    void SetAutoSize(bool on, int minSize = 8, int maxSize = 60);
    bool autoSize() const { return autoSize_; }
    int minSize() const { return minSize_; }
    int maxSize() const { return maxSize_; }

    TextAnchor alignment = TextAnchor::UpperLeft;

    // The layout for the element's current rectangle (what is drawn).
    const Layout& CurrentLayout();
    // The size the text is drawn at, after auto-size.
    int resolvedFontSize() { return CurrentLayout().fontSize; }
    // The text's own size: the widest line unwrapped, and the height when wrapped at `width`.
    Vec2 PreferredSize(float width) override;
    float preferredWidth() { return PreferredSize(1e9f).x; }
    float preferredHeight();

    // The id of the link under a screen pixel (y up), if any.
    std::optional<std::string> LinkAt(Vec2 screenPixel);
    // Where each run of link `id` sits, in the element's frame.
    std::vector<Rect> LinkRects(std::string_view id);
    const std::vector<std::string>& linkIds();

    // The place before a character (counted in code points of the shown text), as a zero-wide
    // box one line tall in the element's frame: where a caret goes.
    Rect CaretRect(size_t index);

    void Populate(DrawContext& context, const Rect& rect) override;

private:
    struct Key {
        int version;  // of the text and its tags
        int fontSize, minSize, maxSize;
        bool bold, wrap, rich, autoSize;
        float lineSpacing, width, height, pixelsPerUnit;
        int fontGeneration;
        bool operator==(const Key&) const = default;
    };
    void Touch() { ++version_; }
    const Layout& LayoutFor(Vec2 size);
    Layout Build(int size, float width, float pixelsPerUnit) const;
    std::optional<Rect> LocalRect() const;
    template <class F>
    void EachRun(const Layout& layout, const Rect& rect, F&& f) const;
    float PixelsPerUnit() const;
    FontSource& Fonts() const;

    std::string text_;
    int fontSize_ = 36;
    bool bold_ = false;
    bool wordWrap_ = true;
    float lineSpacing_ = 1;
    bool richText_ = true;
    bool autoSize_ = false;
    int minSize_ = 8, maxSize_ = 60;
    int version_ = 0;

    RichText parsed_;
    int parsedVersion_ = -1;
    struct Cached {
        Key key;
        Layout layout;
    };
    static constexpr size_t kCachedLayouts = 3;
    std::vector<std::unique_ptr<Cached>> cache_;  // most recently used first
};

}  // namespace engine::ui
