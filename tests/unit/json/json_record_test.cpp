/*
 * Checks how records listed with ENGINE_JSON_RECORD are written to JSON text and read back. Level
 * covers the field types in use, from strings and small integers to nested records and lists, and
 * Filled gives it a value that differs from the defaults in each field. The tests go from exact
 * output through round trips and lenient reading to bad input, which must throw a JsonError with
 * the path of the field and a reason. Defaults are not zero where that matters, so a field left
 * alone can be told from one that was overwritten.
 */
#include <gtest/gtest.h>

#include "platform/json/json.h"

namespace engine {
namespace {

// The values have gaps, so a writer that used the position instead of the number would be noticed:
// Gems is 7, not 2.
enum class Kind { None = 0, Coins = 3, Gems = 7 };

struct Reward {
    Kind kind = Kind::Coins;
    int amount = 5;
    bool operator==(const Reward&) const = default;
};
// Makes the fields known to the JSON code by name; a field left out of the list would be neither
// written nor read.
ENGINE_JSON_RECORD(Reward, kind, amount)

// Listed in another order than declared: the list is what decides the written order.
struct Level {
    std::string name = "start";
    int number = 1;
    float speed = 1.5f;
    bool locked = true;
    std::int64_t ticks = 0;
    std::uint8_t stars = 0;
    std::vector<std::string> words;
    std::vector<Reward> rewards;
    Reward bonus;
    std::vector<float> times;
    bool operator==(const Level&) const = default;
};
// The number comes before the name here although the struct declares them the other way round.
ENGINE_JSON_RECORD(Level, number, name, speed, locked, ticks, stars, words, rewards, bonus, times)

Level Filled() {
    // Awkward on purpose: escaped quotes, a non-ASCII letter, an empty string in a list, an enum
    // value of zero and a float with no exact binary form.
    Level level;
    level.name = "Forest \"7\" ü";
    level.number = -12;
    level.speed = 0.1f;
    level.locked = false;
    level.ticks = 638400000000000123;  // ticks since year 1: beyond what a double holds exactly
    level.stars = 3;
    level.words = {"tree", "", "leaf"};
    level.rewards = {{Kind::Gems, 2}, {Kind::None, 0}};
    level.bonus = {Kind::Gems, 40};
    level.times = {1.25f, 3.0f};
    return level;
}

TEST(JsonRecord, WritesCompactInListedOrderWithEnumsAsNumbers) {
    // The float 0.1f must come out as 0.1 and not with the digits it gains when widened to a
    // double, while 3.0f keeps its decimal point.
    EXPECT_EQ(ToJson(Filled()),
              R"({"number":-12,"name":"Forest \"7\" ü","speed":0.1,"locked":false,"ticks":638400000000000123,)"
              R"("stars":3,"words":["tree","","leaf"],"rewards":[{"kind":7,"amount":2},{"kind":0,"amount":0}],)"
              R"("bonus":{"kind":7,"amount":40},"times":[1.25,3.0]})");
}

TEST(JsonRecord, RoundTripsThroughTextAndBothJsonFlavours) {
    EXPECT_EQ(FromJson<Level>(ToJson(Filled())), Filled());

    nlohmann::json plain = Filled();
    EXPECT_EQ(plain.get<Level>(), Filled());
    nlohmann::ordered_json ordered = Filled();
    EXPECT_EQ(ordered.get<Level>(), Filled());
    // The ordered flavour keeps the listed order, so its first key is the first field of the list
    // and not the alphabetically first one, "bonus".
    EXPECT_EQ(ordered.begin().key(), "number");
}

TEST(JsonRecord, MissingNullAndUnknownFieldsLeaveDefaults) {
    EXPECT_EQ(FromJson<Level>("{}"), Level{});
    // A null counts as missing, so the name stays "start". Keys are matched by exact case:
    // "Number" is an unknown field, and unknown fields are skipped with whatever is nested in
    // them.
    EXPECT_EQ(FromJson<Level>(R"({"name":null,"Number":9,"extra":{"deep":[1,"x"]}})"), Level{});

    Level partial = FromJson<Level>(R"({"number":4,"bonus":{"amount":9}})");
    EXPECT_EQ(partial.number, 4);
    EXPECT_EQ(partial.name, "start");
    // The inner record keeps its own defaults too: only the amount was given, so the kind is still
    // Coins.
    EXPECT_EQ(partial.bonus, (Reward{Kind::Coins, 9}));

    auto rewards = FromJson<std::vector<Reward>>(R"([{}, {"kind":7}])");
    EXPECT_EQ(rewards, (std::vector<Reward>{{Kind::Coins, 5}, {Kind::Gems, 5}}));
}

// What a C#-style writer may put in place of the exact type, and what it must become.
TEST(JsonRecord, AcceptsNumbersInTheFormsOtherWritersUse) {
    EXPECT_EQ(FromJson<Level>(R"({"speed":2})").speed, 2.0f);
    EXPECT_EQ(FromJson<Level>(R"({"speed":-0.25})").speed, -0.25f);
    EXPECT_EQ(FromJson<Level>(R"({"number":3.0})").number, 3);
    // This is 2^53 + 1, the first whole number a double can't hold; reading it by way of a double
    // would give 9007199254740992.
    EXPECT_EQ(FromJson<Level>(R"({"ticks":9007199254740993})").ticks, 9007199254740993);
    EXPECT_EQ(FromJson<Level>(R"({"ticks":-9223372036854775808})").ticks, INT64_MIN);
    EXPECT_EQ(FromJson<Level>(R"({"stars":255})").stars, 255);
    EXPECT_EQ(FromJson<Level>(R"({"bonus":{"kind":7}})").bonus.kind, Kind::Gems);
    EXPECT_EQ(FromJson<Level>(R"({"locked":false})").locked, false);
}

// The path must match exactly, while the reason only has to occur in the error's text. An empty
// path stands for the document as a whole.
struct BadCase {
    const char* text;
    const char* path;
    const char* reason;
};

class JsonBadValueTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonBadValueTest, ThrowsJsonErrorNamingTheFieldAndTheProblem) {
    const BadCase& c = GetParam();
    try {
        FromJson<Level>(c.text);
        // FAIL records the failure and returns from the test, so it doesn't end up in the catch
        // block below.
        FAIL() << "no error for " << c.text;
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Path(), c.path) << c.text;
        EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

// Range errors sit just past the limits where possible: 256 and -1 for an 8-bit field, 2^64 - 1
// for a signed 64-bit one. Paths combine names and zero-based indexes, so the second reward's
// amount is "rewards[1].amount". A null keeps the default in a record's field but is an error
// inside a list, where there is no default to keep. Parse errors count lines and columns from 1:
// in {"number":} the stray brace is the 11th character.
INSTANTIATE_TEST_SUITE_P(
    Json, JsonBadValueTest,
    ::testing::Values(BadCase{R"({"number":"3"})", "number", R"(expected an integer, got "3")"},
                      BadCase{R"({"number":3.5})", "number", "expected an integer, got 3.5"},
                      BadCase{R"({"number":true})", "number", "expected an integer, got true"},
                      BadCase{R"({"number":3000000000})", "number", "expected an integer in range"},
                      BadCase{R"({"stars":256})", "stars", "expected an integer in range"},
                      BadCase{R"({"stars":-1})", "stars", "expected an integer in range"},
                      BadCase{R"({"ticks":18446744073709551615})", "ticks", "in range"},
                      BadCase{R"({"ticks":1e300})", "ticks", "expected an integer"},
                      BadCase{R"({"speed":"fast"})", "speed", R"(expected a number, got "fast")"},
                      BadCase{R"({"locked":1})", "locked", "expected true or false, got 1"},
                      BadCase{R"({"name":7})", "name", "expected a string, got 7"},
                      BadCase{R"({"words":"tree"})", "words", "expected a list"},
                      BadCase{R"({"words":["a",2]})", "words[1]", "expected a string, got 2"},
                      BadCase{R"({"rewards":[{},{"amount":"x"}]})", "rewards[1].amount", "expected an integer"},
                      BadCase{R"({"rewards":[{},[]]})", "rewards[1]", "expected an object, got a list"},
                      BadCase{R"({"bonus":{"kind":"Gems"}})", "bonus.kind", R"(got "Gems")"},
                      BadCase{R"({"times":[1,null]})", "times[1]", "expected a number, got null"},
                      BadCase{"[]", "", "expected an object, got a list"},
                      BadCase{"", "", "parse error at line 1, column 1"},
                      BadCase{R"({"number":})", "", "parse error at line 1, column 11"},
                      BadCase{"{\n\"number\": 1,\n}", "", "parse error at line 3, column 1"}));

TEST(JsonRecord, ErrorMessageReadsAsOneLogLine) {
    try {
        FromJson<Level>(R"({"rewards":[{"amount":"lots"}]})");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), R"(at "rewards[0].amount": expected an integer, got "lots")");
    }
    try {
        FromJson<Level>("{oops");
        FAIL();
    } catch (const std::exception& e) {
        // The JSON library starts its own messages with "[json.exception"; that prefix must be
        // gone from what reaches the log.
        EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
