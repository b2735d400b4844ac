// The application's resources by identifier: dialog templates, texts, and the identifiers of
// the pictures compiled into the program (icons, bitmaps, cursors).
#pragma once

#include <string>

#include "quillon/platform/dialog_template.h"

namespace quillon::resources {

// Dialog templates.
inline constexpr int kAboutTemplate = 100;
inline constexpr int kToolsTemplate = 102;

// Texts.
inline constexpr int kAboutMenuText = 101;  // "&About Quillon..."

// Icons (32 x 32 with transparency; 128 also has a 16 x 16 image).
inline constexpr int kApplicationIcon = 128;
inline constexpr int kArrowRightIcon = 152;  // between the Geo dialog's buttons, pointing right
inline constexpr int kArrowLeftIcon = 153;   // ... pointing left
inline constexpr int kMarkerIcon = 155;      // arrow to its top-left corner, with a globe

// Bitmaps.
inline constexpr int kAngleBitmap = 134;     // angle with alpha, 48 x 48
inline constexpr int kRulerBitmap = 135;     // ruler marked ft./m, 48 x 48
inline constexpr int kGlobeBitmap = 136;     // globe with grid, 48 x 48
inline constexpr int kDiscsBitmap = 138;     // coloured discs, 48 x 48
inline constexpr int kLogoLargeBitmap = 149; // maker's logo for the About box
inline constexpr int kLogoSmallBitmap = 150; // maker's logo for the launcher
inline constexpr int kWorldMapBitmap = 154;  // 361 x 181: pixel (i, j) is longitude i - 180,
                                             // latitude 90 - j

// Cursors (32 x 32, hot spot at the top-left pixel).
inline constexpr int kGlobeCursor = 105;     // arrow with a small globe
inline constexpr int kBlankCursor = 158;     // every pixel transparent

// The maker. Invented details: the web and mail domain is a reserved example domain and the
// telephone number is in the range kept for fiction.
inline constexpr const char* kMakerName = "Orvane Research";
inline constexpr const char* kMakerWeb = "www.orvane.example";
inline constexpr const char* kMakerEmail = "info@orvane.example";
inline constexpr const char* kMakerPhone = "(503) 555-0147";
inline constexpr const char* kMakerYear = "2026";
inline constexpr const char* kSedrisWeb = "www.sedris.org";

// The template with that identifier, or null.
const platform::DialogTemplate* FindDialogTemplate(int id);
// The text with that identifier, or an empty string.
std::string LoadText(int id);

}  // namespace quillon::resources
