// The chain of steps a point converter chooses when it opens (point_converter.cpp): which pairs get
// which reading, checks, conversion and last leg. Results do not show a step that only costs time
// (the 60 zones' way back of a UTM source converted to its own system, a transverse Mercator check
// from geodetic coordinates) or one lost that only saves it (the block kernels of a projected
// source to geodetic coordinates in metres): this table does.
#include <string>

#include <gtest/gtest.h>

#include "point_converter.h"
#include "systems.h"

namespace {

using quillon::transform::ParseSystemSpec;
using quillon::transform::PointConverter;
using quillon::transform::SystemSpec;

struct ChainRow {
    const char* name;
    const char* from;
    const char* to;
    const char* steps;  // source: the method's own table of steps in point_converter.cpp
};

const ChainRow kRows[] = {
    {"geodetic to UTM", "gdc", "utm", "read geodetic ranges, conversion"},
    {"geodetic to itself", "gdc", "gdc", "read geodetic ranges, conversion"},
    {"geodetic to TM: no check of TM from geodetic", "gdc", "tm:lat0=40,lon0=9", "read geodetic ranges, conversion"},
    {"geodetic to a forced zone", "gdc", "utm:zone=31", "read geodetic ranges, conversion to the leg, zone leg"},
    {"geodetic to UPS", "gdc", "ups", "read geodetic ranges, conversion to the leg, UPS leg"},
    {"geodetic to PS", "gdc", "ps:pole=south", "read geodetic ranges, hemisphere, conversion"},
    {"MGRS is not read for ranges", "mgrs", "utm", "read in place, conversion"},
    {"UTM to geodetic metres: the kernels take both legs", "utm", "gdc",
     "kernels [read in place, round trip, first leg of the round trip, longitudes folded]"},
    {"TM to geodetic metres: the kernels take both legs", "tm:lat0=40,lon0=9,k0=0.9996", "gdc",
     "kernels [read in place, round trip, first leg of the round trip]"},
    {"UTM to geodetic feet: the round trip, then the conversion", "utm", "gdc:units=ft",
     "read in place, round trip, conversion, longitudes folded"},
    {"UTM to geodetic above the geoid", "utm", "gdc:vdatum=MSL",
     "read in place, round trip, conversion, longitudes folded"},
    {"UTM to itself: no round trip, no zones' way back", "utm", "utm", "read in place, conversion"},
    {"UTM to a forced zone", "utm", "utm:zone=31",
     "read in place, round trip, conversion to the leg, longitudes folded, zone leg"},
    {"UTM to TM: round trip and TM's own check", "utm", "tm:lat0=40,lon0=9",
     "read in place, round trip, conversion, transverse Mercator"},
    {"UTM to PS: hemisphere before the round trip", "utm", "ps:pole=north",
     "read in place, hemisphere, round trip, conversion"},
    {"LCC to geodetic metres: no kernel, the round trip's first leg converts", "lcc:sp1=33,sp2=45,lat0=23,lon0=-96",
     "gdc", "read in place, round trip, first leg of the round trip"},
    {"LCC to UTM", "lcc:sp1=33,sp2=45,lat0=23,lon0=-96", "utm", "read in place, round trip, conversion"},
    {"PS to itself", "ps:pole=south", "ps:pole=south", "read in place, conversion"},
    {"PS to UTM", "ps:pole=south", "utm", "read in place, round trip, conversion"},
    {"UPS to geodetic", "ups", "gdc", "read UPS, conversion"},
    {"UPS to itself", "ups", "ups", "read UPS, conversion to the leg, UPS leg"},
    {"geocentric to UTM: on from its exact position", "gcc", "utm",
     "read geocentric [read geodetic ranges, conversion]"},
    {"geocentric to UPS", "gcc", "ups", "read geocentric [read geodetic ranges, conversion to the leg, UPS leg]"},
    {"geocentric to TM: as geodetic, no TM check", "gcc", "tm:lat0=40,lon0=9",
     "read geocentric [read geodetic ranges, conversion]"},
    {"geocentric on a sphere: the library's own way", "gcc", "utm:datum=ACM", "read in place, conversion"},
    {"geocentric on a sphere to TM: checked as TM", "gcc", "tm:lat0=40,lon0=9,datum=ACM",
     "read in place, conversion, transverse Mercator"},
    {"geocentric to itself", "gcc", "gcc", "read in place, conversion"},
};

TEST(PointChain, eachPairGetsTheStepsItNeedsAndNoOthers) {
    for (const ChainRow& row : kRows) {
        SCOPED_TRACE(row.name);
        SystemSpec from{}, to{};
        std::string error;
        ASSERT_TRUE(ParseSystemSpec(row.from, &from, &error)) << error;
        ASSERT_TRUE(ParseSystemSpec(row.to, &to, &error)) << error;
        PointConverter converter;
        if (!converter.Open(from, to, &error)) {
            ADD_FAILURE() << error;
            continue;
        }
        EXPECT_EQ(converter.Steps(), row.steps);
    }
}

}  // namespace
