// The game screen at 1080 x 1920, stood up headless as a returning player reaches it (start
// screen, loading, loaded screen, then the level): building the largest level's board with a
// cold and a warm picture cache, one key press with its redraw, and one idle frame beside its
// bare-SDL floor (that frame's own pictures and texts at the same places, drawn by plain SDL2
// calls).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/level_actions_manager.h"
#include "levels/level_records.h"
#include "platform/files/files.h"
#include "platform/host/game_host.h"
#include "platform/render/display.h"
#include "platform/render/font_library.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/scene2d/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/csv/csv_serializer.h"
#include "puzzle/game_screen.h"
#include "scenes/scenes.h"

namespace {

namespace fs = std::filesystem;
namespace P = Vantor::Puzzle;
using engine::Color;
using engine::PixelRect;
using engine::Texture;
using engine::Vertex;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kDt = 1.f / 60;

// The level whose scene table has the most rows (the lowest number among equals), from the
// level files the game ships; 0 when there are none.
int LargestLevel(const fs::path& streamingAssets, size_t& rows) {
    int best = 0;
    rows = 0;
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception, so the
    // result is then 0 and the caller reports that there are no level files.
    for (const auto& entry : fs::directory_iterator(streamingAssets / "Vantor" / "Levels", ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".csv" || name.rfind("level_", 0) != 0) continue;
        // The six characters of "level_" are cut off: level_12.csv has the stem level_12, which
        // leaves 12.
        const std::string digits = entry.path().stem().string().substr(6);
        int level = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        // The number must fill the rest of the name and be positive. So level_12_old.csv stops at
        // the underscore and is skipped, as are level_.csv, level_0.csv and a number too large for
        // an int.
        if (error != std::errc() || end != digits.data() + digits.size() || level <= 0) continue;
        const auto text = engine::ReadTextFile(entry.path());
        if (!text) continue;
        const size_t n = Vantor::CSVSerializer::ParseCSV(*text, ',').size();
        const size_t dataRows = n > 0 ? n - 1 : 0;  // after the header
        // A directory is read in no fixed order, so ties are settled by number: if levels 12 and 7
        // both have 40 rows, 7 wins whichever is met first. While best is still 0 a table without
        // data rows cannot win, since no level is below 0.
        if (dataRows > rows || (dataRows == rows && level < best)) best = level, rows = dataRows;
    }
    return best;
}

// The game screen on the largest level, reached through the game's own start-up.
struct GameScreen {
    fs::path data;
    std::unique_ptr<engine::GameHost> host;
    int level = 0;
    size_t rows = 0;
    std::string table;  // the level's scene table, as the level flow hands it to the board
    std::string error;  // why the screen could not be stood up

