// The C interface of point text (quillon/se_point_text.h) over the layer's reader and writer.
// Nothing thrown crosses it: every entry point answers a failure in its own documented way.
#include <quillon/se_point_text.h>

#include <text/columns.h>
#include <text/line_writer.h>
#include <text/messages.h>
#include <text/point_reader.h>

#include <algorithm>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace quillon;

// The layer's own style from the interface's: the output separator is the CSV one or a blank.
text::OutputStyle StyleOf(const SE_POINT_TEXT_STYLE& s) {
    text::OutputStyle style;
    style.csv_input = s.separator;
    style.separator = s.separator != 0 ? s.separator : ' ';
    style.lonlat = s.lonlat;
    style.decimal_comma = s.decimal_comma;
    style.bands = s.bands;
    style.read_height = s.height;
    style.columns.assign(s.columns, s.columns + s.column_count);
    style.angle_decimals = s.angle_decimals;
    style.metre_decimals = s.metre_decimals;
    style.dms = s.dms;
    style.mgrs_precision = s.mgrs_precision;
    style.accuracy = s.accuracy;
    style.area = s.area;
    return text::Settled(style);
}

// Whether a style is one a reader or writer takes; false with the reason in message.
bool Check(const SE_SYSTEM_DESCRIPTION* system, const SE_POINT_TEXT_STYLE* style, char* message) {
    const auto refuse = [message](const char* why) {
        if (message != nullptr) text::Say(message, "%s", why);
        return false;
    };
    if (system == nullptr || style == nullptr) return refuse("no system or no style");
    if (style->separator != 0 && style->separator != ',' && style->separator != ';' && style->separator != '\t') {
        return refuse("the separator is none of ',', ';' and a tab");
    }
    if (style->decimal_comma && style->separator == ',') return refuse("decimal commas do not go with ',' CSV");
    if (style->column_count < 0 || style->column_count > SE_POINT_TEXT_MAX_COLUMNS) {
        return refuse("the point's columns are more than ten");
    }
    for (int32_t i = 0; i < style->column_count; ++i) {
        const int32_t c = style->columns[i];
        if (c < 0 || c >= SE_POINT_TEXT_MAX_COLUMNS) return refuse("a column is not one of the first ten (0..9)");
        if (std::count(style->columns, style->columns + style->column_count, c) > 1) {
            return refuse("a column is named twice");
        }
    }
    if (style->angle_decimals < 0 || style->angle_decimals > 12 || style->metre_decimals < 0 ||
        style->metre_decimals > 12) {
        return refuse("decimals are not 0..12");
    }
    if (style->mgrs_precision < 0 || style->mgrs_precision > 5) return refuse("an MGRS precision is not 0..5");
    return true;
}

// Copies a written line (ending in its line feed, at [line, end)) into the caller's text.
size_t Give(const char* line, const char* end, char* text, size_t size, char* reason) {
    const size_t length =
        end > line && end[-1] == '\n' ? static_cast<size_t>(end - line - 1) : static_cast<size_t>(end - line);
    if (text == nullptr || length + 1 > size) {
        if (text != nullptr && size > 0) text[0] = '\0';
        if (reason != nullptr) text::Say(reason, "no room for the point's text (%zu bytes)", length + 1);
        return 0;
    }
    std::memcpy(text, line, length);
    text[length] = '\0';
    return length;
}

}  // namespace

struct SE_POINT_READER {
    text::PointReader reader;
    std::vector<int> columns;
    char csv = 0;
    bool decimal_comma = false;
    std::string laid_out;  // the last line with the point's columns first
};

struct SE_POINT_WRITER {
    SE_SYSTEM_DESCRIPTION system{};
    text::OutputStyle style;
};

extern "C" void SE_DefaultPointTextStyle(SE_POINT_TEXT_STYLE* style) {
    if (style == nullptr) return;
    *style = SE_POINT_TEXT_STYLE{};
    const text::OutputStyle defaults;
    style->height = true;
    style->angle_decimals = defaults.angle_decimals;
    style->metre_decimals = defaults.metre_decimals;
    style->mgrs_precision = defaults.mgrs_precision;
}

extern "C" SE_POINT_READER* SE_CreatePointReader(const SE_SYSTEM_DESCRIPTION* system, const SE_POINT_TEXT_STYLE* style,
                                                 char* message) {
    if (!Check(system, style, message)) return nullptr;
    try {
        auto reader = std::make_unique<SE_POINT_READER>();
        text::OutputStyle settled = StyleOf(*style);
        // Columns that leave out the form's last, optional field give the point no height.
        if (style->column_count > 0 && system->form != SE_FORM_GCC &&
            style->column_count < text::PointFieldCount(*system)) {
            settled.read_height = false;
        }
        std::string error;
        if (!reader->reader.Open(*system, text::ReadingOf(settled), &error)) {
            if (message != nullptr) text::Say(message, "%s", error.c_str());
            return nullptr;
        }
        reader->columns = settled.columns;
        reader->csv = settled.csv_input;
        reader->decimal_comma = settled.decimal_comma;
        return reader.release();
    } catch (...) {
        if (message != nullptr) text::Say(message, "out of memory");
        return nullptr;
    }
}

