// The dialog templates: every dialog's caption, size, font, styles and controls, in dialog
// units of the 8-point dialog font. Controls are listed in tab order.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include <quillon/se_text.h>

#include "quillon/resources/resources.h"

namespace quillon::resources {

namespace {

using platform::ControlKind;
using platform::DialogTemplate;
using platform::kStaticId;
using K = ControlKind;

const std::string kWebLine = std::string(" ") + kMakerWeb;

// The enumerator name of a datum, from the library's text of it: the text is the name without
// "SE_", with blanks for underscores and mixed case ("ADI A HDatum" for SE_ADI_A_HDATUM,
// "Spherical MMR VDatum" for SE_SPHERICAL_MMR_VDATUM), so the lists need no copy of the names.
std::string EnumeratorName(const char* text) {
    std::string name = "SE_";
    for (const char* c = text; *c; ++c)
        name += *c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return name;
}

template <typename Text>
std::vector<std::string> EnumeratorNames(int count, Text text_of) {
    std::vector<std::string> names;
    for (int value = 0; value < count; ++value) names.push_back(EnumeratorName(text_of(value)));
    return names;
}

const std::vector<std::string> kHorizontalDatumNames =
    EnumeratorNames(SE_NUM_HORIZONTAL_DATUMS, SE_HorizontalDatumText);
const std::vector<std::string> kVerticalDatumNames = EnumeratorNames(SE_SPHERICAL_MMR_VDATUM + 1, SE_VerticalDatumText);
const std::vector<std::string> kUnitNames = {"Feet", "Meters"};
const std::vector<std::string> kHemisphereNames = {"Northern", "Southern"};

// 102: the launcher, the application's main window.
const DialogTemplate kTools{
    kToolsTemplate,
    "Orvane Research, Quillon",
    // clang-format off
    253, 78,
    "MS Sans Serif", 8,
    platform::kStyleCaption | platform::kStyleSystemMenu | platform::kStyleMinimizeBox |
        platform::kStyleVisible | platform::kStyleAppWindow,
    // clang-format on
    {
        {K::GroupBox, kStaticId, "Coordinate Conversion Tools", 7, 7, 159, 64},
        {K::Bitmap, tools::kGeoPicture, "", 14, 18, 33, 31, kGlobeBitmap},
        {K::Bitmap, kStaticId, "", 51, 18, 33, 31, kRulerBitmap},
        {K::Bitmap, tools::kAnglePicture, "", 88, 18, 33, 31, kAngleBitmap},
        {K::Bitmap, tools::kColourPicture, "", 125, 18, 33, 31, kDiscsBitmap},
        {K::PushButton, tools::kGeoButton, "Geo", 14, 51, 33, 14},
        {K::PushButton, tools::kLinearButton, "Linear", 51, 51, 33, 14},
        {K::PushButton, tools::kAngularButton, "Angular", 88, 51, 33, 14},
        {K::PushButton, tools::kColorButton, "Color", 125, 51, 33, 14},
        {K::PushButton, tools::kInfoButton, "Info", 220, 41, 26, 14},
        {K::DefaultPushButton, platform::kIdOk, "Exit", 220, 57, 26, 14},
        {K::StaticLeft, kStaticId, "For more information on tools for visual simulation see:" + kWebLine, 170, 7, 76,
         33},
        {K::Bitmap, kStaticId, "", 173, 42, 41, 30, kLogoSmallBitmap},
    },
};

// 100: the About box.
const DialogTemplate kAbout{
    kAboutTemplate,
    "About Quillon",
    // clang-format off
    175, 134,
    "MS Sans Serif", 8,
    // clang-format on
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Icon, kStaticId, "", 147, 7, 20, 20, kApplicationIcon},
        {K::StaticLeft, kStaticId, "Quillon Version 1.1", 12, 7, 119, 8},
        {K::StaticLeft, kStaticId,
         std::string(kMakerName) + " " + kMakerYear + "\nTel. " + kMakerPhone + "\n" + kMakerEmail, 72, 21, 71, 35},
        {K::DefaultPushButton, platform::kIdOk, "OK", 148, 31, 20, 16},
        {K::StaticLeft, kStaticId,
         std::string("Based on SEDRIS coordinate conversion libraries.  See ") + kSedrisWeb + " for more information.",
         7, 109, 161, 18},
        {K::StaticLeft, kStaticId,
         std::string("Check out ") + kMakerWeb + " for more information about Orvane Research Services.", 7, 59, 113,
         27},
        {K::Bitmap, kStaticId, "", 9, 19, 57, 39, kLogoLargeBitmap},
        {K::PushButton, about::kLegalNoticeButton, "Legal Notice", 112, 88, 56, 14},
        {K::StaticLeft, kStaticId, std::string("Please send any comments or suggestions to ") + kMakerEmail, 7, 87, 103,
         19},
    },
};

