#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/files/folders.h"
#include "platform/script/scenario.h"
#include "platform/storage/settings_store.h"

namespace engine {

class Input;

struct HostOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    bool freshData = false;  // wipe the app data folder first (tests, demos)
    uint64_t seed = 0;       // 0: from the clock
    int screenWidth = 1080;
    int screenHeight = 1920;
    int safeTop = 0;
    int safeBottom = 0;
    bool echoLog = true;
    bool softwareRenderer = false;  // in a window; headless always draws in software
    bool nullRenderer = false;      // headless without pixels (no screenshots)
    bool openAudioDevice = true;
};

// One run of the game: the runtime with every engine facility installed, and the scenario
// runner's access to them.
class GameHost final : public ScenarioHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost() override;

    Runtime& runtime() { return *runtime_; }
    Folders& folders() { return runtime_->Get<Folders>(); }
    SettingsStore& settings() { return runtime_->Get<SettingsStore>(); }
    const HostOptions& options() const { return options_; }

    // Runs frames until the game quits: real time in a window, fixed steps headless (at most
    // `maxFrames` when given).
    void Run(std::optional<int64_t> maxFrames = std::nullopt);
    bool windowed() const;
    // Draws the current frame where frames are not drawn as they run (headless).
    void DrawFrame();

    // ScenarioHost
    void PointerDown(Vec2 screen) override;
    void PointerUp(Vec2 screen) override;
    Vec2 CanvasToScreen(Vec2 canvas) override;
    std::optional<Vec2> ScreenPointOf(const Element& e) override;
    bool Key(std::string_view name, bool down) override;
    void TypeText(std::string_view utf8) override;
    std::optional<std::string> TextOf(const Element& e) override;
    std::optional<std::string> Setting(const std::string& key) override;
    void StoreSetting(const std::string& key, const std::string& value) override;
    bool WriteDataFile(const std::string& relative, const std::string& text) override;
    bool Screenshot(const std::string& path) override;

private:
    Input& input();

    HostOptions options_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine
