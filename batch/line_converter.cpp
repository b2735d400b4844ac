// One run's conversion: each line read into a point, the points of a batch converted at once,
// and each line written in order with its result or the reason it has none.
#include <batch/line_converter.h>

#include <text/columns.h>
#include <text/fields.h>
#include <text/line_reader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quillon::batch {

bool LineConverter::Open(const SystemSpec& from, const SystemSpec& to, const text::OutputStyle& style,
                         std::string* error) {
    style_ = text::Settled(style);
    read_style_ = text::ReadingOf(style_);
    SE_TRANSFORM_FAILURE failure;
    points_.reset(SE_CreateTransformation(&from, &to, &failure));
    if (points_ == nullptr) {
        *error = failure.message;
        return false;
    }
    // A height moved between the ellipsoid and the geoid leaves the latitude and longitude as they
    // are: only another horizontal datum moves the point off its grid numbers.
    int32_t from_datum = -1, to_datum = -2;
    SE_SystemDatums(&from, &from_datum, nullptr, nullptr);
    SE_SystemDatums(&to, &to_datum, nullptr, nullptr);
    grid_references_ = to.form == SE_FORM_MGRS && from_datum == to_datum;
    return reader_.Open(*SE_TransformationSource(points_.get()), read_style_, error);
}

// A UTM or UPS point written as MGRS on its own datum names the square its easting and northing
// lie in (FormatMgrsOfGridPoint); through a datum shift the point moves, and its position decides.
bool LineConverter::GridPointOfInput(const SE_COORD_3D& input, text::GridPoint* grid) const {
    return grid_references_ && text::GridPointOf(input, *SE_TransformationSource(points_.get()), grid);
}