// 146: the Geo coordinate conversion dialog. Each edit and list follows the label that names it.
const DialogTemplate kGeo{
    kGeoTemplate,
    "Geo Coordinate Conversion",
    // clang-format off
    340, 225,
    "MS Sans Serif", 8,
    // clang-format on
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Bitmap, kStaticId, "", 7, 7, 33, 31, kGlobeBitmap},
        {K::GroupBox, kStaticId, "Geodetic Coordinate System", 7, 49, 160, 113},
        {K::StaticLeft, kStaticId, "Latitude Value", 13, 59, 46, 8},
        {K::Edit, geo::kLatitude, "", 13, 69, 65, 14},
        {K::StaticLeft, kStaticId, "Longitude Value", 108, 59, 52, 8},
        {K::Edit, geo::kLongitude, "", 95, 69, 65, 14},
        {K::StaticLeft, kStaticId, "Elevation Value", 13, 84, 50, 8},
        {K::Edit, geo::kGeodeticElevation, "", 13, 93, 64, 14},
        {K::StaticLeft, kStaticId, "Elevation Units (m/ft)", 93, 85, 67, 8},
        {K::DropDownList, geo::kGeodeticUnits, "", 82, 94, 78, 44, 0, 0, kUnitNames},
        {K::StaticLeft, kStaticId, "Horizontal Datum", 13, 108, 55, 8},
        {K::DropDownList, geo::kGeodeticHorizontalDatum, "", 13, 117, 147, 208, 0, 0, kHorizontalDatumNames},
        {K::StaticLeft, kStaticId, "Vertical Datum", 13, 131, 47, 8},
        {K::DropDownList, geo::kGeodeticVerticalDatum, "", 13, 140, 147, 125, 0, 0, kVerticalDatumNames},
        {K::GroupBox, kStaticId, "UTM Coordinate System", 173, 49, 160, 165},
        {K::StaticLeft, kStaticId, "X (East)", 179, 59, 26, 8},
        {K::Edit, geo::kEasting, "", 179, 69, 65, 14},
        {K::StaticLeft, kStaticId, "Y (North)", 297, 59, 29, 8},
        {K::Edit, geo::kNorthing, "", 261, 69, 65, 14},
        {K::StaticLeft, kStaticId, "Z (Elevation)", 179, 84, 41, 8},
        {K::Edit, geo::kUtmElevation, "", 179, 93, 64, 14},
        {K::StaticLeft, kStaticId, "Elevation Units (m/ft)", 259, 85, 67, 8},
        {K::DropDownList, geo::kUtmUnits, "", 248, 94, 78, 44, 0, 0, kUnitNames},
        {K::StaticLeft, kStaticId, "Horizontal Datum", 179, 108, 55, 8},
        {K::DropDownList, geo::kUtmHorizontalDatum, "", 179, 117, 147, 208, 0, 0, kHorizontalDatumNames},
        {K::StaticLeft, kStaticId, "Vertical Datum", 179, 131, 47, 8},
        {K::DropDownList, geo::kUtmVerticalDatum, "", 179, 140, 147, 125, 0, 0, kVerticalDatumNames},
        {K::StaticLeft, kStaticId, "False Easting", 181, 156, 43, 8},
        {K::Edit, geo::kFalseEasting, "", 181, 166, 65, 14},
        {K::StaticLeft, kStaticId, "False Northing", 282, 156, 46, 8},
        {K::Edit, geo::kFalseNorthing, "", 263, 166, 65, 14},
        {K::StaticLeft, kStaticId, "UTM Zone (1-60)", 181, 185, 56, 8},
        {K::Edit, geo::kZone, "", 181, 195, 65, 14},
        {K::StaticLeft, kStaticId, "Hemisphere", 290, 185, 38, 8},
        {K::DropDownList, geo::kHemisphere, "", 251, 195, 78, 44, 0, 0, kHemisphereNames},
        {K::PushButton, geo::kGdsToUtmButton, ">>> GDS to UTM >>>", 132, 16, 76, 13},
        {K::PushButton, geo::kUtmToGdsButton, "<<< UTM to GDS <<<", 132, 30, 76, 13},
        {K::PushButton, geo::kWorldMapButton, "World Map Interface", 232, 30, 73, 14},
        {K::PushButton, geo::kInfoButton, "Info", 308, 30, 25, 14},
        {K::GroupBox, kStaticId, "Mil-Grid Reference System", 7, 182, 160, 32},
        {K::Edit, geo::kGridReference, "", 13, 193, 147, 14, 0, platform::kReadOnly},
        {K::Icon, kStaticId, "", 313, 7, 21, 20, kApplicationIcon},
        {K::Icon, kStaticId, "", 110, 23, 21, 20, kArrowRightIcon},
        {K::Icon, kStaticId, "", 207, 24, 21, 20, kArrowLeftIcon},
    },
};

