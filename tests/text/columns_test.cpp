// Columns of a file chosen as the point's: the fields reordered for the reader, the others after
// them as written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <text/columns.h>

namespace quillon::text {
namespace {

TEST(Columns, readsColumnNumbersFromOne) {
    struct Row {
        const char* text;
        bool ok;
        std::vector<int> columns;
    };
    const Row rows[] = {
        {"", true, {}},     {"3,2,4", true, {2, 1, 3}}, {" 3 2 , 4 ", true, {2, 1, 3}},
        {"0", false, {}},                       // columns count from 1
        {"2,2", false, {}},                     // named twice
        {"2,x", false, {}},                     // not a number
        {"10", true, {9}},  {"11", false, {}},  // beyond the ten fields the reader splits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<int> columns{99};
        std::string why;
        EXPECT_EQ(ReadColumns(row.text, &columns, &why), row.ok);
        EXPECT_EQ(columns, row.columns);
        EXPECT_EQ(why.empty(), row.ok);
    }
}

TEST(Columns, theChosenFieldsComeFirstAndTheOthersFollowAsWritten) {
    struct Row {
        const char* name;
        const char* line;
        char csv;
        std::vector<int> columns;
        const char* expected;
    };
    const Row rows[] = {
        {"no choice: the line as it is", "P1 45 10", 0, {}, "P1 45 10"},
        {"blanks: name first, then the point", "P1 45 10 100", 0, {1, 2, 3}, "45 10 100 P1"},
        {"commas and blanks alike", "P1, 10, 45", 0, {2, 1}, "45 10 P1"},
        {"CSV: a quoted name keeps its quotes and comma",
         "\"Elbert, Mt\",4401,-106.4454,39.1178",
         ',',
         {3, 2, 1},
         "39.1178,-106.4454,4401,\"Elbert, Mt\""},
        {"semicolons: decimal commas kept as written", "P1;45,5;10,25", ';', {1, 2}, "45,5;10,25;P1"},
        {"a quoted angle with doubled quotes", "P2,\"45°30'15\"\"N\",10E", ',', {1, 2}, "\"45°30'15\"\"N\",10E,P2"},
        {"an empty field stays empty", "P3,,10", ',', {1, 2}, ",10,P3"},
        {"a chosen column the line lacks is left out", "P4 45", 0, {1, 2}, "45 P4"},
        {"a quote left open: the line as it is, for the reader to refuse", "\"P5,45,10", ',', {1, 2}, "\"P5,45,10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReorderFields(row.line, row.csv, row.columns), row.expected);
    }
}

// Choosing in the preview what a column holds, as a file "name, lat, lon, h" is set right from
// the point as written (latitude, longitude, height in the first three columns).
TEST(Columns, aColumnTakesAFieldAndTheFieldsOldColumnTakesTheColumnsOldField) {
    struct Row {
        const char* name;
        std::vector<int> current;
        int columns_in_lines, column, field;
        std::optional<std::vector<int>> expected;
    };
    const Row rows[] = {
        {"latitude into column 2: longitude goes to column 1", {}, 4, 1, 0, std::vector<int>{1, 0, 2}},
        {"longitude into column 3: the height goes to column 2", {1, 0, 2}, 4, 2, 1, std::vector<int>{1, 2, 0}},
        {"the height into column 4, which no field held", {1, 2, 0}, 4, 3, 2, std::vector<int>{1, 2, 3}},
        {"the same field again: nothing changes", {1, 2, 3}, 4, 1, 0, std::vector<int>{1, 2, 3}},
        {"the height's column copied: no height", {1, 2, 3}, 4, 3, -1, std::vector<int>{1, 2}},
        {"a column no field holds, copied: nothing changes", {1, 2}, 4, 0, -1, std::vector<int>{1, 2}},
        {"lines of two columns: as written has no height", {}, 2, 1, 0, std::vector<int>{1, 0}},
        {"the height given to a column that longitude holds", {1, 2}, 4, 2, 2, std::nullopt},
        {"latitude's column copied: a point needs its latitude", {1, 2}, 4, 1, -1, std::nullopt},
        {"a column beyond the ten the reader splits", {}, 12, 10, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AssignColumn(row.current, 3, row.columns_in_lines, row.column, row.field), row.expected);
    }
    EXPECT_EQ(ColumnsText({1, 2, 3}), "2,3,4");
    EXPECT_EQ(ColumnsText({}), "");
}

TEST(Columns, fieldsBeyondTheSplittersTenAreCopiedWhole) {
    EXPECT_EQ(ReorderFields("a b c d e f g h i 45 10 k l", 0, {9, 0}), "45 a b c d e f g h i 10 k l");
}

}  // namespace
}  // namespace quillon::text
