#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/element.h"
#include "platform/core/math.h"

namespace engine {

class Runtime;

// What a scenario needs from the engine beyond the runtime itself: pointer and key input,
// texts, stored settings and screenshots. The game's host implements it over its facilities.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    // Screen pixels, origin bottom-left, y up.
    virtual void PointerDown(Vec2 screen) = 0;
    virtual void PointerUp(Vec2 screen) = 0;
    virtual Vec2 CanvasToScreen(Vec2 canvas) = 0;
    virtual std::optional<Vec2> ScreenPointOf(const Element& e) = 0;
    // Key by name ("Escape", "Backspace", "A" ...); false when the name is unknown.
    virtual bool Key(std::string_view name, bool down) = 0;
    virtual void TypeText(std::string_view utf8) = 0;
    virtual std::optional<std::string> TextOf(const Element& e) = 0;
    virtual std::optional<std::string> Setting(const std::string& key) = 0;
    // Stores a setting as a player's earlier session would have (a whole number as an int).
    virtual void StoreSetting(const std::string& key, const std::string& value) = 0;
    // Writes a file of the app data folder (service settings, remote values); false when the
    // path would leave the folder or the file cannot be written.
    virtual bool WriteDataFile(const std::string& relative, const std::string& text) = 0;
    virtual bool Screenshot(const std::string& path) = 0;
};

struct ScenarioCommand {
    int line = 0;
    std::string source;
    std::vector<std::string> words;
};

// A plain-text scenario: one command a line, '#' starts a comment. See the README for the
// commands. A failed expectation stops the script with the line, what was expected and seen.
class Scenario {
public:
    static std::optional<Scenario> Parse(std::string_view text, const std::string& fileName, std::string& error);

    // Plays the script on the runtime, stepping frames of dt. Returns true when every
    // expectation held; otherwise `failure` says why.
    bool Play(Runtime& rt, ScenarioHost& host, float dt = 1.f / 60);

    const std::string& failure() const { return failure_; }
    void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
    // "restart" quits the game and starts it again on the same app data folder; the function
    // does that and hands back the new runtime and host.
    using Restarter = std::function<std::pair<Runtime*, ScenarioHost*>()>;
    void SetRestarter(Restarter restarter) { restarter_ = std::move(restarter); }
    // Prints each command as it runs (the demo tells what it does).
    void SetEcho(bool echo) { echo_ = echo; }
    const std::vector<ScenarioCommand>& commands() const { return commands_; }

private:
    bool Run(const ScenarioCommand& c);
    bool Fail(const ScenarioCommand& c, const std::string& expected, const std::string& seen);
    bool WaitUntil(const ScenarioCommand& c, const std::function<bool()>& done, double seconds,
                   const std::string& expected, const std::function<std::string()>& seen);
    bool Tap(const ScenarioCommand& c, Vec2 screen);
    Element* Lookup(const std::string& path) const;
    // The names and texts of an element's active subtree, in order.
    std::string Snapshot(const Element& e) const;

    std::string fileName_;
    std::vector<ScenarioCommand> commands_;
    std::string failure_;
    std::string screenshotFolder_ = ".";
    Runtime* rt_ = nullptr;
    ScenarioHost* host_ = nullptr;
    float dt_ = 1.f / 60;
    bool echo_ = false;
    Restarter restarter_;
    std::map<std::string, std::string> remembered_;
};

// "2s", "1.5s", "250ms", "3m", "2h", "1d" as seconds; "30f" or "30 frames" are frames.
struct Duration {
    double seconds = 0;
    int frames = -1;  // set when given in frames
};
std::optional<Duration> ParseDuration(std::string_view text);

}  // namespace engine
