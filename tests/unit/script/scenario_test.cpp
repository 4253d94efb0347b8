/*
 * Runs small text scripts through engine::Scenario against a runtime with one registered scene,
 * with a fake host between the script and the platform. Play parses the text first and runs it
 * only when that worked; the message of either stage lands in `failure`. The fake host writes down
 * pointer, key and typing requests in order and answers questions about positions, texts and
 * settings from fixed data, so a test can compare the whole exchange. The ScenarioParse tests need
 * no runtime and call the parsing functions directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/script/scenario.h"
#include "support/runtime_fixture.h"

namespace {

// Records what the script asks of the engine.
struct FakeHost : engine::ScenarioHost {
    std::vector<std::string> calls;
    std::map<std::string, std::string> settings;
    void PointerDown(engine::Vec2 p) override { calls.push_back("down " + Xy(p)); }
    void PointerUp(engine::Vec2 p) override { calls.push_back("up " + Xy(p)); }
    // Halving makes the conversion visible: `tap 100 40` arrives as 50,20, while `tap screen 3 4`
    // must stay 3,4.
    engine::Vec2 CanvasToScreen(engine::Vec2 c) override { return c * 0.5f; }
    // Only an element named Button has a position. The nullopt for the rest is what makes `tap
    // Root/Title` fail although Title is active.
    std::optional<engine::Vec2> ScreenPointOf(const engine::Element& e) override {
        if (e.name() == "Button") return engine::Vec2{10, 20};
        return std::nullopt;
    }
    bool Key(std::string_view name, bool down) override {
        // Recorded before the name is judged, so a refused key still appears in `calls`.
        calls.push_back(std::string(down ? "key down " : "key up ") + std::string(name));
        return name != "Nope";
    }
    void TypeText(std::string_view t) override { calls.push_back("type " + std::string(t)); }
    std::optional<std::string> TextOf(const engine::Element& e) override {
        if (e.name() == "Title") return "Level 3";
        return std::nullopt;
    }
    std::optional<std::string> Setting(const std::string& key) override {
        auto it = settings.find(key);
        // An absent key gives nullopt rather than empty text, which `expect setting key_gems
        // missing` depends on.
        return it == settings.end() ? std::nullopt : std::optional(it->second);
    }
    bool Screenshot(const std::string&) override { return true; }
    void StoreSetting(const std::string& key, const std::string& value) override { settings[key] = value; }
    bool WriteDataFile(const std::string& relative, const std::string&) override { return relative != "../x"; }
    // The casts drop fractions, so the recorded strings hold whole coordinates only.
    static std::string Xy(engine::Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
};

}  // namespace

class ScenarioRun : public testing_support::RuntimeTest {
protected:
    ScenarioRun() {
        rt.RegisterScene("Menu", [](engine::Scene& s) {
            engine::Element& root = s.CreateRoot("Root");
            root.AddChild("Button");
            root.AddChild("Title");
            // The false creates the child inactive, so that scripts can tell an inactive element
            // from a missing one.
            root.AddChild("Hidden", false);
        });
        rt.LoadScene("Menu");
        rt.Step(0);
    }
    bool Play(const std::string& script) {
        std::string error;
        auto s = engine::Scenario::Parse(script, "test.txt", error);
        if (!s) {
            // Parse reports through `error`; copying it lets `<< failure` print the reason
            // whichever stage failed.
            failure = error;
            return false;
        }
        const bool ok = s->Play(rt, host);
        // Copied out because the scenario is destroyed on return. A successful run also overwrites
        // the text of an earlier failure.
        failure = s->failure();
        return ok;
    }
    FakeHost host;
    std::string failure;
};

TEST_F(ScenarioRun, PassingScriptDrivesInputThroughTheHost) {
    host.settings["key_coins"] = "250";
    EXPECT_TRUE(Play(R"(# comment line
        expect scene Menu
        tap Root/Button      # element centre
        tap 100 40           # canvas units
        tap screen 3 4
        press Escape
        type "HELLO WORLD"
        expect text Title "Level 3"
        expect text Title contains "vel"
        expect setting key_coins 250
        expect setting key_gems missing
        expect inactive Hidden
        expect missing Nowhere
    )")) << failure;
    // Each tap is a down and an up at the same point, and press is likewise a pair. The expect
    // lines leave no trace here.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"down 10,20", "up 10,20", "down 50,20", "up 50,20", "down 3,4",
                                                    "up 3,4", "key down Escape", "key up Escape",
                                                    "type HELLO WORLD"}));
}

TEST_F(ScenarioRun, WaitsCountGameTime) {
    const auto before = rt.clock().frameCount;
    EXPECT_TRUE(Play("wait 2s\nwait 30f\nwait 10 frames")) << failure;
    // Two seconds at 60 frames per second are 120 frames; `30f` and `10 frames` are two spellings
    // of a plain frame count, giving 160 in total.
    EXPECT_EQ(rt.clock().frameCount - before, 120 + 30 + 10);
}

TEST_F(ScenarioRun, ClockCommandsSetAndMoveTheDeviceClock) {
    EXPECT_TRUE(Play("clock set 2026-12-24 10:00:00\nclock move -1d")) << failure;
    // One day back from 24 December at 10:00 is 23 December at the same hour.
    EXPECT_EQ(rt.deviceClock().UtcNow(), engine::ticks::FromDate(2026, 12, 23, 10, 0, 0));
}

TEST_F(ScenarioRun, FailedExpectationNamesLineExpectedAndSeen) {
    struct Case {
        const char* script;
        const char* expected;
        const char* seen;
    };
    const Case cases[] = {
        {"expect scene Game", "scene Game", "scene Menu"},
        {"expect active Hidden", "Hidden active", "inactive"},
        {"expect text Title \"Level 4\"", "text \"Level 4\"", "\"Level 3\""},
        {"expect setting key_coins 5", "a setting key_coins", "none"},
        {"tap Root/Hidden", "Hidden active", "inactive"},
        {"tap Root/Title", "a position for Root/Title", "none"},
        {"press Nope", "a key name", "Nope"},
        {"wait until scene Game within 1s", "scene Game within 1 s", "scene Menu"},
        {"expect log \"never logged\"", "containing \"never logged\"", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_FALSE(Play(std::string("wait 1f\n") + c.script));
        EXPECT_NE(failure.find("test.txt:2: "), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.seen), std::string::npos) << failure;
    }
}

TEST_F(ScenarioRun, StopsAtTheFirstFailure) {
    EXPECT_FALSE(Play("expect scene Nope\npress Escape"));
    // The key press after the failed expectation must never reach the host.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ScenarioRun, ErrorLoggedFailsNoErrors) {
    // Passing here first shows that the log held no error beforehand, so the failure below comes
    // from the line logged in between.
    EXPECT_TRUE(Play("expect no-errors"));
    engine::LogError("Error: Currency gems no existe");
    EXPECT_FALSE(Play("expect no-errors"));
    EXPECT_NE(failure.find("Currency gems"), std::string::npos);
}

TEST(ScenarioParse, RejectsBadLinesBeforeRunningAnything) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {Case{"wait 1s\njump 3", "test.txt:2: unknown command 'jump'"},
                          Case{"type \"open", "test.txt:1: unclosed quote"},
                          Case{"press", "test.txt:1: wrong number of words for 'press'"}}) {
        std::string error;
        // The first script begins with a valid wait, yet Parse rejects the whole text because of
        // its second line.
        EXPECT_FALSE(engine::Scenario::Parse(c.script, "test.txt", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScenarioParse, Durations) {
    struct Case {
        const char* text;
        double seconds;
        int frames;
    };
    // A frame count of -1 marks a duration given in time: `250ms` is 0.25 seconds and `3m` is 180.
    // For `30f` the seconds stay 0 and the frames are 30.
    for (const Case& c : {Case{"2s", 2, -1}, Case{"250ms", 0.25, -1}, Case{"3m", 180, -1}, Case{"1d", 86400, -1},
                          Case{"30f", 0, 30}}) {
        auto d = engine::ParseDuration(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_DOUBLE_EQ(d->seconds, c.seconds);
        EXPECT_EQ(d->frames, c.frames);
    }
    EXPECT_FALSE(engine::ParseDuration("soon"));
    // Negative counts are refused, as are the not-a-number and infinite spellings below, which a
    // floating-point parser may accept as numbers.
    EXPECT_FALSE(engine::ParseDuration("-3f"));
    EXPECT_FALSE(engine::ParseDuration("1e300f"));  // found by the fuzzer: no int holds it
    EXPECT_FALSE(engine::ParseDuration("nanf"));
    EXPECT_FALSE(engine::ParseDuration("infs"));
}
