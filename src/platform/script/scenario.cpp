/*
 * Reads a test script into checked commands and plays them against a running game. Parse splits
 * the text into lines and words and refuses the whole script at the first malformed line. Play
 * then keeps the runtime, host and frame time in members and passes the commands in order to Run,
 * which feeds input through the host, steps the runtime or compares what it sees. Fail records the
 * message and returns false, and that result travels back through Run and ends Play.
 */
#include "platform/script/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/runtime.h"

namespace engine {

namespace {

// Splits a line into words; "double quotes" keep spaces, \" inside them is a quote.
std::optional<std::vector<std::string>> Tokenize(std::string_view line, std::string& error) {
    // A blank line or one holding just a comment gives an empty list, which Parse skips; nullopt
    // is kept for errors.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Reached only where a word would start, so a # inside a word, as in a#b, is an ordinary
        // character.
        if (line[i] == '#') break;
        // A word is pushed even when empty, so "" can stand for an empty text. A closing quote
        // ends the word at once: "a"b makes two words.
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Only a backslash right before a quote is special; any other one is kept as it
                // stands.
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Succeeds only when the whole text is one number, so 12x and an empty text are refused.
// from_chars also reads inf and nan, so callers that need a finite value have to test for it.
std::optional<double> ParseNumber(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Joined(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

// "2026-12-24" or "2026-12-24 10:30" or "2026-12-24T10:30:15", UTC.
std::optional<int64_t> ParseDateTime(const std::string& text) {
    // Fields that the text leaves out stay zero, so a date alone means midnight. The %*c skips the
    // one character between date and time and is not counted: "2026-12-24 10:30" gives n = 5.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const int n = std::sscanf(text.c_str(), "%d-%d-%d%*c%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return ticks::FromDate(y, mo, d, h, mi, s);
}

// Each command's shape, checked before anything runs so a typo fails at once.
struct Shape {
    const char* verb;
    // Both limits count the verb itself, so "wait 2s" has two words; a quoted text counts as one.
    size_t minWords;
    size_t maxWords;
};
// The upper limit is that of the longest form, such as the six words of "wait until scene NAME
// within 10s". Run checks the finer rules of each form.
constexpr Shape kShapes[] = {
    {"wait", 2, 6},     {"tap", 2, 4},     {"press", 2, 2},  {"key", 3, 3},
    {"type", 2, 2},     {"clock", 3, 4},   {"expect", 2, 6}, {"screenshot", 2, 2},
    {"timescale", 2, 2}, {"focus", 2, 2}, {"remember", 3, 3},   {"load", 2, 2}, {"restart", 1, 1}, {"store", 3, 3}, {"write", 3, 3},
};

}  // namespace

// A script waits at most this many frames (or seconds) at once: about eighteen days of game time.
constexpr double kMaxFrames = 1e8;

// The frames member tells the two kinds apart: "30f" gives 0 seconds and 30 frames, while "500ms"
// gives 0.5 seconds and -1. Only the second kind may be negative, which lets the clock go back.
std::optional<Duration> ParseDuration(std::string_view text) {
    struct Unit {
        const char* suffix;
        double seconds;
    };
    if (text.ends_with("f")) {
        auto n = ParseNumber(text.substr(0, text.size() - 1));
        if (!n || !(*n >= 0 && *n <= kMaxFrames)) return std::nullopt;  // also refuses NaN
        return Duration{0, static_cast<int>(*n)};
    }
    // The order matters: "500ms" also ends with "s", and trying that first would leave "500m",
    // which is no number.
    for (const Unit& u : {Unit{"ms", 0.001}, Unit{"s", 1}, Unit{"m", 60}, Unit{"h", 3600}, Unit{"d", 86400}}) {
        if (!text.ends_with(u.suffix)) continue;
        auto n = ParseNumber(text.substr(0, text.size() - std::char_traits<char>::length(u.suffix)));
        // The limit applies to the converted seconds, not to the number written: 1157d is
        // 99,964,800 seconds and passes, 1158d does not.
        if (!n || !std::isfinite(*n) || std::abs(*n * u.seconds) > kMaxFrames) return std::nullopt;
        return Duration{*n * u.seconds, -1};
    }
    return std::nullopt;
}

std::optional<Scenario> Scenario::Parse(std::string_view text, const std::string& fileName, std::string& error) {
    Scenario scenario;
    scenario.fileName_ = fileName;
    int lineNumber = 0;
    size_t start = 0;
    // The end itself is allowed as a start, so an empty text or one ending in a newline yields a
    // last empty line, which is skipped. The next start then lies past the end and stops the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        std::string tokenError;
        auto words = Tokenize(line, tokenError);
        auto where = fileName + ":" + std::to_string(lineNumber) + ": ";
        if (!words) {
            error = where + tokenError;
            return std::nullopt;
        }
        if (words->empty()) continue;
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if ((*words)[0] == s.verb) shape = &s;
        if (!shape) {
            error = where + "unknown command '" + (*words)[0] + "'";
            return std::nullopt;
        }
        if (words->size() < shape->minWords || words->size() > shape->maxWords) {
            error = where + "wrong number of words for '" + (*words)[0] + "'";
            return std::nullopt;
        }
        // Copies the line, so the scenario does not depend on the caller's text. The words are
        // moved last, after the checks that read them.
        scenario.commands_.push_back({lineNumber, std::string(line), std::move(*words)});
        if (end == text.size()) break;
    }
    return scenario;
}

// Keeps plain pointers to the runtime and host without owning them. The helpers below read these,
// so they work only once Play has set them.
bool Scenario::Play(Runtime& rt, ScenarioHost& host, float dt) {
    rt_ = &rt;
    host_ = &host;
    dt_ = dt;
    rt_->SetWaitForBackgroundCalls(true);
    for (const auto& c : commands_) {
        // A stored command has at least one word, so a character other than a blank is always
        // found.
        if (echo_) std::printf("> %s\n", c.source.c_str() + c.source.find_first_not_of(" \t"));
        if (!Run(c)) return false;
        // Asks rt_ and not the rt argument, because a restart command may have put another runtime
        // in its place.
        if (rt_->quitRequested()) return Fail(c, "the game to keep running", "it quit");
    }
    return true;
}

// Always returns false, so a check can end in "return ok || Fail(...)": the message is built only
// when the check did not hold.
bool Scenario::Fail(const ScenarioCommand& c, const std::string& expected, const std::string& seen) {
    failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + c.source + "\n  expected: " + expected +
               "\n  seen:     " + seen;
    return false;
}

Element* Scenario::Lookup(const std::string& path) const { return rt_->Find(path); }

// Writes the active part of a subtree as one string, such as Panel(Title[Hi] Ok[OK]), with texts
// in square brackets and children in round ones. An inactive element gives an empty string and
// takes its children with it. Two snapshots are equal when names, texts, nesting and order agree;
// position and colour play no part.
std::string Scenario::Snapshot(const Element& e) const {
    if (!e.activeInHierarchy()) return {};
    std::string out = e.name();
    if (auto text = host_->TextOf(e)) out += "[" + *text + "]";
    std::string inner;
    for (const auto& child : e.children())
        if (std::string part = Snapshot(*child); !part.empty()) inner += (inner.empty() ? "" : " ") + part;
    return inner.empty() ? out : out + "(" + inner + ")";
}

// Turns the time limit into a number of frames, rounded up: 1 second at 0.3 per frame allows 4.
// The seen callback runs only after the limit has passed, so the message describes the state at
// that moment.
bool Scenario::WaitUntil(const ScenarioCommand& c, const std::function<bool()>& done, double seconds,
                         const std::string& expected, const std::function<std::string()>& seen) {
    const int frames = static_cast<int>(std::ceil(seconds / dt_));
    if (rt_->RunUntil(done, frames, dt_)) return true;
    return Fail(c, expected + " within " + std::to_string(static_cast<int>(seconds)) + " s", seen());
}

// Returns true whatever the tap hit; a script has to check the effect with a later expect.
bool Scenario::Tap(const ScenarioCommand&, Vec2 screen) {
    // A finger down for one frame, then up: a button sees press and release.
    host_->PointerDown(screen);
    rt_->Step(dt_);
    host_->PointerUp(screen);
    rt_->Step(dt_);
    return true;
}

// Tries the verbs one after the other; whatever is left at the end is an expect. Parse has already
// checked the word counts, so w[1] exists for every verb but restart, which returns before w[1] is
// read.
bool Scenario::Run(const ScenarioCommand& c) {
    const auto& w = c.words;
    const std::string& verb = w[0];

    if (verb == "wait") {
        // wait 2s | wait 30f | wait until scene NAME [within 10s] | wait until active PATH [within 10s]
        if (w[1] != "until") {
            // Brings the long form to the short one: "wait 30 frames" becomes 30f and "wait 2
            // seconds" becomes 2s.
            std::string amount = w[1];
            if (w.size() == 3 && (w[2] == "frames" || w[2] == "frame")) amount += "f";
            if (w.size() == 3 && (w[2] == "seconds" || w[2] == "second")) amount += "s";
            auto d = ParseDuration(amount);
            if (!d) return Fail(c, "a duration such as 2s, 500ms or 30f", w[1]);
            // Taking off 1e-6 keeps float rounding from adding a frame. At a frame time of 0.02f,
            // half a second divides to about 25.0000006, which would round up to 26 instead of 25.
            const int frames = d->frames >= 0 ? d->frames : static_cast<int>(std::ceil(d->seconds / dt_ - 1e-6));
            rt_->RunFrames(frames, dt_);
            return true;
        }
        if (w.size() < 4) return Fail(c, "wait until scene NAME or wait until active PATH", Joined(w, 1));
        // Seconds to wait when the script gives no limit of its own.
        double within = 30;
        if (w.size() == 6 && w[4] == "within") {
            auto d = ParseDuration(w[5]);
            if (!d) return Fail(c, "a duration", w[5]);
            within = d->seconds;
        }
        const std::string target = w[3];
        if (w[2] == "scene")
            return WaitUntil(
                c, [&] { return rt_->activeScene().name() == target; }, within, "scene " + target,
                [&] { return "scene " + rt_->activeScene().name(); });
        if (w[2] == "active")
            return WaitUntil(
                c,
                [&] {
                    // Looked up afresh at each check, because the element may appear or be
                    // replaced while the frames run.
                    Element* e = Lookup(target);
                    return e && e->activeInHierarchy();
                },
                within, target + " active", [&] { return Lookup(target) ? "inactive" : "no such element"; });
        return Fail(c, "scene or active", w[2]);
    }

    if (verb == "tap") {
        // tap X Y (canvas units) | tap screen X Y (pixels) | tap PATH
        if (w.size() == 2) {
            Element* e = Lookup(w[1]);
            if (!e) return Fail(c, "an element " + w[1], "none");
            if (!e->activeInHierarchy()) return Fail(c, w[1] + " active", "inactive");
            auto point = host_->ScreenPointOf(*e);
            if (!point) return Fail(c, "a position for " + w[1], "none (not an interface element)");
            return Tap(c, *point);
        }
        const bool screen = w[1] == "screen";
        // Index of the first coordinate. The size test below needs exactly two words from there
        // on, so it turns down both "tap screen 5" and "tap 1 2 3".
        const size_t at = screen ? 2 : 1;
        if (w.size() != at + 2) return Fail(c, "two coordinates", Joined(w, at));
        auto x = ParseNumber(w[at]), y = ParseNumber(w[at + 1]);
        if (!x || !y) return Fail(c, "numbers", Joined(w, at));
        const Vec2 p{static_cast<float>(*x), static_cast<float>(*y)};
        return Tap(c, screen ? p : host_->CanvasToScreen(p));
    }

    if (verb == "press" || verb == "key") {
        // press NAME (down, a frame, up, a frame) | key down|up NAME
        const std::string& name = verb == "press" ? w[1] : w[2];
        if (verb == "key" && w[1] != "down" && w[1] != "up") return Fail(c, "down or up", w[1]);
        const bool downOnly = verb == "key" && w[1] == "down";
        const bool upOnly = verb == "key" && w[1] == "up";
        // A press is neither downOnly nor upOnly and so runs both halves. The step in between
        // gives the game a frame in which the key is held.
        if (!upOnly) {
            if (!host_->Key(name, true)) return Fail(c, "a key name", name);
            rt_->Step(dt_);
        }
        if (!downOnly) {
            host_->Key(name, false);
            rt_->Step(dt_);
        }
        return true;
    }

    if (verb == "type") {
        host_->TypeText(w[1]);
        rt_->Step(dt_);
        return true;
    }

    if (verb == "clock") {
        // clock set 2026-12-24 [10:00:00] | clock move -1d | clock local +2h
        if (w[1] == "set") {
            // An unquoted date and time arrive as two words and are joined again; in quotes they
            // are one word already, and both ways give the same text.
            auto t = ParseDateTime(Joined(w, 2));
            if (!t) return Fail(c, "a date and time such as 2026-12-24 10:00:00", Joined(w, 2));
            rt_->deviceClock().SetUtc(*t);
            return true;
        }
        auto d = ParseDuration(w[2]);
        // A length in frames is refused here, since the device clock moves by time and a frame
        // count carries none.
        if (!d || d->frames >= 0) return Fail(c, "a duration such as -1d or 90m", w[2]);
        const auto delta = static_cast<int64_t>(std::llround(d->seconds * ticks::kPerSecond));
        if (w[1] == "move") rt_->deviceClock().Move(delta);
        else if (w[1] == "local") rt_->deviceClock().SetLocalOffset(delta);
        else return Fail(c, "set, move or local", w[1]);
        return true;
    }

    if (verb == "store") {
        host_->StoreSetting(w[1], w[2]);
        return true;
    }

    if (verb == "write") {
        return host_->WriteDataFile(w[1], w[2]) || Fail(c, "a file written in the app data folder", w[1]);
    }

    if (verb == "restart") {
        if (!restarter_) return Fail(c, "a game that can be restarted", "none");
        // From here on the commands act on the new runtime and host. The frame time and the
        // remembered snapshots stay, so a script can compare what is shown before and after a
        // restart.
        auto [rt, host] = restarter_();
        rt_ = rt;
        host_ = host;
        // Play set this on the first runtime only, so the new one needs it too.
        rt_->SetWaitForBackgroundCalls(true);
        return true;
    }

    if (verb == "load") {
        // load SCENE: opens a scene directly (engine and debug scenes)
        if (!rt_->HasScene(w[1])) return Fail(c, "a registered scene", w[1]);
        rt_->LoadScene(w[1]);
        // Runs one frame so that the next command meets the game after the load.
        rt_->Step(dt_);
        return true;
    }

    if (verb == "timescale") {
        auto s = ParseNumber(w[1]);
        if (!s || *s < 0) return Fail(c, "a time scale", w[1]);
        rt_->clock().timeScale = static_cast<float>(*s);
        return true;
    }

    if (verb == "focus") {
        if (w[1] != "lost" && w[1] != "gained") return Fail(c, "lost or gained", w[1]);
        rt_->SetApplicationFocus(w[1] == "gained");
        rt_->Step(dt_);
        return true;
    }

    if (verb == "remember") {
        // remember LABEL PATH: what the element's subtree shows, for a later expect remembered
        Element* e = Lookup(w[2]);
        if (!e) return Fail(c, "an element " + w[2], "none");
        // A label used again replaces its earlier snapshot. An inactive element is remembered as
        // an empty string.
        remembered_[w[1]] = Snapshot(*e);
        return true;
    }

    if (verb == "screenshot") {
        // Makes missing parent folders too and does nothing when the folder is already there.
        std::filesystem::create_directories(screenshotFolder_);
        const std::string path = (std::filesystem::path(screenshotFolder_) / w[1]).string();
        if (!host_->Screenshot(path)) return Fail(c, "a screenshot at " + path, "none written");
        LogInfo("Screenshot: " + path);
        return true;
    }

    // expect ...
    const std::string& what = w[1];
    // The checks below step no frame: they judge the state that the previous command left behind.
    // Use a wait first for anything that takes time.
    if (what == "scene") {
        if (w.size() != 3) return Fail(c, "expect scene NAME", Joined(w, 1));
        const std::string seen = rt_->activeScene().name();
        return seen == w[2] || Fail(c, "scene " + w[2], "scene " + seen);
    }
    if (what == "exists" || what == "missing" || what == "active" || what == "inactive") {
        if (w.size() != 3) return Fail(c, "expect " + what + " PATH", Joined(w, 1));
        Element* e = Lookup(w[2]);
        const std::string seen = !e ? "no such element" : e->activeInHierarchy() ? "active" : "inactive";
        // Both active and inactive require the element to exist, so a wrong path fails either one
        // instead of passing as inactive.
        const bool ok = what == "exists"     ? e != nullptr
                        : what == "missing"  ? e == nullptr
                        : what == "active"   ? e && e->activeInHierarchy()
                                             : e && !e->activeInHierarchy();
        return ok || Fail(c, w[2] + " " + what, seen);
    }
    if (what == "text") {
        // expect text PATH "TEXT" | expect text PATH contains "TEXT"
        const bool contains = w.size() == 5 && w[3] == "contains";
        if (w.size() != 4 && !contains) return Fail(c, "expect text PATH [contains] TEXT", Joined(w, 1));
        Element* e = Lookup(w[2]);
        if (!e) return Fail(c, "an element " + w[2], "none");
        auto text = host_->TextOf(*e);
        if (!text) return Fail(c, "a text on " + w[2], "no text component");
        // The wanted text is the last word in both forms, with or without contains.
        const std::string& want = w.back();
        const bool ok = contains ? text->find(want) != std::string::npos : *text == want;
        return ok || Fail(c, (contains ? "text containing \"" : "text \"") + want + "\"", "\"" + *text + "\"");
    }
    if (what == "setting") {
        // expect setting KEY VALUE | expect setting KEY contains TEXT | expect setting KEY missing
        if (w.size() < 4) return Fail(c, "expect setting KEY VALUE", Joined(w, 1));
        auto value = host_->Setting(w[2]);
        // Tested before the value is required to exist. The word is taken as a keyword, so a
        // setting whose value is literally "missing" has to be checked with contains. *value is
        // read only when there is one.
        if (w.size() == 4 && w[3] == "missing") return !value || Fail(c, w[2] + " missing", "\"" + *value + "\"");
        if (!value) return Fail(c, "a setting " + w[2], "none");
        if (w.size() == 5 && w[3] == "contains")
            return value->find(w[4]) != std::string::npos || Fail(c, w[2] + " containing " + w[4], *value);
        return *value == w[3] || Fail(c, w[2] + " = " + w[3], *value);
    }
    if (what == "log") {
        // expect log "TEXT" | expect log error "TEXT"
        if (w.size() == 3) return rt_->log().Contains(w[2]) || Fail(c, "a log line containing \"" + w[2] + "\"", "none");
        // The level counts as such only when a text follows; "expect log error" has three words
        // and was handled above as a search for the text error.
        if (w.size() == 4 && (w[2] == "info" || w[2] == "warning" || w[2] == "error")) {
            const LogLevel level = w[2] == "info" ? LogLevel::Info : w[2] == "warning" ? LogLevel::Warning : LogLevel::Error;
            return rt_->log().Contains(w[3], level) || Fail(c, "a " + w[2] + " line containing \"" + w[3] + "\"", "none");
        }
        return Fail(c, "expect log [info|warning|error] TEXT", Joined(w, 2));
    }
    if (what == "remembered") {
        // expect remembered LABEL PATH: the subtree shows what it showed when remembered
        if (w.size() != 4) return Fail(c, "expect remembered LABEL PATH", Joined(w, 1));
        auto it = remembered_.find(w[2]);
        // An unknown label fails here, so a misspelt one cannot pass as a match.
        if (it == remembered_.end()) return Fail(c, "a remembered " + w[2], "none");
        Element* e = Lookup(w[3]);
        if (!e) return Fail(c, "an element " + w[3], "none");
        const std::string now = Snapshot(*e);
        return now == it->second || Fail(c, it->second, now);
    }
    if (what == "no-errors") {
        // Stops at the first entry of level Error and shows its message as what was seen; warnings
        // do not count.
        for (const auto& entry : rt_->log().Captured())
            if (entry.level == LogLevel::Error) return Fail(c, "no error logged", entry.message);
        return true;
    }
    return Fail(c, "scene, exists, missing, active, inactive, text, setting, log or no-errors", what);
}

}  // namespace engine
