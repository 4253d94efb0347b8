/*
 * Turns the engine's triangle batches into SDL2 calls, either on a memory surface or on a
 * screen-sized texture that is later scaled into a window. In a window, the first clear or draw of
 * a frame binds that texture, and presenting unbinds it, paints the bars and copies it across; the
 * headless path has no target, so binding does nothing there. The clip is remembered apart from
 * SDL's own state and put back at each bind. Textures hold a weak reference to their renderer, so
 * they may be released before or after it.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/log.h"

namespace engine {

namespace {

// Owns one SDL texture for as long as its renderer lives. The weak pointer watches the renderer's
// alive_ token, which the renderer's destructor drops first.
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

// Clamps before scaling, so colours outside 0..1 saturate instead of wrapping. Adding 0.5 rounds
// to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

// The smaller of the two ratios makes the whole screen fit, and the spare space is halved for the
// bars. A 1080x1920 screen in an 800x960 window gets scale min(0.74, 0.5) = 0.5, so it is 540x960
// at x = 130, y = 0. An empty screen or window gives scale 0, which WindowToScreen checks before
// dividing.
Letterbox FitLetterbox(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0, 0};
    const float scale = std::min(float(windowWidth) / float(screenWidth), float(windowHeight) / float(screenHeight));
    const float w = float(screenWidth) * scale, h = float(screenHeight) * scale;
    return {(float(windowWidth) - w) / 2, (float(windowHeight) - h) / 2, w, h, scale};
}

// Takes ownership of the renderer, surface and target, but not of the window. Blending is set here
// as the resting state; DrawTriangles puts it back after each fill.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* target, SDL_Window* window,
                         int w, int h)
    : renderer_(renderer), surface_(surface), target_(target), window_(window), width_(w), height_(h) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The surface stays ours, because SDL's software renderer only draws into it: it is freed here on
// failure and otherwise by the destructor. The null target and window passed on are what mark the
// headless mode for Bind, Present and letterbox.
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
    // An accelerated renderer may be unavailable, so the software one is tried before giving up.
    if (!renderer && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        LogError(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target) SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);  // shown smaller than drawn
    // Binding and unbinding once here proves that the driver can draw into the texture, as Bind
    // and Unbind ignore SDL's result later. The error is logged before the clean-up calls, which
    // could replace SDL's message.
    if (!target || SDL_SetRenderTarget(renderer, target) != 0 || SDL_SetRenderTarget(renderer, nullptr) != 0) {
        LogError(std::string("Cannot make the screen texture: ") + SDL_GetError());
        if (target) SDL_DestroyTexture(target);
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, target, window, width, height));
}

SdlRenderer::~SdlRenderer() {
    // The order matters. Dropping the token first tells surviving textures not to touch SDL again,
    // the target goes while its renderer still exists, and the surface goes last because the
    // renderer draws into it.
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
    // SetClip only stores the clip while the target is unbound, so it has to reach SDL here.
    ApplyClip();
}

void SdlRenderer::Unbind() {
    if (!target_ || !bound_) return;
    // Only SDL's clip is removed, so that it cannot cut what Present draws; clip_ keeps its value
    // for the next Bind.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    bound_ = false;
}

void SdlRenderer::ApplyClip() {
    if (!clip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Negative sizes become 0 before SDL sees them.
    const SDL_Rect r{clip_->x, clip_->y, std::max(0, clip_->width), std::max(0, clip_->height)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Clear(Color color) {
    // Binding first sends the clear to the emulated screen rather than the window. SDL_RenderClear
    // ignores the clip and fills the whole target.
    Bind();
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer_);
}

namespace {

// An axis-aligned rectangle with one colour, as two triangles over four corners: what nearly
// every picture, panel cell and text run is.
struct RectQuad {
    SDL_Rect dst;
    SDL_Rect src;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color;
};

// Recognises six indices that form an axis-aligned rectangle and converts them to SDL's integer
// rectangles; nullopt sends the batch down the triangle path. The caller must supply six readable
// indices at idx. Texture sizes turn 0..1 coordinates into source pixels.
std::optional<RectQuad> AsRect(std::span<const Vertex> v, const int* idx, int textureW, int textureH) {
    // The four distinct corners the two triangles use.
    int corners[4];
    int n = 0;
    // Collects distinct indices in order of first use, so 0, 1, 2, 0, 2, 3 gives 0, 1, 2, 3. An
    // index outside the vertices or a fifth corner ends the attempt.
    for (int k = 0; k < 6; ++k) {
        const int i = idx[k];
        if (i < 0 || size_t(i) >= v.size()) return std::nullopt;
        bool seen = false;
        for (int c = 0; c < n; ++c) seen = seen || corners[c] == i;
        if (seen) continue;
        if (n == 4) return std::nullopt;
        corners[n++] = i;
    }
    if (n != 4) return std::nullopt;
    float x0 = v[corners[0]].position.x, x1 = x0, y0 = v[corners[0]].position.y, y1 = y0;
    for (int c = 1; c < 4; ++c) {
        x0 = std::min(x0, v[corners[c]].position.x), x1 = std::max(x1, v[corners[c]].position.x);
        y0 = std::min(y0, v[corners[c]].position.y), y1 = std::max(y1, v[corners[c]].position.y);
    }
    const Vertex* at[2][2] = {};  // [right][bottom]
    for (int c = 0; c < 4; ++c) {
        const Vertex& p = v[corners[c]];
        // Comparisons are exact, so a slightly rotated quad fails. With zero width no corner
        // counts as right, two corners then claim the same cell, and the quad is refused. Four
        // corners without a clash fill all four cells, which is why the dereferences below hold.
        const bool right = p.position.x == x1 && x1 != x0, bottom = p.position.y == y1 && y1 != y0;
        if ((!right && p.position.x != x0) || (!bottom && p.position.y != y0)) return std::nullopt;
        if (at[right][bottom]) return std::nullopt;
        at[right][bottom] = &p;
    }
    const Vertex &tl = *at[0][0], &tr = *at[1][0], &bl = *at[0][1], &br = *at[1][1];
    // One colour, and texture coordinates that run along the same axes.
    auto same = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (!same(tl.color, tr.color) || !same(tl.color, bl.color) || !same(tl.color, br.color)) return std::nullopt;
    // A picture turned by 90 degrees has u changing down its side and is refused here; mirrored
    // ones pass and are handled by the flip.
    if (tl.uv.y != tr.uv.y || bl.uv.y != br.uv.y || tl.uv.x != bl.uv.x || tr.uv.x != br.uv.x) return std::nullopt;
    RectQuad q;
    // Edges are rounded, not the width, so neighbours share a pixel edge. From 10.4 to 20.6
    // becomes left 10 and width 21 - 10 = 11, and a quad starting at 20.6 begins at 21.
    const int left = int(std::lround(x0)), top = int(std::lround(y0));
    q.dst = {left, top, int(std::lround(x1)) - left, int(std::lround(y1)) - top};
    // The source rectangle needs a positive size, so the coordinates are put in order here and the
    // mirroring moves to the flip. With u from 0.75 to 0.25 on a 64-pixel texture, the source
    // starts at 16, is 32 wide and is flipped horizontally.
    const float u0 = std::min(tl.uv.x, tr.uv.x), u1 = std::max(tl.uv.x, tr.uv.x);
    const float v0 = std::min(tl.uv.y, bl.uv.y), v1 = std::max(tl.uv.y, bl.uv.y);
    const int sx = int(std::lround(u0 * float(textureW))), sy = int(std::lround(v0 * float(textureH)));
    q.src = {sx, sy, int(std::lround(u1 * float(textureW))) - sx, int(std::lround(v1 * float(textureH))) - sy};
    if (tl.uv.x > tr.uv.x) q.flip = SDL_RendererFlip(q.flip | SDL_FLIP_HORIZONTAL);
    if (tl.uv.y > bl.uv.y) q.flip = SDL_RendererFlip(q.flip | SDL_FLIP_VERTICAL);
    q.color = {ToByte(tl.color.r), ToByte(tl.color.g), ToByte(tl.color.b), ToByte(tl.color.a)};
    return q;
}

}  // namespace

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    // An empty batch returns before Bind and does not count as a draw call.
    if (vertices.empty()) return;
    Bind();
    // Only our own textures can be drawn here; anything else draws as plain colour.
    const auto* own = dynamic_cast<const SdlTexture*>(texture);
    SDL_Texture* sdlTexture = own ? own->get() : nullptr;

    // Rectangles go as copies and fills: SDL's software renderer draws them many times faster
    // than as triangles, and scales pictures without the triangle path's drift.
    const int texW = own ? own->width() : 1, texH = own ? own->height() : 1;
    if (!indices.empty() && indices.size() % 6 == 0) {
        // All rectangles are checked before anything is drawn, because one misfit sends the whole
        // batch to the triangle path and the earlier ones would otherwise be drawn twice.
        bool allRects = true;
        for (size_t k = 0; k < indices.size() && allRects; k += 6)
            allRects = AsRect(vertices, indices.data() + k, texW, texH).has_value();
        if (allRects) {
            for (size_t k = 0; k < indices.size(); k += 6) {
                const RectQuad q = *AsRect(vertices, indices.data() + k, texW, texH);
                // A rectangle lying between pixel edges can round to nothing: x from 3.1 to 3.4
                // gives width 0.
                if (q.dst.w <= 0 || q.dst.h <= 0) continue;
                if (sdlTexture) {
                    SDL_SetTextureColorMod(sdlTexture, q.color.r, q.color.g, q.color.b);
                    SDL_SetTextureAlphaMod(sdlTexture, q.color.a);
                    if (q.flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer_, sdlTexture, &q.src, &q.dst);
                    else SDL_RenderCopyEx(renderer_, sdlTexture, &q.src, &q.dst, 0, nullptr, q.flip);
                } else {
                    // An opaque fill needs no blending, which is the slow part of a software fill.
                    SDL_SetRenderDrawBlendMode(renderer_, q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
                    SDL_RenderFillRect(renderer_, &q.dst);
                    // Back to the mode set in the constructor, which later plain draws with
                    // partial alpha rely on.
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                }
            }
            // Modulation belongs to the texture, not to one draw, so it would otherwise stay on it
            // after the batch. Once is enough, since each rectangle sets its own.
            if (sdlTexture) {
                SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
                SDL_SetTextureAlphaMod(sdlTexture, 255);
            }
            // Counts batches, not rectangles: nine cells sent together add 1.
            ++drawCalls_;
            return;
        }
    }

    // The buffer is a member so that its memory is reused from batch to batch.
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // Whole pixels: SDL draws a textured rectangle as a blit of its truncated corners, so
        // neighbouring quads (nine-slice cells, tiles) would leave one-pixel seams otherwise.
        scratch_[i] = SDL_Vertex{{std::round(v.position.x), std::round(v.position.y)},
                                 {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                                 {v.uv.x, v.uv.y}};
    }
    // Without indices, SDL takes the vertices three at a time in order.
    SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), int(scratch_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
    ++drawCalls_;
}

void SdlRenderer::SetClip(std::optional<PixelRect> clip) {
    clip_ = clip;
    // Headless drawing never binds, so the clip applies at once there. In a window with the target
    // unbound it must wait, or it would land on the window's own state.
    if (bound_ || !target_) ApplyClip();
}

std::shared_ptr<Texture> SdlRenderer::LoadTexture(const std::string& path) {
    auto image = DecodeImage(path);
    if (!image) return nullptr;
    return CreateTexture(image->width, image->height, image->pixels);
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(int w, int h, std::span<const uint32_t> rgba) {
    // The product is taken in size_t because w * h could overflow an int. Extra pixels in the span
    // are ignored.
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h)) return nullptr;
    // The screen is ARGB; textures in the same layout blit without a conversion per draw.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) {
        LogError(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<uint32_t> argb(size_t(w) * size_t(h));
    // Moves alpha from the lowest byte to the highest: 0x11223344 in RGBA becomes 0x44112233 in
    // ARGB.
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (rgba[i] >> 8) | (rgba[i] << 24);
    SDL_UpdateTexture(texture, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Set here rather than by SDL's global hint, so nothing else can change how pictures look.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(texture, w, h, alive_);
}

// Also works after Present, because the target keeps the frame when it is copied to the window.
// The binding state and clip are left as they were found.
Image SdlRenderer::Capture() {
    Image image(width_, height_);
    const bool wasBound = bound_;
    Bind();
    SDL_RenderFlush(renderer_);
    // Read the whole screen, whatever clip is set.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // RGBA8888 is the same layout CreateTexture accepts. On failure the image is replaced by an
    // empty one, which SaveScreenshot reports as false without writing a file.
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
    // The zeros matter if SDL fails to fill them in: FitLetterbox then returns an empty box.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return FitLetterbox(width_, height_, w, h);
}

void SdlRenderer::Present() {
    // There is no window to show headless; the flush makes SDL carry out queued drawing so that
    // the surface holds the finished frame.
    if (!target_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    // Must come before the clear and the copy, which would otherwise go into the screen texture
    // instead of the window. The next Clear or DrawTriangles binds it again.
    Unbind();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Black over the whole window makes the bars; the copy then covers the middle.
    SDL_RenderClear(renderer_);
    const Letterbox box = letterbox();
    const SDL_FRect dst{box.x, box.y, box.width, box.height};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
