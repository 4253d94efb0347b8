// The level map at 1080 x 1920, stood up headless as a returning player at level 15 reaches it
// (start screen, loading, loaded screen, then the map): a frame while the road is flung up and
// down, with the software renderer and with the null renderer (the engine's own part), beside
// its bare-SDL floor (that frame's own pictures and texts at the same places, drawn by plain
// SDL2 calls: copies and fills, and triangles for the turned road pieces); and one panel
// recycling step.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/game_host.h"
#include "platform/render/display.h"
#include "platform/render/font_library.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "screens/level_map/level_screen_manager.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::PixelRect;
using engine::Texture;
using engine::Vertex;
using Vantor::LevelMap::LevelScreenManager;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kDt = 1.f / 60;
constexpr int kLevel = 15;
constexpr float kFlingSpeed = 2500;  // units per second, kept up while flinging

// The map as a returning player at level kLevel opens it, with no rating request due.
struct MapScreen {
    fs::path data;
    std::unique_ptr<engine::GameHost> host;
    LevelScreenManager* map = nullptr;
    std::string error;

    explicit MapScreen(bool nullRenderer)
        : data(fs::temp_directory_path() / (nullRenderer ? "vantor-bench-map-null" : "vantor-bench-map")) {
        host = std::make_unique<engine::GameHost>(engine::HostOptions{.headless = true,
                                                                      .dataDir = data,
                                                                      .freshData = true,
                                                                      .seed = 9,
                                                                      .screenWidth = kWidth,
                                                                      .screenHeight = kHeight,
                                                                      .echoLog = false,
                                                                      .nullRenderer = nullRenderer,
                                                                      .openAudioDevice = false});
        engine::Runtime& r = rt();
        scenes::RegisterAll(r);
        host->StoreSetting("key_terms_accepted", "1");
        host->StoreSetting("key_curr_level", std::to_string(kLevel));
        host->StoreSetting("key_rate_us_data", R"({"LastTimeAsked":0,"LastLevelAsked":0,"AppRated":true})");
        r.LoadScene(scenes::kFirstScene);
        r.Step(0);
        if (!r.RunUntil([&r] { return r.activeScene().name() == "LoadedScreen"; }, 60 * 60, kDt)) {
            error = "the start-up did not reach the loaded screen";
            return;
        }
        r.LoadScene("MenuScreen");
        if (!r.RunUntil([] { return LevelScreenManager::instance != nullptr; }, 120, kDt)) {
            error = "the map did not open";
            return;
        }
        r.RunFrames(90, kDt);  // the entrance: fades, tabs, the road dropping in
        map = LevelScreenManager::instance;
        if (map->currLevel != kLevel || map->Blocked()) {
            error = "the map is not open on level " + std::to_string(kLevel) + " with nothing over it";
            return;
        }
        // An endless fling at one speed, turned back at each end of the road.
        map->moveDesaccelerationForce = 0;
    }
    ~MapScreen() {
        host.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    engine::Runtime& rt() { return host->runtime(); }

    bool Ready(benchmark::State& state) {
        if (error.empty()) return true;
        state.SkipWithError(error.c_str());
        return false;
    }
    // One frame of the fling: the map turns at the ends (its speed drops to 0 there).
    void FlingStep() {
        if (map->moveVel == 0) {
            map->moveDirection = -map->moveDirection;
            map->moveVel = kFlingSpeed;
        }
        rt().Step(kDt);
    }
};

// ---- 1. A frame while flinging, and the engine's own part of it

void FlingFrame(benchmark::State& state, bool nullRenderer) {
    MapScreen screen(nullRenderer);
    if (!screen.Ready(state)) return;
    int relabels = 0;
    int lastFirst = screen.map->panel1InitLevel + 1000 * screen.map->panel2InitLevel;
    for (auto _ : state) {
        screen.FlingStep();
        screen.host->DrawFrame();
        const int first = screen.map->panel1InitLevel + 1000 * screen.map->panel2InitLevel;
        relabels += first != lastFirst;
        lastFirst = first;
    }
    state.counters["relabels"] = benchmark::Counter(double(relabels), benchmark::Counter::kAvgIterations);
}

void BM_LevelMap_FlingFrame_Software(benchmark::State& state) {
    FlingFrame(state, false);
}
void BM_LevelMap_FlingFrame_NullRenderer(benchmark::State& state) {
    FlingFrame(state, true);
}
BENCHMARK(BM_LevelMap_FlingFrame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMap_FlingFrame_NullRenderer)->Unit(benchmark::kMicrosecond);

// ---- 2. One panel recycling step: ten buttons relabelled with the next ten levels

void BM_LevelMap_PanelRecycle(benchmark::State& state) {
    MapScreen screen(true);
    if (!screen.Ready(state)) return;
    auto& panel = *screen.map->levelPanel2;
    const int current = screen.map->currLevel;
    const int max = screen.map->maxLevel;
    int first = 1;
    for (auto _ : state) {
        // Below, at and above the current level in turn: every face, number and road colour.
        first = first >= 31 ? 1 : first + 10;
        panel.Init(current, first, max, screen.map->levelScreenParamFile);
    }
}
BENCHMARK(BM_LevelMap_PanelRecycle)->Unit(benchmark::kMicrosecond);

// The frame after a recycling step draws the ten new numbers: a relabel and that frame.
void BM_LevelMap_PanelRecycleAndFrame_Software(benchmark::State& state) {
    MapScreen screen(false);
    if (!screen.Ready(state)) return;
    auto& panel = *screen.map->levelPanel2;
    const int first = panel.startingLevel();
    int step = 0;
    for (auto _ : state) {
        // Back and forth between two sets of ten, both on screen-sized panels.
        panel.Init(screen.map->currLevel, ++step % 2 ? first + 10 : first, screen.map->maxLevel,
                   screen.map->levelScreenParamFile);
        screen.rt().Step(kDt);
        screen.host->DrawFrame();
    }
}
BENCHMARK(BM_LevelMap_PanelRecycleAndFrame_Software)->Unit(benchmark::kMillisecond);

// ---- 3. The bare-SDL floor of a fling frame

// The calls one frame makes of a renderer, kept to be drawn again by plain SDL.
class Recorder final : public engine::Renderer {
  public:
    struct Call {
        enum class Kind { Clear, Clip, Triangles } kind;
        Color color;
        std::optional<PixelRect> clip;
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;

    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    void Clear(Color color) override { calls.push_back({.kind = Call::Kind::Clear, .color = color}); }
    void SetClip(std::optional<PixelRect> clip) override {
        calls.push_back({.kind = Call::Kind::Clip, .clip = clip});
    }
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        if (vertices.empty()) return;
        Call call{.kind = Call::Kind::Triangles, .texture = texture};
        call.vertices.assign(vertices.begin(), vertices.end());
        call.indices.assign(indices.begin(), indices.end());
        if (call.indices.empty())
            for (int i = 0; i < int(vertices.size()); ++i) call.indices.push_back(i);
        calls.push_back(std::move(call));
    }
    std::shared_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
    std::shared_ptr<Texture> CreateTexture(int, int, std::span<const uint32_t>) override { return nullptr; }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}
};

