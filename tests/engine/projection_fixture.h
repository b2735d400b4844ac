// A constants record for the projection steps without going through create: the ellipsoid block
// filled with the quantities these projections read, taken from GeographicLib's ellipsoid of the
// same a and 1/f rather than from a copy of the library's own formulas; one setup run into a
// stage's area, and the stage's units pair. Lets the steps be tested directly.
#pragma once

#include <cmath>

#include <GeographicLib/Ellipsoid.hpp>

#include <quillon/se_conversion.h>
#include <quillon/se_types.h>

#include "records.h"
#include "steps.h"

namespace quillon::test {

struct Ellipsoid {
    const char* name;
    double a;
    double inverse_flattening;  // 0 for a sphere
};

inline constexpr Ellipsoid kWgs84{"WGS 84", 6378137.0, 298.257223563};
inline constexpr Ellipsoid kSphere{"sphere", 6370000.0, 0.0};

inline SE_CONVERSION_CONSTANTS MakeConstants(const Ellipsoid& ellipsoid) {
    using namespace quillon::engine;
    const double f = ellipsoid.inverse_flattening == 0.0 ? 0.0 : 1.0 / ellipsoid.inverse_flattening;
    const GeographicLib::Ellipsoid earth(ellipsoid.a, f);
    SE_CONVERSION_CONSTANTS k{};
    double* q = k.ellipsoid;
    q[kEllA] = earth.EquatorialRadius();
    q[kEllF] = earth.Flattening();
    q[kEllB] = earth.PolarRadius();
    q[kEllE2] = earth.EccentricitySq();
    q[kEllE] = std::sqrt(q[kEllE2]);  // e, by its definition
    q[kEllHalfE] = 0.5 * q[kEllE];
    q[kEllA2] = q[kEllA] * q[kEllA];
    return k;
}

}  // namespace quillon::test

namespace quillon::test {

// Forward and inverse of one LCC or PS system on one ellipsoid, each with its own constants
// record set up as a single-stage pair in metres.
class LccSystem {
public:
    LccSystem(const Ellipsoid& ellipsoid, double first_parallel, double second_parallel, double origin_latitude,
              double central_meridian)
        : forward_(MakeConstants(ellipsoid)), inverse_(forward_) {
        parameters_.horizontal_datum = SE_W84_HDATUM;
        parameters_.first_standard_parallel = first_parallel;
        parameters_.second_standard_parallel = second_parallel;
        parameters_.latitude = origin_latitude;
        parameters_.longitude = central_meridian;
        parameters_.distance_units = SE_METERS;
        for (SE_CONVERSION_CONSTANTS* k : {&forward_, &inverse_}) {
            k->first_stage.source_units = k->first_stage.destination_units = SE_METERS;
        }
        if (OneParallel()) {
            SE_LCC1ForwardSetup(&forward_, &parameters_, forward_.first_stage.setup);
            SE_LCC1InverseSetup(&inverse_, &parameters_, inverse_.first_stage.setup);
        } else {
            SE_LCC2ForwardSetup(&forward_, &parameters_, forward_.first_stage.setup);
            SE_LCC2InverseSetup(&inverse_, &parameters_, inverse_.first_stage.setup);
        }
    }
    bool OneParallel() const { return parameters_.first_standard_parallel == parameters_.second_standard_parallel; }
    const SE_LCC_PARAMETERS& Parameters() const { return parameters_; }
    SE_CONVERSION_CONSTANTS& ForwardConstants() { return forward_; }

    SE_COORD_3D Forward(const SE_COORD_3D& in) const {
        SE_COORD_3D out{};
        (OneParallel() ? engine::Lcc1Forward : engine::Lcc2Forward)(forward_, forward_.first_stage, in, out);
        return out;
    }
    SE_COORD_3D Inverse(const SE_COORD_3D& in) const {
        SE_COORD_3D out{};
        (OneParallel() ? engine::Lcc1Inverse : engine::Lcc2Inverse)(inverse_, inverse_.first_stage, in, out);
        return out;
    }

private:
    SE_LCC_PARAMETERS parameters_{};
    SE_CONVERSION_CONSTANTS forward_;
    SE_CONVERSION_CONSTANTS inverse_;
};

class PsSystem {
public:
    PsSystem(const Ellipsoid& ellipsoid, SE_PS_LATITUDE_ENUM pole)
        : forward_(MakeConstants(ellipsoid)), inverse_(forward_) {
        parameters_.horizontal_datum = SE_W84_HDATUM;
        parameters_.ps_latitude = pole;
        parameters_.central_scale_factor = 1.0;
        parameters_.distance_units = SE_METERS;
        for (SE_CONVERSION_CONSTANTS* k : {&forward_, &inverse_}) {
            k->first_stage.source_units = k->first_stage.destination_units = SE_METERS;
        }
        SE_PSForwardSetup(&forward_, &parameters_, forward_.first_stage.setup);
        SE_PSInverseSetup(&inverse_, &parameters_, inverse_.first_stage.setup);
    }
    SE_CONVERSION_CONSTANTS& ForwardConstants() { return forward_; }
    SE_CONVERSION_CONSTANTS& InverseConstants() { return inverse_; }

    SE_CONVERSION_REASON Forward(const SE_COORD_3D& in, SE_COORD_3D& out) const {
        return engine::PsForward(forward_, forward_.first_stage, in, out);
    }
    SE_COORD_3D Forward(const SE_COORD_3D& in) const {
        SE_COORD_3D out{};
        Forward(in, out);
        return out;
    }
    SE_COORD_3D Inverse(const SE_COORD_3D& in) const {
        SE_COORD_3D out{};
        engine::PsInverse(inverse_, inverse_.first_stage, in, out);
        return out;
    }

private:
    SE_PS_PARAMETERS parameters_{};
    SE_CONVERSION_CONSTANTS forward_;
    SE_CONVERSION_CONSTANTS inverse_;
};

}  // namespace quillon::test
