#include "system_text.h"

#include <quillon/se_datums.h>
#include <quillon/se_text.h>
#include <quillon/se_transform.h>

#include <cctype>

namespace quillon::workbench {
namespace {

// The result is a view into the caller's text and lives no longer than that. The casts matter
// because isspace is undefined for a negative char, which a UTF-8 byte can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<SystemKind> SystemKinds() {
    std::vector<SystemKind> systems;
    SE_SYSTEM_KIND kind{};
    for (size_t i = 0; SE_DescribeSystemKind(i, &kind); ++i) {
        SystemKind entry{kind.name, kind.title, {}};
        for (const char* const* key = kind.keys; *key != nullptr; ++key) entry.keys.emplace_back(*key);
        systems.push_back(std::move(entry));
    }
    return systems;
}

std::vector<SE_SYSTEM_KEY> SystemKeys() {
    std::vector<SE_SYSTEM_KEY> keys;
    SE_SYSTEM_KEY key{};
    while (SE_DescribeSystemKey(keys.size(), &key)) keys.push_back(key);
    return keys;
}

std::vector<DatumEntry> HorizontalDatums() {
    std::vector<DatumEntry> datums;
    for (int i = 0; i < SE_NUM_HORIZONTAL_DATUMS; ++i) {
        SE_DATUM_DESCRIPTION d{};
        if (!SE_DescribeHorizontalDatum(i, &d)) continue;
        DatumEntry entry;
        // A datum the layer does not describe is skipped, so an entry's place in the list can
        // differ from its index.
        entry.index = i;
        entry.code = d.code;
        entry.name = d.name;
        // The layer names a datum by its code unless that code is two datums'.
        entry.key = SE_FindHorizontalDatum(d.code) == i ? entry.code : std::to_string(i);
        datums.push_back(std::move(entry));
    }
    return datums;
}

std::vector<std::string> VerticalDatums() {
    std::vector<std::string> names;
    for (int i = 0; i <= SE_SPHERICAL_MMR_VDATUM; ++i) {
        const char* name = SE_VerticalDatumShortName(i);  // as vdatum= reads it
        if (name != nullptr && SE_FindVerticalDatum(name) == i) names.emplace_back(name);
    }
    return names;
}

// The first of repeated keys wins, and a key given without a value looks the same as one not
// given.
std::string Description::Value(std::string_view key) const {
    for (const auto& [k, v] : values) {
        if (k == key) return v;
    }
    return {};
}

std::string DescriptionText(const Description& description) {
    std::string text = description.system;
    // The colon gives way to a comma only once a pair is written: an empty datum and zone 33 on
    // utm give "utm:zone=33".
    char separator = ':';
    for (const auto& [key, value] : description.values) {
        if (value.empty()) continue;
        text += separator;
        text += key;
        text += '=';
        text += value;
        separator = ',';
    }
    return text;
}

Description SplitDescription(std::string_view text) {
    Description description;
    text = Trim(text);
    const size_t colon = text.find(':');
    description.system = std::string(Trim(text.substr(0, colon)));
    if (colon == std::string_view::npos) return description;
    std::string_view rest = text.substr(colon + 1);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        // The test for npos is needed: npos + 1 wraps to 0, and the loop would start over on the
        // same text.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t equals = item.find('=');
        const std::string_view key = Trim(item.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : Trim(item.substr(equals + 1));
        if (!key.empty()) description.values.emplace_back(std::string(key), std::string(value));
    }
    return description;
}

std::string SameDatumGeodetic(const SE_SYSTEM_DESCRIPTION& side, const SE_SYSTEM_DESCRIPTION& other) {
    SE_SYSTEM_DESCRIPTION geodetic{};
    // Reading the bare name fills in the layer's defaults, which stand wherever the calls below
    // set nothing.
    SE_ReadSystemDescription("gdc", &geodetic, nullptr);
    SE_GDC_PARAMETERS& g = geodetic.parameters.parameters.gdc;
    if (!SE_SystemDatums(&side, &g.horizontal_datum, &g.vertical_datum, &g.distance_units)) {
        SE_SystemDatums(&other, &g.horizontal_datum, nullptr, nullptr);
    }
    // The first call, without a buffer, only measures. The second is given one character more, for
    // the null that falls on the string's own terminator.
    std::string text(SE_WriteSystemDescription(&geodetic, nullptr, 0), '\0');
    SE_WriteSystemDescription(&geodetic, text.data(), text.size() + 1);
    return text;
}

std::string CommandLine(std::string_view point, std::string_view from, std::string_view to, bool accuracy) {
    // Single quotes keep every character of the point as typed; a quote inside is closed, escaped
    // and opened again.
    std::string quoted = "'";
    for (char c : point) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    std::string command =
        "echo " + quoted + " | quillon-convert --from " + std::string(from) + " --to " + std::string(to);
    if (accuracy) command += " --accuracy";
    return command;
}

}  // namespace quillon::workbench