// Makes no textures of its own, only keeps the pixels it is handed (for text runs).
class PixelCatcher final : public engine::Renderer {
  public:
    std::map<const Texture*, engine::Image> pixels;

    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    void Clear(Color) override {}
    void SetClip(std::optional<PixelRect>) override {}
    void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    std::shared_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
    std::shared_ptr<Texture> CreateTexture(int w, int h, std::span<const uint32_t> rgba) override {
        if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h)) return nullptr;
        struct Held final : Texture {
            Held(int a, int b) : Texture(a, b) {}
        };
        auto texture = std::make_shared<Held>(w, h);
        engine::Image image(w, h);
        image.pixels.assign(rgba.begin(), rgba.begin() + ptrdiff_t(size_t(w) * size_t(h)));
        pixels[texture.get()] = std::move(image);
        return texture;
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}
};

// The pixels behind each texture the map can draw: a picture file, or a label's text run.
std::map<const Texture*, engine::Image> TexturePixels(engine::Runtime& rt) {
    std::map<const Texture*, engine::Image> out;
    const auto& render = rt.Get<engine::RenderSystem>();
    const float ppu = engine::ui::CanvasSystem::Of(rt).pixelsPerUnit();
    PixelCatcher catcher;
    engine::FontLibrary fonts(&catcher);
    auto picture = [&](const engine::SpritePtr& sprite) {
        if (!sprite || !sprite->texture || out.count(sprite->texture.get())) return;
        if (auto file = render.ResolvePicture(sprite->path))
            if (auto image = engine::DecodeImage(*file)) out[sprite->texture.get()] = std::move(*image);
    };
    for (engine::Scene* scene : {&rt.activeScene(), &rt.persistentScene()}) {
        for (const auto& root : scene->roots()) {
            std::vector<engine::ui::Image*> images;
            root->GetComponentsInChildren(images, true);
            for (auto* image : images) picture(image->sprite);
            std::vector<engine::ParticleBurst*> bursts;
            root->GetComponentsInChildren(bursts, true);
            for (auto* burst : bursts) picture(burst->sprite);
            std::vector<engine::ui::Text*> labels;
            root->GetComponentsInChildren(labels, true);
            for (auto* label : labels) {
                const auto& layout = label->CurrentLayout();
                const int px = std::max(1, int(std::lround(float(layout.fontSize) * ppu)));
                for (const auto& line : layout.lines)
                    for (const auto& run : line.runs) {
                        if (!run.texture || out.count(run.texture.get())) continue;
                        const auto made = fonts.Render({.size = px, .bold = run.bold}, run.text);
                        if (auto kept = catcher.pixels.find(made.texture.get()); kept != catcher.pixels.end())
                            out[run.texture.get()] = kept->second;
                    }
            }
        }
    }
    return out;
}