    // Does the whole start-up and stops at the first stage that fails, leaving the reason in
    // error. The table is filled last, so a benchmark must call Ready and return on false before
    // it touches the board, the level or the table.
    explicit GameScreen(bool nullRenderer)
        : data(fs::temp_directory_path() / (nullRenderer ? "vantor-bench-game-null" : "vantor-bench-game")) {
        host = std::make_unique<engine::GameHost>(engine::HostOptions{.headless = true,
                                                                      .dataDir = data,
                                                                      .freshData = true,
                                                                      .seed = 5,
                                                                      .screenWidth = kWidth,
                                                                      .screenHeight = kHeight,
                                                                      .echoLog = false,
                                                                      .nullRenderer = nullRenderer,
                                                                      .openAudioDevice = false});
        engine::Runtime& r = rt();
        scenes::RegisterAll(r);
        // Stored before the first scene loads, so that the start-up finds the terms already
        // accepted, as for a returning player.
        host->StoreSetting("key_terms_accepted", "1");
        r.LoadScene(scenes::kFirstScene);
        r.Step(0);
        // The limit is 3,600 steps of 1/60 s, one minute of game time, so a start-up that hangs
        // ends in an error and not in an endless loop.
        if (!r.RunUntil([&r] { return r.activeScene().name() == "LoadedScreen"; }, 60 * 60, kDt)) {
            error = "the start-up did not reach the loaded screen";
            return;
        }
        level = LargestLevel(host->folders().StreamingAssets(), rows);
        if (level == 0) {
            error = "no level files";
            return;
        }
        // The level reaches the game screen through this setting, so it has to be stored before
        // the scene is loaded. The check of currLevel further down confirms that the screen took
        // it up.
        host->StoreSetting("key_selected_level", std::to_string(level));
        r.LoadScene("GameScreen");
        // Waits until the scene is active, its objects manager exists and the board holds at least
        // one object. The result is judged only after the settling frames, together with the
        // selected object that KeyPress dereferences.
        const bool built = r.RunUntil(
            [&r] {
                return r.activeScene().name() == "GameScreen" && P::ObjectsManager::instance &&
                       !P::ObjectsManager::instance->objects().empty();
            },
            600, kDt);
        r.RunFrames(60, kDt);  // the screen settles: layouts, first texts, the arrow's tween
        auto* game = P::GameStateManager::instance;
        if (!built || !game || game->currLevel != level || !P::ObjectsManager::instance->selectedObject) {
            error = "the game screen did not open on level " + std::to_string(level);
            return;
        }
        auto* levels = Vantor::Level::LevelActionsManager::instance;
        const auto levelData = levels ? levels->getLevelData(level) : std::nullopt;
        const std::string* scene = levelData ? Vantor::Level::SceneTableOf(*levelData) : nullptr;
        if (!scene) {
            error = "level " + std::to_string(level) + " has no scene table";
            return;
        }
        // Copied, because scene was obtained from levelData, a local that ends with the
        // constructor, while BuildBoard needs the table in each iteration.
        table = *scene;
    }
    ~GameScreen() {
        // The host goes first, so that nothing is still using the data folder when it is deleted.
        // The error code keeps a failed delete from throwing out of the destructor.
        host.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    engine::Runtime& rt() { return host->runtime(); }

    // False (and the benchmark skipped) when the screen is not there.
    bool Ready(benchmark::State& state) {
        if (error.empty()) return true;
        state.SkipWithError(error.c_str());
        return false;
    }
    void Label(benchmark::State& state) const {
        state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(rows) + " rows");
    }
};

// ---- 1. The board of the largest level

// Takes the board down: word objects, backgrounds and characters, gone at the frame's end.
void ClearBoard(GameScreen& screen) {
    auto& objects = *P::ObjectsManager::instance;
    objects.CreateObjects("", "bench");  // an empty table: the word objects go, nothing comes
    // Runs from the last child to the first, so the indexes still to come stay valid even if a
    // child leaves the list at once. With 3 children i is 2, 1, 0: the test compares first and
    // then lowers i, which suits an unsigned index.
    for (engine::Element* container : {objects.backgroundContainer, objects.charactersContainer})
        if (container)
            for (size_t i = container->childCount(); i-- > 0;) container->child(i)->Destroy();
    // Destroyed elements go only at the end of a frame. Without this step the old backgrounds and
    // characters would still be there when the new board is built, and their pictures would still
    // be in use when BuildBoard purges the cache.
    screen.rt().Step(kDt);
}

void BuildBoard(benchmark::State& state, bool coldPictures) {
    // One screen serves all iterations. Each takes down the board left by the one before it with
    // the clock stopped, so the time covers CreateObjects alone.
    GameScreen screen(false);  // pictures decoded and made into textures, as the game does
    if (!screen.Ready(state)) return;
    auto& objects = *P::ObjectsManager::instance;
    auto& render = screen.rt().Get<engine::RenderSystem>();
    size_t loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearBoard(screen);
        // Has to come after ClearBoard: pictures the old board still used would not count as
        // unused, would stay cached, and the build would not be cold.
        if (coldPictures) render.PurgeUnusedPictures();
        const size_t before = render.cachedPictures();
        state.ResumeTiming();
        objects.CreateObjects(screen.table, "bench");
        state.PauseTiming();
        // What this build added to the cache. The counter divides the sum by the number of
        // iterations, so 3 builds that add 40 pictures each give 120 and are reported as 40.
        loaded += render.cachedPictures() - before;
        state.ResumeTiming();
    }
    screen.Label(state);
    state.counters["objects"] = double(objects.objects().size());
    state.counters["pictures loaded"] =
        benchmark::Counter(double(loaded), benchmark::Counter::kAvgIterations);
}

