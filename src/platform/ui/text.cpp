/*
 * Turns a string with simple markup into styled spans, wraps them into lines of runs for a box
 * size, then draws the runs or answers questions about them. LayoutFor is the centre: it parses
 * when the version has changed, builds a layout when its small cache holds none for the present
 * settings, and returns a reference into that cache. Drawing, preferred sizes, caret and link
 * queries all go through it. Drawing and the caret and link queries also share EachRun, so they
 * agree on where each run sits.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::ui {

namespace {

// Slack in layout units, so rounding in the measured widths does not wrap or reject text that just
// fits its box.
constexpr float kEpsilon = 0.01f;

// Six digits get full alpha: #FF8000 becomes 0xFF8000FF, which is 255, 128, 0, 255. Names match in
// lower case only. Anything else yields nullopt, which makes ParseRichText show the tag as plain
// text.
std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        uint32_t value = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
        // from_chars stops at the first character that is not a hex digit, so the end pointer must
        // be checked to reject a value such as 12345G.
        if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
        if (v.size() == 6) value = (value << 8) | 0xFF;
        return Color::Rgb(int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    }
    static const std::pair<std::string_view, Color> kNamed[] = {
        {"white", Color::White()},         {"black", Color::Black()},         {"red", Color::Rgb(255, 0, 0)},
        {"green", Color::Rgb(0, 255, 0)},  {"blue", Color::Rgb(0, 0, 255)},   {"yellow", Color::Rgb(255, 255, 0)},
        {"orange", Color::Rgb(255, 128, 0)}, {"purple", Color::Rgb(160, 32, 240)},
    };
    for (const auto& [name, color] : kNamed)
        if (v == name) return color;
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Length of the UTF-8 sequence starting with this byte.
size_t SequenceLength(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1; }

}  // namespace

// Collects characters in pending and closes them into a span whenever a tag changes the style.
// Unknown tags and a '<' without a '>' stay in the text as typed. When the bold argument is true
// every span is bold, and a closing tag cannot turn that off.
RichText ParseRichText(std::string_view s, bool bold) {
    RichText out;
    int boldDepth = 0;
    int underlineDepth = 0;
    std::vector<Color> colors;
    std::vector<int> links;
    std::string pending;
    // Stamps the pending text with the style in force now, so it has to run before a tag changes a
    // depth or a stack. A span styled like the one before is joined to it, so an empty bold pair
    // between two letters leaves a single span.
    auto flush = [&] {
        if (pending.empty()) return;
        TextSpan span{std::move(pending), bold || boldDepth > 0, colors.empty() ? std::nullopt : std::optional(colors.back()),
                      links.empty() ? -1 : links.back(), underlineDepth > 0};
        // A moved-from string has unspecified contents, so it is cleared before reuse.
        pending.clear();
        if (!out.spans.empty()) {
            TextSpan& last = out.spans.back();
            if (last.bold == span.bold && last.color == span.color && last.link == span.link &&
                last.underline == span.underline) {
                last.text += span.text;
                return;
            }
        }
        out.spans.push_back(std::move(span));
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                const size_t eq = tag.find('=');
                const std::string_view name = tag.substr(0, eq);
                const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
                bool known = true;
                if (name == "b" && value.empty()) {
                    flush();
                    ++boldDepth;
                } else if (name == "/b") {
                    flush();
                    // Depths stop at 0, so a stray closing tag cannot cancel a later opening one.
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (name == "u" && value.empty()) {
                    flush();
                    ++underlineDepth;
                } else if (name == "/u") {
                    flush();
                    underlineDepth = std::max(0, underlineDepth - 1);
                } else if ((name == "i" || name == "/i") && value.empty()) {
                    // Upright: the game ships no italic face.
                } else if (name == "color") {
                    if (auto c = ParseColor(value)) {
                        flush();
                        colors.push_back(*c);
                    } else {
                        known = false;
                    }
                } else if (name == "/color") {
                    flush();
                    // Colours nest: closing one returns to the enclosing colour, or to none when
                    // the stack is empty.
                    if (!colors.empty()) colors.pop_back();
                } else if (name == "link") {
                    flush();
                    // Spans refer to links by index. Each opening tag adds an entry, even when its
                    // id was used before.
                    out.links.emplace_back(Unquote(value));
                    links.push_back(static_cast<int>(out.links.size()) - 1);
                } else if (name == "/link") {
                    flush();
                    if (!links.empty()) links.pop_back();
                } else if (name == "br" || name == "br/") {
                    // The break has the style of the text around it, so no flush is needed; Build
                    // turns it into a new line.
                    pending += '\n';
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the '<' of a rejected tag is consumed here, so a real tag inside the rejected
        // stretch is still found.
        pending += s[i++];
    }
    flush();
    return out;
}

// ---- Text ----

void Text::SetText(std::string text) {
    // Returning early keeps the parsed spans and cached layouts for callers that set the same text
    // every frame.
    if (text == text_) return;
    text_ = std::move(text);
    Touch();
}
// Size, wrapping and line spacing are part of the cache key and do not affect parsing, so they
// need no Touch. Text, bold and rich text change the parsed spans and do.
void Text::SetFontSize(int size) { fontSize_ = std::max(1, size); }
void Text::SetBold(bool bold) { bold_ = bold; Touch(); }
void Text::SetWordWrap(bool wrap) { wordWrap_ = wrap; }
void Text::SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
void Text::SetRichText(bool rich) { richText_ = rich; Touch(); }
void Text::SetAutoSize(bool on, int minSize, int maxSize) {
    autoSize_ = on;
    minSize_ = std::max(1, minSize);
    // Keeps the maximum at or above the minimum, which the size search in LayoutFor relies on.
    maxSize_ = std::max(minSize_, maxSize);
}

FontSource& Text::Fonts() const { return CanvasSystem::Of(runtime()).fonts(); }
float Text::PixelsPerUnit() const { return CanvasSystem::Of(runtime()).pixelsPerUnit(); }

// Lays the spans out at one size. Breaks go at spaces; a word wider than the box is broken
// between characters.
Text::Layout Text::Build(int size, float maxWidth, float ppu) const {
    FontSource& fonts = Fonts();
    // Fonts are measured at a whole pixel size and the widths divided back into layout units: size
    // 15 at 1.5 pixels per unit is measured at 23 pixels. Populate and CaretRect repeat this
    // rounding and must stay in step with it.
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * ppu)));
    auto measure = [&](std::string_view t, bool b) { return fonts.Width(t, px, b) / ppu; };

    Layout layout;
    layout.fontSize = size;
    layout.lineHeight = fonts.LineHeight(px, bold_) / ppu * lineSpacing_;

    // The part of a word or gap that lies in one span. A word whose style changes midway has
    // several pieces but still wraps as a unit.
    struct Piece {
        std::string text;
        int span;
        float width;
    };
    // Starts with one line, so empty text still has the height of a line.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> widths(1, 0);
    std::vector<Piece> spaces;  // between the last word and the next, dropped at a break
    std::vector<Piece> word;
    float wordWidth = 0;

    auto place = [&](std::vector<Piece>& pieces, float w) {
        for (auto& p : pieces) lines.back().push_back(std::move(p));
        widths.back() += w;
        pieces.clear();
    };
    auto newLine = [&] {
        lines.emplace_back();
        widths.push_back(0);
        spaces.clear();
    };
    auto spacesWidth = [&] {
        float w = 0;
        for (const auto& p : spaces) w += p.width;
        return w;
    };
    auto endWord = [&] {
        if (word.empty()) return;
        const float gap = spacesWidth();
        // With a box of 100, a line at 60, a gap of 5 and a word of 40, the sum of 105 forces a
        // break. An empty line is never broken, or an overlong word would leave a blank line above
        // it.
        if (wordWrap_ && !lines.back().empty() && widths.back() + gap + wordWidth > maxWidth + kEpsilon) newLine();
        // Tested after the possible break above, so an overlong word starts on a line of its own
        // before it is cut.
        if (wordWrap_ && wordWidth > maxWidth + kEpsilon && lines.back().empty()) {
            // Too long for any line: cut between characters.
            for (auto& piece : word) {
                size_t at = 0;
                while (at < piece.text.size()) {
                    const size_t n = SequenceLength(static_cast<unsigned char>(piece.text[at]));
                    const std::string ch = piece.text.substr(at, n);
                    const float w = measure(ch, parsed_.spans[piece.span].bold);
                    // A line takes at least one character even if the box is narrower, so the
                    // cutting always moves on.
                    if (!lines.back().empty() && widths.back() + w > maxWidth + kEpsilon) newLine();
                    std::vector<Piece> one{{ch, piece.span, w}};
                    place(one, w);
                    at += n;
                }
            }
            word.clear();
        } else {
            place(spaces, gap);
            place(word, wordWidth);
        }
        wordWidth = 0;
    };

    for (int si = 0; si < static_cast<int>(parsed_.spans.size()); ++si) {
        const TextSpan& span = parsed_.spans[si];
        size_t at = 0;
        while (at < span.text.size()) {
            const char c = span.text[at];
            if (c == '\n') {
                // The held word belongs to the line before the break, so it is placed first.
                endWord();
                newLine();
                ++at;
                continue;
            }
            const bool isSpace = c == ' ' || c == '\t';
            // Takes a stretch of only blanks or only other characters. It ends with the span, but
            // the word stays open until a blank, a line break or the end of the text.
            size_t end = at;
            while (end < span.text.size() && span.text[end] != '\n' && ((span.text[end] == ' ' || span.text[end] == '\t') == isSpace)) ++end;
            std::string piece = span.text.substr(at, end - at);
            const float w = measure(piece, span.bold);
            if (isSpace) {
                endWord();
                // Blanks at the start of a line are dropped. Others wait for the next word, so
                // blanks at the end of a line are not laid out either.
                if (!lines.back().empty()) spaces.push_back({std::move(piece), si, w});
            } else {
                word.push_back({std::move(piece), si, w});
                wordWidth += w;
            }
            at = end;
        }
    }
    endWord();

    // Neighbouring pieces of one span become one run, measured as a whole.
    for (auto& pieces : lines) {
        Line& line = layout.lines.emplace_back();
        for (auto& p : pieces) {
            const TextSpan& span = parsed_.spans[p.span];
            if (!line.runs.empty() && line.runs.back().bold == span.bold && line.runs.back().color == span.color &&
                line.runs.back().link == span.link && line.runs.back().underline == span.underline) {
                line.runs.back().text += p.text;
            } else {
                line.runs.push_back({.text = std::move(p.text), .bold = span.bold, .color = span.color, .link = span.link,
                                     .underline = span.underline});
            }
        }
        float x = 0;
        for (Run& run : line.runs) {
            run.x = x;
            // Measured again because a joined run can differ in width from the sum of its pieces;
            // positions and the layout's width come from this measurement.
            run.width = measure(run.text, run.bold);
            x += run.width;
        }
        line.width = x;
        layout.width = std::max(layout.width, x);
    }
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

// The key gathers the settings a layout depends on, including the box, the pixel scale and the
// font generation. The returned reference points into a cache entry, which a later call can drop
// when the cache is full, so copy what must outlast another LayoutFor.
const Text::Layout& Text::LayoutFor(Vec2 size) {
    const float ppu = PixelsPerUnit();
    Key key{version_, fontSize_, minSize_, maxSize_, bold_, wordWrap_, richText_, autoSize_,
            lineSpacing_, size.x, size.y, ppu, CanvasSystem::Of(runtime()).fontGeneration()};
    for (size_t i = 0; i < cache_.size(); ++i) {
        if (cache_[i]->key == key) {
            // Moves the hit to the front, so [a, b, c] with a hit on c becomes [c, a, b]. The back
            // is then the least recently used entry, the one dropped first.
            std::rotate(cache_.begin(), cache_.begin() + static_cast<long>(i), cache_.begin() + static_cast<long>(i) + 1);
            return cache_.front()->layout;
        }
    }
    if (parsedVersion_ != version_) {
        // Without rich text the whole string is one span and tags appear as typed.
        parsed_ = richText_ ? ParseRichText(text_, bold_) : RichText{{TextSpan{text_, bold_, std::nullopt, -1}}, {}};
        parsedVersion_ = version_;
    }
    auto fits = [&](const Layout& l) { return l.width <= size.x + kEpsilon && l.height <= size.y + kEpsilon; };
    Layout result;
    if (autoSize_) {
        // The largest size that fits; the smallest when none does.
        int lo = minSize_, hi = maxSize_;
        result = Build(lo, size.x, ppu);
        if (fits(result)) {
            while (lo < hi) {
                // Rounds up, or lo 16 and hi 17 would give 16 forever. From 10 to 20 with 16 the
                // largest fit, it tries 15 (fits), 18 (too big), 16 (fits), 17 (too big) and ends
                // at 16. This relies on a larger size not fitting once a smaller one fails.
                const int mid = (lo + hi + 1) / 2;
                Layout candidate = Build(mid, size.x, ppu);
                if (fits(candidate)) {
                    lo = mid;
                    result = std::move(candidate);
                } else {
                    hi = mid - 1;
                }
            }
        }
    } else {
        result = Build(fontSize_, size.x, ppu);
    }
    result.fits = fits(result);
    // A few layouts are kept: the drawn one and those that layout groups ask for.
    if (cache_.size() >= kCachedLayouts) cache_.pop_back();
    cache_.insert(cache_.begin(), std::make_unique<Cached>(Cached{std::move(key), std::move(result)}));
    return cache_.front()->layout;
}

std::optional<Rect> Text::LocalRect() const {
    auto* system = CanvasSystem::Find(*this);
    if (!system) return std::nullopt;
    auto placement = system->PlacementOf(element());
    if (!placement) return std::nullopt;
    return placement->rect;
}

const Text::Layout& Text::CurrentLayout() {
    const auto rect = LocalRect();
    // Without a placement the box is practically unbounded, so lines break only where the text
    // says so.
    return LayoutFor(rect ? rect->size() : Vec2{1e9f, 1e9f});
}

Vec2 Text::PreferredSize(float width) {
    // Preferred sizes ignore auto-size, as a label's natural size is its own font size.
    const bool wasAuto = autoSize_;
    // autoSize_ is in the cache key, so these layouts stay apart from the drawn ones. It has to be
    // restored before returning, or drawing would stop fitting the text.
    autoSize_ = false;
    // The width is that of the longest unwrapped line, while the height is for text wrapped at the
    // given width. The two come from different layouts.
    const float w = LayoutFor({1e9f, 1e9f}).width;
    const float h = LayoutFor({width, 1e9f}).height;
    autoSize_ = wasAuto;
    return {w, h};
}

float Text::preferredHeight() {
    const auto rect = LocalRect();
    return PreferredSize(rect ? rect->width : 1e9f).y;
}

// Calls f with each run and its box, in the frame of rect with y upwards. The spare height is
// split by the vertical anchor: a rect of 0..100 with a layout 40 high and a factor of 0.5 puts
// the top at 70, and lines hang down from there. A layout larger than the rect spills over it.
template <class F>
void Text::EachRun(const Layout& layout, const Rect& rect, F&& f) const {
    const float top = rect.y + rect.height - (rect.height - layout.height) * AnchorFromTop(alignment);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        const float x0 = rect.x + (rect.width - line.width) * AnchorX(alignment);
        const float lineTop = top - layout.lineHeight * static_cast<float>(i);
        for (const Run& run : line.runs) f(run, Rect{x0 + run.x, lineTop - layout.lineHeight, run.width, layout.lineHeight});
    }
}

void Text::Populate(DrawContext& context, const Rect& rect) {
    LayoutFor(rect.size());
    // LayoutFor leaves its result at the front of the cache; taking it from there gives write
    // access for storing the textures.
    Layout& layout = cache_.front()->layout;
    const float ppu = PixelsPerUnit();
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * ppu)));
    FontSource& fonts = Fonts();
    // Textures are made once per run and kept with the layout.
    for (Line& line : layout.lines)
        for (Run& run : line.runs)
            if (!run.rendered) {
                run.texture = fonts.Render(run.text, px, run.bold);
                // Set even when Render returns nothing, so such a run is not rendered again every
                // frame; drawing skips it.
                run.rendered = true;
            }
    const Color base = FinalColor(context.alpha());
    EachRun(layout, rect, [&](const Run& run, const Rect& box) {
        if (!run.texture) return;
        Color c = base;
        // A run's own colour is multiplied by the tint, and its alpha by the base alpha, so
        // coloured words fade with the rest: alpha 1 under a base of 0.5 draws at 0.5.
        if (run.color) c = {run.color->r * tint.r, run.color->g * tint.g, run.color->b * tint.b, run.color->a * base.a};
        const float w = static_cast<float>(run.texture->width()) / ppu;
        const float h = static_cast<float>(run.texture->height()) / ppu;
        const float lineBox = layout.lineHeight;
        // The quad takes its size from the texture and is aligned to the top of the line box, so
        // extra line spacing falls below the glyphs.
        context.Quad(run.texture.get(), {box.x, box.y + lineBox - h, w, h}, c);
        if (run.underline) {
            // A rule just under the baseline, a twelfth of the size thick.
            const float thickness = std::max(1.f / ppu, static_cast<float>(layout.fontSize) / 12.f);
            context.Quad(nullptr, {box.x, box.y + lineBox - h + static_cast<float>(layout.fontSize) * 0.1f, w, thickness}, c);
        }
    });
}

// The index counts code points over the laid-out runs. On the border between two runs the caret
// takes the end of the earlier one: with runs of 3 and 4, index 3 is the end of the first and
// index 5 is two characters into the second. An index past the end gives the end of the last run.
Rect Text::CaretRect(size_t index) {
    const auto rect = LocalRect();
    const Rect box = rect ? *rect : Rect{0, 0, 1e9f, 1e9f};
    const Layout& layout = LayoutFor(box.size());
    const float ppu = PixelsPerUnit();
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * ppu)));
    std::optional<Rect> found;
    // The answer when there are no runs at all, as for empty text.
    Rect last{box.x + (box.width) * AnchorX(alignment), box.y + box.height - layout.lineHeight, 0, layout.lineHeight};
    size_t seen = 0;
    EachRun(layout, box, [&](const Run& run, const Rect& at) {
        if (found) return;
        const size_t n = CountCodePoints(run.text);
        if (index <= seen + n) {
            size_t bytes = 0;
            // Turns the code point count into a byte offset, so the measured prefix does not end
            // inside a multi-byte character.
            for (size_t k = 0; k < index - seen; ++k) bytes += SequenceLength(static_cast<unsigned char>(run.text[bytes]));
            const float w = Fonts().Width(std::string_view(run.text).substr(0, bytes), px, run.bold) / ppu;
            found = Rect{at.x + w, at.y, 0, at.height};
        }
        seen += n;
        last = Rect{at.x + at.width, at.y, 0, at.height};
    });
    return found ? *found : last;
}

const std::vector<std::string>& Text::linkIds() {
    // Parsing happens inside LayoutFor, so a layout is asked for first to bring the links up to
    // date with the text.
    CurrentLayout();
    return parsed_.links;
}

// Gives one rectangle per run, so a link that wraps or changes style yields several. Ids are
// compared as text, so separate links sharing an id are returned together. The list is empty
// without a placement.
std::vector<Rect> Text::LinkRects(std::string_view id) {
    std::vector<Rect> out;
    const auto rect = LocalRect();
    if (!rect) return out;
    const Layout& layout = LayoutFor(rect->size());
    EachRun(layout, *rect, [&](const Run& run, const Rect& box) {
        if (run.link >= 0 && parsed_.links[run.link] == id) out.push_back(box);
    });
    return out;
}

std::optional<std::string> Text::LinkAt(Vec2 screenPixel) {
    auto* system = CanvasSystem::Find(*this);
    if (!system) return std::nullopt;
    auto placement = system->PlacementOf(element());
    if (!placement) return std::nullopt;
    const auto inverse = placement->toCanvas.Inverse();
    if (!inverse) return std::nullopt;
    // Takes the pixel to canvas units and then into the text's own frame, where EachRun's boxes
    // lie.
    const Vec2 local = inverse->Apply(system->ScreenToCanvas(screenPixel));
    const Layout& layout = LayoutFor(placement->rect.size());
    std::optional<std::string> found;
    EachRun(layout, placement->rect, [&](const Run& run, const Rect& box) {
        // Boxes span the full line height, so a hit between the glyphs counts too. The id is
        // copied out and stays valid after the text changes.
        if (!found && run.link >= 0 && box.Contains(local)) found = parsed_.links[run.link];
    });
    return found;
}

}  // namespace engine::ui
