// The dialog templates: every dialog's caption, size, font, styles and controls, in dialog
// units of the 8-point dialog font. Controls are listed in tab order.
#include <array>
#include <string>

#include "quillon/resources/resources.h"

namespace quillon::resources {

namespace {

using platform::ControlKind;
using platform::DialogTemplate;
using platform::kStaticId;
using K = ControlKind;

const std::string kWebLine = std::string(" ") + kMakerWeb;

// 102: the launcher, the application's main window.
const DialogTemplate kTools{
    kToolsTemplate,
    "Orvane Research, Quillon",
    253, 78,
    "MS Sans Serif", 8,
    platform::kStyleCaption | platform::kStyleSystemMenu | platform::kStyleMinimizeBox |
        platform::kStyleVisible | platform::kStyleAppWindow,
    {
        {K::GroupBox, kStaticId, "Coordinate Conversion Tools", 7, 7, 159, 64},
        {K::Bitmap, 1019, "", 14, 18, 33, 31, kGlobeBitmap},
        {K::Bitmap, kStaticId, "", 51, 18, 33, 31, kRulerBitmap},
        {K::Bitmap, 1017, "", 88, 18, 33, 31, kAngleBitmap},
        {K::Bitmap, 1020, "", 125, 18, 33, 31, kDiscsBitmap},
        {K::PushButton, 1018, "Geo", 14, 51, 33, 14},
        {K::PushButton, 1015, "Linear", 51, 51, 33, 14},
        {K::PushButton, 1016, "Angular", 88, 51, 33, 14},
        {K::PushButton, 1021, "Color", 125, 51, 33, 14},
        {K::PushButton, 1061, "Info", 220, 41, 26, 14},
        {K::DefaultPushButton, platform::kIdOk, "Exit", 220, 57, 26, 14},
        {K::StaticLeft, kStaticId,
         "For more information on tools for visual simulation see:" + kWebLine, 170, 7, 76, 33},
        {K::Bitmap, kStaticId, "", 173, 42, 41, 30, kLogoSmallBitmap},
    },
};

// 100: the About box.
const DialogTemplate kAbout{
    kAboutTemplate,
    "About Quillon",
    175, 134,
    "MS Sans Serif", 8,
    platform::kStyleCaption | platform::kStyleSystemMenu,
    {
        {K::Icon, kStaticId, "", 147, 7, 20, 20, kApplicationIcon},
        {K::StaticLeft, kStaticId, "Quillon Version 1.1", 12, 7, 119, 8},
        {K::StaticLeft, kStaticId,
         std::string(kMakerName) + " " + kMakerYear + "\nTel. " + kMakerPhone + "\n" +
             kMakerEmail,
         72, 21, 71, 35},
        {K::DefaultPushButton, platform::kIdOk, "OK", 148, 31, 20, 16},
        {K::StaticLeft, kStaticId,
         std::string("Based on SEDRIS coordinate conversion libraries.  See ") + kSedrisWeb +
             " for more information.",
         7, 109, 161, 18},
        {K::StaticLeft, kStaticId,
         std::string("Check out ") + kMakerWeb +
             " for more information about Orvane Research Services.",
         7, 59, 113, 27},
        {K::Bitmap, kStaticId, "", 9, 19, 57, 39, kLogoLargeBitmap},
        {K::PushButton, 1062, "Legal Notice", 112, 88, 56, 14},
        {K::StaticLeft, kStaticId,
         std::string("Please send any comments or suggestions to ") + kMakerEmail, 7, 87, 103,
         19},
    },
};

const DialogTemplate* const kTemplates[] = {
    &kAbout,
    &kTools,
};

}  // namespace

const platform::DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* t : kTemplates)
        if (t->id == id) return t;
    return nullptr;
}

std::string LoadText(int id) {
    switch (id) {
        case kAboutMenuText:
            return "&About Quillon...";
        default:
            return {};
    }
}

}  // namespace quillon::resources
