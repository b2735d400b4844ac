// The Geo coordinate conversion dialog (template 146): one point between geodetic coordinates
// and UTM, each direction one create / convert / free cycle of the library when both sides name
// one datum and the transformation layer's datum shift when they name two (geo_conversion.h),
// with the point's grid reference, and the world map picker for choosing a point by eye.
#pragma once

#include <cstdint>
#include <string>

#include "quillon/platform/dialog.h"

namespace quillon {

class CGeoDlg : public platform::Dialog {
public:
    CGeoDlg();

private:
    void OnGdsToUtm();
    void OnUtmToGds();
    void OnInfo();
    void OnWorldMap();

    // In the order they are exchanged with the controls. List positions are the library's
    // enumerators: units (0 feet, 1 metres), datums, hemisphere (0 northern, 1 southern).
    double latitude_ = 0, longitude_ = 0, gdc_elevation_ = 0;
    int gdc_units_ = -1, gdc_horizontal_datum_ = -1, gdc_vertical_datum_ = -1;
    double easting_ = 0, northing_ = 0, utm_elevation_ = 0;
    std::uint8_t zone_ = 0;
    double false_easting_ = 0, false_northing_ = 0;
    int utm_units_ = -1, hemisphere_ = -1, utm_horizontal_datum_ = -1, utm_vertical_datum_ = -1;
    std::string grid_reference_;
};

}  // namespace quillon
