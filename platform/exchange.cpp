#include "quillon/platform/exchange.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <limits>
#include <system_error>

namespace quillon::platform {

Field Field::Number(int id, double& member) { return {id, Kind::Number, &member}; }
Field Field::Number(int id, double& member, double min, double max) {
    return {id, Kind::Number, &member, true, min, max};
}
Field Field::Integer(int id, int& member) { return {id, Kind::Integer, &member}; }
Field Field::Integer(int id, int& member, int min, int max) {
    return {id, Kind::Integer, &member, true, static_cast<double>(min), static_cast<double>(max)};
}
Field Field::Byte(int id, std::uint8_t& member) { return {id, Kind::Byte, &member}; }
Field Field::Byte(int id, std::uint8_t& member, int min, int max) {
    return {id, Kind::Byte, &member, true, static_cast<double>(min), static_cast<double>(max)};
}
Field Field::Text(int id, std::string& member, std::size_t max_chars) {
    Field f{id, Kind::Text, &member};
    f.max_chars = max_chars;
    return f;
}
Field Field::ListIndex(int id, int& member) { return {id, Kind::ListIndex, &member}; }

std::string FormatNumber(double value) {
    // to_chars in general format with a precision is printf's "%.*g", without the locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string NumberRangeMessage(double min, double max) {
    return "Please enter a number between " + FormatNumber(min) + " and " + FormatNumber(max) + ".";
}
std::string IntegerRangeMessage(int min, int max) {
    return "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".";
}
std::string MaxCharsMessage(std::size_t max_chars) {
    return "Please enter no more than " + std::to_string(max_chars) + " characters.";
}

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is exactly sign? digits [. digits] [e sign? digits] with at least one digit in
// the mantissa: the forms a person types, and nothing that strtod would also take ("inf", "nan",
// "0x1p3").
bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!IsDecimalNumber(text)) return std::nullopt;
    // strtod in the C locale: '.' is the separator whatever the user's locale, and an underflow
    // quietly becomes the nearest representable value while an overflow gives infinity.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(text);
    const double value = strtod_l(copy.c_str(), nullptr, c_locale);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    }
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint8_t> ParseByte(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    unsigned value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

}  // namespace quillon::platform
