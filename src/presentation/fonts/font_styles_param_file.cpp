/*
 * Turns the JSON table of text looks into FontStyle values and keeps the result for the run.
 * Instance goes through NullableInstance to Load, which locates and reads the resource and passes
 * its text to Parse; Parse in turn has ParseColor check each colour. A failure inside Load ends as
 * a logged warning and an empty cache, whereas a direct call to Parse lets the JsonError out.
 */
#include "presentation/fonts/font_styles_param_file.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/json/json.h"

namespace Vantor::Fonts {

namespace {

// The file as written: colours are texts until checked.
struct FontStyleEntry {
    std::string id;
    std::string font;
    int size = 36;
    std::string color = "#000000FF";
    bool useAutosize = false;
};
ENGINE_JSON_RECORD(FontStyleEntry, id, font, size, color, useAutosize)

struct FontStylesEntries {
    std::vector<FontStyleEntry> fonts;
};
ENGINE_JSON_RECORD(FontStylesEntries, fonts)

// The resource as this run loaded it; a facility of the runtime so every run loads its own.
struct FontStylesCache {
    std::optional<FontStylesParamFile> file;
};

std::optional<FontStylesParamFile> Load(const engine::Runtime& runtime) {
    const std::string path = FontStylesParamFile::ResourcePath();
    // The nullopt returned here converts to Load's own return type, so every failing step can log
    // its reason and leave in one statement.
    auto fail = [&path](const std::string& why) {
        engine::LogWarning("Font styles " + path + ": " + why);
        return std::nullopt;
    };
    const auto* folders = runtime.TryGet<engine::Folders>();
    if (!folders) return fail("no resource folder in this run");
    const auto file = folders->Resource(path);
    if (!file) return fail("the path leaves the resource folder");
    const auto text = engine::ReadTextFile(*file);
    if (!text) return fail("cannot read " + file->string());
    try {
        return FontStylesParamFile::Parse(*text);
    } catch (const engine::JsonError& e) {
        return fail(e.what());
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<engine::Color> ParseColor(std::string_view hex) {
    // Requiring 7 or 9 characters leaves an even number of digits after the "#", so hex[i + 1]
    // below stays in range.
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    // Alpha starts at 255 because "#RRGGBB" fills only the first three channels. "#4A3426" gives
    // 74, 52, 38 and 255, the first from 4 * 16 + 10.
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 1, c = 0; i < hex.size(); i += 2, ++c) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[c] = high * 16 + low;
    }
    return engine::Color::Rgb(channels[0], channels[1], channels[2], channels[3]);
}

std::string FontStylesParamFile::ResourcePath() {
    return std::string(FontStylesParamsPath) + "/" + std::string(FontStylesParamsAssetName) +
           std::string(FontStylesParamsExtension);
}

FontStylesParamFile FontStylesParamFile::Parse(std::string_view json) {
    const auto entries = engine::FromJson<FontStylesEntries>(json);
    FontStylesParamFile file;
    file.fonts.reserve(entries.fonts.size());
    for (size_t i = 0; i < entries.fonts.size(); ++i) {
        const FontStyleEntry& entry = entries.fonts[i];
        const auto color = ParseColor(entry.color);
        // One bad colour rejects the whole table, so no partly filled file is returned.
        if (!color)
            throw engine::JsonError({}, "expected a colour like \"#RRGGBBAA\", got \"" + entry.color + "\"")
                .InField("color")
                .AtIndex(i)
                .InField("fonts");
        file.fonts.push_back({entry.id, entry.font, entry.size, *color, entry.useAutosize});
    }
    return file;
}

const FontStylesParamFile* FontStylesParamFile::NullableInstance() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (!runtime) return nullptr;
    auto* cache = runtime->TryGet<FontStylesCache>();
    // The cache is provided before loading and stays even when Load gives nothing. A failed load
    // is therefore neither tried nor logged again in this run.
    if (!cache) {
        cache = &runtime->Provide(std::make_unique<FontStylesCache>());
        cache->file = Load(*runtime);
    }
    return cache->file ? &*cache->file : nullptr;
}

const FontStylesParamFile& FontStylesParamFile::Instance() {
    // Static, so the reference returned without a resource stays valid after the call.
    static const FontStylesParamFile kEmpty;
    const FontStylesParamFile* file = NullableInstance();
    return file ? *file : kEmpty;
}

// With ids a, b, a, FirstStyle("a") gives entry 0 and LastStyle("a") entry 2. The pointers lead
// into fonts, so changing that vector can invalidate them.
const FontStyle* FontStylesParamFile::FirstStyle(std::string_view id) const {
    for (const FontStyle& style : fonts)
        if (style.id == id) return &style;
    return nullptr;
}

const FontStyle* FontStylesParamFile::LastStyle(std::string_view id) const {
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

}  // namespace Vantor::Fonts
