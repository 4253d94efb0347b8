/*
 * Opens fonts with SDL_ttf, measures text and turns it into textures. Measuring, fitting and
 * rendering get their font from FaceFor, which opens each family, size and style on first use and
 * keeps it. Without a font, Measure and Fit work from estimates, so layout goes on while nothing
 * is drawn. Render keeps its results in a list ordered by last use, with an index by key into that
 * list; the two must change together.
 */
#include "platform/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/image.h"

namespace engine {

namespace {

constexpr int kMaxFontSize = 512;

size_t CountCodepoints(std::string_view utf8) {
    // Continuation bytes have the form 10xxxxxx and are left out, so a two-byte letter counts
    // once.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// Byte offset just past the first `characters` characters.
size_t ByteOffsetOf(std::string_view utf8, int characters) {
    size_t i = 0;
    for (int seen = 0; i < utf8.size(); ++i) {
        if ((uint8_t(utf8[i]) & 0xC0) != 0x80) {
            // Returns at the start of the next character, so no character is split: in "aéb" two
            // characters end at offset 3. Asking for more than there are gives the full size.
            if (seen == characters) return i;
            ++seen;
        }
    }
    return utf8.size();
}

}  // namespace

struct FontLibrary::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

std::filesystem::path FontLibrary::DefaultFontFolder() { return "/usr/share/fonts/truetype/dejavu"; }

FontLibrary::FontLibrary(Renderer* renderer, size_t cacheCapacity)
    : renderer_(renderer), capacity_(std::max<size_t>(1, cacheCapacity)) {
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        LogError(std::string("Cannot start the font engine: ") + TTF_GetError());
    }
    files_["DejaVuSans"] = DefaultFontFolder() / "DejaVuSans.ttf";
    files_["DejaVuSans-Bold"] = DefaultFontFolder() / "DejaVuSans-Bold.ttf";
}

FontLibrary::~FontLibrary() {
    runs_.clear();
    runIndex_.clear();
    faces_.clear();  // before TTF_Quit: closing a font after it crashes
    if (ttfStarted_) TTF_Quit();
}

void FontLibrary::RegisterFont(const std::string& name, std::filesystem::path file) {
    // Forgets earlier failures under the name and the path, so FaceFor tries again. The path is
    // read before the move below empties it.
    failedFiles_.erase(name);
    failedFiles_.erase(file.string());
    files_[name] = std::move(file);
    // Matching by prefix also drops the "-Bold" faces of a family. Other families that start with
    // the same name merely get reopened.
    std::erase_if(faces_, [&](const auto& entry) { return std::get<0>(entry.first).starts_with(name); });
    ClearCache();
}

void FontLibrary::ClearCache() {
    runs_.clear();
    runIndex_.clear();
}

// Returns the open face for a key, or null when the engine, the name or the file fails. The
// library keeps ownership, and the pointer holds until RegisterFont drops the face.
FontLibrary::Face* FontLibrary::FaceFor(const FontKey& key) {
    if (!ttfStarted_) return nullptr;
    std::string name = key.family;
    bool embolden = key.bold;
    // A registered bold file is preferred; otherwise the regular face is thickened by SDL_ttf.
    if (key.bold && files_.count(key.family + "-Bold")) {
        name = key.family + "-Bold";
        embolden = false;
    }
    const int size = std::clamp(key.size, 1, kMaxFontSize);
    // The style is set on the font itself, so a thickened face needs an entry apart from the
    // regular one.
    auto faceKey = std::make_tuple(name, size, embolden);
    if (auto it = faces_.find(faceKey); it != faces_.end()) return it->second.get();

    auto file = files_.find(name);
    if (file == files_.end()) {
        // Remembering the failure limits this message to one per name until the font is
        // registered.
        if (!failedFiles_[name]) LogError("Font " + name + " is not known; its texts are not drawn");
        failedFiles_[name] = true;
        return nullptr;
    }
    const std::string path = file->second.string();
    if (failedFiles_[path]) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        LogError("Cannot open the font " + name + " (" + path + "): " + TTF_GetError() + "; its texts are not drawn");
        failedFiles_[path] = true;
        return nullptr;
    }
    if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    auto face = std::make_unique<Face>();
    face->font = font;
    return faces_.emplace(faceKey, std::move(face)).first->second.get();
}

// At size 100 this gives ascent 93, descent 24, line height 117 and 60 per character, so five
// characters are 300 wide.
TextMetrics FontLibrary::Estimate(const FontKey& key, std::string_view utf8) const {
    // Roughly the shape of the default face, so layout stays sensible without a font.
    const float size = float(std::clamp(key.size, 1, kMaxFontSize));
    TextMetrics m;
    m.ascent = int(std::lround(size * 0.93f));
    m.descent = int(std::lround(size * 0.24f));
    m.height = m.ascent + m.descent;
    m.lineHeight = int(std::lround(size * 1.17f));
    m.width = int(std::lround(float(CountCodepoints(utf8)) * size * 0.6f));
    return m;
}

