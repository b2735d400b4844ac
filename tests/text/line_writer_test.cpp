// The converter's numbers as it writes them: every fixed form the same characters as the standard
// library's general fixed form (std::to_chars), which rounds the exact binary value half to even,
// over random values of every magnitude, exact ties, the largest values the quick way takes and
// the first beyond them, signed zeros and the smallest subnormals.
#include <text/line_writer.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quillon::text {
namespace {

std::string General(double value, int decimals) {
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

std::string Ours(double value, int decimals) {
    char text[400];
    return std::string(text, PutFixed(text, value, decimals));
}

TEST(PutFixed, EveryValueAsTheGeneralFixedFormWritesIt) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.375,
                                  1.0005,
                                  0.0005,
                                  -0.0004,
                                  4330843.6485,
                                  9.2233720368547758e18,
                                  9.2233720368547748e15,
                                  9.2233720368547748e9,
                                  1e300,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min()};
    // Exact ties at every place: odd multiples of 2^-k.
    for (int k = 1; k <= 12; ++k) {
        for (int m = 1; m < 64; m += 2) values.push_back(std::ldexp(m, -k) + 100.0);
    }
    std::mt19937_64 rng(83);
    std::uniform_real_distribution<double> exponent(-12.0, 20.0), unit(0.0, 1.0);
    for (int i = 0; i < 300000; ++i) {
        const double v = std::pow(10.0, exponent(rng)) * unit(rng);
        values.push_back(i % 2 ? v : -v);
    }
    for (const double v : values) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            ASSERT_EQ(Ours(v, decimals), General(v, decimals)) << v << " with " << decimals << " decimals";
        }
    }
}

}  // namespace
}  // namespace quillon::text