// 153: the world map picker. No OK or Cancel button: Enter, Esc and the close box end it.
const DialogTemplate kWorldMap{
    kWorldMapTemplate,
    "Orvane Research World Map",
    // clang-format off
    256, 214,
    "MS Sans Serif", 8,
    // clang-format on
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Bitmap, kStaticId, "", 7, 7, 242, 113, kWorldMapBitmap, platform::kBorder, {}, "World map"},
        {K::StaticLeft, world_map::kLatitudeLabel, "Latitude:", 23, 166, 28, 8},
        {K::Edit, world_map::kLatitude, "", 56, 163, 59, 14},
        {K::StaticLeft, kStaticId, "Longitude:", 19, 179, 34, 8},
        {K::Edit, world_map::kLongitude, "", 56, 177, 59, 14},
        {K::StaticLeft, kStaticId, "X", 143, 121, 8, 8, 0, platform::kHidden},
        {K::Edit, world_map::kMouseX, "", 153, 121, 25, 14, 0, platform::kReadOnly | platform::kHidden},
        {K::StaticLeft, kStaticId, "Y", 184, 121, 8, 8, 0, platform::kHidden},
        {K::Edit, world_map::kMouseY, "", 193, 121, 28, 14, 0, platform::kReadOnly | platform::kHidden},
        // clang-format off
        {K::Icon, world_map::kMarker, "", 94, 121, 20, 20, kMarkerIcon,
         platform::kTransparent | platform::kRealSize, {}, "Marker"},
        // clang-format on
        {K::PushButton, world_map::kApplyButton, "Apply Lat/Long", 14, 147, 100, 13},
        {K::GroupBox, kStaticId, "Geodetic Coordinate", 7, 136, 112, 58},
        {K::GroupBox, kStaticId, "UTM Coordinate", 124, 136, 125, 71},
        {K::StaticLeft, kStaticId, "Northing", 139, 148, 28, 8},
        {K::Edit, world_map::kNorthing, "", 169, 146, 71, 14, 0, platform::kReadOnly},
        {K::StaticLeft, kStaticId, "Easting", 141, 163, 24, 8},
        {K::Edit, world_map::kEasting, "", 169, 160, 71, 14, 0, platform::kReadOnly},
        {K::StaticLeft, kStaticId, "Zone", 148, 177, 18, 8},
        {K::Edit, world_map::kZone, "", 169, 175, 32, 14, 0, platform::kReadOnly},
        // Beside the zone, with no label of its own on screen.
        {K::Edit, world_map::kBand, "", 204, 175, 36, 14, 0, platform::kReadOnly, {}, "Latitude band"},
        {K::StaticLeft, kStaticId, "Hemisphere", 130, 192, 38, 8},
        {K::Edit, world_map::kHemisphere, "", 169, 190, 71, 14, 0, platform::kReadOnly},
        {K::StaticLeft, world_map::kInfo, "Info:", 7, 199, 110, 8},
    },
};

const std::vector<std::string> kLengthUnitNames = {"Meters", "Feet",       "Inches", "Centimeters",
                                                   "Miles",  "Kilometers", "Yards",  "Nautical Mile"};
const std::vector<std::string> kAngleUnitNames = {"Degrees", "Radians"};
const std::vector<std::string> kColourModelNames = {"Red, Green, Blue", "Cyan, Magenta, Yellow",
                                                    "Hue, Saturation, Brightness", "Hue, Lightness, Saturation"};

// 142: linear units. The unit lists are sorted, so the dialog sees their items alphabetically.
const DialogTemplate kLinear{
    kLinearTemplate,
    "Linear Conversion",
    // clang-format off
    149, 89,
    "MS Sans Serif", 8,
    // clang-format on
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Bitmap, kStaticId, "", 7, 7, 33, 31, kRulerBitmap},
        {K::StaticRight, linear::kFirstFactor, "1.0", 41, 13, 45, 8},
        {K::StaticLeft, linear::kFirstFactorUnits, "ft/m", 88, 13, 30, 8},
        {K::StaticRight, linear::kSecondFactor, "1.0", 41, 24, 45, 8},
        {K::StaticLeft, linear::kSecondFactorUnits, "m/ft", 88, 24, 30, 8},
        {K::Icon, kStaticId, "", 122, 7, 20, 20, kApplicationIcon},
        {K::StaticLeft, kStaticId, "Input:", 7, 41, 19, 8},
        {K::Edit, linear::kInput, "", 7, 52, 52, 14},
        {K::PushButton, linear::kConvertButton, ">>>", 66, 55, 18, 10},
        {K::StaticLeft, kStaticId, "Output:", 118, 41, 24, 8},
        {K::Edit, linear::kOutput, "", 91, 52, 51, 14},
        // Below their fields, with no label of their own on screen.
        {K::DropDownList, linear::kInputUnit, "", 7, 70, 57, 94, 0, platform::kSorted, kLengthUnitNames, "Input unit"},
        {K::DropDownList, linear::kOutputUnit, "", 85, 70, 57, 89, 0, platform::kSorted, kLengthUnitNames,
         "Output unit"},
    },
};

