// Per-point cost of the Lambert conformal conic and polar stereographic steps beside GeographicLib
// (LambertConformalConic, PolarStereographic, k0 = 1) and PROJ (proj_trans with +proj=lcc and
// +proj=stere), on WGS 84, over the same cycle of points. Each iteration converts one point.
// "Quillon" calls the steps on a constants record set up here as create sets it up; "QuillonConvert"
// goes through SE_ConvertCoordinate with a record made by SE_CreateConversionConstants (input
// validation and dispatch included).
#include <array>
#include <cmath>

#include <GeographicLib/LambertConformalConic.hpp>
#include <GeographicLib/PolarStereographic.hpp>
#include <benchmark/benchmark.h>
#include <proj.h>

#include <quillon/se_conversion.h>

#include "steps.h"

namespace {

using namespace quillon::engine;

constexpr double kA = 6378137.0;
constexpr double kInverseFlattening = 298.257223563;
constexpr double kDeg = 0.017453292519943295;
constexpr int kPoints = 1024;  // a power of two, cycled with a mask

SE_CONVERSION_CONSTANTS Wgs84Constants() {
    SE_CONVERSION_CONSTANTS k{};
    double* q = k.ellipsoid;
    q[kEllA] = kA;
    q[kEllF] = 1.0 / kInverseFlattening;
    q[kEllB] = (1.0 - q[kEllF]) * q[kEllA];
    q[kEllE2] = (2.0 - q[kEllF]) * q[kEllF];
    q[kEllE] = std::sqrt(q[kEllE2]);
    q[kEllHalfE] = 0.5 * q[kEllE];
    q[kEllA2] = q[kEllA] * q[kEllA];
    k.first_stage.source_units = k.first_stage.destination_units = SE_METERS;
    return k;
}

struct Point {
    double lon, lat;  // degrees
    double x, y;      // metres, the point projected by GeographicLib
};

// A fixed pseudo-random cycle of points inside the given box.
template <class Project>
std::array<Point, kPoints> MakePoints(double lon_from, double lon_to, double lat_from, double lat_to, Project project) {
    std::array<Point, kPoints> points{};
    unsigned state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    for (Point& p : points) {
        p.lon = lon_from + (lon_to - lon_from) * next();
        p.lat = lat_from + (lat_to - lat_from) * next();
        project(p);
    }
    return points;
}

// ---- LCC, two standard parallels 30 and 60, origin 40, central meridian -100 -----------------

const GeographicLib::LambertConformalConic& GeoLcc() {
    static const GeographicLib::LambertConformalConic lcc(kA, 1.0 / kInverseFlattening, 30.0, 60.0, 1.0);
    return lcc;
}

const std::array<Point, kPoints>& LccPoints() {
    static const auto points = MakePoints(-130.0, -70.0, 20.0, 60.0, [](Point& p) {
        double gamma, k;
        GeoLcc().Forward(-100.0, p.lat, p.lon, p.x, p.y, gamma, k);
    });
    return points;
}

SE_LCC_PARAMETERS LccParameters() {
    SE_LCC_PARAMETERS p{};
    p.horizontal_datum = SE_W84_HDATUM;
    p.first_standard_parallel = 30.0;
    p.second_standard_parallel = 60.0;
    p.latitude = 40.0;
    p.longitude = -100.0;
    p.distance_units = SE_METERS;
    return p;
}

void BM_LccForward_Quillon(benchmark::State& state) {
    SE_CONVERSION_CONSTANTS k = Wgs84Constants();
    const SE_LCC_PARAMETERS p = LccParameters();
    SE_LCC2ForwardSetup(&k, &p, k.first_stage.setup);
    const auto& points = LccPoints();
    SE_COORD_3D in{}, out{};
    in.coord_system = SE_GDC_COORD_SYSTEM;
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        in.coordinate.gdc = {pt.lon, pt.lat, 0.0};
        Lcc2Forward(k, k.first_stage, in, out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_LccInverse_Quillon(benchmark::State& state) {
    SE_CONVERSION_CONSTANTS k = Wgs84Constants();
    const SE_LCC_PARAMETERS p = LccParameters();
    SE_LCC2InverseSetup(&k, &p, k.first_stage.setup);
    const auto& points = LccPoints();
    SE_COORD_3D in{}, out{};
    in.coord_system = SE_LCC_COORD_SYSTEM;
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        in.coordinate.lcc = {pt.x, pt.y, 0.0};
        Lcc2Inverse(k, k.first_stage, in, out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_LccForward_GeographicLib(benchmark::State& state) {
    const auto& lcc = GeoLcc();
    const auto& points = LccPoints();
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        double x, y;
        lcc.Forward(-100.0, pt.lat, pt.lon, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}

void BM_LccInverse_GeographicLib(benchmark::State& state) {
    const auto& lcc = GeoLcc();
    const auto& points = LccPoints();
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        double lat, lon;
        lcc.Reverse(-100.0, pt.x, pt.y, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
}

// ---- PS, north pole ----------------------------------------------------------------------------

const GeographicLib::PolarStereographic& GeoPs() {
    static const GeographicLib::PolarStereographic ps(kA, 1.0 / kInverseFlattening, 1.0);
    return ps;
}

const std::array<Point, kPoints>& PsPoints() {
    static const auto points = MakePoints(-180.0, 180.0, 84.0, 90.0, [](Point& p) {
        double gamma, k;
        GeoPs().Forward(true, p.lat, p.lon, p.x, p.y, gamma, k);
    });
    return points;
}

void BM_PsForward_Quillon(benchmark::State& state) {
    SE_CONVERSION_CONSTANTS k = Wgs84Constants();
    SE_PS_PARAMETERS p{};
    p.horizontal_datum = SE_W84_HDATUM;
    p.ps_latitude = SE_NORTH_POLE;
    p.central_scale_factor = 1.0;
    p.distance_units = SE_METERS;
    SE_PSForwardSetup(&k, &p, k.first_stage.setup);
    const auto& points = PsPoints();
    SE_COORD_3D in{}, out{};
    in.coord_system = SE_GDC_COORD_SYSTEM;
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        in.coordinate.gdc = {pt.lon, pt.lat, 0.0};
        PsForward(k, k.first_stage, in, out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_PsInverse_Quillon(benchmark::State& state) {
    SE_CONVERSION_CONSTANTS k = Wgs84Constants();
    SE_PS_PARAMETERS p{};
    p.horizontal_datum = SE_W84_HDATUM;
    p.ps_latitude = SE_NORTH_POLE;
    p.central_scale_factor = 1.0;
    p.distance_units = SE_METERS;
    SE_PSInverseSetup(&k, &p, k.first_stage.setup);
    const auto& points = PsPoints();
    SE_COORD_3D in{}, out{};
    in.coord_system = SE_PS_COORD_SYSTEM;
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        in.coordinate.ps = {pt.x, pt.y, 0.0};
        PsInverse(k, k.first_stage, in, out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_PsForward_GeographicLib(benchmark::State& state) {
    const auto& ps = GeoPs();
    const auto& points = PsPoints();
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        double x, y;
        ps.Forward(true, pt.lat, pt.lon, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}

void BM_PsInverse_GeographicLib(benchmark::State& state) {
    const auto& ps = GeoPs();
    const auto& points = PsPoints();
    unsigned i = 0;
    for (auto _ : state) {
        const Point& pt = points[i++ & (kPoints - 1)];
        double lat, lon;
        ps.Reverse(true, pt.x, pt.y, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
}

// ---- PROJ ----------------------------------------------------------------------------------------

// One projection object for the run; geographic input to a bare +proj string is in radians,
// converted before timing.
class Proj {
public:
    explicit Proj(const char* definition) : ctx_(proj_context_create()), pj_(proj_create(ctx_, definition)) {}
    ~Proj() {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    PJ* get() const { return pj_; }

private:
    PJ_CONTEXT* ctx_;
    PJ* pj_;
};

void RunProj(benchmark::State& state, const char* definition, const std::array<Point, kPoints>& points,
             PJ_DIRECTION direction) {
    Proj proj(definition);
    if (proj.get() == nullptr) {
        state.SkipWithError("PROJ could not create the projection");
        return;
    }
    std::array<PJ_COORD, kPoints> input{};
    for (int j = 0; j < kPoints; ++j) {
        input[j] = direction == PJ_FWD ? proj_coord(points[j].lon * kDeg, points[j].lat * kDeg, 0, 0)
                                       : proj_coord(points[j].x, points[j].y, 0, 0);
    }
    unsigned i = 0;
    for (auto _ : state) {
        PJ_COORD out = proj_trans(proj.get(), direction, input[i++ & (kPoints - 1)]);
        benchmark::DoNotOptimize(out);
    }
}

constexpr const char* kProjLcc = "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=40 +lon_0=-100 +ellps=WGS84 +units=m";
constexpr const char* kProjPs = "+proj=stere +lat_0=90 +lon_0=0 +k_0=1 +ellps=WGS84 +units=m";

void BM_LccForward_PROJ(benchmark::State& state) { RunProj(state, kProjLcc, LccPoints(), PJ_FWD); }
void BM_LccInverse_PROJ(benchmark::State& state) { RunProj(state, kProjLcc, LccPoints(), PJ_INV); }
void BM_PsForward_PROJ(benchmark::State& state) { RunProj(state, kProjPs, PsPoints(), PJ_FWD); }
void BM_PsInverse_PROJ(benchmark::State& state) { RunProj(state, kProjPs, PsPoints(), PJ_INV); }

// ---- Through the public interface ------------------------------------------------------------

SE_COORD_SYSTEM_PARAMETERS GdcSystem() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_GDC_COORD_SYSTEM;
    p.parameters.gdc.horizontal_datum = SE_W84_HDATUM;
    p.parameters.gdc.vertical_datum = SE_WGS84E_VDATUM;
    p.parameters.gdc.distance_units = SE_METERS;
    return p;
}

SE_COORD_SYSTEM_PARAMETERS LccSystem() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_LCC_COORD_SYSTEM;
    p.parameters.lcc = LccParameters();
    p.parameters.lcc.vertical_datum = SE_WGS84E_VDATUM;
    return p;
}

SE_COORD_SYSTEM_PARAMETERS PsSystem() {
    SE_COORD_SYSTEM_PARAMETERS p{};
    p.coord_system = SE_PS_COORD_SYSTEM;
    p.parameters.ps.horizontal_datum = SE_W84_HDATUM;
    p.parameters.ps.vertical_datum = SE_WGS84E_VDATUM;
    p.parameters.ps.ps_latitude = SE_NORTH_POLE;
    p.parameters.ps.central_scale_factor = 1.0;
    p.parameters.ps.distance_units = SE_METERS;
    return p;
}

// Geodetic input when forward, projected (easting, northing) otherwise.
void RunConvert(benchmark::State& state, const SE_COORD_SYSTEM_PARAMETERS& from, const SE_COORD_SYSTEM_PARAMETERS& to,
                const std::array<Point, kPoints>& points) {
    SE_CONVERSION_CONSTANTS* k = nullptr;
    if (SE_CreateConversionConstants(&from, &to, &k) != SE_COORD_SUCCESS) {
        state.SkipWithError("create refused the pair");
        return;
    }
    const bool forward = from.coord_system == SE_GDC_COORD_SYSTEM;
    std::array<SE_COORD_3D, kPoints> input{};
    for (int j = 0; j < kPoints; ++j) {
        input[j].coord_system = from.coord_system;
        if (forward) {
            input[j].coordinate.gdc = {points[j].lon, points[j].lat, 0.0};
        } else {
            input[j].coordinate.ec = {points[j].x, points[j].y, 0.0};
        }
    }
    SE_COORD_3D out{};
    unsigned i = 0;
    for (auto _ : state) {
        SE_ConvertCoordinate(k, &input[i++ & (kPoints - 1)], &out);
        benchmark::DoNotOptimize(out);
    }
    SE_FreeConversionConstants(k);
}

void BM_LccForward_QuillonConvert(benchmark::State& state) { RunConvert(state, GdcSystem(), LccSystem(), LccPoints()); }
void BM_LccInverse_QuillonConvert(benchmark::State& state) { RunConvert(state, LccSystem(), GdcSystem(), LccPoints()); }
void BM_PsForward_QuillonConvert(benchmark::State& state) { RunConvert(state, GdcSystem(), PsSystem(), PsPoints()); }
void BM_PsInverse_QuillonConvert(benchmark::State& state) { RunConvert(state, PsSystem(), GdcSystem(), PsPoints()); }

BENCHMARK(BM_LccForward_Quillon);
BENCHMARK(BM_LccForward_QuillonConvert);
BENCHMARK(BM_LccForward_GeographicLib);
BENCHMARK(BM_LccForward_PROJ);
BENCHMARK(BM_LccInverse_Quillon);
BENCHMARK(BM_LccInverse_QuillonConvert);
BENCHMARK(BM_LccInverse_GeographicLib);
BENCHMARK(BM_LccInverse_PROJ);
BENCHMARK(BM_PsForward_Quillon);
BENCHMARK(BM_PsForward_QuillonConvert);
BENCHMARK(BM_PsForward_GeographicLib);
BENCHMARK(BM_PsForward_PROJ);
BENCHMARK(BM_PsInverse_Quillon);
BENCHMARK(BM_PsInverse_QuillonConvert);
BENCHMARK(BM_PsInverse_GeographicLib);
BENCHMARK(BM_PsInverse_PROJ);

}  // namespace

BENCHMARK_MAIN();
