#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/render/display.h"
#include "platform/render/font_library.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace engine {

class Camera;
class Drawable2D;

// Keeps an overlay pass drawn; removes it when reset or destroyed.
class PassHandle {
public:
    PassHandle() = default;
    PassHandle(PassHandle&& o) noexcept { *this = std::move(o); }
    PassHandle& operator=(PassHandle&& o) noexcept;
    PassHandle(const PassHandle&) = delete;
    PassHandle& operator=(const PassHandle&) = delete;
    ~PassHandle() { Reset(); }
    void Reset();
    bool Active() const { return !passes_.expired(); }

private:
    friend class RenderSystem;
    struct Passes;
    PassHandle(std::weak_ptr<Passes> passes, uint64_t id) : passes_(std::move(passes)), id_(id) {}
    std::weak_ptr<Passes> passes_;
    uint64_t id_ = 0;
};

// Draws each frame, in its Render step: a clear to clearColor, every active camera by depth
// (each drawing the pictures and bursts it sees, back to front), the overlay passes by order,
// then presents. Also the pictures of the resource folder, cached by path, and the fonts.
class RenderSystem final : public Subsystem {
public:
    struct FrameStats {
        int cameras = 0, drawables = 0, passes = 0;
    };

    // renderer may be null: nothing is drawn and pictures load as none. It must outlive this.
    RenderSystem(Renderer* renderer, std::filesystem::path resourceRoot);
    // Draws on the display's screen, with its safe area.
    RenderSystem(Display& display, std::filesystem::path resourceRoot);
    ~RenderSystem() override;

    Renderer* renderer() const { return renderer_; }
    FontLibrary& fonts() { return fonts_; }
    const std::filesystem::path& resourceRoot() const { return resourceRoot_; }

    // The screen's size (the renderer's, else 1080x1920) and safe area.
    const ScreenInfo& screen() const { return screen_; }
    void SetSafeArea(int topInset, int bottomInset);
    // Without a renderer, the size the cameras and the interface assume.
    void SetScreenSize(int width, int height);

    // A picture of the resource folder by its path, with or without extension ("Objects/apple"
    // finds Objects/apple.png or .svg or .jpg). Cached by path; a missing one is none, with one
    // warning however often it is asked for.
    std::shared_ptr<Texture> LoadTexture(std::string_view path);
    SpritePtr LoadSprite(std::string_view path, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The alpha of that picture, read once and kept on the CPU (for outlines); null when missing.
    std::shared_ptr<const AlphaMask> LoadAlpha(std::string_view path);
    // Reads the pictures not in the cache yet, decoding their files on worker threads, then makes
    // their textures; those also in `keepAlpha` keep their alpha from the same read. A board of
    // pictures loads in a fraction of the time one by one would take.
    void Preload(std::span<const std::string> paths, std::span<const std::string> keepAlpha = {});
    // A sprite of generated pixels; it keeps their alpha.
    SpritePtr MakeSprite(const Image& image, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The file a resource path names, if there is one.
    std::optional<std::filesystem::path> ResolvePicture(std::string_view path) const;
    // Forgets the pictures nothing else holds any more (done by itself when the scene changes),
    // so a long game does not keep every level's pictures. Missing ones stay known as missing.
    void PurgeUnusedPictures();
    size_t cachedPictures() const { return pictures_.size(); }

    // An overlay pass, drawn after the 2-D scene: lower order first, equal orders in the order
    // added. It is called with the clip cleared and may set its own. Passes added while drawing
    // are drawn from the next frame on.
    [[nodiscard]] PassHandle AddPass(int order, std::function<void(Renderer&)> draw);

    Color clearColor = Color::Black();

    // Headless runs need pixels only for screenshots: they draw on demand instead of every frame.
    bool drawEveryFrame = true;
    void Render() override {
        if (drawEveryFrame) DrawFrame();
    }
    void EndFrame() override;
    // One whole frame, presented. Does nothing without a renderer.
    void DrawFrame();
    const FrameStats& lastFrame() const { return stats_; }

    // Kept up to date by the components themselves.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Drawable2D& drawable);
    void Remove(Drawable2D& drawable);
    // Enabled cameras, lowest depth first.
    std::vector<Camera*> cameras() const;
    const std::vector<Drawable2D*>& drawables() const { return drawables_; }

private:
    struct Picture {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<const AlphaMask> alpha;
        bool alphaTried = false;
    };
    Picture& PictureAt(std::string_view path);

    Renderer* renderer_;
    std::filesystem::path resourceRoot_;
    ScreenInfo screen_;
    int safeTop_ = 0, safeBottom_ = 0;
    FontLibrary fonts_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::shared_ptr<PassHandle::Passes> passes_;
    std::vector<Camera*> cameras_;
    std::vector<Drawable2D*> drawables_;
    uint64_t nextSequence_ = 1;
    const void* lastScene_ = nullptr;
    FrameStats stats_;
};

}  // namespace engine