void BM_GameScreen_BuildLargestBoard_ColdPictures(benchmark::State& state) {
    BuildBoard(state, true);
}
void BM_GameScreen_BuildLargestBoard_WarmPictures(benchmark::State& state) {
    BuildBoard(state, false);
}
BENCHMARK(BM_GameScreen_BuildLargestBoard_ColdPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreen_BuildLargestBoard_WarmPictures)->Unit(benchmark::kMillisecond);

// ---- 2. One key press and the frame that shows it

void KeyPress(benchmark::State& state, bool nullRenderer) {
    GameScreen screen(nullRenderer);
    if (!screen.Ready(state)) return;
    engine::Runtime& rt = screen.rt();
    P::ObjectManager& obj = *P::ObjectsManager::instance->selectedObject;
    // The first slot at or after from that is not fixed and holds no key, a negative key index
    // meaning an empty slot; -1 when there is none.
    auto freeAt = [&obj](int from) {
        for (int p = from; p < obj.length(); ++p)
            if (!obj.IsFixed(p) && obj.keyboardKeyIndexes[size_t(p)] < 0) return p;
        return -1;
    };
    // The first key with this letter that no slot holds yet, or -1. The same letter can be on
    // several keys: with an A on keys 2 and 5, and key 2 already held, the answer is 5.
    auto keyFor = [&obj](char16_t letter) {
        for (int k = 0; k < int(obj.keyboardLayout.size()); ++k) {
            bool used = false;
            for (int held : obj.keyboardKeyIndexes) used = used || held == k;
            if (obj.keyboardLayout[size_t(k)] == letter && !used) return k;
        }
        return -1;
    };
    // Mid-word: the first free slot typed, the press goes to the next, and one more stays free so
    // the word is never judged.
    const int first = freeAt(0);
    // In a word of five empty slots where only slot 1 is fixed, first is 0, second is 2, and slot
    // 3 is the one that must stay free.
    const int second = first < 0 ? -1 : freeAt(first + 1);
    if (second < 0 || freeAt(second + 1) < 0) {
        state.SkipWithError("the selected word is too short to type mid-word");
        return;
    }
    // The first letter is typed, stepped and drawn before the timing starts, so the measured press
    // meets a word that is already begun and a picture that is up to date.
    P::KeyboardKeyManager::KeyPressedAction.Raise(obj.word[size_t(first)], keyFor(obj.word[size_t(first)]));
    rt.Step(kDt);
    screen.host->DrawFrame();
    const char16_t letter = obj.word[size_t(second)];
    // Looked up only now, after the first press, because keyFor passes over held keys. If both
    // slots want the same letter, this finds the second key with it.
    const int key = keyFor(letter);
    auto* slot = P::WordManager::instance ? P::WordManager::instance->letters[size_t(second)] : nullptr;
    // The loop relies on three things: the next press goes to the slot called second, a free key
    // carries its letter, and the slot has an object that can be tapped to clear it.
    if (obj.filledWordIndex != second || key < 0 || !slot) {
        state.SkipWithError("the word is not where it should be after the first letter");
        return;
    }
    for (auto _ : state) {
        // The press, the step in which the game reacts and the drawing are timed as one, so the
        // figure includes a whole frame and can be set beside the idle frame.
        P::KeyboardKeyManager::KeyPressedAction.Raise(letter, key);
        rt.Step(kDt);
        screen.host->DrawFrame();
        state.PauseTiming();
        // Checked with the clock stopped. A press the game ignored would otherwise be timed as if
        // it were a typed letter.
        if (obj.filledWord[size_t(second)] != letter) {
            state.SkipWithError("the key press typed nothing");
            break;
        }
        // The slot tapped clear again, and that drawn, so every press types into the same state.
        P::WordLetterManager::OnLetterSelected.Raise(*slot);
        rt.Step(kDt);
        screen.host->DrawFrame();
        state.ResumeTiming();
    }
    screen.Label(state);
}

