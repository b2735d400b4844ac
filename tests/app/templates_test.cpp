// The converters' templates, transcribed a second time from the layout tables they were made
// from: every control's kind, identifier, text, place, size and flags, in order. A typo in either
// transcription shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillon/resources/resources.h"

namespace quillon {
namespace {

using platform::ControlKind;
using platform::kStaticId;
using K = ControlKind;

// Checks dialog templates looked up by number in the resources against rows written out by hand,
// so nothing is drawn or run. Each test hands one caption, one size and an ordered list of rows to
// ExpectTemplate, which walks the rows and the template's controls side by side by index. Tests
// whose drop-down lists have fixed entries then call ExpectItems, which looks the template up
// again and finds the list by its identifier. The tests share no state and can run in any order.
// Within a table, row order is part of what is tested, so a row added, dropped or moved must match
// the same change in the template.
struct Line {
    ControlKind kind;
    // Not unique within a table: the plain labels, frames and pictures share kStaticId. Only a
    // row's position tells those apart.
    int id;
    // Use "" for a control without text, never a null pointer, because the trace message appends
    // this to a std::string.
    const char* text;
    int x, y, cx, cy;
    // Rows are filled by position, so a row that needs an image must write its flags first, even
    // when they are 0, as in "33, 31, 0, 136".
    unsigned flags = 0;
    // Zero means the row makes no claim about an image, not that the control must have none.
    int image = 0;
};

// Returns void because gtest's fatal assertions need it. A fatal failure here leaves only this
// helper, and the test that called it goes on with its next statement. The other comparisons are
// non-fatal, so one run reports every differing field of every row.
void ExpectTemplate(int template_id, const char* caption, int cx, int cy, const std::vector<Line>& lines) {
    // The lookup gives a pointer, and the assertion after it must stay ahead of the first use of
    // t, since a missing template would otherwise be dereferenced.
    const platform::DialogTemplate* t = resources::FindDialogTemplate(template_id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, caption);
    EXPECT_EQ(t->cx, cx);
    EXPECT_EQ(t->cy, cy);
    // Compared for equality rather than masked, so an extra style bit fails as well as a missing
    // one.
    EXPECT_EQ(t->styles, unsigned{platform::kStyleCaption | platform::kStyleSystemMenu})
        << "pop-up with caption, system menu and modal frame";
    // Fatal because the loop indexes the template's controls by the number of rows: with 13 rows
    // and 12 controls the last pass would read past the end.
    ASSERT_EQ(t->controls.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& want = lines[i];
        const platform::ControlTemplate& got = t->controls[i];
        // Lives for one pass of the loop and is added to each failure in it. The first edit field
        // of the Geo table shows as "control 3 (1045 )": index 3, identifier 1045 and empty text.
        SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(want.id) + " " + want.text + ")");
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.text, want.text);
        // Place and size go into one comparison, so a failure prints all four numbers together.
        // The parentheses around each vector are needed: the preprocessor would take the commas
        // inside the braces as separators between macro arguments.
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
                  (std::vector<int>{want.x, want.y, want.cx, want.cy}));
        EXPECT_EQ(got.flags, want.flags);
        // Rows without an image skip the check, so an image on a control whose row names none goes
        // unnoticed here.
        if (want.image) {
            EXPECT_EQ(got.image, want.image);
        }
    }
}

// Takes the template as well as the control because identifiers repeat between dialogs: 1064 is an
// edit field in the Geo table and a right-aligned label in the linear one.
void ExpectItems(int template_id, int control, const std::vector<std::string>& items) {
    SCOPED_TRACE("list " + std::to_string(control));
    for (const platform::ControlTemplate& c : resources::FindDialogTemplate(template_id)->controls)
        if (c.id == control) {
            // Whole lists are compared, so a missing, extra or reordered entry fails. The return
            // after it stops at the first control with this identifier and keeps the failure below
            // for the case where none matched.
            EXPECT_EQ(c.items, items);
            return;
        }
    ADD_FAILURE() << "no such list";
}

