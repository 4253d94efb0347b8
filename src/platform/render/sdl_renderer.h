#pragma once

#include <memory>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

// Where the emulated screen is shown inside a window: scaled to fit, centred, with bars.
struct Letterbox {
    float x = 0, y = 0, width = 0, height = 0;  // window pixels, origin top-left
    float scale = 1;                            // window pixels per screen pixel

    // A window position to an emulated-screen pixel (origin top-left, y down). Points on the
    // bars map outside the screen; the caller decides what that means.
    Vec2 WindowToScreen(Vec2 window) const {
        return scale > 0 ? Vec2{(window.x - x) / scale, (window.y - y) / scale} : Vec2{};
    }
    Vec2 ScreenToWindow(Vec2 screen) const { return {x + screen.x * scale, y + screen.y * scale}; }
};
Letterbox FitLetterbox(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// The Renderer on SDL2. Headless it draws with the software renderer into memory, so the same
// frame gives the same bytes on every run; in a window it draws into a texture of the emulated
// screen's size and shows that letterboxed in the window at Present.
class SdlRenderer final : public Renderer {
public:
    static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height);
    // The window must outlive the renderer. nullptr (logged) when SDL cannot draw in it.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, int width, int height, bool software);
    ~SdlRenderer() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(std::optional<PixelRect> clip) override;
    std::shared_ptr<Texture> LoadTexture(const std::string& path) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const uint32_t> rgba) override;
    bool SaveScreenshot(const std::string& path) override;
    void Present() override;

    // The last drawn frame (the frame being drawn, between Clear and Present).
    Image Capture();
    bool headless() const { return surface_ != nullptr; }
    // Where Present shows the screen in the window now.
    Letterbox letterbox() const;
    int drawCalls() const { return drawCalls_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* target, SDL_Window* window, int w, int h);
    void Bind();
    void Unbind();
    void ApplyClip();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // headless: what the software renderer draws into
    SDL_Texture* target_;   // windowed: the emulated screen
    SDL_Window* window_;
    int width_, height_;
    std::optional<PixelRect> clip_;
    bool bound_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // textures outliving us stay harmless
    std::vector<SDL_Vertex> scratch_;
    int drawCalls_ = 0;
};

}  // namespace engine
