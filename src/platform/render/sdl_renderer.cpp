#include "platform/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h, std::weak_ptr<char> rendererAlive)
        : Texture(w, h), texture_(texture), rendererAlive_(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; after that ours is a dangling pointer.
        if (!rendererAlive_.expired()) SDL_DestroyTexture(texture_);
    }
    SDL_Texture* get() const { return texture_; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<char> rendererAlive_;
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

Letterbox FitLetterbox(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0, 0};
    const float scale = std::min(float(windowWidth) / float(screenWidth), float(windowHeight) / float(screenHeight));
    const float w = float(screenWidth) * scale, h = float(screenHeight) * scale;
    return {(float(windowWidth) - w) / 2, (float(windowHeight) - h) / 2, w, h, scale};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* target, SDL_Window* window,
                         int w, int h)
    : renderer_(renderer), surface_(surface), target_(target), window_(window), width_(w), height_(h) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        LogError(std::string("Cannot make the headless screen: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        LogError(std::string("Cannot start the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr, nullptr, width, height));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, int width, int height, bool software) {
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        LogError(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target) SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);  // shown smaller than drawn
    if (!target || SDL_SetRenderTarget(renderer, target) != 0 || SDL_SetRenderTarget(renderer, nullptr) != 0) {
        LogError(std::string("Cannot make the screen texture: ") + SDL_GetError());
        if (target) SDL_DestroyTexture(target);
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, target, window, width, height));
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// The screen texture is bound only while a frame is drawn: SDL adjusts touch positions by the
// bound target as they arrive, and the software renderer takes the texture for the window then.
void SdlRenderer::Bind() {
    if (!target_ || bound_) return;
    SDL_SetRenderTarget(renderer_, target_);
    bound_ = true;
    ApplyClip();
}

void SdlRenderer::Unbind() {
    if (!target_ || !bound_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    bound_ = false;
}

void SdlRenderer::ApplyClip() {
    if (!clip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip_->x, clip_->y, std::max(0, clip_->width), std::max(0, clip_->height)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Clear(Color color) {
    Bind();
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    if (vertices.empty()) return;
    Bind();
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // Whole pixels: SDL draws a textured rectangle as a blit of its truncated corners, so
        // neighbouring quads (nine-slice cells, tiles) would leave one-pixel seams otherwise.
        scratch_[i] = SDL_Vertex{{std::round(v.position.x), std::round(v.position.y)},
                                 {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                                 {v.uv.x, v.uv.y}};
    }
    // Only our own textures can be drawn here; anything else draws as plain colour.
    const auto* own = dynamic_cast<const SdlTexture*>(texture);
    SDL_RenderGeometry(renderer_, own ? own->get() : nullptr, scratch_.data(), int(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
    ++drawCalls_;
}

void SdlRenderer::SetClip(std::optional<PixelRect> clip) {
    clip_ = clip;
    if (bound_ || !target_) ApplyClip();
}

std::shared_ptr<Texture> SdlRenderer::LoadTexture(const std::string& path) {
    auto image = DecodeImage(path);
    if (!image) return nullptr;
    return CreateTexture(image->width, image->height, image->pixels);
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(int w, int h, std::span<const uint32_t> rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h)) return nullptr;
    // The screen is ARGB; textures in the same layout blit without a conversion per draw.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
        LogError(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<uint32_t> argb(size_t(w) * size_t(h));
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (rgba[i] >> 8) | (rgba[i] << 24);
    SDL_UpdateTexture(texture, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Set here rather than by SDL's global hint, so nothing else can change how pictures look.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(texture, w, h, alive_);
}

Image SdlRenderer::Capture() {
    Image image(width_, height_);
    const bool wasBound = bound_;
    Bind();
    SDL_RenderFlush(renderer_);
    // Read the whole screen, whatever clip is set.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, image.pixels.data(), width_ * 4) != 0) {
        LogError(std::string("Cannot read the screen: ") + SDL_GetError());
        image = Image();
    }
    ApplyClip();
    if (!wasBound) Unbind();
    return image;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    Image image = Capture();
    return !image.empty() && WritePng(path, image);
}

Letterbox SdlRenderer::letterbox() const {
    if (!window_) return {0, 0, float(width_), float(height_), 1};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return FitLetterbox(width_, height_, w, h);
}

void SdlRenderer::Present() {
    if (!target_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    Unbind();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Letterbox box = letterbox();
    const SDL_FRect dst{box.x, box.y, box.width, box.height};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