extern "C" void SE_FreePointReader(SE_POINT_READER* reader) { delete reader; }

extern "C" bool SE_ReadPoint(SE_POINT_READER* reader, const char* line, size_t length, SE_COORD_3D* point,
                             SE_POINT_TEXT_SHAPE* shape, char* reason) {
    char scratch[text::kReasonSize];
    char* const why = reason != nullptr ? reason : scratch;
    if (shape != nullptr) *shape = SE_POINT_TEXT_SHAPE{};
    if (reader == nullptr || point == nullptr || (line == nullptr && length > 0)) {
        text::Say(why, "no reader, line or point");
        return false;
    }
    try {
        std::string_view text(line != nullptr ? line : "", length);
        if (!reader->columns.empty()) {
            reader->laid_out.clear();
            text::ReorderFieldsInto(text, reader->csv, reader->columns, &reader->laid_out, reader->decimal_comma);
            text = reader->laid_out;
        }
        text::ReadPoint read;
        if (!reader->reader.Read(text, point, &read, why)) return false;
        if (shape != nullptr) {
            shape->has_height = read.has_height;
            shape->maybe_band_s = read.maybe_band_s;
            shape->fields = read.fields;
            shape->rest = read.rest.data();
            shape->rest_length = read.rest.size();
        }
        return true;
    } catch (...) {
        text::Say(why, "out of memory");
        return false;
    }
}

extern "C" SE_POINT_WRITER* SE_CreatePointWriter(const SE_SYSTEM_DESCRIPTION* system, const SE_POINT_TEXT_STYLE* style,
                                                 char* message) {
    if (!Check(system, style, message)) return nullptr;
    try {
        auto writer = std::make_unique<SE_POINT_WRITER>();
        writer->system = *system;
        writer->style = StyleOf(*style);
        return writer.release();
    } catch (...) {
        if (message != nullptr) text::Say(message, "out of memory");
        return nullptr;
    }
}

extern "C" void SE_FreePointWriter(SE_POINT_WRITER* writer) { delete writer; }

extern "C" size_t SE_WritePoint(const SE_POINT_WRITER* writer, const SE_COORD_3D* point,
                                const SE_POINT_TEXT_NOTES* notes, char* text, size_t size, char* reason) {
    char scratch[text::kReasonSize];
    char* const why = reason != nullptr ? reason : scratch;
    if (text != nullptr && size > 0) text[0] = '\0';
    if (writer == nullptr || point == nullptr) {
        text::Say(why, "no writer or point");
        return 0;
    }
    try {
        const SE_POINT_TEXT_NOTES none{};
        const SE_POINT_TEXT_NOTES& n = notes != nullptr ? *notes : none;
        const std::string_view rest(n.rest != nullptr ? n.rest : "", n.rest != nullptr ? n.rest_length : 0);
        const double accuracy[2] = {n.horizontal90, n.vertical90};
        // An MGRS reference of a point given on the grid, on the same horizontal datum, names the
        // square its numbers lie in.
        text::GridPoint grid;
        bool on_grid = false;
        if (writer->system.form == SE_FORM_MGRS && n.given != nullptr && n.given_system != nullptr) {
            int32_t given_datum = -1, datum = -2;
            SE_SystemDatums(n.given_system, &given_datum, nullptr, nullptr);
            SE_SystemDatums(&writer->system, &datum, nullptr, nullptr);
            on_grid = given_datum == datum && text::GridPointOf(*n.given, *n.given_system, &grid);
        }
        std::vector<char> line(text::kMaxOutputLine + rest.size());
        const char* end = text::WriteLine(*point, writer->system, writer->style, n.has_height, accuracy, rest,
                                          line.data(), why, n.outside_area, on_grid ? &grid : nullptr);
        if (end == nullptr) return 0;
        return Give(line.data(), end, text, size, why);
    } catch (...) {
        text::Say(why, "out of memory");
        return 0;
    }
}

extern "C" size_t SE_WritePointTitles(const SE_POINT_WRITER* writer, const char* header, size_t length, int32_t fields,
                                      bool has_height, char* text, size_t size) {
    if (text != nullptr && size > 0) text[0] = '\0';
    if (writer == nullptr || (header == nullptr && length > 0) || fields < 0) return 0;
    try {
        const std::string_view titles(header != nullptr ? header : "", length);
        std::vector<char> line(text::kMaxOutputLine + titles.size());
        const char* end = text::WriteTitles(titles, fields, has_height, writer->system, writer->style, line.data());
        return Give(line.data(), end, text, size, nullptr);
    } catch (...) {
        return 0;
    }
}