TextMetrics FontLibrary::Measure(const FontKey& key, std::string_view utf8) {
    Face* face = FaceFor(key);
    if (!face) return Estimate(key, utf8);
    TextMetrics m;
    m.ascent = TTF_FontAscent(face->font);
    // SDL_ttf reports the descent as a negative number below the baseline; here it is a positive
    // distance.
    m.descent = -TTF_FontDescent(face->font);
    m.height = TTF_FontHeight(face->font);
    m.lineHeight = TTF_FontLineSkip(face->font);
    if (!utf8.empty()) {
        // The view need not end in a zero byte, which the C call requires.
        const std::string text(utf8);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(face->font, text.c_str(), &w, &h) == 0) m.width = w;
    }
    return m;
}

// Returns how many bytes of the text fit, not how many characters, so the result can be used
// directly to cut the string.
size_t FontLibrary::Fit(const FontKey& key, std::string_view utf8, int maxWidth) {
    if (utf8.empty() || maxWidth <= 0) return 0;
    Face* face = FaceFor(key);
    if (!face) {
        const int per = std::max(1, Estimate(key, "M").width);
        // At size 20 a character is estimated at 12, so a width of 100 takes 8 characters.
        return ByteOffsetOf(utf8, maxWidth / per);
    }
    const std::string text(utf8);
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(face->font, text.c_str(), maxWidth, &extent, &count) != 0) return 0;
    return ByteOffsetOf(utf8, count);
}

bool FontLibrary::CanDraw(const FontKey& key, std::string_view utf8) {
    Face* face = FaceFor(key);
    if (!face) return false;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = uint8_t(utf8[i]);
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits: C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9. The bound in the loop stops a cut-off sequence from
        // being read past the end.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        uint32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + size_t(k) < utf8.size(); ++k) codepoint = codepoint << 6 | (uint8_t(utf8[i + size_t(k)]) & 0x3F);
        i += size_t(extra) + 1;
        // Control characters such as a line break need no glyph and do not count against the font.
        if (codepoint >= 0x20 && !TTF_GlyphIsProvided32(face->font, codepoint)) return false;
    }
    return true;
}

// Looks the text up in the cache first, and otherwise measures and draws it. Without a face, a
// renderer or any text, the run carries its metrics and no texture, and is cached all the same.
TextRun FontLibrary::Render(const FontKey& key, std::string_view utf8) {
    std::string cacheKey = key.family;
    cacheKey += '\x1f';
    cacheKey += std::to_string(key.size);
    // The separators keep size, weight and text from running together. The literal is split
    // because "\x1fb" would read the b as part of the hex number.
    cacheKey += key.bold ? "\x1f" "b\x1f" : "\x1f" "r\x1f";
    cacheKey += utf8;
    if (auto it = runIndex_.find(cacheKey); it != runIndex_.end()) {
        // splice moves the node to the front without invalidating iterators, so the index needs no
        // update.
        runs_.splice(runs_.begin(), runs_, it->second);
        return it->second->run;
    }

    const TextMetrics m = Measure(key, utf8);
    TextRun run{nullptr, m.width, m.height, m.ascent};
    Face* face = FaceFor(key);
    if (face && renderer_ && !utf8.empty()) {
        const std::string text(utf8);
        // Drawn in white whatever the caller wants, which is why the cache key holds no colour.
        if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(face->font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA8888, 0)) {
                Image image(rgba->w, rgba->h);
                SDL_LockSurface(rgba);
                // Copied row by row, because SDL may pad rows: the pitch can exceed four bytes per
                // pixel times the width.
                for (int y = 0; y < rgba->h; ++y)
                    std::memcpy(&image.at(0, y),
                                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                                size_t(rgba->w) * 4);
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
                run.texture = renderer_->CreateTexture(image.width, image.height, image.pixels);
                run.width = image.width;
                run.height = image.height;
                if (run.texture) ++texturesMade_;
            }
            SDL_FreeSurface(drawn);
        }
    }

    // The list takes a copy of the key first, since the next line moves the original into the
    // index.
    runs_.push_front({cacheKey, run});
    runIndex_[std::move(cacheKey)] = runs_.begin();
    while (runs_.size() > capacity_) {
        // The index entry goes first, while the node that holds its key still exists.
        runIndex_.erase(runs_.back().key);
        runs_.pop_back();
    }
    return run;
}

}  // namespace engine
