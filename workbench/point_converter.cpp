#include "point_converter.h"

#include "system_text.h"

#include <batch/line_converter.h>
#include <text/line_reader.h>
#include <text/line_writer.h>
#include <text/messages.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace quillon::workbench {
namespace {

batch::Transformation Make(const SE_SYSTEM_DESCRIPTION& from, const std::string& to) {
    SE_SYSTEM_DESCRIPTION d{};
    if (!SE_ReadSystemDescription(to.c_str(), &d, nullptr)) return nullptr;
    // The destination's points as a source: each carries its own zone (a forced zone's among them).
    SE_SYSTEM_DESCRIPTION source = from;
    source.zone = 0;
    return batch::Transformation(SE_CreateTransformation(&source, &d, nullptr));
}

// The point in one of the copy forms, or the reason it has none. An MGRS form names the square
// the numbers of a UTM or UPS point lie in: the point's own (the transformation stays on one
// datum), or given, the grid numbers the point was typed in on the same datum.
void Form(const SE_TRANSFORMATION* t, const SE_COORD_3D& point, bool has_height, const text::OutputStyle& style,
          std::string* text, std::string* why, const text::GridPoint* typed = nullptr) {
    text::GridPoint grid;
    const bool mgrs = t != nullptr && SE_TransformationDestination(t)->form == SE_FORM_MGRS;
    bool on_grid = mgrs && text::GridPointOf(point, *SE_TransformationSource(t), &grid);
    if (mgrs && !on_grid && typed != nullptr) {
        grid = *typed;
        on_grid = true;
    }
    if (t == nullptr) {
        *why = "no such form for this system";
        return;
    }
    char reason[text::kReasonSize] = "";
    SE_COORD_3D out{};
    if (SE_TransformOne(t, &point, &out, reason, nullptr, nullptr, nullptr) != SE_COORD_SUCCESS) {
        *why = reason;
        return;
    }
    char line[text::kMaxOutputLine];
    char* end = text::WriteLine(out, *SE_TransformationDestination(t), style, has_height, nullptr, {}, line, reason,
                                false, on_grid ? &grid : nullptr);
    if (end == nullptr) {
        *why = reason;
        return;
    }
    *text = std::string(line, static_cast<size_t>(end - line - 1));  // without its newline
}

}  // namespace

bool PointConverter::Open(std::string_view from, std::string_view to, std::string* error) {
    to_geodetic_.reset();
    to_mgrs_.reset();
    to_utm_.reset();
    SE_TRANSFORM_FAILURE failure{};
    points_.reset(SE_CreateTransformationFromText(std::string(from).c_str(), std::string(to).c_str(), &failure));
    if (points_ == nullptr) {
        *error = failure.message;
        return false;
    }
    const SE_SYSTEM_DESCRIPTION& source = *SE_TransformationSource(points_.get());
    const SE_SYSTEM_DESCRIPTION& destination = *SE_TransformationDestination(points_.get());
    // The point read as quillon-convert reads a line: its zone letter held to its latitude.
    reader_ = std::make_unique<batch::LineConverter>();
    if (!reader_->Open(source, destination, text::OutputStyle{}, error)) {
        points_.reset();
        reader_.reset();
        return false;
    }
    // Same datum on both sides: these convert and never shift, so the copy forms are the
    // destination's own position, not another datum's.
    const Description geodetic = SplitDescription(SameDatumGeodetic(destination, source));
    Description mgrs{"mgrs", {}}, utm{"utm", geodetic.values};
    if (!geodetic.Value("datum").empty()) mgrs.values.emplace_back("datum", geodetic.Value("datum"));  // no heights
    to_geodetic_ = Make(destination, DescriptionText(geodetic));
    to_mgrs_ = Make(destination, DescriptionText(mgrs));
    to_utm_ = Make(destination, DescriptionText(utm));
    return true;
}

bool PointConverter::Shifts() const { return points_ != nullptr && SE_TransformationShifts(points_.get()); }

PointResult PointConverter::Convert(std::string_view line) const {
    PointResult result;
    if (points_ == nullptr) {
        result.reason = "the systems do not make a transformation";
        return result;
    }
    char reason[text::kReasonSize] = "";
    if (line.find('\0') != std::string_view::npos) {
        result.reason = "the text holds a NUL byte";
        return result;
    }
    SE_COORD_3D input{};
    bool has_height = false;
    std::string_view rest;
    if (!reader_->ReadPoint(line, &input, &has_height, &rest, reason, &result.maybe_band_s, nullptr)) {
        result.reason = reason;
        return result;
    }
    SE_COORD_3D output{};
    bool outside = false;
    if (SE_TransformOne(points_.get(), &input, &output, reason, &result.horizontal90, &result.vertical90, &outside) !=
        SE_COORD_SUCCESS) {
        result.reason = reason;
        return result;
    }
    result.outside_area = outside;
    // As the converter writes it: the point, then what followed it on the line (a name, a code).
    std::vector<char> text(text::kMaxOutputLine + rest.size());
    const text::OutputStyle style{};
    text::GridPoint grid;
    const bool on_grid = reader_->GridPointOfInput(input, &grid);
    char* end = text::WriteLine(output, *SE_TransformationDestination(points_.get()), style, has_height, nullptr, rest,
                                text.data(), reason, false, on_grid ? &grid : nullptr);
    if (end == nullptr) {
        result.reason = reason;
        return result;
    }
    result.converted = true;
    result.text = std::string(text.data(), static_cast<size_t>(end - text.data() - 1));

    if (to_geodetic_ != nullptr) {
        SE_COORD_3D place{};
        result.placed = SE_TransformOne(to_geodetic_.get(), &output, &place, nullptr, nullptr, nullptr, nullptr) ==
                        SE_COORD_SUCCESS;
        result.longitude = place.coordinate.gdc.longitude;
        result.latitude = place.coordinate.gdc.latitude;
    }
    text::OutputStyle dms = style;
    dms.dms = true;
    Form(to_geodetic_.get(), output, has_height, style, &result.decimal, &result.decimal_reason);
    Form(to_geodetic_.get(), output, has_height, dms, &result.dms, &result.dms_reason);
    // A point typed in UTM or UPS on the destination's horizontal datum names its own square.
    text::GridPoint typed;
    int32_t from_datum = -1, to_datum = -2;
    SE_SystemDatums(SE_TransformationSource(points_.get()), &from_datum, nullptr, nullptr);
    SE_SystemDatums(SE_TransformationDestination(points_.get()), &to_datum, nullptr, nullptr);
    const bool typed_on_grid =
        from_datum == to_datum && text::GridPointOf(input, *SE_TransformationSource(points_.get()), &typed);
    Form(to_mgrs_.get(), output, false, style, &result.mgrs, &result.mgrs_reason, typed_on_grid ? &typed : nullptr);
    Form(to_utm_.get(), output, has_height, style, &result.utm, &result.utm_reason);
    return result;
}

}  // namespace quillon::workbench
