#include "geo_dlg.h"

#include <algorithm>

#include "geo_conversion.h"
#include "geo_defaults.h"
#include "geo_texts.h"
#include "quillon/platform/message_box.h"
#include "quillon/resources/resources.h"
#include "world_map_dlg.h"

namespace quillon {

namespace {
namespace id = resources::geo;
using platform::Field;
using platform::MessageBox;
using platform::MessageIcon;
}  // namespace

CGeoDlg::CGeoDlg() : Dialog(resources::kGeoTemplate) {
    latitude_ = kDefaultGdcCoordinate.latitude;
    longitude_ = kDefaultGdcCoordinate.longitude;
    gdc_elevation_ = kDefaultGdcCoordinate.elevation;
    gdc_units_ = kDefaultGdcParameters.distance_units;
    gdc_horizontal_datum_ = kDefaultGdcParameters.horizontal_datum;
    gdc_vertical_datum_ = kDefaultGdcParameters.vertical_datum;
    easting_ = kDefaultUtmCoordinate.easting;
    northing_ = kDefaultUtmCoordinate.northing;
    utm_elevation_ = kDefaultUtmCoordinate.elevation;
    zone_ = kDefaultUtmCoordinate.zone;
    hemisphere_ = kDefaultUtmCoordinate.hemisphere;
    utm_horizontal_datum_ = kDefaultUtmParameters.horizontal_datum;
    utm_vertical_datum_ = kDefaultUtmParameters.vertical_datum;
    false_easting_ = kDefaultUtmParameters.false_easting;
    false_northing_ = kDefaultUtmParameters.false_northing;
    utm_units_ = kDefaultUtmParameters.distance_units;
    grid_reference_.assign(1, ' ');  // blank, not empty

    // A field that fails stops the reading; the ones after it keep what they held.
    SetExchange({
        Field::Number(id::kLatitude, latitude_, -90, 90),
        Field::Number(id::kLongitude, longitude_, -180, 180),
        Field::Number(id::kGeodeticElevation, gdc_elevation_),
        Field::ListIndex(id::kGeodeticUnits, gdc_units_),
        Field::ListIndex(id::kGeodeticHorizontalDatum, gdc_horizontal_datum_),
        Field::ListIndex(id::kGeodeticVerticalDatum, gdc_vertical_datum_),
        Field::Number(id::kEasting, easting_),
        Field::Number(id::kNorthing, northing_),
        Field::Number(id::kUtmElevation, utm_elevation_),
        Field::Byte(id::kZone, zone_, 1, 60),
        Field::Number(id::kFalseEasting, false_easting_),
        Field::Number(id::kFalseNorthing, false_northing_),
        Field::ListIndex(id::kUtmUnits, utm_units_),
        Field::ListIndex(id::kHemisphere, hemisphere_),
        Field::ListIndex(id::kUtmHorizontalDatum, utm_horizontal_datum_),
        Field::ListIndex(id::kUtmVerticalDatum, utm_vertical_datum_),
        Field::Text(id::kGridReference, grid_reference_, 32),
    });
    OnClicked(id::kGdsToUtmButton, [this] { OnGdsToUtm(); });
    OnClicked(id::kUtmToGdsButton, [this] { OnUtmToGds(); });
    OnClicked(id::kInfoButton, [this] { OnInfo(); });
    OnClicked(id::kWorldMapButton, [this] { OnWorldMap(); });
}

// Each conversion reads every field (a field that fails has shown its message, and the
// conversion goes on with what the members hold), converts the point (one create / convert / free
// cycle of the library on one datum, the datum shift between two: geo_conversion.h), and writes
// every field back. A conversion that could not be set up writes nothing back.
void CGeoDlg::OnGdsToUtm() {
    UpdateData(true);
    SE_COORD_SYSTEM_PARAMETERS source{SE_GDC_COORD_SYSTEM, {}};
    source.parameters.gdc = {gdc_horizontal_datum_, gdc_vertical_datum_, gdc_units_};
    SE_COORD_SYSTEM_PARAMETERS destination{SE_UTM_COORD_SYSTEM, {}};
    destination.parameters.utm = {utm_horizontal_datum_, utm_vertical_datum_, false_easting_, false_northing_,
                                  utm_units_};
    SE_COORD_3D input{SE_GDC_COORD_SYSTEM, {}};
    input.coordinate.gdc = {longitude_, latitude_, gdc_elevation_};
    const GeoConversion result = ConvertGeoPoint(source, destination, input);
    if (result.outcome == GeoOutcome::kRefused) {
        MessageBox(GdsToUtmFailureMessage(latitude_), MessageIcon::Warning);
        UpdateData(false);
        return;
    }
    if (result.outcome != GeoOutcome::kConverted) {
        MessageBox(SetupFailureMessage(result), MessageIcon::Warning);
        return;
    }
    const SE_UTM_COORDINATE& utm = result.output.coordinate.utm;
    easting_ = utm.easting;
    northing_ = utm.northing;
    utm_elevation_ = utm.elevation;
    hemisphere_ = utm.hemisphere;
    zone_ = utm.zone;
    grid_reference_ = GridReferenceText(utm.zone, utm.hemisphere == SE_NORTHERN_HEMISPHERE, utm.easting, utm.northing);
    if (!result.freed) MessageBox(kFreeFailedMessage, MessageIcon::Warning);
    UpdateData(false);
}

void CGeoDlg::OnUtmToGds() {
    UpdateData(true);
    SE_COORD_SYSTEM_PARAMETERS source{SE_UTM_COORD_SYSTEM, {}};
    source.parameters.utm = {utm_horizontal_datum_, utm_vertical_datum_, false_easting_, false_northing_, utm_units_};
    SE_COORD_SYSTEM_PARAMETERS destination{SE_GDC_COORD_SYSTEM, {}};
    destination.parameters.gdc = {gdc_horizontal_datum_, gdc_vertical_datum_, gdc_units_};
    SE_COORD_3D input{SE_UTM_COORD_SYSTEM, {}};
    input.coordinate.utm = {zone_, easting_, northing_, utm_elevation_, hemisphere_};
    const GeoConversion result = ConvertGeoPoint(source, destination, input);
    if (result.outcome == GeoOutcome::kRefused) {
        MessageBox(UtmToGdsFailureMessage(result.status), MessageIcon::Warning);
        UpdateData(false);
        return;
    }
    if (result.outcome != GeoOutcome::kConverted) {
        MessageBox(SetupFailureMessage(result), MessageIcon::Warning);
        return;
    }
    latitude_ = result.output.coordinate.gdc.latitude;
    longitude_ = result.output.coordinate.gdc.longitude;
    gdc_elevation_ = result.output.coordinate.gdc.elevation;
    grid_reference_ = GridReferenceText(zone_, hemisphere_ == SE_NORTHERN_HEMISPHERE, easting_, northing_);
    if (!result.freed) MessageBox(kFreeFailedMessage, MessageIcon::Warning);
    UpdateData(false);
}

void CGeoDlg::OnInfo() { MessageBox(GeoInfoText(), MessageIcon::Information); }

// The map starts at the dialog's point and hands back its own, however it was closed; a point the
// UTM zones cover is converted at once.
void CGeoDlg::OnWorldMap() {
    CWorldMapDlg map;
    UpdateData(true);
    map.SetPosition(latitude_, longitude_);
    map.DoModal();
    latitude_ = std::clamp(map.Latitude(), -90.0, 90.0);
    longitude_ = std::clamp(map.Longitude(), -180.0, 180.0);
    UpdateData(false);
    if (latitude_ >= -85 && latitude_ <= 85) OnGdsToUtm();
}

}  // namespace quillon
