#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/render/renderer.h"

namespace engine {

// Which face to draw a text with. Sizes are pixels of the em (the size a phone engine's label
// takes), so the interface layer passes its canvas size times its pixels per canvas unit.
struct FontKey {
    std::string family = "DejaVuSans";  // a registered font name
    int size = 32;
    bool bold = false;  // "<family>-Bold" when that is registered, else the face emboldened
    bool operator==(const FontKey&) const = default;
};

// Sizes of one line of text, in pixels. height is the face's height (about ascent + descent),
// whatever the text; lineHeight the distance from one baseline to the next.
struct TextMetrics {
    int width = 0, height = 0;
    int ascent = 0, descent = 0, lineHeight = 0;
};

// One line of text drawn white on clear, to be tinted by vertex colour. The texture is width x
// height pixels with the baseline at ascent from the top; none for an empty text or a font
// that could not be opened.
struct TextRun {
    std::shared_ptr<Texture> texture;
    int width = 0, height = 0, ascent = 0;
};

// Fonts through SDL_ttf, opened once per file and size, and a bounded cache of drawn texts, so
// an unchanged label never makes a texture twice. Texts are single lines of UTF-8: the caller
// lays out lines (wrapping, alignment, tags) with Measure and Fit and draws them with Render.
class FontLibrary {
public:
    // renderer may be null: measures still work, runs come without textures.
    explicit FontLibrary(Renderer* renderer, size_t cacheCapacity = 512);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The system folder with "DejaVuSans" and "DejaVuSans-Bold".
    static std::filesystem::path DefaultFontFolder();
    // Adds or replaces a font name; drops faces and texts already made with that name.
    void RegisterFont(const std::string& name, std::filesystem::path file);

    TextMetrics Measure(const FontKey& key, std::string_view utf8);
    // The longest start of utf8 (in bytes, on a character boundary) no wider than maxWidth.
    size_t Fit(const FontKey& key, std::string_view utf8, int maxWidth);
    TextRun Render(const FontKey& key, std::string_view utf8);
    // Whether the face has a glyph for every character (false without the font).
    bool CanDraw(const FontKey& key, std::string_view utf8);

    size_t cachedRuns() const { return runs_.size(); }
    size_t cacheCapacity() const { return capacity_; }
    int64_t texturesMade() const { return texturesMade_; }
    void ClearCache();

private:
    struct Face;
    Face* FaceFor(const FontKey& key);
    TextMetrics Estimate(const FontKey& key, std::string_view utf8) const;

    Renderer* renderer_;
    size_t capacity_;
    bool ttfStarted_ = false;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::string, bool> failedFiles_;  // a missing font is reported once
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Face>> faces_;

    struct CachedRun {
        std::string key;
        TextRun run;
    };
    std::list<CachedRun> runs_;  // most recently used first
    std::unordered_map<std::string, std::list<CachedRun>::iterator> runIndex_;
    int64_t texturesMade_ = 0;
};

}  // namespace engine