void BM_GameScreen_KeyPress_NullRenderer(benchmark::State& state) {
    KeyPress(state, true);
}
void BM_GameScreen_KeyPress_Software(benchmark::State& state) {
    KeyPress(state, false);
}
BENCHMARK(BM_GameScreen_KeyPress_NullRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreen_KeyPress_Software)->Unit(benchmark::kMillisecond);

// ---- 3. One idle frame, its engine part and its floor

void Frame(benchmark::State& state, bool nullRenderer) {
    GameScreen screen(nullRenderer);
    if (!screen.Ready(state)) return;
    // Nothing is raised between the steps, so this is the screen at rest: one update and one
    // drawing of the same board.
    for (auto _ : state) {
        screen.rt().Step(kDt);
        screen.host->DrawFrame();
    }
    screen.Label(state);
    // Read once after the loop, so it describes the last frame drawn and is not an average.
    state.counters["drawables"] = double(screen.rt().Get<engine::RenderSystem>().lastFrame().drawables);
}

void BM_GameScreen_Frame_Software(benchmark::State& state) {
    Frame(state, false);
}
void BM_GameScreen_Frame_NullRenderer(benchmark::State& state) {
    Frame(state, true);
}
BENCHMARK(BM_GameScreen_Frame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreen_Frame_NullRenderer)->Unit(benchmark::kMicrosecond);

// What a frame asks of a renderer, kept to be drawn again by bare SDL.
class FrameRecorder final : public engine::Renderer {
  public:
    // One record for all three kinds of call. A Clear uses color, a Clip uses clip, where no value
    // means no clipping, and Triangles use the rest. The texture is borrowed, not owned, and
    // serves as the key under which its pixels are found later.
    struct Call {
        enum class Kind { Clear, Clip, Triangles } kind;
        Color color;
        std::optional<PixelRect> clip;
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;
    // Counts the recorded triangle calls, which Floor compares with the number of draws the
    // display made for the same frame.
    int triangleCalls = 0;

    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    void Clear(Color color) override { calls.push_back({.kind = Call::Kind::Clear, .color = color}); }
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override {
        // A call without vertices draws nothing, so it is neither kept nor counted.
        if (vertices.empty()) return;
        Call call{.kind = Call::Kind::Triangles, .texture = texture};
        // The spans are only views of the caller's buffers, which may be reused after the call, so
        // the contents are copied.
        call.vertices.assign(vertices.begin(), vertices.end());
        call.indices.assign(indices.begin(), indices.end());
        // No indices means the vertices are taken in order, three to a triangle. Writing them out
        // as 0, 1, 2 and so on leaves the later code one form to handle. Such a call never passes
        // as straight quads, since StraightQuad wants two corners shared by index.
        if (call.indices.empty())
            for (int i = 0; i < int(vertices.size()); ++i) call.indices.push_back(i);
        calls.push_back(std::move(call));
        ++triangleCalls;
    }
    void SetClip(std::optional<PixelRect> clip) override {
        calls.push_back({.kind = Call::Kind::Clip, .clip = clip});
    }
    // The recorder makes no textures. It is only handed draws of textures that the game's own
    // renderer has already made.
    std::shared_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
    std::shared_ptr<Texture> CreateTexture(int, int, std::span<const uint32_t>) override { return nullptr; }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}
};

// A renderer that only keeps the pixels of the textures it is asked to make.
class PixelKeeper final : public engine::Renderer {
  public:
    // The key is an address and does not keep the texture alive. Once a texture is gone its
    // address can be used again and the entry overwritten, so look pixels up while the texture is
    // still held, as MakeTextures does.
    std::map<const Texture*, engine::Image> pixels;

    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    void Clear(Color) override {}
    void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    void SetClip(std::optional<PixelRect>) override {}
    std::shared_ptr<Texture> LoadTexture(const std::string& path) override {
        auto image = engine::DecodeImage(path);
        return image ? CreateTexture(image->width, image->height, image->pixels) : nullptr;
    }
    std::shared_ptr<Texture> CreateTexture(int w, int h, std::span<const uint32_t> rgba) override {
        // The copy below reads w * h pixels, so fewer than that are refused and extra ones are
        // ignored. The product is formed in size_t, where large sides do not overflow an int.
        if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h)) return nullptr;
        auto texture = std::make_shared<Kept>(w, h);
        engine::Image image(w, h);
        image.pixels.assign(rgba.begin(), rgba.begin() + ptrdiff_t(size_t(w) * size_t(h)));
        pixels[texture.get()] = std::move(image);
        return texture;
    }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}

  private:
    // Holds no pixels, only the size. Its address is what leads to the image in the map.
    class Kept final : public Texture {
      public:
        Kept(int w, int h) : Texture(w, h) {}
    };
};

