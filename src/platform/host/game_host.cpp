#include "platform/host/game_host.h"

#include <chrono>
#include <system_error>

#include "platform/storage/sqlite_settings_store.h"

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

    // Headless runs keep their own device clock so scripts and demos are reproducible.
    if (options_.headless) rt.deviceClock().UseSimulated(rt.deviceClock().UtcNow());
}

GameHost::~GameHost() {
    // Like a phone engine on quit: what the game set but did not save yet is kept.
    if (runtime_) runtime_->Get<SettingsStore>().Save();
    runtime_.reset();
}

void GameHost::Run(std::optional<int64_t> maxFrames) {
    Runtime& rt = *runtime_;
    constexpr float kFixedDt = 1.f / 60;
    int64_t frames = 0;
    while (!rt.quitRequested() && (!maxFrames || frames < *maxFrames)) {
        rt.Step(kFixedDt);
        ++frames;
    }
}

// Input, interface and drawing come with those facilities; until then a scenario can wait,
// set the clock and check scenes, elements, settings and the log.
void GameHost::PointerDown(Vec2) {}
void GameHost::PointerUp(Vec2) {}
Vec2 GameHost::CanvasToScreen(Vec2 canvas) { return canvas; }
std::optional<Vec2> GameHost::ScreenPointOf(const Element&) { return std::nullopt; }
bool GameHost::Key(std::string_view, bool) { return false; }
void GameHost::TypeText(std::string_view) {}
std::optional<std::string> GameHost::TextOf(const Element&) { return std::nullopt; }
bool GameHost::Screenshot(const std::string&) { return false; }

std::optional<std::string> GameHost::Setting(const std::string& key) {
    SettingsStore& store = settings();
    if (!store.HasKey(key)) return std::nullopt;
    // The store keeps one typed value per key: a getter of another type answers its default.
    if (const std::string s = store.GetString(key, "\x01"); s != "\x01") return s;
    if (store.GetInt(key, 1) == store.GetInt(key, 2)) return std::to_string(store.GetInt(key));
    return std::to_string(store.GetFloat(key));
}

}  // namespace engine
