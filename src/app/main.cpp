// The game's command line: a window, or headless with an optional scenario script.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/element_probe.h"
#include "debug/content_check.h"
#include "platform/host/game_host.h"
#include "puzzle/level_tool/level_file_tool.h"
#include "scenes/scenes.h"

namespace {

// The optionals tell "not given" from zero. --frames 0 is a stated limit and so keeps a headless
// run from turning into the demo, and --tool levels 0 still starts the tool.
struct CommandLine {
    engine::HostOptions host;
    std::string script;
    std::string scene;
    std::string screenshots = "screenshots";
    std::string probe;  // test hook: where tappable elements show, for outside drivers
    std::optional<int64_t> frames;
    std::optional<int> levelTool;  // --tool levels N
    bool checkContent = false;
};

constexpr const char* kUsage = R"(usage: vantor [options]
  --headless             run without a window, fixed 60 frames per second of game time
  --script FILE          play a scenario script headless and exit with its outcome
  --scene NAME           open this scene first
  --screen WxH           emulated phone screen in pixels (default 1080x1920)
  --safe-area TOP,BOTTOM emulated notch and home bar in pixels
  --data-dir DIR         app data folder (default $VANTOR_DATA_DIR or ~/.local/share/vantor)
  --fresh-data           start with an empty app data folder
  --seed N               random seed
  --frames N             headless: stop after N frames
  --screenshots DIR      where scripts write screenshots (default ./screenshots)
  --probe FILE           every 10 frames, write each tappable element's name and screen point
  --tool levels N        write the level files 1..N from their scene tables, then exit
  --check-content        check every content file and cross-reference, then exit
)";

// The whole text must be the number: from_chars stops at the first foreign character, so "12x"
// leaves p short of the end and is refused, though out already holds 12. Empty text, a leading
// plus and a value beyond 64 bits fail as well.
bool ParseInt(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first separator and writes a and b only once both halves have passed, so a refused
// pair leaves the defaults in place. "1080x1920" gives 1080 and 1920; "1x2x3" fails because "2x3"
// is no number. Zero passes here, which suits the safe area; --screen asks for more itself.
bool ParsePair(std::string_view s, char separator, int& a, int& b) {
    const size_t at = s.find(separator);
    int64_t x = 0, y = 0;
    if (at == std::string_view::npos || !ParseInt(s.substr(0, at), x) || !ParseInt(s.substr(at + 1), y)) return false;
    if (x < 0 || y < 0 || x > 16384 || y > 16384) return false;
    a = static_cast<int>(x);
    b = static_cast<int>(y);
    return true;
}

std::optional<CommandLine> Parse(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i onto the next argument, so the loop does not read a value as an option. With no
        // argument left, i stays where it is.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        std::optional<std::string_view> v;
        int64_t n = 0;
        // The conditions of this chain do the parsing themselves, which is why two branches have
        // empty bodies. A missing or malformed value makes its condition false, and since no other
        // name matches, control ends in the last else.
        if (arg == "--headless") cl.host.headless = true;
        else if (arg == "--fresh-data") cl.host.freshData = true;
        else if (arg == "--script" && (v = value())) cl.script = *v, cl.host.headless = true;
        else if (arg == "--scene" && (v = value())) cl.scene = *v;
        else if (arg == "--data-dir" && (v = value())) cl.host.dataDir = std::string(*v);
        else if (arg == "--screenshots" && (v = value())) cl.screenshots = *v;
        else if (arg == "--probe" && (v = value())) cl.probe = *v;
        else if (arg == "--screen" && (v = value()) && ParsePair(*v, 'x', cl.host.screenWidth, cl.host.screenHeight) &&
                 cl.host.screenWidth > 0 && cl.host.screenHeight > 0) {
        } else if (arg == "--safe-area" && (v = value()) && ParsePair(*v, ',', cl.host.safeTop, cl.host.safeBottom)) {
        } else if (arg == "--seed" && (v = value()) && ParseInt(*v, n)) cl.host.seed = static_cast<uint64_t>(n);
        else if (arg == "--frames" && (v = value()) && ParseInt(*v, n) && n >= 0) cl.frames = n;
        else if (arg == "--check-content") cl.checkContent = true, cl.host.headless = true;
        else if (arg == "--tool" && (v = value()) && *v == "levels" && (v = value()) && ParseInt(*v, n) && n >= 0 &&
                 n <= 100000)
            cl.levelTool = static_cast<int>(n), cl.host.headless = true;
        else {
            // argv[i] is the option itself when its name is unknown or its value is missing, but
            // the value when that was read and refused: "--screen 0x5" reports "0x5".
            std::fprintf(stderr, "unknown or incomplete option: %s\n%s", argv[i], kUsage);
            return std::nullopt;
        }
    }
    return cl;
}