bool IsCopiedLine(std::string_view line) {
    for (char c : line) {
        if (c == '#') return true;
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

bool LineConverter::ReadPoint(std::string_view line, SE_COORD_3D* input, bool* has_height, std::string_view* rest,
                              char* reason, bool* maybe_band_s, int* fields) const {
    text::ReadPoint read;
    const bool ok = reader_.Read(line, input, &read, reason);
    *has_height = read.has_height;
    *rest = read.rest;
    *maybe_band_s = read.maybe_band_s;
    if (fields != nullptr) *fields = read.fields;
    return ok;
}

char* LineConverter::Convert(std::string_view line, char* out, char reason[text::kReasonSize]) const {
    SE_COORD_3D input{};
    bool has_height = false, maybe_band_s = false;
    std::string_view rest;
    std::string laid_out;  // the point's columns first, when chosen
    if (!style_.columns.empty()) {
        text::ReorderFieldsInto(line, style_.csv_input, style_.columns, &laid_out, style_.decimal_comma);
        line = laid_out;
    }
    if (!ReadPoint(line, &input, &has_height, &rest, reason, &maybe_band_s, nullptr)) return nullptr;
    SE_COORD_3D output{};
    double accuracy[2];
    bool outside = false;
    if (SE_TransformOne(points_.get(), &input, &output, reason, &accuracy[0], &accuracy[1], &outside) !=
        SE_COORD_SUCCESS) {
        return nullptr;
    }
    text::GridPoint grid;
    const bool on_grid = GridPointOfInput(input, &grid);
    return text::WriteLine(output, *SE_TransformationDestination(points_.get()), style_, has_height, accuracy, rest,
                           out, reason, outside, on_grid ? &grid : nullptr);
}

void LineConverter::ConvertBatch(Batch& batch, std::size_t longest_line, const char* marker,
                                 unsigned long long header_lines) const {
    const std::size_t lines = batch.lines();
    batch.points.resize(lines);
    batch.has_height.resize(lines);
    batch.rest.resize(lines);
    batch.point_of_line.assign(lines, -1);
    batch.failures.clear();
    batch.bad_lines.clear();
    batch.reasons.clear();
    batch.maybe_band_s = 0;
    batch.first_maybe_band_s_line = 0;
    batch.out.clear();
    char reason[text::kReasonSize];

    // The point's columns first, as the user chose them: each line laid out so in the batch's
    // scratch and read from there (the rest of it copied from there too), listed where it fails
    // as the file has it.
    const bool laid_out = !style_.columns.empty();
    if (laid_out) {
        batch.laid_out.clear();
        batch.laid_out_end.resize(lines);
        for (std::size_t i = 0; i < lines; ++i) {
            if (!batch.too_long[i]) {
                text::ReorderFieldsInto(batch.Line(i), style_.csv_input, style_.columns, &batch.laid_out,
                                        style_.decimal_comma);
            }
            batch.laid_out_end[i] = batch.laid_out.size();
        }
    }
    const auto text_of = [&batch, laid_out](std::size_t i) {
        if (!laid_out) return batch.Line(i);
        const std::size_t begin = i == 0 ? 0 : batch.laid_out_end[i - 1];
        return std::string_view(batch.laid_out.data() + begin, batch.laid_out_end[i] - begin);
    };
    // The last header line holds the columns' titles; it is written again for the columns the
    // output has, from the first point read after it in the batch (how many fields it took, and
    // whether a height).
    const bool titled = header_lines > 0 && batch.first_line <= header_lines &&
                        header_lines - batch.first_line < static_cast<unsigned long long>(lines);
    const std::size_t title_line = titled ? static_cast<std::size_t>(header_lines - batch.first_line) : 0;
    int title_fields = -1;
    bool title_height = false;
    if (titled && !batch.too_long[title_line]) {
        // A header line that reads as a point is a point kept as it stands, not the titles.
        SE_COORD_3D unused{};
        bool height = false, band_s = false;
        std::string_view rest;
        if (ReadPoint(text_of(title_line), &unused, &height, &rest, reason, &band_s, nullptr)) title_fields = -2;
    }

    // Read every line: its point, or why it has none.
    std::size_t count = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        if (batch.too_long[i]) {
            text::Say(reason, "the line is longer than %zu bytes", longest_line);
            batch.bad_lines.push_back({i, 0, batch.AddReason(reason)});
            continue;
        }
        if (batch.first_line + i <= header_lines || IsCopiedLine(batch.Line(i))) continue;  // copied as it stands
        bool has_height = false, maybe_band_s = false;
        int fields = 0;
        if (!ReadPoint(text_of(i), &batch.points[count], &has_height, &batch.rest[count], reason, &maybe_band_s,
                       &fields)) {
            batch.bad_lines.push_back({i, 0, batch.AddReason(reason)});
            continue;
        }
        if (titled && title_fields == -1) {
            title_fields = fields;
            title_height = has_height;
        }
        if (maybe_band_s && batch.maybe_band_s++ == 0) batch.first_maybe_band_s_line = i;
        batch.has_height[count] = has_height;
        batch.point_of_line[i] = static_cast<std::int32_t>(count++);
    }

    // Convert them all at once.
    batch.results.resize(count);
    batch.statuses.resize(count);
    const SE_SYSTEM_DESCRIPTION& to = *SE_TransformationDestination(points_.get());
    const SE_COORD_ARRAY in =
        SE_RecordFields(batch.points.data(), RecordSystem(*SE_TransformationSource(points_.get())));
    const SE_COORD_ARRAY out = SE_RecordFields(batch.results.data(), RecordSystem(to));
    // Accuracies for the lines that show them, and every point's area of use for the run's count
    // (interleaved: a point's two figures side by side, as the writer takes them).
    batch.accuracy.resize(2 * count);
    batch.outside.resize(count);
    SE_TRANSFORM_QUALITY quality{};
    if (count > 0) {
        quality = {&batch.accuracy[0], 2 * sizeof(double),   &batch.accuracy[1],
                   2 * sizeof(double), batch.outside.data(), 1};
    }
    SE_Transform(points_.get(), batch.work.get(), count, &in, &out, batch.statuses.data(), &quality);
    batch.outside_points = 0;
    batch.first_outside_line = 0;

    // Write the lines in order: results, copied lines, and a marker for each failure.
    std::size_t next_bad = 0, next_refused = 0;
    const auto fail = [&](std::size_t line, std::size_t why) {
        batch.failures.push_back({line, batch.out.size(), why});
        if (marker != nullptr) {
            const std::size_t length = std::strlen(marker);
            std::memcpy(batch.out.Append(length), marker, length);
        }
    };
    for (std::size_t i = 0; i < lines; ++i) {
        if (next_bad < batch.bad_lines.size() && batch.bad_lines[next_bad].line == i) {
            fail(i, batch.bad_lines[next_bad++].reason);
            continue;
        }
        const std::int32_t point = batch.point_of_line[i];
        if (titled && i == title_line && title_fields >= 0) {
            const std::string_view titles = text_of(i);
            char* end = text::WriteTitles(titles, title_fields, title_height, to, style_,
                                          batch.out.Room(text::kMaxOutputLine + titles.size()));
            batch.out.Commit(end);
            continue;
        }
        if (point < 0) {
            const std::string_view line = batch.Line(i);
            char* p = batch.out.Append(line.size() + 1);
            std::memcpy(p, line.data(), line.size());
            p[line.size()] = '\n';
            continue;
        }
        if (batch.statuses[point] != SE_COORD_SUCCESS) {
            fail(i, batch.AddReason(SE_TransformRefusal(batch.work.get(), next_refused++, nullptr)));
            continue;
        }
        const std::string_view rest = batch.rest[point];
        if (batch.outside[point] != 0 && batch.outside_points++ == 0) batch.first_outside_line = i;
        text::GridPoint grid;
        const bool on_grid = grid_references_ && GridPointOfInput(batch.points[point], &grid);
        char* end = text::WriteLine(batch.results[point], to, style_, batch.has_height[point] != 0,
                                    &batch.accuracy[2 * static_cast<std::size_t>(point)], rest,
                                    batch.out.Room(text::kMaxOutputLine + rest.size()), reason,
                                    batch.outside[point] != 0, on_grid ? &grid : nullptr);
        if (end == nullptr) {
            fail(i, batch.AddReason(reason));
            continue;
        }
        batch.out.Commit(end);
    }
}

}  // namespace quillon::batch
