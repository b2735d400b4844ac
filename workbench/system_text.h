// The systems, datums and keys of the transformation layer as the workbench offers them, and the
// descriptions ("utm:datum=NAS-C,zone=33") it hands to the layer: the same texts quillon-convert
// takes on its command line, so that what the window shows can be pasted into a script and back.
#ifndef QUILLON_WORKBENCH_SYSTEM_TEXT_H
#define QUILLON_WORKBENCH_SYSTEM_TEXT_H

#include <quillon/se_transform.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon::workbench {

// A system as the layer describes it (SE_DescribeSystemKind): its name, its title and the keys it
// takes.
struct SystemKind {
    std::string name;   // "utm"
    std::string title;  // "Universal Transverse Mercator"
    std::vector<std::string> keys;
};

// Every system the layer reads, in its order.
std::vector<SystemKind> SystemKinds();

// Every key, in the layer's order (SE_DescribeSystemKey).
std::vector<SE_SYSTEM_KEY> SystemKeys();

// A horizontal datum: its index in the library's table, its code and its name. key is what a
// description names it by: the code, or the index where the code names two datums ("COA").
struct DatumEntry {
    int index = 0;
    std::string code;
    std::string name;
    std::string key;
};
std::vector<DatumEntry> HorizontalDatums();

// The vertical datums by the short names descriptions take ("MSL", "WGS84G", "WGS84E", ...).
std::vector<std::string> VerticalDatums();

// A description taken apart: the system's name and its keys with their values, in order.
struct Description {
    std::string system;
    std::vector<std::pair<std::string, std::string>> values;

    // The value of a key, or an empty text when it is not given.
    std::string Value(std::string_view key) const;
};

// "SYSTEM:key=value,..." from its parts; keys with empty values are left out, and so is the colon
// when none is left.
std::string DescriptionText(const Description& description);

// The parts of "SYSTEM[:key=value,...]". It only splits the text: whether the system and keys
// exist is for the layer's reader (SE_ReadSystemDescription) to say.
Description SplitDescription(std::string_view text);

// The converter's text of the geodetic system on the datum, vertical datum and height units of a
// side's points ("gdc:datum=NAS-C,vdatum=MSL"): converting to it moves nothing, so it gives the
// side's own position in degrees. A geocentric side has none of its own and takes the other side's
// datum, with heights above the ellipsoid in metres.
std::string SameDatumGeodetic(const SE_SYSTEM_DESCRIPTION& side, const SE_SYSTEM_DESCRIPTION& other);

// A shell command that converts `point` as the window does: the converter's description of both
// systems, the accuracy asked for when the pair shifts a datum or moves heights.
std::string CommandLine(std::string_view point, std::string_view from, std::string_view to, bool accuracy);

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_SYSTEM_TEXT_H
