#include <text/columns.h>

#include <text/fields.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace quillon::text {

bool ReadColumns(std::string_view text, std::vector<int>* columns, std::string* why) {
    columns->clear();
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ',' || text[at] == ' ' || text[at] == '\t')) ++at;
        if (at == text.size()) break;
        size_t end = at;
        while (end < text.size() && text[end] != ',' && text[end] != ' ' && text[end] != '\t') ++end;
        const std::string_view word = text.substr(at, end - at);
        int column = 0;
        const auto [stop, ec] = std::from_chars(word.data(), word.data() + word.size(), column);
        if (ec != std::errc() || stop != word.data() + word.size() || column < 1 || column > kMaxFields) {
            *why = std::string("'").append(word) + "' is not a column from 1 to " + std::to_string(kMaxFields) +
                   " (the point's fields are among the first " + std::to_string(kMaxFields) + ")";
            columns->clear();
            return false;
        }
        if (std::find(columns->begin(), columns->end(), column - 1) != columns->end()) {
            *why = "column " + std::string(word) + " is named twice";
            columns->clear();
            return false;
        }
        columns->push_back(column - 1);
        at = end;
    }
    return true;
}

std::optional<std::vector<int>> AssignColumn(std::vector<int> current, int fields, int columns_in_lines, int column,
                                             int field) {
    if (column < 0 || column >= kMaxFields || field < -1 || field >= fields) return std::nullopt;
    current = PointColumns(std::move(current), fields, columns_in_lines);
    const int height = fields - 1;  // the one field a point may be without
    const auto held = std::find(current.begin(), current.end(), column);
    const int old_field = held != current.end() ? static_cast<int>(held - current.begin()) : -1;
    if (old_field == field) return current;
    if (field < 0) {  // the column is copied: only the height may go without one
        if (old_field != height) return std::nullopt;
        current.pop_back();
        return current;
    }
    const bool had_column = field < static_cast<int>(current.size());
    if (!had_column) {  // the height, given a column: one no other field holds, or the height's own
        if (old_field >= 0) return std::nullopt;
        current.push_back(column);
        return current;
    }
    if (old_field >= 0) current[static_cast<size_t>(old_field)] = current[static_cast<size_t>(field)];
    current[static_cast<size_t>(field)] = column;
    return current;
}

std::vector<int> PointColumns(std::vector<int> current, int fields, int columns_in_lines) {
    if (current.empty()) {  // as written: the fields in the first columns, the height where there is one
        const int written = columns_in_lines < fields ? fields - 1 : fields;
        for (int f = 0; f < written; ++f) current.push_back(f);
    }
    return current;
}

std::string ColumnsText(const std::vector<int>& columns) {
    std::string text;
    for (int column : columns) {
        if (!text.empty()) text += ',';
        text += std::to_string(column + 1);
    }
    return text;
}

int PointFieldCount(const SE_SYSTEM_DESCRIPTION& system) {
    SE_SYSTEM_FIELD field;
    int count = 0;
    for (std::size_t i = 0; SE_DescribeSystemField(&system, false, i, &field); ++i)
        count += field.with_previous ? 0 : 1;
    return count;
}

std::string ReorderFields(std::string_view line, char csv, const std::vector<int>& columns) {
    std::string out;
    ReorderFieldsInto(line, csv, columns, &out);
    return out;
}

void ReorderFieldsInto(std::string_view line, char csv, const std::vector<int>& columns, std::string* out_text,
                       bool decimal_comma) {
    std::string& out = *out_text;
    if (columns.empty()) {
        out += line;
        return;
    }
    // The splitter keeps at most kMaxFields fields apart; the rest of a longer line stays
    // whole after them, copied.
    auto fields = std::make_unique<Fields>();
    if (csv == 0) {
        SplitFields(line, fields.get(), decimal_comma);
    } else if (SplitCsv(line, csv, fields.get(), decimal_comma) != nullptr) {
        out += line;
        return;
    }
    // Each field as written, quotes and decimal commas as they were (the splitter's own copy of a
    // field is rewritten for reading): from its start to the separator before the next.
    const auto raw = [&](int i) {
        std::string_view text;
        if (csv == 0) {
            text = line.substr(fields->start[i], fields->field[i].size());  // as written, commas and all
        } else {
            const bool last = i + 1 == fields->count && !fields->overflow;
            const size_t next = i + 1 < fields->count ? fields->start[i + 1] : fields->more;
            const size_t stop = last ? line.size() : line.rfind(csv, next - 1);
            text = line.substr(fields->start[i], stop - fields->start[i]);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
                text.remove_suffix(1);
        }
        return text;
    };
    int written = 0;
    const auto write = [csv, &written](std::string& out, std::string_view field) {
        if (written++ > 0) out += csv == 0 ? ' ' : csv;
        out += field;
    };
    for (int column : columns) {
        if (column < fields->count) write(out, raw(column));
    }
    for (int i = 0; i < fields->count; ++i) {
        if (std::find(columns.begin(), columns.end(), i) == columns.end()) write(out, raw(i));
    }
    if (fields->overflow) {
        if (written > 0) out += csv == 0 ? ' ' : csv;
        out += line.substr(fields->more);
    }
}

}  // namespace quillon::text