// Where the pixels of every texture the screen can draw come from: the picture file of each
// sprite, or the text run of each label (font, size, weight).
struct TextureSources {
    // Both maps are keyed by the address of the game's own texture, the same address the recorder
    // keeps. That is how MakeTextures gets from a recorded draw to its file or text.
    std::map<const Texture*, fs::path> pictures;
    struct TextRun {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
    };
    std::map<const Texture*, TextRun> texts;

    void AddSprite(const engine::SpritePtr& sprite, const engine::RenderSystem& render) {
        // A sprite without a texture or a path has no file to find. If its texture is drawn all
        // the same and is no text run either, MakeTextures counts it as unmatched.
        if (!sprite || !sprite->texture || sprite->path.empty()) return;
        if (auto file = render.ResolvePicture(sprite->path)) pictures[sprite->texture.get()] = *file;
    }
    void Collect(engine::Runtime& rt) {
        const auto& render = rt.Get<engine::RenderSystem>();
        const float ppu = engine::ui::CanvasSystem::Of(rt).pixelsPerUnit();
        // Elements of the persistent scene can be on the screen along with those of the active
        // one, so both are searched from their roots.
        for (engine::Scene* scene : {&rt.activeScene(), &rt.persistentScene()}) {
            for (const auto& root : scene->roots()) {
                std::vector<engine::SpriteRenderer*> sprites;
                root->GetComponentsInChildren(sprites, true);
                for (auto* s : sprites) AddSprite(s->sprite(), render);
                std::vector<engine::ui::Image*> images;
                root->GetComponentsInChildren(images, true);
                for (auto* i : images) AddSprite(i->sprite, render);
                std::vector<engine::ParticleBurst*> bursts;
                root->GetComponentsInChildren(bursts, true);
                for (auto* b : bursts) AddSprite(b->sprite, render);
                std::vector<engine::ui::Text*> labels;
                root->GetComponentsInChildren(labels, true);
                for (auto* label : labels) {
                    const auto& layout = label->CurrentLayout();
                    // The layout's font size is in canvas units, so it is scaled to pixels and
                    // rounded, with 1 as the least: size 40 at 1.5 pixels per unit gives 60. It
                    // must match the size the label was rendered at, or the floor would draw other
                    // pixels than the game.
                    const int px = std::max(1, int(std::lround(float(layout.fontSize) * ppu)));
                    for (const auto& line : layout.lines)
                        for (const auto& run : line.runs)
                            if (run.texture) texts[run.texture.get()] = {run.text, px, run.bold};
                }
            }
        }
    }
};

