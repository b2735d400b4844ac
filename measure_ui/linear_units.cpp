#include "linear_units.h"

#include <charconv>
#include <cmath>

#include <quillon/se_units.h>

namespace quillon {

namespace {

// The multipliers are the doubles nearest to 1/12, 1/5280, 1/1852 and 1/3, written as the
// decimals they are defined by; they must not be "improved" to divisions, which can differ in the
// last bit.
constexpr double kFeetPerInch = 0.08333333333333333;
constexpr double kMilesPerFoot = 0.0001893939393939394;
constexpr double kNauticalMilesPerMetre = 0.0005399568034557236;
constexpr double kYardsPerFoot = 0.3333333333333333;

struct UnitRow {
    const char* abbreviation;
    double (*to_metres)(double);
    double (*from_metres)(double);
};

// In list order.
constexpr UnitRow kUnits[] = {
    /* Centimeters   */ {"cm", [](double v) { return v * 0.01; }, [](double m) { return m * 100; }},
    /* Feet          */
    {"ft", [](double v) { return SE_FeetToMeters(v); }, [](double m) { return SE_MetersToFeet(m); }},
    /* Inches        */
    {"in", [](double v) { return SE_FeetToMeters(v * kFeetPerInch); },
     [](double m) { return SE_MetersToFeet(m) * 12; }},
    /* Kilometers    */ {"km", [](double v) { return v * 1000; }, [](double m) { return m * 0.001; }},
    /* Meters        */ {"m", [](double v) { return v; }, [](double m) { return m; }},
    // clang-format off
    /* Miles         */ {"mi", [](double v) { return SE_FeetToMeters(v * 5280); },
                         [](double m) { return SE_MetersToFeet(m) * kMilesPerFoot; }},
    /* Nautical Mile */ {"n.mi", [](double v) { return v * 1852; },
                         [](double m) { return m * kNauticalMilesPerMetre; }},
    /* Yards         */ {"yd", [](double v) { return SE_FeetToMeters(v * 3); },
                         [](double m) { return SE_MetersToFeet(m) * kYardsPerFoot; }},
    // clang-format on
};

const UnitRow& RowOf(int unit) { return kUnits[unit >= 0 && unit <= kYards ? unit : kMeters]; }

// "%.*lf" with 4 - trunc(log10 |value|) decimals, at least none, whatever the locale.
std::string FactorText(double value) {
    const int decimals = 4 - static_cast<int>(std::trunc(std::log10(std::fabs(value))));
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
    return std::string(text, end.ptr);
}

}  // namespace

double ToMetres(int unit, double value) { return RowOf(unit).to_metres(value); }
double FromMetres(int unit, double metres) { return RowOf(unit).from_metres(metres); }

double ConvertLength(int from, int to, double value) {
    if (from == to) return value;
    return FromMetres(to, ToMetres(from, value));
}

const char* UnitAbbreviation(int unit) { return RowOf(unit).abbreviation; }

FactorRows FactorRowsFor(int input_unit, int output_unit) {
    // Output units in one input unit, with no shortcut for equal units (it is then 1).
    const double f = FromMetres(output_unit, ToMetres(input_unit, 1));
    const std::string in = UnitAbbreviation(input_unit), out = UnitAbbreviation(output_unit);
    return {FactorText(1 / f), in + "/" + out, FactorText(f), out + "/" + in};
}

}  // namespace quillon
