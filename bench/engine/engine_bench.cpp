// Nanoseconds per point of the conversion engine over ~100k realistic points, with GeographicLib
// and PROJ measured on the same points in the same binary when they are installed.
//
//   cmake --build build --target engine_bench
//   build/bench/engine/engine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The "per_point" counter (seconds per point) is the figure to compare. UTM points lie in zone 32 (6..12 E) so
// that the peers' fixed-zone set-ups see the same points; latitudes span -80..84.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include <quillon/se_conversion.h>

#include "bench_systems.h"

#ifdef QUILLON_BENCH_GEOGRAPHICLIB
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/UTMUPS.hpp>
#endif
#ifdef QUILLON_BENCH_PROJ
#include <proj.h>
#endif

namespace {

constexpr int kPoints = 100000;
constexpr double kDegree = 0.017453292519943295;

struct Geodetic {
    double lon, lat, h;
};

// Points of zone 32 (and of a TM system on meridian 9 with origin latitude 0).
const std::vector<Geodetic>& GeodeticPoints() {
    static const std::vector<Geodetic> points = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> lon(6.0, 12.0), lat(-80.0, 84.0), h(-100.0, 3000.0);
        std::vector<Geodetic> p(kPoints);
        for (auto& g : p) g = {lon(rng), lat(rng), h(rng)};
        return p;
    }();
    return points;
}

void SetCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kPoints);
    // Seconds per point, shown with an SI prefix ("39.7ns").
    state.counters["per_point"] =
        benchmark::Counter(kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Converts the geodetic points once to the given system, as the input of an inverse benchmark.
std::vector<SE_COORD_3D> Converted(const SE_COORD_SYSTEM_PARAMETERS& to, double extra_height = 0.0) {
    SE_COORD_SYSTEM_PARAMETERS from = GdcParameters();
    SE_CONVERSION_CONSTANTS* k = nullptr;
    SE_CreateConversionConstants(&from, &to, &k);
    std::vector<SE_COORD_3D> out(kPoints);
    const auto& g = GeodeticPoints();
    for (int i = 0; i < kPoints; ++i) {
        SE_COORD_3D in{};
        in.coord_system = SE_GDC_COORD_SYSTEM;
        in.coordinate.gdc = {g[i].lon, g[i].lat, g[i].h + extra_height};
        SE_ConvertCoordinate(k, &in, &out[i]);
    }
    SE_FreeConversionConstants(k);
    return out;
}

std::vector<SE_COORD_3D> GeodeticRecords() {
    std::vector<SE_COORD_3D> out(kPoints);
    const auto& g = GeodeticPoints();
    for (int i = 0; i < kPoints; ++i) {
        out[i].coord_system = SE_GDC_COORD_SYSTEM;
        out[i].coordinate.gdc = {g[i].lon, g[i].lat, g[i].h};
    }
    return out;
}

void RunQuillon(benchmark::State& state, const SE_COORD_SYSTEM_PARAMETERS& source,
                const SE_COORD_SYSTEM_PARAMETERS& destination, const std::vector<SE_COORD_3D>& inputs) {
    SE_CONVERSION_CONSTANTS* k = nullptr;
    if (SE_CreateConversionConstants(&source, &destination, &k) != SE_COORD_SUCCESS) {
        state.SkipWithError("create failed");
        return;
    }
    SE_COORD_3D out{};
    int failures = 0;
    for (auto _ : state) {
        for (const SE_COORD_3D& in : inputs) {
            failures += SE_ConvertCoordinate(k, &in, &out) != SE_COORD_SUCCESS;
            benchmark::DoNotOptimize(out);
        }
    }
    SE_FreeConversionConstants(k);
    if (failures != 0) state.SkipWithError("a conversion failed");
    SetCounters(state);
}

void Quillon_GdcToUtm(benchmark::State& state) {
    static const auto in = GeodeticRecords();
    RunQuillon(state, GdcParameters(), UtmParameters(), in);
}
void Quillon_UtmToGdc(benchmark::State& state) {
    static const auto in = Converted(UtmParameters());
    RunQuillon(state, UtmParameters(), GdcParameters(), in);
}
void Quillon_GdcToTm(benchmark::State& state) {
    static const auto in = [] {
        auto g = GeodeticRecords();
        for (auto& c : g) c.coordinate.gdc.latitude = std::fmin(c.coordinate.gdc.latitude, 84.0);
        return g;
    }();
    RunQuillon(state, GdcParameters(), TmParameters(), in);
}
void Quillon_TmToGdc(benchmark::State& state) {
    static const auto in = Converted(TmParameters());
    RunQuillon(state, TmParameters(), GdcParameters(), in);
}
void Quillon_GdcToGcc(benchmark::State& state) {
    static const auto in = GeodeticRecords();
    RunQuillon(state, GdcParameters(), GccParameters(), in);
}
void Quillon_GccToGdc_Fast(benchmark::State& state) {
    static const auto in = Converted(GccParameters());
    RunQuillon(state, GccParameters(), GdcParameters(), in);
}
void Quillon_GccToGdc_Exact(benchmark::State& state) {
    static const auto in = Converted(GccParameters(), 100000.0);  // 100 km up: outside the shell
    RunQuillon(state, GccParameters(), GdcParameters(), in);
}
void Quillon_TmToUtm_TwoStage(benchmark::State& state) {
    static const auto in = Converted(TmParameters());
    RunQuillon(state, TmParameters(), UtmParameters(), in);
}

BENCHMARK(Quillon_GdcToUtm);
BENCHMARK(Quillon_UtmToGdc);
BENCHMARK(Quillon_GdcToTm);
BENCHMARK(Quillon_TmToGdc);
BENCHMARK(Quillon_GdcToGcc);
BENCHMARK(Quillon_GccToGdc_Fast);
BENCHMARK(Quillon_GccToGdc_Exact);
BENCHMARK(Quillon_TmToUtm_TwoStage);

#ifdef QUILLON_BENCH_GEOGRAPHICLIB
void GeographicLib_UTMUPS_Forward(benchmark::State& state) {
    const auto& g = GeodeticPoints();
    double sink = 0;
    for (auto _ : state) {
        for (const Geodetic& p : g) {
            int zone;
            bool northp;
            double x, y;
            GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, northp, x, y);
            sink += x + y;
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state);
}
void GeographicLib_UTMUPS_Reverse(benchmark::State& state) {
    static const auto in = Converted(UtmParameters());
    double sink = 0;
    for (auto _ : state) {
        for (const SE_COORD_3D& c : in) {
            double lat, lon;
            GeographicLib::UTMUPS::Reverse(c.coordinate.utm.zone, c.coordinate.utm.hemisphere == SE_NORTHERN_HEMISPHERE,
                                           c.coordinate.utm.easting, c.coordinate.utm.northing, lat, lon);
            sink += lat + lon;
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state);
}
void GeographicLib_TransverseMercator_Forward(benchmark::State& state) {
    const auto& tm = GeographicLib::TransverseMercator::UTM();
    const auto& g = GeodeticPoints();
    double sink = 0;
    for (auto _ : state) {
        for (const Geodetic& p : g) {
            double x, y;
            tm.Forward(9.0, std::fmin(p.lat, 84.0), p.lon, x, y);
            sink += x + y;
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state);
}
void GeographicLib_TransverseMercator_Reverse(benchmark::State& state) {
    const auto& tm = GeographicLib::TransverseMercator::UTM();
    static const auto in = Converted(TmParameters());
    double sink = 0;
    for (auto _ : state) {
        for (const SE_COORD_3D& c : in) {
            double lat, lon;
            tm.Reverse(9.0, c.coordinate.tm.easting, c.coordinate.tm.northing, lat, lon);
            sink += lat + lon;
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state);
}
void GeographicLib_Geocentric_Forward(benchmark::State& state) {
    const auto& earth = GeographicLib::Geocentric::WGS84();
    const auto& g = GeodeticPoints();
    double sink = 0;
    for (auto _ : state) {
        for (const Geodetic& p : g) {
            double X = 0, Y = 0, Z = 0;  // written by Forward; initialised for -O3's flow analysis
            earth.Forward(p.lat, p.lon, p.h, X, Y, Z);
            sink += X + Y + Z;
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state);
}
void GeographicLib_Geocentric_Reverse(benchmark::State& state) {
    const auto& earth = GeographicLib::Geocentric::WGS84();
    static const auto in = Converted(GccParameters());
    double sink = 0;
    for (auto _ : state) {
        for (const SE_COORD_3D& c : in) {
            double lat = 0, lon = 0, h = 0;
            earth.Reverse(c.coordinate.gcc.x, c.coordinate.gcc.y, c.coordinate.gcc.z, lat, lon, h);
            sink += lat + lon + h;
        }
        benchmark::DoNotOptimize(sink);
    }
    SetCounters(state);
}
BENCHMARK(GeographicLib_UTMUPS_Forward);
BENCHMARK(GeographicLib_UTMUPS_Reverse);
BENCHMARK(GeographicLib_TransverseMercator_Forward);
BENCHMARK(GeographicLib_TransverseMercator_Reverse);
BENCHMARK(GeographicLib_Geocentric_Forward);
BENCHMARK(GeographicLib_Geocentric_Reverse);
#endif

#ifdef QUILLON_BENCH_PROJ
// One PROJ operation per point through proj_trans (geographic input in radians).
void RunProj(benchmark::State& state, const char* definition, PJ_DIRECTION direction,
             const std::vector<PJ_COORD>& inputs) {
    PJ_CONTEXT* context = proj_context_create();
    PJ* operation = proj_create(context, definition);
    if (operation == nullptr) {
        state.SkipWithError("proj_create failed");
        proj_context_destroy(context);
        return;
    }
    double sink = 0;
    for (auto _ : state) {
        for (const PJ_COORD& c : inputs) {
            const PJ_COORD r = proj_trans(operation, direction, c);
            sink += r.v[0] + r.v[1];
        }
        benchmark::DoNotOptimize(sink);
    }
    proj_destroy(operation);
    proj_context_destroy(context);
    SetCounters(state);
}

std::vector<PJ_COORD> ProjGeodetic() {
    std::vector<PJ_COORD> out;
    for (const Geodetic& p : GeodeticPoints()) out.push_back(proj_coord(p.lon * kDegree, p.lat * kDegree, p.h, 0));
    return out;
}

std::vector<PJ_COORD> ProjProjected(const char* definition) {
    PJ_CONTEXT* context = proj_context_create();
    PJ* operation = proj_create(context, definition);
    std::vector<PJ_COORD> out;
    for (const PJ_COORD& c : ProjGeodetic()) out.push_back(proj_trans(operation, PJ_FWD, c));
    proj_destroy(operation);
    proj_context_destroy(context);
    return out;
}

constexpr const char* kProjUtm = "+proj=utm +zone=32 +ellps=WGS84";
constexpr const char* kProjUtmApprox = "+proj=utm +zone=32 +ellps=WGS84 +approx";
constexpr const char* kProjCart = "+proj=cart +ellps=WGS84";

void PROJ_Utm_Forward(benchmark::State& state) {
    static const auto in = ProjGeodetic();
    RunProj(state, kProjUtm, PJ_FWD, in);
}
void PROJ_Utm_Inverse(benchmark::State& state) {
    static const auto in = ProjProjected(kProjUtm);
    RunProj(state, kProjUtm, PJ_INV, in);
}
void PROJ_UtmApprox_Forward(benchmark::State& state) {
    static const auto in = ProjGeodetic();
    RunProj(state, kProjUtmApprox, PJ_FWD, in);
}
void PROJ_UtmApprox_Inverse(benchmark::State& state) {
    static const auto in = ProjProjected(kProjUtmApprox);
    RunProj(state, kProjUtmApprox, PJ_INV, in);
}
void PROJ_Cart_Forward(benchmark::State& state) {
    static const auto in = ProjGeodetic();
    RunProj(state, kProjCart, PJ_FWD, in);
}
void PROJ_Cart_Inverse(benchmark::State& state) {
    static const auto in = ProjProjected(kProjCart);
    RunProj(state, kProjCart, PJ_INV, in);
}
BENCHMARK(PROJ_Utm_Forward);
BENCHMARK(PROJ_Utm_Inverse);
BENCHMARK(PROJ_UtmApprox_Forward);
BENCHMARK(PROJ_UtmApprox_Inverse);
BENCHMARK(PROJ_Cart_Forward);
BENCHMARK(PROJ_Cart_Inverse);
#endif

}  // namespace

BENCHMARK_MAIN();