uint8_t Byte(float v) {
    // Adding 0.5 before the cut rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128, and 1
    // becomes 255.5, cut to 255. The clamp comes first because a float outside the range of a byte
    // has no defined conversion.
    return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// The frame again, as plain SDL2 calls: textured quads as copies, plain ones as fills, anything
// else as the same triangles.
struct BareSdlFrame {
    SDL_Surface* screen = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<const Texture*, SDL_Texture*> textures;
    int unmatched = 0;  // textures whose pixels were not found: drawn as plain colour

    struct Op {
        enum class Kind { Clear, Clip, Copy, Fill, Geometry } kind;
        SDL_Color color{};
        std::optional<SDL_Rect> clip;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Op> ops;

    // Draws into a plain surface in memory, without a window. If either part cannot be made the
    // renderer stays null, and Floor checks that before it calls anything else here.
    BareSdlFrame() {
        screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
        // Holds for fills and untextured triangles. Textures carry their own blend mode, set in
        // Upload.
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~BareSdlFrame() {
        // Textures belong to the renderer and the renderer draws into the surface, so they are
        // released in that order.
        for (auto& [_, t] : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (screen) SDL_FreeSurface(screen);
    }

    SDL_Texture* Upload(const engine::Image& image) {
        std::vector<uint32_t> argb(image.pixels.size());
        // Moves alpha from the lowest byte to the highest: 0x11223344, with red 11 and alpha 44,
        // becomes 0x00112233 | 0x44000000 = 0x44112233.
        for (size_t i = 0; i < argb.size(); ++i) argb[i] = (image.pixels[i] >> 8) | (image.pixels[i] << 24);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        if (!t) return nullptr;
        // The last argument is the length of a row in bytes, 4 for each pixel, with no padding
        // between rows.
        SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    // Pixels for every texture the recorded frame draws, from the same files and font runs.
    void MakeTextures(const FrameRecorder& frame, const TextureSources& sources) {
        // Declared before fonts, which is given its address, so that it is destroyed after it.
        // Text rendered through fonts ends up as pixels in the keeper.
        PixelKeeper keeper;
        engine::FontLibrary fonts(&keeper);
        for (const auto& call : frame.calls) {
            if (call.kind != FrameRecorder::Call::Kind::Triangles || !call.texture ||
                textures.count(call.texture))
                continue;
            std::optional<engine::Image> image;
            if (auto p = sources.pictures.find(call.texture); p != sources.pictures.end()) {
                image = engine::DecodeImage(p->second);
            } else if (auto t = sources.texts.find(call.texture); t != sources.texts.end()) {
                // The text is rendered anew, so its pixels are filed under the new texture and not
                // under the game's. run holds that texture while the lookup is made.
                const auto run =
                    fonts.Render({.size = t->second.pixelSize, .bold = t->second.bold}, t->second.text);
                if (auto kept = keeper.pixels.find(run.texture.get()); kept != keeper.pixels.end())
                    image = kept->second;
            }
            SDL_Texture* made = image && !image->empty() ? Upload(*image) : nullptr;
            if (!made) ++unmatched;
            // Stored even when null, so a texture without pixels is looked for and counted only
            // once, however many draws use it.
            textures[call.texture] = made;
        }
    }

    static SDL_Color Of(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
    static SDL_Vertex Of(const Vertex& v) {
        // Rounded to whole pixels like the rectangles in StraightQuad, so an edge at 10.4 lies at
        // 10 whether it is drawn as a copy or as triangles.
        return {{std::round(v.position.x), std::round(v.position.y)}, Of(v.color), {v.uv.x, v.uv.y}};
    }

    // A quad of the triangles {a, b, c, a, c, d} drawn straight: one copy or one fill.
    static std::optional<Op> StraightQuad(const FrameRecorder::Call& call, size_t at, SDL_Texture* texture) {
        const auto& ix = call.indices;
        // Indices 4, 5, 6, 4, 6, 7 pass: the second triangle starts at the first one's first
        // corner and goes on from its third. The four corners are then the entries at 0, 1, 2 and
        // 5.
        if (at + 6 > ix.size() || ix[at + 3] != ix[at] || ix[at + 4] != ix[at + 2]) return std::nullopt;
        const Vertex* q[4] = {&call.vertices[size_t(ix[at])], &call.vertices[size_t(ix[at + 1])],
                              &call.vertices[size_t(ix[at + 2])], &call.vertices[size_t(ix[at + 5])]};
        float x0 = q[0]->position.x, x1 = x0, y0 = q[0]->position.y, y1 = y0;
        for (const Vertex* v : q) {
            x0 = std::min(x0, v->position.x), x1 = std::max(x1, v->position.x);
            y0 = std::min(y0, v->position.y), y1 = std::max(y1, v->position.y);
        }
        // Corners that should line up can differ slightly after float arithmetic, so a thousandth
        // of a pixel counts as equal.
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        const Vertex* topLeft = nullptr;
        const Vertex* bottomRight = nullptr;
        for (const Vertex* v : q) {
            // In a straight quad each corner lies on a corner of the bounding box. Turned by 45
            // degrees, the top corner touches the upper edge but sits midway between left and
            // right, so it fails here.
            if (!(near(v->position.x, x0) || near(v->position.x, x1)) ||
                !(near(v->position.y, y0) || near(v->position.y, y1)))
                return std::nullopt;                              // turned
            if (!(v->color == q[0]->color)) return std::nullopt;  // shaded
            // Found by position and not by index, so the quad may start at any corner and run
            // either way round.
            if (near(v->position.x, x0) && near(v->position.y, y0)) topLeft = v;
            if (near(v->position.x, x1) && near(v->position.y, y1)) bottomRight = v;
        }
        if (!topLeft || !bottomRight) return std::nullopt;
        // Without a texture, or when its pixels were not found, the quad becomes a fill in the
        // vertex colour.
        Op op{
            .kind = texture ? Op::Kind::Copy : Op::Kind::Fill, .color = Of(q[0]->color), .texture = texture};
        // The edges are rounded and then subtracted. From 10.4 to 20.6 this gives x 10 and width
        // 21 - 10 = 11, so a neighbour that starts at 20.6 joins on at 21. Rounding the width of
        // 10.2 instead would leave a gap of one pixel.
        op.dst = {std::round(x0), std::round(y0), std::round(x1) - std::round(x0),
                  std::round(y1) - std::round(y0)};
        if (texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            const float u0 = topLeft->uv.x, v0 = topLeft->uv.y, u1 = bottomRight->uv.x,
                        v1 = bottomRight->uv.y;
            // A source rectangle cannot have a negative size, so a texture that runs from right to
            // left or from bottom to top is left to the triangles.
            if (u1 < u0 || v1 < v0) return std::nullopt;  // mirrored
            // Texture coordinates are fractions of the texture: on one 200 pixels wide, u from
            // 0.25 to 0.75 gives x 50 and width 100.
            op.src = {int(std::lround(u0 * float(w))), int(std::lround(v0 * float(h))),
                      int(std::lround((u1 - u0) * float(w))), int(std::lround((v1 - v0) * float(h)))};
        }
        return op;
    }

    // Needs MakeTextures to have run, since a texture it does not find is drawn as plain colour.
    // The order of the calls is kept, because later draws cover earlier ones and a clip holds
    // until the next. With quadsAsCopies false each triangle call stays as triangles.
    void MakeOps(const FrameRecorder& frame, bool quadsAsCopies) {
        for (const auto& call : frame.calls) {
            switch (call.kind) {
                case FrameRecorder::Call::Kind::Clear:
                    ops.push_back({.kind = Op::Kind::Clear, .color = Of(call.color)});
                    break;
                case FrameRecorder::Call::Kind::Clip: {
                    Op op{.kind = Op::Kind::Clip};
                    if (call.clip)
                        op.clip = SDL_Rect{call.clip->x, call.clip->y, call.clip->width, call.clip->height};
                    ops.push_back(op);
                    break;
                }
                case FrameRecorder::Call::Kind::Triangles: {
                    SDL_Texture* texture = call.texture ? textures[call.texture] : nullptr;
                    std::vector<Op> quads;
                    // A call is split only if all of it is straight. With 12 indices, a straight
                    // first quad and a turned second one, the gathered copy is dropped and the
                    // whole call becomes one geometry op, so nothing is drawn twice.
                    bool straight = quadsAsCopies && call.indices.size() % 6 == 0;
                    for (size_t at = 0; straight && at < call.indices.size(); at += 6) {
                        auto quad = StraightQuad(call, at, texture);
                        if (quad)
                            quads.push_back(std::move(*quad));
                        else
                            straight = false;
                    }
                    if (straight) {
                        ops.insert(ops.end(), quads.begin(), quads.end());
                        break;
                    }
                    Op op{.kind = Op::Kind::Geometry, .texture = texture, .indices = call.indices};
                    for (const Vertex& v : call.vertices) op.vertices.push_back(Of(v));
                    ops.push_back(std::move(op));
                    break;
                }
            }
        }
    }

    void Draw() const {
        // The lookups and conversions were done in MakeTextures and MakeOps, so what is timed here
        // is little more than the SDL calls.
        for (const Op& op : ops) {
            switch (op.kind) {
                case Op::Kind::Clear:
                    SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                    SDL_RenderClear(renderer);
                    break;
                case Op::Kind::Clip:
                    // A null rectangle switches clipping off, which is what a recorded clip
                    // without a value stands for.
                    SDL_RenderSetClipRect(renderer, op.clip ? &*op.clip : nullptr);
                    break;
                case Op::Kind::Copy:
                    // Colour and alpha are kept by the texture, and several ops can share one, so
                    // both are set again before each copy.
                    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                    SDL_SetTextureAlphaMod(op.texture, op.color.a);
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
        // SDL may queue its draw calls. The flush makes the drawing happen within the iteration
        // being timed.
        SDL_RenderFlush(renderer);
    }
};

// One frame of the screen as the render system draws it, into the recorder.
void RecordFrame(engine::Runtime& rt, FrameRecorder& recorder) {
    auto& render = rt.Get<engine::RenderSystem>();
    // Repeats by hand what the render system does for a frame: clear, then the cameras, then the
    // canvas on top. The clip is removed before each part, so none inherits what the one before it
    // left. If the render system's order changes, this has to change with it.
    recorder.SetClip(std::nullopt);
    recorder.Clear(render.clearColor);
    for (engine::Camera* camera : render.cameras())
        if (camera->IsActiveAndEnabled()) camera->Render(recorder, render.drawables());
    recorder.SetClip(std::nullopt);
    engine::ui::CanvasSystem::Of(rt).Draw(recorder);
    recorder.SetClip(std::nullopt);
}

// The floor: the same pictures and texts at the same places, with nothing of ours in between,
// drawn as copies and fills the way plain SDL code draws pictures. Beside it, the very triangles
// the engine hands SDL, drawn the same bare way: what SDL itself costs on the engine's path.
void Floor(benchmark::State& state, bool quadsAsCopies) {
    GameScreen screen(false);
    if (!screen.Ready(state)) return;
    engine::Runtime& rt = screen.rt();
    // Brings the screen up to date. No further step is made before RecordFrame, so the drawn frame
    // and the recorded one show the same state.
    rt.Step(kDt);
    auto& sdl = *rt.Get<engine::Display>().sdlRenderer();
    const int before = sdl.drawCalls();
    screen.host->DrawFrame();
    // The display's count runs on from frame to frame, so the difference belongs to this one:
    // 5,000 before and 5,130 after make 130 draws.
    const int engineCalls = sdl.drawCalls() - before;
    const int passes = rt.Get<engine::RenderSystem>().lastFrame().passes;
    FrameRecorder recorder;
    RecordFrame(rt, recorder);
    // RecordFrame draws the canvas once, so it can only stand for a frame with a single overlay
    // pass and the same number of draws. Otherwise the benchmark is skipped, as the floor would
    // belong to another picture.
    if (recorder.triangleCalls != engineCalls || passes != 1) {
        const std::string why = "the recorded frame differs from the drawn one (" +
                                std::to_string(recorder.triangleCalls) + " against " +
                                std::to_string(engineCalls) + " draws, " + std::to_string(passes) +
                                " overlay passes)";
        state.SkipWithError(why.c_str());
        return;
    }
    TextureSources sources;
    sources.Collect(rt);
    BareSdlFrame frame;
    if (!frame.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Textures first, because MakeOps looks them up. Both must be done before the host goes, since
    // the recorded pointers are those of the game's textures.
    frame.MakeTextures(recorder, sources);
    frame.MakeOps(recorder, quadsAsCopies);
    screen.Label(state);
    screen.host.reset();  // nothing of ours runs while the floor is measured
    for (auto _ : state) frame.Draw();
    state.counters["draws/frame"] = double(engineCalls);
    // Not the same unit as draws/frame: clears and clips count here too, and one triangle call of
    // 24 indices can become 4 copies.
    state.counters["sdl calls/frame"] = double(frame.ops.size());
    state.counters["unmatched textures"] = double(frame.unmatched);
}

void BM_GameScreen_Frame_BareSdlFloor(benchmark::State& state) {
    Floor(state, true);
}
void BM_GameScreen_Frame_BareSdlTriangles(benchmark::State& state) {
    Floor(state, false);
}
BENCHMARK(BM_GameScreen_Frame_BareSdlFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreen_Frame_BareSdlTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
