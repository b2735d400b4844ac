// The eight length units of the linear converter and the factor rows it shows. Every
// conversion goes through metres; the feet-based units go through the library's feet functions,
// so a foot is exactly 0.3048 m.
#pragma once

#include <string>

namespace quillon {

// Positions in the converter's sorted unit lists (alphabetical by name).
enum LengthUnit {
    kCentimeters = 0,
    kFeet = 1,
    kInches = 2,
    kKilometers = 3,
    kMeters = 4,
    kMiles = 5,
    kNauticalMiles = 6,
    kYards = 7,
};

// Metres in `value` of `unit`, and `unit`s in `metres`. A position outside 0..7 is taken as
// metres: the lists give no other.
double ToMetres(int unit, double value);
double FromMetres(int unit, double metres);

// The same length in another unit: exactly the value when the units are the same, else through
// metres, rounded to a double there.
double ConvertLength(int from, int to, double value);

const char* UnitAbbreviation(int unit);

// The two rows above the fields: the first gives input units per output unit ("ft/m"), the
// second output units per input unit ("m/ft"). Each number has 4 - trunc(log10 |x|) decimals, at
// least none: four for numbers from 0.1 to 10, more below, fewer above.
struct FactorRows {
    std::string first, first_units;
    std::string second, second_units;
};
FactorRows FactorRowsFor(int input_unit, int output_unit);

}  // namespace quillon
