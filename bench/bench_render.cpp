// One interface-like frame at 1080x1920: 100 pictures and 100 texts, drawn through the
// RenderSystem and our renderers, against the same pictures and texts drawn by bare SDL2 calls.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/render/font_library.h"
#include "platform/render/image.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/sprite_renderer.h"

namespace {

using namespace engine;

// Both drawing paths share this size and the counts below, so their timings describe the same
// frame.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kPictures = 100, kTexts = 100;

// A button-like picture: a rounded panel with a soft edge.
Image Panel(int w, int h, uint32_t rgb) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance in pixels to the nearest border, which gives a ramp four pixels wide: edge
            // 0 has alpha 0, 1 has 64, 3 has 192, and from 4 on 256 is capped to 255.
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const uint8_t a = uint8_t(std::min(255, edge * 64));
            // Colour takes the upper three bytes and alpha the lowest, so 0x3366CC at full alpha
            // becomes 0x3366CCFF.
            image.at(x, y) = (rgb << 8) | a;
        }
    return image;
}

// Lays items out in four columns 265 apart and 25 rows 75 apart. Item 99 is column 3, row 24, at
// (815, 1820), so a 240 by 70 panel there ends at (1055, 1890), still on the screen. From item 100
// on the row wraps to the top.
Rect Slot(int i, float w, float h) {
    const int column = i % 4, row = i / 4;
    return {20.f + float(column) * 265, 20.f + float(row % 25) * 75, w, h};
}

std::string Label(int i) { return "Nivel " + std::to_string(i + 1) + " · ¡Bien!"; }

// The frame as the interface layer draws it: quads and text runs through the Renderer.
struct InterfaceFrame {
    std::vector<std::shared_ptr<Texture>> pictures;
    std::vector<std::string> labels;  // a screen keeps its texts; making them is not drawing
    // Must run once before Draw, which indexes labels directly and takes a remainder by
    // pictures.size(), a division by zero while that is empty.
    void Make(Renderer& r) {
        for (int i = 0; i < kTexts; ++i) labels.push_back(Label(i));
        for (uint32_t rgb : {0x3366CCu, 0xCC6633u, 0x33AA55u, 0xAA33AAu}) {
            const Image panel = Panel(240, 70, rgb);
            pictures.push_back(r.CreateTexture(panel.width, panel.height, panel.pixels));
        }
    }
    void Draw(Renderer& r, FontLibrary& fonts) const {
        for (int i = 0; i < kPictures; ++i)
            r.DrawQuad(pictures[size_t(i) % pictures.size()].get(), Slot(i, 240, 70), Color::White());
        for (int i = 0; i < kTexts; ++i) {
            // The run is asked for again in every frame, so the cost of fonts.Render for a known
            // label is part of the measured time. Every third label is bold, 34 of the 100.
            const TextRun run = fonts.Render({.size = 28, .bold = i % 3 == 0}, labels[size_t(i)]);
            const Rect at = Slot(i, float(run.width), float(run.height));
            // The offset moves the text inside its panel, and the 0.9 blue matches the 230 of 255
            // used in the bare SDL version.
            r.DrawQuad(run.texture.get(), {at.x + 12, at.y + 18, at.width, at.height}, Color{1, 1, 0.9f, 1});
        }
    }
};

void InterfaceThroughRenderSystem(benchmark::State& state, Renderer& renderer) {
    Runtime rt({.echoLog = false});
    // The render system is given a plain pointer, so the caller's renderer has to outlive this
    // function's runtime.
    auto& rs = rt.AddSubsystem<RenderSystem>(&renderer, ".");
    InterfaceFrame frame;
    frame.Make(renderer);
    // The pass captures frame and rs by reference, so both must stay alive for as long as
    // DrawFrame can call it.
    auto pass = rs.AddPass(0, [&](Renderer& r) { frame.Draw(r, rs.fonts()); });
    rs.DrawFrame();  // texts are made once, as a screen's labels would be
    for (auto _ : state) rs.DrawFrame();
    state.SetItemsProcessed(state.iterations() * (kPictures + kTexts));
}

void BM_Interface_Software(benchmark::State& state) {
    auto renderer = SdlRenderer::CreateHeadless(kWidth, kHeight);
    InterfaceThroughRenderSystem(state, *renderer);
}
BENCHMARK(BM_Interface_Software)->Unit(benchmark::kMillisecond);

