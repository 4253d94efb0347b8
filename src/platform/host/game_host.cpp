#include "platform/host/game_host.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <chrono>
#include <thread>
#include <system_error>

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/render/display.h"
#include "platform/render/render_system.h"
#include "platform/files/files.h"
#include "platform/services/analytics_services.h"
#include "platform/services/browser.h"
#include "platform/services/local_services.h"
#include "platform/services/local_time_location.h"
#include "platform/services/startup_sdks.h"
#include "platform/storage/sqlite_settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {
uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
    runtime_ = std::make_unique<Runtime>(
        RuntimeOptions{.seed = options_.seed ? options_.seed : ClockSeed(), .echoLog = options_.echoLog});
    Runtime& rt = *runtime_;

    Folders& folders = rt.Provide(std::make_unique<Folders>(Folders::Locate(options_.dataDir)));
    if (options_.freshData) {
        std::error_code ec;
        std::filesystem::remove_all(folders.AppData(), ec);
        std::filesystem::create_directories(folders.AppData(), ec);
    }
    rt.log().OpenFile((folders.AppData() / "log.txt").string());

    auto& store = rt.Provide(std::make_unique<SqliteSettingsStore>(folders.AppData() / "settings.db"));
    rt.Alias<SettingsStore>(store);

    // The phone's outside services, as local stand-ins (app data folder's services.json says
    // which of them fail, answer late or are unavailable).
    InstallLocalServices(rt);
    InstallTimeLocationForRun(rt, folders);
    rt.Alias<AnalyticsService>(rt.Provide(std::make_unique<LocalAnalytics>(folders.AppData() / "analytics_events.jsonl")));
    rt.Alias<PublisherKit>(rt.Provide(std::make_unique<LocalPublisherKit>()));
    rt.Alias<StartupSdks>(rt.Provide(std::make_unique<LocalStartupSdks>()));
    rt.Alias<Browser>(rt.Provide(std::make_unique<LocalBrowser>(!options_.headless)));

    // Headless runs keep their own device clock so scripts and demos are reproducible.
    if (options_.headless) rt.deviceClock().UseSimulated(rt.deviceClock().UtcNow());

    // Order matters each frame: the window's events, then input, then the interface's pointer
    // dispatch; tweens after the components' updates; drawing last.
    Display& display = rt.AddSubsystem<Display>(DisplayOptions{
        .width = options_.screenWidth,
        .height = options_.screenHeight,
        .safeTop = options_.safeTop,
        .safeBottom = options_.safeBottom,
        .headless = options_.headless,
        .softwareRenderer = options_.softwareRenderer,
        .nullRenderer = options_.nullRenderer,
        .title = "Vantor",
    });
    rt.Alias<Renderer>(display.renderer());
    rt.AddSubsystem<Input>(rt);
    rt.AddSubsystem<RenderSystem>(display, folders.Resources()).drawEveryFrame = !options_.headless;
    ui::CanvasSystem::Of(rt);
    rt.AddSubsystem<TweenSystem>(rt);
    rt.AddSubsystem<AudioSystem>(folders.Resources(), AudioOptions{.openDevice = options_.openAudioDevice}, rt);
}

bool GameHost::windowed() const { return runtime_->Get<Display>().windowed(); }

GameHost::~GameHost() {
    // Like a phone engine on quit: what the game set but did not save yet is kept.
    if (runtime_) runtime_->Get<SettingsStore>().Save();
    runtime_.reset();
}

void GameHost::Run(std::optional<int64_t> maxFrames) {
    Runtime& rt = *runtime_;
    constexpr float kFixedDt = 1.f / 60;
    const bool realTime = windowed();
    auto last = std::chrono::steady_clock::now();
    for (int64_t frames = 0; !rt.quitRequested() && (!maxFrames || frames < *maxFrames); ++frames) {
        float dt = kFixedDt;
        if (realTime) {
            // A window follows the wall clock at 60 frames a second; a stall counts as one long
            // frame of at most a tenth of a second, as engines clamp it.
            const auto frameEnd = last + std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frameEnd);
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        rt.Step(dt);
    }
}

Input& GameHost::input() { return runtime_->Get<Input>(); }

void GameHost::PointerDown(Vec2 screen) { input().InjectPointerDown(screen); }
void GameHost::PointerUp(Vec2 screen) { input().InjectPointerUp(screen); }
Vec2 GameHost::CanvasToScreen(Vec2 canvas) { return ui::CanvasToScreen(*runtime_, canvas); }
std::optional<Vec2> GameHost::ScreenPointOf(const Element& e) { return ui::ScreenPointOf(e); }

bool GameHost::Key(std::string_view name, bool down) {
    const engine::Key key = KeyFromName(name);
    if (key == engine::Key::Unknown) return false;
    input().InjectKey(key, down);
    return true;
}

void GameHost::TypeText(std::string_view utf8) { input().InjectText(utf8); }
std::optional<std::string> GameHost::TextOf(const Element& e) { return ui::TextOf(e); }

void GameHost::DrawFrame() {
    RenderSystem& render = runtime_->Get<RenderSystem>();
    if (!render.drawEveryFrame) render.DrawFrame();
}

bool GameHost::Screenshot(const std::string& path) {
    DrawFrame();
    return runtime_->Get<Renderer>().SaveScreenshot(path);
}

bool GameHost::WriteDataFile(const std::string& relative, const std::string& text) {
    auto path = folders().AppDataFile(relative);
    return path && WriteFile(*path, text);
}

void GameHost::StoreSetting(const std::string& key, const std::string& value) {
    SettingsStore& store = settings();
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec == std::errc() && end == value.data() + value.size() && number >= INT32_MIN && number <= INT32_MAX)
        store.SetInt(key, static_cast<int>(number));
    else
        store.SetString(key, value);
    store.Save();
}

std::optional<std::string> GameHost::Setting(const std::string& key) {
    SettingsStore& store = settings();
    if (!store.HasKey(key)) return std::nullopt;
    // The store keeps one typed value per key: a getter of another type answers its default.
    if (const std::string s = store.GetString(key, "\x01"); s != "\x01") return s;
    if (store.GetInt(key, 1) == store.GetInt(key, 2)) return std::to_string(store.GetInt(key));
    return std::to_string(store.GetFloat(key));
}

}  // namespace engine
