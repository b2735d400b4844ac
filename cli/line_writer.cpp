// Writing a converted coordinate in the destination's layout: fixed decimals straight into the
// output buffer, no allocation, no locale.
#include "line_writer.h"

#include "messages.h"

#include <quillon/grid_reference.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace quillon::cli {
namespace {

// Every double below this magnitude converts to an int (truncated toward zero) without overflow.
constexpr double kIntRange = 2147483647.0;

char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* PutFixed(char* p, double value, int decimals) {
    // kMaxOutputLine leaves room for the widest fixed form of a finite double.
    return std::to_chars(p, p + 400, value, std::chars_format::fixed, decimals).ptr;
}

}  // namespace

char* WriteLine(const SE_COORD_3D& out, Form to, const OutputStyle& style, bool has_height, char* p, char* reason) {
    const int ang = style.angle_decimals;
    const int met = style.metre_decimals;
    const char sep = style.separator;
    auto finite = [](double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); };
    switch (to) {
    case Form::kGdc: {
        const SE_GDC_COORDINATE& g = out.coordinate.gdc;
        if (!finite(g.latitude, g.longitude, g.elevation)) break;
        p = PutFixed(p, style.lonlat ? g.longitude : g.latitude, ang);
        *p++ = sep;
        p = PutFixed(p, style.lonlat ? g.latitude : g.longitude, ang);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, g.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    case Form::kGcc: {
        const SE_GCC_COORDINATE& g = out.coordinate.gcc;
        if (!finite(g.x, g.y, g.z)) break;
        p = PutFixed(p, g.x, met);
        *p++ = sep;
        p = PutFixed(p, g.y, met);
        *p++ = sep;
        p = PutFixed(p, g.z, met);
        *p++ = '\n';
        return p;
    }
    case Form::kUtm: {
        const SE_UTM_COORDINATE& u = out.coordinate.utm;
        if (!finite(u.easting, u.northing, u.elevation)) break;
        p = std::to_chars(p, p + 4, static_cast<unsigned>(u.zone)).ptr;
        *p++ = u.hemisphere == SE_SOUTHERN_HEMISPHERE ? 'S' : 'N';
        *p++ = sep;
        p = PutFixed(p, u.easting, met);
        *p++ = sep;
        p = PutFixed(p, u.northing, met);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, u.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    case Form::kMgrs: {
        const SE_UTM_COORDINATE& u = out.coordinate.utm;
        if (!finite(u.easting, u.northing, u.elevation)) break;
        // Whole metres, truncated toward zero, as the grid reference text takes them.
        char text[kMilGridReferenceSize];
        // The grid reference function checks its ranges itself; here only that the values are ints.
        const bool fits = std::fabs(u.easting) < kIntRange && std::fabs(u.northing) < kIntRange;
        if (!fits ||
            FormatMilGridReference(0, u.zone, u.hemisphere == SE_NORTHERN_HEMISPHERE, static_cast<int>(u.easting),
                                   static_cast<int>(u.northing), style.mgrs_precision, text) != 0) {
            Say(reason, "UTM %u%c %.3f %.3f has no grid reference (easting 100000..899999, northing 0 or more)",
                static_cast<unsigned>(u.zone), u.hemisphere == SE_SOUTHERN_HEMISPHERE ? 'S' : 'N', u.easting,
                u.northing);
            return nullptr;
        }
        p = Put(p, text);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, u.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    case Form::kTm:
    case Form::kLcc:
    case Form::kPs: {
        const SE_TM_COORDINATE& t = out.coordinate.tm;
        if (!finite(t.easting, t.northing, t.elevation)) break;
        p = PutFixed(p, t.easting, met);
        *p++ = sep;
        p = PutFixed(p, t.northing, met);
        if (has_height) {
            *p++ = sep;
            p = PutFixed(p, t.elevation, met);
        }
        *p++ = '\n';
        return p;
    }
    }
    Say(reason, "the conversion gave no finite result");
    return nullptr;
}

}  // namespace quillon::cli
