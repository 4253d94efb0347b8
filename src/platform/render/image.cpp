/*
 * Converts between picture files and Image pixels. DecodeImage has SDL_image read a file, converts
 * the result to the layout PackRgba defines and copies it into an Image that owns its memory.
 * WritePng goes the other way, wrapping the Image's pixels in a surface to be saved. Neither keeps
 * state between calls, and the surfaces they make are freed before they return.
 */
#include "platform/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/log.h"

namespace engine {

namespace {
// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128, while
// 1.2 is clamped to 1 and gives 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

uint32_t PackRgba(Color c) { return PackRgba(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

AlphaMask AlphaMask::Of(const Image& image) {
    AlphaMask mask;
    mask.width = image.width;
    mask.height = image.height;
    mask.alpha.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) mask.alpha[i] = AlphaOfRgba(image.pixels[i]);
    return mask;
}

std::optional<Image> DecodeImage(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    // This format holds red in the top byte of each 32-bit value, as PackRgba does, so rows can be
    // copied as they are on either byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, because SDL may pad its rows: pitch can exceed width * 4, while Image rows are
    // packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.empty()) {
        LogError("Cannot write an empty picture to " + file.string());
        return false;
    }
    // A folder that cannot be made is not reported here; the save below then fails and logs.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface only borrows the pixels; IMG_SavePNG does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA8888);
    if (!surface) {
        LogError(std::string("Cannot make a picture for ") + file.string() + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) LogError(std::string("Cannot write ") + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