// Identifiers do not rise steadily down the table (1061 stands before 1060), so rows must not be
// sorted by them. The UTM column repeats the geodetic one 166 units to the right: the fields at x
// 13 and 95 have partners at 179 and 261. Drop-down heights may pass the dialog's edge, as 117 +
// 208 = 325 does in a dialog 225 high.
TEST(GeoTemplate, holdsEveryControlInItsPlace) {
    ExpectTemplate(resources::kGeoTemplate, "Geo Coordinate Conversion", 340, 225,
                   {
                       {K::Bitmap, kStaticId, "", 7, 7, 33, 31, 0, 136},
                       {K::GroupBox, kStaticId, "Geodetic Coordinate System", 7, 49, 160, 113},
                       {K::StaticLeft, kStaticId, "Latitude Value", 13, 59, 46, 8},
                       {K::Edit, 1045, "", 13, 69, 65, 14},
                       {K::StaticLeft, kStaticId, "Longitude Value", 108, 59, 52, 8},
                       {K::Edit, 1046, "", 95, 69, 65, 14},
                       {K::StaticLeft, kStaticId, "Elevation Value", 13, 84, 50, 8},
                       {K::Edit, 1047, "", 13, 93, 64, 14},
                       {K::StaticLeft, kStaticId, "Elevation Units (m/ft)", 93, 85, 67, 8},
                       {K::DropDownList, 1048, "", 82, 94, 78, 44},
                       {K::StaticLeft, kStaticId, "Horizontal Datum", 13, 108, 55, 8},
                       {K::DropDownList, 1049, "", 13, 117, 147, 208},
                       {K::StaticLeft, kStaticId, "Vertical Datum", 13, 131, 47, 8},
                       {K::DropDownList, 1050, "", 13, 140, 147, 125},
                       {K::GroupBox, kStaticId, "UTM Coordinate System", 173, 49, 160, 165},
                       {K::StaticLeft, kStaticId, "X (East)", 179, 59, 26, 8},
                       {K::Edit, 1051, "", 179, 69, 65, 14},
                       {K::StaticLeft, kStaticId, "Y (North)", 297, 59, 29, 8},
                       {K::Edit, 1052, "", 261, 69, 65, 14},
                       {K::StaticLeft, kStaticId, "Z (Elevation)", 179, 84, 41, 8},
                       {K::Edit, 1053, "", 179, 93, 64, 14},
                       {K::StaticLeft, kStaticId, "Elevation Units (m/ft)", 259, 85, 67, 8},
                       {K::DropDownList, 1054, "", 248, 94, 78, 44},
                       {K::StaticLeft, kStaticId, "Horizontal Datum", 179, 108, 55, 8},
                       {K::DropDownList, 1055, "", 179, 117, 147, 208},
                       {K::StaticLeft, kStaticId, "Vertical Datum", 179, 131, 47, 8},
                       {K::DropDownList, 1056, "", 179, 140, 147, 125},
                       {K::StaticLeft, kStaticId, "False Easting", 181, 156, 43, 8},
                       {K::Edit, 1057, "", 181, 166, 65, 14},
                       {K::StaticLeft, kStaticId, "False Northing", 282, 156, 46, 8},
                       {K::Edit, 1058, "", 263, 166, 65, 14},
                       {K::StaticLeft, kStaticId, "UTM Zone (1-60)", 181, 185, 56, 8},
                       {K::Edit, 1059, "", 181, 195, 65, 14},
                       {K::StaticLeft, kStaticId, "Hemisphere", 290, 185, 38, 8},
                       {K::DropDownList, 1061, "", 251, 195, 78, 44},
                       {K::PushButton, 1060, ">>> GDS to UTM >>>", 132, 16, 76, 13},
                       {K::PushButton, 1062, "<<< UTM to GDS <<<", 132, 30, 76, 13},
                       {K::PushButton, 1070, "World Map Interface", 232, 30, 73, 14},
                       {K::PushButton, 1063, "Info", 308, 30, 25, 14},
                       {K::GroupBox, kStaticId, "Mil-Grid Reference System", 7, 182, 160, 32},
                       {K::Edit, 1064, "", 13, 193, 147, 14, platform::kReadOnly},
                       {K::Icon, kStaticId, "", 313, 7, 21, 20, 0, 128},
                       {K::Icon, kStaticId, "", 110, 23, 21, 20, 0, 152},
                       {K::Icon, kStaticId, "", 207, 24, 21, 20, 0, 153},
                   });
}

