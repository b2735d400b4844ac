#include "file_layout.h"

#include <text/fields.h>
#include <batch/line_converter.h>
#include <text/line_reader.h>
#include <text/messages.h>

#include <memory>
#include <vector>

namespace quillon::workbench {
namespace {

bool ReadsAsPoint(std::string_view line, const SE_SYSTEM_DESCRIPTION& from, bool lonlat, char separator) {
    SE_COORD_3D point{};
    bool has_height = false;
    std::string_view rest;
    char reason[text::kReasonSize];
    return line.find('\0') == std::string_view::npos &&
           text::ReadLine(line, from, text::ReadStyle{lonlat, separator, true}, &point, &has_height, &rest, reason);
}

bool HoldsNumber(std::string_view line, char separator, text::Fields* fields) {
    if (separator == 0)
        text::SplitFields(line, fields);
    else if (text::SplitCsv(line, separator, fields) != nullptr)
        return false;
    double value = 0;
    for (int i = 0; i < fields->count; ++i) {
        if (text::ParseNumber(fields->field[i], &value)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string_view> FirstLines(std::string_view text, int count) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty() && static_cast<int>(lines.size()) < count) {
        const size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

FileLayout FindLayout(std::string_view text, const SE_SYSTEM_DESCRIPTION& from, bool lonlat, int lines) {
    const std::vector<std::string_view> first = FirstLines(text, lines);
    std::vector<std::string_view> points;  // the lines with something on them
    for (std::string_view line : first) {
        if (!batch::IsCopiedLine(line)) points.push_back(line);
    }
    FileLayout layout;
    if (points.empty()) return layout;
    // A title may be laid out otherwise than the points: the separator is found in the others.
    const size_t from_line = points.size() > 1 ? 1 : 0;
    auto fields = std::make_unique<text::Fields>();  // a kilobyte of scratch: not on the stack
    for (const char separator : {'\t', ';', ','}) {
        bool splits = true;
        for (size_t i = from_line; i < points.size() && splits; ++i)
            splits = text::SplitCsv(points[i], separator, fields.get()) == nullptr && fields->count >= 2;
        if (splits) {
            layout.separator = separator;
            break;
        }
    }
    // The title is the file's very first line: header lines are counted from the start.
    const std::string_view title = first.front();
    if (batch::IsCopiedLine(title) || ReadsAsPoint(title, from, lonlat, layout.separator) ||
        HoldsNumber(title, layout.separator, fields.get())) {
        return layout;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        if (ReadsAsPoint(points[i], from, lonlat, layout.separator) ||
            HoldsNumber(points[i], layout.separator, fields.get())) {
            layout.header_lines = 1;
            break;
        }
    }
    return layout;
}

}  // namespace quillon::workbench
