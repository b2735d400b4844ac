// Per-point cost of standard MGRS writing and reading beside GeographicLib (UTMUPS::Forward then
// MGRS::Forward, as GeoConvert -m does; MGRS::Reverse then UTMUPS::Reverse for the centre), on
// WGS 84, over one cycle of points: the whole globe, the polar caps and the exception zones.
// Each iteration writes or reads one reference at 1 m (5 digits per axis).
#include <array>
#include <cstring>
#include <string>

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <benchmark/benchmark.h>

#include <quillon/mgrs.h>
#include <quillon/se_types.h>

namespace {

constexpr int kPoints = 1024;  // a power of two, cycled with a mask
constexpr int kPrecision = 5;

struct Point {
    double lat, lon;  // degrees
    char text[kMgrsTextSize];
};

// A fixed pseudo-random cycle: one point in eight in a polar cap, one in eight in 32V or 31X-37X.
const std::array<Point, kPoints>& Points() {
    static const std::array<Point, kPoints> points = [] {
        std::array<Point, kPoints> p{};
        unsigned state = 12345u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / double(1u << 24);
        };
        for (int i = 0; i < kPoints; ++i) {
            p[i].lon = -180.0 + 360.0 * next();
            p[i].lat = -80.0 + 164.0 * next();
            if (i % 8 == 0) p[i].lat = i % 16 == 0 ? 84.0 + 6.0 * next() : -90.0 + 10.0 * next();
            if (i % 8 == 1) p[i].lat = 56.0 + 28.0 * next(), p[i].lon = 42.0 * next();
            FormatMgrs(SE_W84_HDATUM, p[i].lat, p[i].lon, kPrecision, p[i].text);
        }
        return p;
    }();
    return points;
}

void BM_QuillonFormatMgrs(benchmark::State& state) {
    const auto& points = Points();
    char text[kMgrsTextSize];
    unsigned i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ & (kPoints - 1)];
        benchmark::DoNotOptimize(FormatMgrs(SE_W84_HDATUM, p.lat, p.lon, kPrecision, text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_QuillonFormatMgrs);

void BM_GeographicLibMgrsForward(benchmark::State& state) {
    const auto& points = Points();
    std::string text;
    unsigned i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ & (kPoints - 1)];
        int zone;
        bool northp;
        double x;
        double y;
        GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, northp, x, y);
        GeographicLib::MGRS::Forward(zone, northp, x, y, p.lat, kPrecision, text);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GeographicLibMgrsForward);

void BM_QuillonParseMgrs(benchmark::State& state) {
    const auto& points = Points();
    unsigned i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ & (kPoints - 1)];
        double lat;
        double lon;
        int precision;
        benchmark::DoNotOptimize(ParseMgrs(SE_W84_HDATUM, p.text, std::strlen(p.text), &lat, &lon, &precision));
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
}
BENCHMARK(BM_QuillonParseMgrs);

void BM_GeographicLibMgrsReverse(benchmark::State& state) {
    const auto& points = Points();
    std::array<std::string, kPoints> texts;
    for (int k = 0; k < kPoints; ++k) texts[k] = points[k].text;
    unsigned i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ & (kPoints - 1)];
        int zone;
        int precision;
        bool northp;
        double x;
        double y;
        double lat;
        double lon;
        GeographicLib::MGRS::Reverse(text, zone, northp, x, y, precision, true);
        GeographicLib::UTMUPS::Reverse(zone, northp, x, y, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
}
BENCHMARK(BM_GeographicLibMgrsReverse);

}  // namespace

BENCHMARK_MAIN();
