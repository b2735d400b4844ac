// Data exchange between a dialog's members and its controls, declared as a table.
//
// A dialog lists one Field per control in the order it wants them exchanged. Reading goes down
// the list and stops at the first field that fails: that field shows the standard message for
// its rule, gets the focus (with its text selected), and the fields after it keep their
// previous values. A field whose text does not parse keeps its previous value; a field that
// parses but fails its range keeps the out-of-range value it was given. Writing sets every
// control from its member: numbers as "%.*g" with 15 significant digits, integers in decimal,
// list indices as the selection (-1 for none).
//
// Parsing and formatting ignore the process locale: the decimal separator is always '.'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillon::platform {

struct Field {
    enum class Kind { Number, Integer, Byte, Text, ListIndex };

    int id;
    Kind kind;
    std::variant<double*, int*, std::uint8_t*, std::string*> member;
    bool ranged = false;
    double min = 0, max = 0;    // inclusive range when `ranged`
    std::size_t max_chars = 0;  // Text: 0 means no limit

    // A double in an edit field; "Please enter a number." when the text does not parse, and
    // "Please enter a number between %1 and %2." when it is outside [min, max].
    static Field Number(int id, double& member);
    static Field Number(int id, double& member, double min, double max);
    // An int in an edit field: "Please enter an integer." / "... between %1 and %2.".
    static Field Integer(int id, int& member);
    static Field Integer(int id, int& member, int min, int max);
    // An unsigned 8-bit value: "Please enter an integer between 0 and 255." when the text is not
    // a whole number from 0 to 255, then the given range as for Integer.
    static Field Byte(int id, std::uint8_t& member);
    static Field Byte(int id, std::uint8_t& member, int min, int max);
    // The text of an edit or static control; "Please enter no more than %1 characters." when
    // longer than `max_chars` (0: unlimited). Writing also limits what the user can type.
    static Field Text(int id, std::string& member, std::size_t max_chars = 0);
    // The selected index of a drop-down list, -1 for no selection. Never fails.
    static Field ListIndex(int id, int& member);
};

// The standard texts.
inline constexpr std::string_view kEnterNumber = "Please enter a number.";
inline constexpr std::string_view kEnterInteger = "Please enter an integer.";
inline constexpr std::string_view kEnterByte = "Please enter an integer between 0 and 255.";

std::string NumberRangeMessage(double min, double max);  // "Please enter a number between ..."
std::string IntegerRangeMessage(int min, int max);       // "Please enter an integer between ..."
std::string MaxCharsMessage(std::size_t max_chars);      // "Please enter no more than ..."

// "%.*g" with 15 significant digits, in the C locale.
std::string FormatNumber(double value);

// The parses behind the fields. Spaces and tabs around the text are allowed; anything else
// that is left over makes the text fail. Numbers are decimal (an optional sign, digits with an
// optional '.', an optional exponent); "inf", "nan" and hexadecimal forms do not count as numbers,
// nor does a value that overflows a double.
std::optional<double> ParseNumber(std::string_view text);
std::optional<int> ParseInteger(std::string_view text);
// A whole number from 0 to 255 with no sign.
std::optional<std::uint8_t> ParseByte(std::string_view text);

}  // namespace quillon::platform