// Starts the game on its first scene; none when there is no such scene.
std::unique_ptr<engine::GameHost> StartGame(const engine::HostOptions& options, const std::string& firstScene,
                                            const std::string& probe) {
    auto host = std::make_unique<engine::GameHost>(options);
    // Scenes have to be registered before HasScene is asked, or each name would be turned down.
    scenes::RegisterAll(host->runtime());
    if (!host->runtime().HasScene(firstScene)) {
        std::fprintf(stderr, "no scene named %s\n", firstScene.c_str());
        return nullptr;
    }
    host->runtime().LoadScene(firstScene);
    if (!probe.empty()) host->runtime().AddSubsystem<app::ElementProbe>(host->runtime(), probe);
    host->runtime().Step(0);  // the first scene is there before the first command
    return host;
}

// The host comes as a reference to the caller's pointer because a restart inside the script
// replaces it. Returns 0 when the scenario passed, 1 when it failed and 2 when the text could not
// be parsed.
int PlayScript(std::unique_ptr<engine::GameHost>& host, const CommandLine& cl, const std::string& first,
               const std::string& name, const std::string& text, bool echo) {
    std::string error;
    auto scenario = engine::Scenario::Parse(text, name, error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    scenario->SetScreenshotFolder(cl.screenshots);
    if (echo) scenario->SetEcho(true);
    scenario->SetRestarter([&]() -> std::pair<engine::Runtime*, engine::ScenarioHost*> {
        // The old host has to be gone before the next one starts on the same data folder, so that
        // the new game finds what was saved.
        host.reset();  // quits, saving what the game stored
        engine::HostOptions again = cl.host;
        // With --fresh-data or the demo this flag is set, and leaving it on would empty the folder
        // the old host has just written.
        again.freshData = false;
        host = StartGame(again, first, cl.probe);
        return {&host->runtime(), host.get()};
    });
    if (!scenario->Play(host->runtime(), *host)) {
        std::fprintf(stderr, "SCENARIO FAILED\n%s\n", scenario->failure().c_str());
        return 1;
    }
    std::printf("scenario passed: %s (%zu commands)\n", name.c_str(), scenario->commands().size());
    return 0;
}

// An empty file gives an empty string, not nullopt: inserting no characters only sets the failbit
// of text, which str() ignores.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    auto cl = Parse(argc, argv);
    if (!cl) return 2;
    // Without a display there is no window to open.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) cl->host.headless = true;

    if (cl->checkContent || cl->levelTool) {
        // The tools take just the data folder from the command line; a screen size, seed or scene
        // given beside them has no effect. When both tools are asked for, the content check wins.
        engine::GameHost tools({.headless = true, .dataDir = cl->host.dataDir, .nullRenderer = true,
                                .openAudioDevice = false});
        return cl->checkContent ? RunContentCheck(tools.runtime()) : RunLevelTool(tools.runtime(), *cl->levelTool);
    }

    // No window and nothing asked: the demo shows every screen, as a new player sees them,
    // without touching the player's own saved game.
    const bool demo = cl->host.headless && cl->script.empty() && !cl->frames;
    // A data folder named by the user is used as it stands, even for the demo, and is emptied only
    // if --fresh-data says so.
    if (demo && !cl->host.dataDir) {
        cl->host.dataDir = std::filesystem::temp_directory_path() / "vantor-demo";
        cl->host.freshData = true;
    }

    const std::string first = cl->scene.empty() ? scenes::kFirstScene : cl->scene;
    auto host = StartGame(cl->host, first, cl->probe);
    if (!host) return 2;

    if (!cl->script.empty()) {
        auto text = ReadFile(cl->script);
        if (!text) {
            std::fprintf(stderr, "cannot read script %s\n", cl->script.c_str());
            return 2;
        }
        return PlayScript(host, *cl, first, cl->script, *text, false);
    }
    if (demo) {
        std::printf("No display: playing the headless demo; screenshots go to %s\n",
                    std::filesystem::absolute(cl->screenshots).c_str());
        return PlayScript(host, *cl, first, "demo", scenes::kDemoScript, true);
    }
    // Reached with a window, or headless with --frames; a headless run with neither script nor
    // limit has already become the demo.
    host->Run(cl->frames);
    return 0;
}
