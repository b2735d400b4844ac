// The conformal-latitude helpers shared by LCC and PS, against their definitions computed the
// slow way: t = tan(π/4 − φ/2)/g(sin φ) and g(s) = ((1 − e s)/(1 + e s))^(e/2) with the power function.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <quillon/se_conversion.h>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kWgs84F = 1.0 / 298.257223563;
const double kWgs84E2 = (2.0 - kWgs84F) * kWgs84F;
const double kWgs84E = std::sqrt(kWgs84E2);

double G(double s) { return std::pow((1.0 - kWgs84E * s) / (1.0 + kWgs84E * s), kWgs84E / 2.0); }

// The closed-form series inverts the conformal value without iteration to a few 1e-12 radians.
TEST(ConformalLatitude, LatitudeFromTInvertsTheDefinition) {
    double A[4];
    SE_LatitudeSeriesCoefficients(kWgs84E2, A);
    double worst = 0;
    for (double deg = -89.9; deg <= 89.9; deg += 0.1) {
        const double phi = deg * kPi / 180.0;
        const double t = std::tan(kPi / 4 - phi / 2) / G(std::sin(phi));
        worst = std::max(worst, std::fabs(SE_LatitudeFromT(t, A, false) - phi));
    }
    EXPECT_LT(worst, 1e-11);
}

TEST(ConformalLatitude, SphereLatitudeIsTheConformalOne) {
    const double zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(SE_LatitudeFromT(1.0, zero, true), 0.0);
    EXPECT_EQ(SE_LatitudeFromT(0.0, zero, true), kPi / 2);
    EXPECT_NEAR(SE_LatitudeFromT(std::tan(kPi / 4 - 0.3), zero, true), 0.6, 1e-15);
}

// Each piece fits g on its own range of s; negative sines (southern latitudes) are served by the
// same formulas with a larger error, which the design accepts.
TEST(ConformalLatitude, EccentricityFactorPiecesFitGOnTheirRanges) {
    struct Row {
        const char* name;
        double s_from, s_to;
        double bound;  // 2 forces the first piece, -1 the second
        double tolerance;
        const char* source;
    } rows[] = {
        {"first piece, 0..0.62", 0.0, 0.62, 2.0, 2.5e-10, "definition of g"},
        {"second piece, 0.58..1", 0.58, 1.0, -1.0, 2.5e-10, "definition of g"},
        {"first piece, -0.62..0", -0.62, 0.0, 2.0, 4e-9, "definition of g, negative sines"},
        {"second piece, -1..-0.58", -1.0, -0.58, -1.0, 2.5e-7, "definition of g, negative sines"},
        {"LCC1 switch-over at 35 degrees (radians) on |s|", -1.0, 1.0, 0.6108652381980153, 2.5e-7, "definition of g"},
    };
    for (const double sign : {-1.0, 1.0}) {
        double k[10];
        SE_EccentricityFactorCoefficients(kWgs84E, kWgs84E2, sign, k);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (sign < 0 ? ", LCC offset" : ", PS offset"));
            double worst = 0;
            for (int i = 0; i <= 1000; ++i) {
                const double s = row.s_from + (row.s_to - row.s_from) * i / 1000.0;
                worst = std::max(worst, std::fabs(SE_EccentricityFactor(s, k, row.bound) - G(s)));
            }
            EXPECT_LT(worst, row.tolerance);
        }
    }
}

// The switch-over compares |s| with the bound: just below it the first piece, just above the second.
TEST(ConformalLatitude, SwitchOverComparesTheAbsoluteSine) {
    double k[10];
    SE_EccentricityFactorCoefficients(kWgs84E, kWgs84E2, -1.0, k);
    const double bound = 0.6108652381980153;
    const double above = std::nextafter(bound, 1.0);
    EXPECT_EQ(SE_EccentricityFactor(bound, k, bound), SE_EccentricityFactor(bound, k, 2.0));
    EXPECT_EQ(SE_EccentricityFactor(above, k, bound), SE_EccentricityFactor(above, k, -1.0));
    EXPECT_EQ(SE_EccentricityFactor(-above, k, bound), SE_EccentricityFactor(-above, k, -1.0));
    EXPECT_EQ(SE_EccentricityFactor(-bound, k, bound), SE_EccentricityFactor(-bound, k, 2.0));
}

// LCC subtracts the second piece's offset of 2.689e-12, PS adds it; nothing else differs.
TEST(ConformalLatitude, SecondOffsetSignDiffersBetweenLccAndPs) {
    double lcc[10], ps[10];
    SE_EccentricityFactorCoefficients(kWgs84E, kWgs84E2, -1.0, lcc);
    SE_EccentricityFactorCoefficients(kWgs84E, kWgs84E2, 1.0, ps);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        if (i == 5) {
            EXPECT_NEAR(ps[i] - lcc[i], 2 * 2.689e-12, 1e-15);
        } else {
            EXPECT_EQ(ps[i], lcc[i]);
        }
    }
}

}  // namespace
