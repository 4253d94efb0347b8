/*
 * Fixes the CSV dialect as one table of rules, each with a text and the records it must give. A
 * single loop parses the texts and compares the results, naming the rule on a mismatch. Blank
 * lines and an unquoted empty last cell vanish, which callers that count cells have to allow for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/csv/csv_serializer.h"

namespace Vantor {
namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(CSVSerializer, Dialect) {
    struct Case {
        const char* rule;
        std::string text;
        Records expected;
        char separator = ',';
    };
    // The end of a record closes a cell only if it has text or was quoted. So ",,\n" gives two
    // empty cells, one for each separator, and not three, while `a,""` keeps its empty last cell.
    // A closing quote ends its cell too: `ab"c,d"e` gives `abc,d` and then `e`, with no separator
    // between them.
    const Case cases[] = {
        {"lines and cells", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"CR LF ends one record", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a lone CR ends a record", "a\rb", {{"a"}, {"b"}}},
        {"blank lines give nothing", "a\n\n\r\n\nb\n\n", {{"a"}, {"b"}}},
        {"an empty last cell is dropped", "a,b,\nc", {{"a", "b"}, {"c"}}},
        {"two separators give an empty cell", "a,,b", {{"a", "", "b"}}},
        {"a leading separator gives an empty first cell", ",a", {{"", "a"}}},
        {"only separators", ",,\n", {{"", ""}}},
        {"spaces stay", " a , b ", {{" a ", " b "}}},
        {"quotes are not kept", "\"a\",b", {{"a", "b"}}},
        {"a separator inside quotes", "\"a,b\",c", {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"backslash quote", "\"x\\\"y\"", {{"x\"y"}}},
        {"backslash n inside quotes is a line feed", "\"a\\nb\"", {{"a\nb"}}},
        {"backslash n outside quotes stays", "a\\nb", {{"a\\nb"}}},
        {"a lone backslash inside quotes stays", "\"a\\b\"", {{"a\\b"}}},
        {"line breaks inside quotes stay", "\"a\r\nb\",c\nd", {{"a\r\nb", "c"}, {"d"}}},
        {"an empty quoted cell is kept", "\"\",x", {{"", "x"}}},
        {"an empty quoted last cell is kept", "a,\"\"\nb", {{"a", ""}, {"b"}}},
        {"a quote opening mid-cell", "ab\"c,d\"e", {{"abc,d", "e"}}},
        {"text right after a closing quote starts a new cell", "\"a\"b,c", {{"a", "b", "c"}}},
        {"an unclosed quote runs to the end", "\"abc\nd", {{"abc\nd"}}},
        {"empty text", "", {}},
        {"another separator", "a;b,c", {{"a", "b,c"}}, ';'},
        {"a translation cell", "code,\"Hello, \"\"you\"\"\\nbye\"\n", {{"code", "Hello, \"you\"\nbye"}}},
        {"UTF-8 passes through", "código,¡Hola!", {{"código", "¡Hola!"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSVSerializer::ParseCSV(c.text, c.separator), c.expected) << c.rule;
    }
}

}  // namespace
}  // namespace Vantor