// 139: angles. The dial is painted on the dialog between the bitmap and the icon.
const DialogTemplate kAngle{
    kAngleTemplate,
    "Angle Conversion",
    // clang-format off
    138, 89,
    "MS Sans Serif", 8,
    // clang-format on
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Bitmap, kStaticId, "", 7, 7, 33, 31, kAngleBitmap},
        {K::Icon, kStaticId, "", 110, 7, 21, 20, kApplicationIcon},
        {K::StaticLeft, kStaticId, "Input Angle:", 7, 46, 39, 8},
        {K::Edit, angle::kInput, "", 7, 56, 48, 12},
        {K::DropDownList, angle::kInputUnit, "", 7, 70, 48, 56, 0, 0, kAngleUnitNames, "Input unit"},
        {K::PushButton, angle::kConvertButton, ">>>", 59, 64, 16, 9},
        {K::StaticLeft, kStaticId, "Output Angle:", 79, 46, 44, 8},
        {K::Edit, angle::kOutput, "", 79, 56, 48, 12},
        {K::DropDownList, angle::kOutputUnit, "", 79, 70, 48, 56, 0, 0, kAngleUnitNames, "Output unit"},
    },
};

// 144: colour models. Each channel's label stands just before its field, so that it names the
// field; labels take no focus, so the tab order is that of the fields.
const DialogTemplate kColour{
    kColourTemplate,
    "Color Conversion",
    // clang-format off
    182, 202,
    "MS Sans Serif", 8,
    // clang-format on
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Bitmap, kStaticId, "", 7, 7, 33, 31, kDiscsBitmap},
        {K::BlackFrame, kStaticId, "", 50, 7, 33, 31},
        {K::Icon, kStaticId, "", 154, 7, 20, 20, kApplicationIcon},
        {K::PushButton, colour::kInfoButton, "Info", 145, 28, 30, 14},
        {K::GroupBox, kStaticId, "Input Color", 7, 42, 168, 67},
        {K::StaticCentre, colour::kInputLabel1, "Red", 21, 50, 40, 8},
        {K::Edit, colour::kInputValue1, "", 21, 59, 40, 14},
        {K::StaticCentre, colour::kInputLabel2, "Green", 67, 50, 40, 8},
        {K::Edit, colour::kInputValue2, "", 67, 59, 40, 14},
        {K::StaticCentre, colour::kInputLabel3, "Blue", 115, 50, 40, 8},
        {K::Edit, colour::kInputValue3, "", 115, 59, 40, 14},
        {K::DropDownList, colour::kInputModel, "", 21, 76, 110, 81, 0, 0, kColourModelNames, "Input model"},
        {K::PushButton, colour::kPickButton, "Pick Color", 133, 75, 38, 14},
        {K::PushButton, colour::kDecimalsButton, "Get Decimal Value ", 7, 92, 64, 14, 0, platform::kHidden},
        {K::StaticLeft, colour::kInputDecimals, "(0.0, 0.0, 0.0)", 77, 94, 88, 8},
        {K::PushButton, colour::kConvertButton, "Convert Input to Output", 7, 113, 168, 14},
        {K::GroupBox, kStaticId, "Output Color", 7, 132, 168, 63},
        {K::StaticCentre, colour::kOutputLabel1, "Red", 19, 140, 40, 8},
        {K::Edit, colour::kOutputValue1, "", 19, 149, 40, 14},
        {K::StaticCentre, colour::kOutputLabel2, "Green", 65, 140, 40, 8},
        {K::Edit, colour::kOutputValue2, "", 65, 149, 40, 14},
        {K::StaticCentre, colour::kOutputLabel3, "Blue", 113, 140, 40, 8},
        {K::Edit, colour::kOutputValue3, "", 113, 149, 40, 14},
        {K::DropDownList, colour::kOutputModel, "", 19, 166, 110, 81, 0, 0, kColourModelNames, "Output model"},
        {K::StaticLeft, colour::kOutputDecimals, "(0.0, 0.0, 0.0)", 73, 184, 91, 8},
    },
};

const DialogTemplate* const kTemplates[] = {
    &kAbout, &kTools, &kAngle, &kLinear, &kColour, &kGeo, &kWorldMap,
};

}  // namespace

const platform::DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* t : kTemplates)
        if (t->id == id) return t;
    return nullptr;
}

std::string LoadText(int id) {
    switch (id) {
    case kAboutMenuText: return "&About Quillon...";
    default: return {};
    }
}

}  // namespace quillon::resources