void BM_Interface_NullRenderer(benchmark::State& state) {
    NullRenderer renderer(kWidth, kHeight);
    InterfaceThroughRenderSystem(state, renderer);
}
BENCHMARK(BM_Interface_NullRenderer)->Unit(benchmark::kMicrosecond);

// The floor: the same pictures and texts drawn with nothing of ours in between.
void BM_Interface_BareSdl(benchmark::State& state) {
    // The software renderer draws straight into this surface, so the surface is freed only after
    // the renderer is destroyed.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Texture*> pictures;
    for (uint32_t rgb : {0x3366CCu, 0xCC6633u, 0x33AA55u, 0xAA33AAu}) {
        const Image panel = Panel(240, 70, rgb);
        std::vector<uint32_t> argb(panel.pixels.size());
        // Moves alpha from the lowest byte to the highest, as ARGB8888 wants: 0x3366CCFF becomes
        // 0xFF3366CC.
        for (size_t i = 0; i < argb.size(); ++i) argb[i] = (panel.pixels[i] >> 8) | (panel.pixels[i] << 24);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 240, 70);
        // The last argument is the length of a row in bytes: 240 pixels of 4 bytes.
        SDL_UpdateTexture(t, nullptr, argb.data(), 240 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        pictures.push_back(t);
    }
    TTF_Init();
    TTF_Font* regular = TTF_OpenFont((FontLibrary::DefaultFontFolder() / "DejaVuSans.ttf").c_str(), 28);
    TTF_Font* bold = TTF_OpenFont((FontLibrary::DefaultFontFolder() / "DejaVuSans-Bold.ttf").c_str(), 28);
    std::vector<SDL_Texture*> texts;
    for (int i = 0; i < kTexts; ++i) {
        // Texts are rasterised once, before timing, in white, so that the colour modulation below
        // alone sets their tint.
        SDL_Surface* s = TTF_RenderUTF8_Blended(i % 3 == 0 ? bold : regular, Label(i).c_str(), {255, 255, 255, 255});
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureColorMod(t, 255, 255, 230);
        texts.push_back(t);
        // The texture holds its own copy of the pixels, so the surface can go at once.
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < kPictures; ++i) {
            const Rect at = Slot(i, 240, 70);
            const SDL_FRect dst{at.x, at.y, at.width, at.height};
            SDL_RenderCopyF(r, pictures[size_t(i) % pictures.size()], nullptr, &dst);
        }
        for (int i = 0; i < kTexts; ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(texts[size_t(i)], nullptr, nullptr, &w, &h);
            const Rect at = Slot(i, float(w), float(h));
            const SDL_FRect dst{at.x + 12, at.y + 18, at.width, at.height};
            SDL_RenderCopyF(r, texts[size_t(i)], nullptr, &dst);
        }
        // SDL may queue draw calls; flushing makes the drawing happen inside the timed iteration.
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(state.iterations() * (kPictures + kTexts));
    for (SDL_Texture* t : texts) SDL_DestroyTexture(t);
    TTF_CloseFont(regular);
    TTF_CloseFont(bold);
    TTF_Quit();
    // Destroying the renderer also frees the panel textures, which are not destroyed one by one.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_Interface_BareSdl)->Unit(benchmark::kMillisecond);

// The 2-D scene's own part of a frame: 200 pictures found, sorted and drawn by a camera.
void BM_Scene200Sprites_NullRenderer(benchmark::State& state) {
    Runtime rt({.echoLog = false});
    NullRenderer renderer(kWidth, kHeight);
    auto& rs = rt.AddSubsystem<RenderSystem>(&renderer, ".");
    auto& camera = rt.CreateElement("Camera");
    // The 5.4 and 9.6 here and below stand in the same ratio as the 1080 by 1920 screen.
    camera.transform().localPosition = {5.4f, 5.4f, -10};
    camera.AddComponent<Camera>().orthographicSize = 9.6f;
    const SpritePtr sprite = rs.MakeSprite(Panel(120, 120, 0x88AA33u), {0, 0});
    auto& board = rt.CreateElement("Board");
    for (int i = 0; i < 200; ++i) {
        auto& e = board.AddChild("Object");
        // Ten columns by twenty rows. The remainder scatters the depths, so creation order is not
        // depth order: the first three objects get 0, -14 and -5.
        e.transform().localPosition = {float(i % 10), float(i / 10) * 0.5f, -float((i * 37) % 23)};
        e.AddComponent<SpriteRenderer>(sprite).sortingOrder = i % 3;
    }
    for (auto _ : state) rs.DrawFrame();
    // Items are sprites, 200 for each drawn frame.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Scene200Sprites_NullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
