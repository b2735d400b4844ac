// How a file's first lines lay it out: the separator its points use and whether its first line is
// a title. The rows are the files a survey or a spreadsheet writes, and the lines that must not be
// taken for a title (a point, a line of data with a mistake in it).
#include <gtest/gtest.h>

#include "file_layout.h"

namespace quillon::workbench {
namespace {

struct Row {
    const char* name;
    const char* from;
    const char* text;
    char separator;
    int header_lines;
};

const Row kRows[] = {
    {"points apart by blanks, a name after each", "gdc", "39.1178 -106.4454 4401 P1\n45 10 100 P2\n", 0, 0},
    {"degrees, minutes and seconds apart by blanks", "gdc", "45°30'15\"N 10°20'5\"E 120\n45 10\n", 0, 0},
    {"a spreadsheet's CSV with its title line", "gdc", "lat,lon,h,name\r\n45,10,100,P1\r\n-34,-58,0,P3\r\n", ',', 1},
    {"CSV with decimal commas", "gdc", "name;h;lon;lat\r\nElbert;4401;-106,4454;39,1178\r\n", ';', 1},
    {"tabs, names with blanks", "gdc", "45\t10\t100\tMount Elbert\n-34\t-58\t0\tP 2\n", '\t', 0},
    {"a title apart by blanks over CSV points", "gdc", "Survey of the north field\n45,10\n46,11\n", ',', 1},
    {"a title \"id lat lon\": no number, and the next line reads", "gdc", "id lat lon\n17 45 10\n", 0, 1},
    {"a UTM title over UTM points", "utm", "zone easting northing\n32N 578815 4983436\n", 0, 1},
    {"a first line of data with a mistake is no title (it has numbers)", "gdc", "45,1O,100\n45,10,100\n", ',', 0},
    {"a first line with a name before the point is no title", "gdc", "Elbert,39.1178,-106.4454\nP2,45,10\n", ',', 0},
    {"words alone: no point follows, so no title", "gdc", "north\nsouth\n", 0, 0},
    {"a comment first is copied anyway: no title", "gdc", "# surveyed 2024\nlat lon\n45 10\n", 0, 0},
    {"a byte-order mark before the title", "gdc", "\xEF\xBB\xBFlat,lon\n45,10\n", ',', 1},
    {"one line alone, CSV", "gdc", "45,10,100", ',', 0},
    {"nothing", "gdc", "", 0, 0},
    {"lines with commas and blanks both: the commas split every line", "gdc", "45.5, 10.25\n46, 11\n", ',', 0},
    {"a point only some lines name with a comma: blanks", "gdc", "45 10 Elbert, CO\n46 11 P2\n", 0, 0},
};

TEST(WorkbenchFileLayout, findsTheSeparatorAndATitleFromTheFirstLines) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        SE_SYSTEM_DESCRIPTION from{};
        ASSERT_TRUE(SE_ReadSystemDescription(row.from, &from, nullptr));
        const FileLayout layout = FindLayout(row.text, from, false);
        EXPECT_EQ(layout.separator, row.separator);
        EXPECT_EQ(layout.header_lines, row.header_lines);
    }
}

// Only the first lines are read: a title is found however long the file.
TEST(WorkbenchFileLayout, readsOnlyTheFirstLines) {
    std::string text = "lat;lon\n";
    for (int i = 0; i < 100000; ++i) text += "45,5;10,25\n";
    text += "no separator here\n";
    SE_SYSTEM_DESCRIPTION from{};
    ASSERT_TRUE(SE_ReadSystemDescription("gdc", &from, nullptr));
    const FileLayout layout = FindLayout(text, from, false);
    EXPECT_EQ(layout.separator, ';');
    EXPECT_EQ(layout.header_lines, 1);
}

}  // namespace
}  // namespace quillon::workbench