// The X and Y labels and their fields carry kHidden on all four rows, so a template that shows one
// of them fails on its flags. The geodetic group box comes after the controls it surrounds, while
// the UTM one comes before its own; both positions are checked.
TEST(WorldMapTemplate, holdsEveryControlInItsPlace) {
    ExpectTemplate(resources::kWorldMapTemplate, "Orvane Research World Map", 256, 214,
                   {
                       {K::Bitmap, kStaticId, "", 7, 7, 242, 113, platform::kBorder, 154},
                       {K::StaticLeft, 1071, "Latitude:", 23, 166, 28, 8},
                       {K::Edit, 1072, "", 56, 163, 59, 14},
                       {K::StaticLeft, kStaticId, "Longitude:", 19, 179, 34, 8},
                       {K::Edit, 1073, "", 56, 177, 59, 14},
                       {K::StaticLeft, kStaticId, "X", 143, 121, 8, 8, platform::kHidden},
                       {K::Edit, 1068, "", 153, 121, 25, 14, platform::kReadOnly | platform::kHidden},
                       {K::StaticLeft, kStaticId, "Y", 184, 121, 8, 8, platform::kHidden},
                       {K::Edit, 1069, "", 193, 121, 28, 14, platform::kReadOnly | platform::kHidden},
                       {K::Icon, 1074, "", 94, 121, 20, 20, platform::kTransparent | platform::kRealSize, 155},
                       {K::PushButton, 1075, "Apply Lat/Long", 14, 147, 100, 13},
                       {K::GroupBox, kStaticId, "Geodetic Coordinate", 7, 136, 112, 58},
                       {K::GroupBox, kStaticId, "UTM Coordinate", 124, 136, 125, 71},
                       {K::StaticLeft, kStaticId, "Northing", 139, 148, 28, 8},
                       {K::Edit, 1076, "", 169, 146, 71, 14, platform::kReadOnly},
                       {K::StaticLeft, kStaticId, "Easting", 141, 163, 24, 8},
                       {K::Edit, 1077, "", 169, 160, 71, 14, platform::kReadOnly},
                       {K::StaticLeft, kStaticId, "Zone", 148, 177, 18, 8},
                       {K::Edit, 1078, "", 169, 175, 32, 14, platform::kReadOnly},
                       {K::Edit, 1081, "", 204, 175, 36, 14, platform::kReadOnly},
                       {K::StaticLeft, kStaticId, "Hemisphere", 130, 192, 38, 8},
                       {K::Edit, 1079, "", 169, 190, 71, 14, platform::kReadOnly},
                       {K::StaticLeft, 1080, "Info:", 7, 199, 110, 8},
                   });
}

// The two unit lists differ in height, 94 against 89, and each is checked as it stands, so they
// should not be evened out.
TEST(LinearTemplate, holdsEveryControlInItsPlace) {
    ExpectTemplate(resources::kLinearTemplate, "Linear Conversion", 149, 89,
                   {
                       {K::Bitmap, kStaticId, "", 7, 7, 33, 31, 0, 135},
                       {K::StaticRight, 1064, "1.0", 41, 13, 45, 8},
                       {K::StaticLeft, 1066, "ft/m", 88, 13, 30, 8},
                       {K::StaticRight, 1065, "1.0", 41, 24, 45, 8},
                       {K::StaticLeft, 1067, "m/ft", 88, 24, 30, 8},
                       {K::Icon, kStaticId, "", 122, 7, 20, 20, 0, 128},
                       {K::StaticLeft, kStaticId, "Input:", 7, 41, 19, 8},
                       {K::Edit, 1007, "", 7, 52, 52, 14},
                       {K::PushButton, 1014, ">>>", 66, 55, 18, 10},
                       {K::StaticLeft, kStaticId, "Output:", 118, 41, 24, 8},
                       {K::Edit, 1008, "", 91, 52, 51, 14},
                       {K::DropDownList, 1012, "", 7, 70, 57, 94, platform::kSorted},
                       {K::DropDownList, 1013, "", 85, 70, 57, 89, platform::kSorted},
                   });
    // This is the order in which the template stores the entries. It is not alphabetical although
    // both lists carry kSorted, so sorting these names would break the comparison.
    const std::vector<std::string> units = {"Meters", "Feet",       "Inches", "Centimeters",
                                            "Miles",  "Kilometers", "Yards",  "Nautical Mile"};
    ExpectItems(resources::kLinearTemplate, 1012, units);
    ExpectItems(resources::kLinearTemplate, 1013, units);
}