uint8_t Byte(float v) {
    return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The recorded frame as plain SDL2 calls: a straight picture as one copy, a plain rectangle as
// one fill, anything else (the turned road pieces among them) as the same triangles. A turned
// picture could be a turned copy, but SDL's software renderer turns a copy of the whole
// texture for each one, which costs far more than its two triangles (see the counter).
struct BareSdl {
    SDL_Surface* screen = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<const Texture*, SDL_Texture*> textures;
    int missing = 0;

    struct Op {
        enum class Kind { Clear, Clip, Copy, Fill, Geometry } kind;
        SDL_Color color{};
        std::optional<SDL_Rect> clip;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Op> ops;
    bool turnedCopies = false;
    int turned = 0;

    BareSdl() {
        screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~BareSdl() {
        for (auto& [_, t] : textures)
            if (t) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (screen) SDL_FreeSurface(screen);
    }

    SDL_Texture* Upload(const engine::Image& image) {
        std::vector<uint32_t> argb(image.pixels.size());
        // RGBA (R in the high byte) to ARGB.
        for (size_t i = 0; i < argb.size(); ++i) argb[i] = (image.pixels[i] >> 8) | (image.pixels[i] << 24);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // A quad {a, b, c, a, c, d} with one colour and a rectangle of its texture, drawn as a copy;
    // nothing when it is not one.
    std::optional<Op> AsCopy(const Recorder::Call& call, size_t at, SDL_Texture* texture) {
        const auto& ix = call.indices;
        if (at + 6 > ix.size() || ix[at + 3] != ix[at] || ix[at + 4] != ix[at + 2]) return std::nullopt;
        const Vertex* q[4] = {&call.vertices[size_t(ix[at])], &call.vertices[size_t(ix[at + 1])],
                              &call.vertices[size_t(ix[at + 2])], &call.vertices[size_t(ix[at + 5])]};
        for (const Vertex* v : q)
            if (!(v->color == q[0]->color)) return std::nullopt;
        // The corners by their texture coordinates.
        const Vertex* corner[2][2] = {};  // [v is the larger][u is the larger]
        float u0 = q[0]->uv.x, u1 = u0, v0 = q[0]->uv.y, v1 = v0;
        for (const Vertex* v : q)
            u0 = std::min(u0, v->uv.x), u1 = std::max(u1, v->uv.x), v0 = std::min(v0, v->uv.y),
            v1 = std::max(v1, v->uv.y);
        for (const Vertex* v : q) {
            const bool right = std::fabs(v->uv.x - u1) < 1e-5f, bottom = std::fabs(v->uv.y - v1) < 1e-5f;
            if (!right && std::fabs(v->uv.x - u0) >= 1e-5f) return std::nullopt;
            if (!bottom && std::fabs(v->uv.y - v0) >= 1e-5f) return std::nullopt;
            corner[bottom][right] = v;
        }
        for (auto& row : corner)
            for (const Vertex* v : row)
                if (!v) return std::nullopt;
        const engine::Vec2 tl = corner[0][0]->position, tr = corner[0][1]->position,
                           bl = corner[1][0]->position;
        const float w = std::hypot(tr.x - tl.x, tr.y - tl.y), h = std::hypot(bl.x - tl.x, bl.y - tl.y);
        const engine::Vec2 centre = (corner[0][0]->position + corner[1][1]->position) * 0.5f;
        Op op{.kind = texture ? Op::Kind::Copy : Op::Kind::Fill,
              .color = ToSdl(q[0]->color),
              .texture = texture};
        op.angle = std::atan2(tr.y - tl.y, tr.x - tl.x) * 180.0 / 3.14159265358979;
        if (std::fabs(op.angle) > 0.01) {
            ++turned;
            if (!turnedCopies || !texture) return std::nullopt;
        }
        op.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
        if (texture) {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            op.src = {int(std::lround(u0 * float(tw))), int(std::lround(v0 * float(th))),
                      std::max(1, int(std::lround((u1 - u0) * float(tw)))),
                      std::max(1, int(std::lround((v1 - v0) * float(th))))};
        }
        return op;
    }

    void Make(const Recorder& frame, const std::map<const Texture*, engine::Image>& pixels) {
        for (const auto& call : frame.calls)
            if (call.kind == Recorder::Call::Kind::Triangles && call.texture &&
                !textures.count(call.texture)) {
                auto found = pixels.find(call.texture);
                textures[call.texture] = found != pixels.end() ? Upload(found->second) : nullptr;
                missing += found == pixels.end();
            }
        for (const auto& call : frame.calls) {
            if (call.kind == Recorder::Call::Kind::Clear) {
                ops.push_back({.kind = Op::Kind::Clear, .color = ToSdl(call.color)});
                continue;
            }
            if (call.kind == Recorder::Call::Kind::Clip) {
                Op op{.kind = Op::Kind::Clip};
                if (call.clip)
                    op.clip = SDL_Rect{call.clip->x, call.clip->y, call.clip->width, call.clip->height};
                ops.push_back(op);
                continue;
            }
            SDL_Texture* texture = call.texture ? textures[call.texture] : nullptr;
            std::vector<Op> copies;
            bool quads = call.indices.size() % 6 == 0;
            for (size_t at = 0; quads && at < call.indices.size(); at += 6) {
                auto copy = AsCopy(call, at, texture);
                if (copy)
                    copies.push_back(std::move(*copy));
                else
                    quads = false;
            }
            if (quads) {
                ops.insert(ops.end(), copies.begin(), copies.end());
                continue;
            }
            Op op{.kind = Op::Kind::Geometry, .texture = texture, .indices = call.indices};
            for (const Vertex& v : call.vertices)
                op.vertices.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
            ops.push_back(std::move(op));
        }
    }

    void Draw() const {
        for (const Op& op : ops) {
            switch (op.kind) {
                case Op::Kind::Clear:
                    SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                    SDL_RenderClear(renderer);
                    break;
                case Op::Kind::Clip:
                    SDL_RenderSetClipRect(renderer, op.clip ? &*op.clip : nullptr);
                    break;
                case Op::Kind::Copy:
                    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                    SDL_SetTextureAlphaMod(op.texture, op.color.a);
                    if (std::fabs(op.angle) > 0.01)
                        SDL_RenderCopyExF(renderer, op.texture, &op.src, &op.dst, op.angle, nullptr,
                                          SDL_FLIP_NONE);
                    else
                        SDL_RenderCopyF(renderer, op.texture, &op.src, &op.dst);
                    break;
                case Op::Kind::Fill:
                    SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                    SDL_RenderFillRectF(renderer, &op.dst);
                    break;
                case Op::Kind::Geometry:
                    SDL_RenderGeometry(renderer, op.texture, op.vertices.data(), int(op.vertices.size()),
                                       op.indices.data(), int(op.indices.size()));
                    break;
            }
        }
        SDL_RenderFlush(renderer);
    }
};

void Floor(benchmark::State& state, bool turnedCopies) {
    MapScreen screen(false);
    if (!screen.Ready(state)) return;
    engine::Runtime& rt = screen.rt();
    for (int i = 0; i < 20; ++i) screen.FlingStep();  // mid-fling
    screen.host->DrawFrame();
    Recorder recorder;
    recorder.SetClip(std::nullopt);
    recorder.Clear(rt.Get<engine::RenderSystem>().clearColor);
    engine::ui::CanvasSystem::Of(rt).Draw(recorder);
    recorder.SetClip(std::nullopt);
    BareSdl floor;
    floor.turnedCopies = turnedCopies;
    if (!floor.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    floor.Make(recorder, TexturePixels(rt));
    screen.host.reset();  // nothing of ours runs while the floor is measured
    for (auto _ : state) floor.Draw();
    state.counters["sdl calls/frame"] = double(floor.ops.size());
    if (turnedCopies) state.counters["turned copies"] = double(floor.turned);
    state.counters["textures without pixels"] = double(floor.missing);
}

void BM_LevelMap_FlingFrame_BareSdlFloor(benchmark::State& state) {
    Floor(state, false);
}
void BM_LevelMap_FlingFrame_BareSdlTurnedCopies(benchmark::State& state) {
    Floor(state, true);
}
BENCHMARK(BM_LevelMap_FlingFrame_BareSdlFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMap_FlingFrame_BareSdlTurnedCopies)->Unit(benchmark::kMillisecond);

}  // namespace