// Unlike the linear dialog's lists, these two carry no kSorted flag, and adding it to the template
// alone would fail the flags check.
TEST(AngleTemplate, holdsEveryControlInItsPlace) {
    ExpectTemplate(resources::kAngleTemplate, "Angle Conversion", 138, 89,
                   {
                       {K::Bitmap, kStaticId, "", 7, 7, 33, 31, 0, 134},
                       {K::Icon, kStaticId, "", 110, 7, 21, 20, 0, 128},
                       {K::StaticLeft, kStaticId, "Input Angle:", 7, 46, 39, 8},
                       {K::Edit, 1019, "", 7, 56, 48, 12},
                       {K::DropDownList, 1018, "", 7, 70, 48, 56},
                       {K::PushButton, 1022, ">>>", 59, 64, 16, 9},
                       {K::StaticLeft, kStaticId, "Output Angle:", 79, 46, 44, 8},
                       {K::Edit, 1021, "", 79, 56, 48, 12},
                       {K::DropDownList, 1020, "", 79, 70, 48, 56},
                   });
    // Both lists must hold the same two entries in this order; the trace inside ExpectItems names
    // the list that failed.
    for (int list : {1018, 1020}) ExpectItems(resources::kAngleTemplate, list, {"Degrees", "Radians"});
}

// Each channel's label stands just before its field (labels take no focus, so the fields keep
// their tab order), which names the field by its label.
TEST(ColourTemplate, holdsEveryControlInItsPlace) {
    // The output half repeats the input half 90 units lower and 2 to the left: the red field at
    // 21, 59 has its partner at 19, 149. The blank at the end of "Get Decimal Value " is part of
    // the compared text, so trimming it on one side fails.
    ExpectTemplate(resources::kColourTemplate, "Color Conversion", 182, 202,
                   {
                       {K::Bitmap, kStaticId, "", 7, 7, 33, 31, 0, 138},
                       {K::BlackFrame, kStaticId, "", 50, 7, 33, 31},
                       {K::Icon, kStaticId, "", 154, 7, 20, 20, 0, 128},
                       {K::PushButton, 1044, "Info", 145, 28, 30, 14},
                       {K::GroupBox, kStaticId, "Input Color", 7, 42, 168, 67},
                       {K::StaticCentre, 1029, "Red", 21, 50, 40, 8},
                       {K::Edit, 1025, "", 21, 59, 40, 14},
                       {K::StaticCentre, 1030, "Green", 67, 50, 40, 8},
                       {K::Edit, 1026, "", 67, 59, 40, 14},
                       {K::StaticCentre, 1031, "Blue", 115, 50, 40, 8},
                       {K::Edit, 1027, "", 115, 59, 40, 14},
                       {K::DropDownList, 1024, "", 21, 76, 110, 81},
                       {K::PushButton, 1028, "Pick Color", 133, 75, 38, 14},
                       {K::PushButton, 1033, "Get Decimal Value ", 7, 92, 64, 14, platform::kHidden},
                       {K::StaticLeft, 1032, "(0.0, 0.0, 0.0)", 77, 94, 88, 8},
                       {K::PushButton, 1041, "Convert Input to Output", 7, 113, 168, 14},
                       {K::GroupBox, kStaticId, "Output Color", 7, 132, 168, 63},
                       {K::StaticCentre, 1034, "Red", 19, 140, 40, 8},
                       {K::Edit, 1038, "", 19, 149, 40, 14},
                       {K::StaticCentre, 1035, "Green", 65, 140, 40, 8},
                       {K::Edit, 1039, "", 65, 149, 40, 14},
                       {K::StaticCentre, 1036, "Blue", 113, 140, 40, 8},
                       {K::Edit, 1040, "", 113, 149, 40, 14},
                       {K::DropDownList, 1037, "", 19, 166, 110, 81},
                       {K::StaticLeft, 1042, "(0.0, 0.0, 0.0)", 73, 184, 91, 8},
                   });
    // Each quoted string is one entry, commas included, so both lists hold four entries.
    for (int list : {1024, 1037})
        ExpectItems(
            resources::kColourTemplate, list,
            {"Red, Green, Blue", "Cyan, Magenta, Yellow", "Hue, Saturation, Brightness", "Hue, Lightness, Saturation"});
}

}  // namespace
}  // namespace quillon
