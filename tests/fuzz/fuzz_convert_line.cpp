// Fuzz target: quillon-convert's reading of system names and of one input line. The input is
// "FROM\nTO\nLINE" after one byte of line style; a system text that does not read falls back to
// one of a few fixed systems. A converted line is one line of finite numbers (and what it copies
// from its input), never longer than its buffer; a refused one has a reason.
//
// Everything after TO is also taken as a stream of lines, whose line ends (LF, CR LF or CR alone)
// are found as an independent reading of the rule finds them: by the batch's splitting, the
// reader's cuts and its count of lines. Converted as a batch, every line gives one output line
// and no line end reaches the output inside a line. And the first twelve bytes after the style
// byte also choose a point in degrees, minutes and seconds and a way of writing it (see
// CheckDegreesMinutesSeconds).
#include <batch/batch.h>
#include <batch/line_converter.h>
#include <batch/line_ends.h>
#include <batch/systems.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace quillon::batch;
using namespace quillon::text;

namespace {

// clang-format off
constexpr const char *kFallback[] = {"gdc", "utm", "mgrs", "ups", "tm:lat0=40,lon0=9,k0=0.9996,xy=us-ft",
                                     "lcc:sp1=33,sp2=45,lat0=23,lon0=-96", "ps:pole=south", "utm:fe=1000,zone=31"};
// clang-format on

std::string_view NextLine(std::string_view* rest) {
    const size_t newline = rest->find('\n');
    const std::string_view line = rest->substr(0, newline);
    *rest = newline == std::string_view::npos ? std::string_view() : rest->substr(newline + 1);
    return line;
}

void Spec(std::string_view text, int fallback, SystemSpec* spec) {
    std::string error;
    if (ParseSystemSpec(text, spec, &error)) return;
    if (error.empty()) std::abort();
    *spec = SystemSpec{};
    ParseSystemSpec(kFallback[fallback % std::size(kFallback)], spec, &error);
}

// The line ends of text by the rule read plainly: where each begins and where the next line starts.
struct LineEnd {
    size_t at, after;
};
std::vector<LineEnd> ReferenceLineEnds(std::string_view text) {
    std::vector<LineEnd> ends;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ends.push_back({i, i + 1});
        } else if (text[i] == '\r') {
            const bool pair = i + 1 < text.size() && text[i + 1] == '\n';
            ends.push_back({i, pair ? i + 2 : i + 1});
            if (pair) ++i;
        }
    }
    return ends;
}

void CheckLineEnds(std::string_view text, const LineConverter& converter) {
    const std::vector<LineEnd> ends = ReferenceLineEnds(text);
    bool has_cr = false;
    if (CountLineEnds(text.data(), text.size(), &has_cr) != ends.size()) std::abort();
    if (has_cr != (text.find('\r') != std::string_view::npos)) std::abort();
    // The reader's cuts at every window: the end of the last line end that begins in the window.
    size_t begun = 0;  // line ends that begin before the window's end
    for (size_t window = 0; window <= text.size(); ++window) {
        while (begun < ends.size() && ends[begun].at < window) ++begun;
        const size_t expected = begun > 0 ? ends[begun - 1].after : 0;
        bool open_cr = false;
        if (LastLineEnd(text.data(), window, text.size(), &open_cr) != expected) std::abort();
        if (open_cr != (expected == text.size() && expected > 0 && text.back() == '\r')) std::abort();
    }
    bool open_cr = false;
    if (FirstLineEnd(text.data(), text.size(), &open_cr) != (ends.empty() ? 0 : ends[0].after)) std::abort();
    for (size_t k = 0; k <= ends.size() + 1; ++k) {
        const size_t expected = k == 0 ? 0 : k <= ends.size() ? ends[k - 1].after : text.size();
        if (FirstLines(text.data(), text.size(), k) != expected) std::abort();
    }

    // The batch's lines: the text between the line ends, the last one unended when text goes on.
    Batch batch;
    batch.text = std::string_view(text.data(), text.size());
    batch.has_cr = has_cr;
    batch.Split();
    size_t begin = 0, k = 0;
    for (; k < ends.size(); ++k) {
        if (k >= batch.lines() || batch.line_begin[k] != begin || batch.line_end[k] != ends[k].at) std::abort();
        begin = ends[k].after;
    }
    if (begin < text.size() && (k >= batch.lines() || batch.line_end[k++] != text.size())) std::abort();
    if (k != batch.lines()) std::abort();

    converter.ConvertBatch(batch, 1 << 20, "ERROR\n");
    const std::string_view out(batch.out.data(), batch.out.size());
    if (static_cast<size_t>(std::count(out.begin(), out.end(), '\n')) != batch.lines() ||
        out.find('\r') != std::string_view::npos) {
        std::abort();
    }
}

// A geodetic point written in degrees, minutes and seconds as survey files write them, chosen by
// twelve bytes: with markers or without, its parts together or apart, its hemisphere letters after
// it (apart or attached), before it or as a sign, a height and codes after it. Every such line
// converts as the point in decimal degrees does, with the same fields after it; the forms the
// reader cannot tell from other fields (plain numbers apart without a letter after them, "S1"
// after a point whose letters stand in front) may instead be refused, never read as another point.
void CheckDegreesMinutesSeconds(const uint8_t* b) {
    static LineConverter* converter = [] {
        SystemSpec gdc;
        std::string error;
        if (!ParseSystemSpec("gdc", &gdc, &error)) std::abort();
        auto* c = new LineConverter;
        OutputStyle style;
        style.angle_decimals = 12;
        if (!c->Open(gdc, gdc, style, &error)) std::abort();
        return c;
    }();
    const int kind = b[8] & 3;  // markers: degree sign and primes; d m s; Unicode primes; none
    const bool apart = b[8] & 4, seconds = b[8] & 8;
    const int placement[2] = {(b[8] >> 4) & 3, (b[9] >> 4) & 3};  // after, attached, before, sign
    const bool negative[2] = {(b[8] & 0x40) != 0, (b[8] & 0x80) != 0};
    const char* const marks[3][3] = {
        {"\xC2\xB0", "'", "\""}, {"d", "m", "s"}, {"\xC2\xB0", "\xE2\x80\xB2", "\xE2\x80\xB3"}};
    std::string angle[2];
    double value[2];
    for (int k = 0; k < 2; ++k) {
        const int degrees = b[4 * k] % (k == 0 ? 90 : 180), minutes = b[4 * k + 1] % 60;
        char text[64];
        std::snprintf(text, sizeof text, "%d.%02d", b[4 * k + 2] % 60, b[4 * k + 3] % 100);
        const double second = std::strtod(text, nullptr);
        const char* const* m = marks[kind % 3];
        // The parts, each with its marker, or plain numbers apart or between colons.
        const char* gap = apart ? " " : "";
        char parts[96];
        if (kind == 3) {
            const char* between = apart ? " " : ":";
            std::snprintf(parts, sizeof parts, seconds ? "%d%s%d%s%s" : "%d%s%d", degrees, between, minutes, between,
                          text);
        } else if (seconds) {
            std::snprintf(parts, sizeof parts, "%d%s%s%d%s%s%s%s", degrees, m[0], gap, minutes, m[1], gap, text, m[2]);
        } else {
            std::snprintf(parts, sizeof parts, "%d%s%s%d%s", degrees, m[0], gap, minutes, m[1]);
        }
        value[k] = degrees + minutes / 60.0 + (seconds ? second / 3600.0 : 0.0);
        if (negative[k]) value[k] = -value[k];
        const char letter = k == 0 ? (negative[k] ? 'S' : 'N') : (negative[k] ? 'W' : 'E');
        switch (placement[k]) {
        case 0: angle[k] = std::string(parts) + " " + letter; break;
        case 1: angle[k] = std::string(parts) + letter; break;
        case 2: angle[k] = letter + std::string(parts); break;
        default: angle[k] = (negative[k] ? "-" : "") + std::string(parts); break;
        }
    }
    std::string tail;
    if (b[9] & 1) tail += " 12.5";
    if (b[9] & 2) tail += " P1";
    if (b[9] & 4) tail += " S1";
    // Both lettered: the letters say which is which, so the longitude may come first.
    const bool swap = (b[9] & 8) && placement[0] != 3 && placement[1] != 3;
    const std::string line = (swap ? angle[1] + " " + angle[0] : angle[0] + " " + angle[1]) + tail;
    char decimal[96];
    std::snprintf(decimal, sizeof decimal, "%.17g %.17g", value[0], value[1]);

    char reason[kReasonSize];
    std::vector<char> out(kMaxOutputLine + 256), expected(kMaxOutputLine + 256);
    char* end = converter->Convert(line, out.data(), reason);
    char* expected_end = converter->Convert(std::string(decimal) + tail, expected.data(), reason);
    if (expected_end == nullptr) std::abort();
    // Forms the reader cannot tell from other fields: plain numbers apart without a letter after
    // each angle, and letters in front of plain numbers apart with a code like S1 after them.
    const bool plain_apart = kind == 3 && apart;
    const bool trailing_letters = placement[0] <= 1 && placement[1] <= 1;
    const bool may_refuse = (plain_apart && !trailing_letters) || (b[9] & 4);
    if (end == nullptr) {
        if (!may_refuse) std::abort();
        return;
    }
    if (plain_apart && !trailing_letters) return;  // read as latitude, longitude and height, as documented
    if (std::string_view(out.data(), static_cast<size_t>(end - out.data())) !=
        std::string_view(expected.data(), static_cast<size_t>(expected_end - expected.data()))) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    SystemSpec from, to;
    Spec(NextLine(&rest), flags & 7, &from);
    Spec(NextLine(&rest), (flags >> 3) & 7, &to);
    OutputStyle style;
    style.lonlat = flags & 0x40;
    if (flags & 0x80) style.separator = style.csv_input = (flags & 1) ? ';' : ',';
    style.mgrs_precision = (flags >> 3) % 6;
    if (flags & 0x20) style.angle_decimals = style.metre_decimals = 12;
    style.dms = (flags & 0x60) == 0x60;
    // The input's last byte chooses the reading's other settings: UTM letters as bands, decimal
    // commas (where the separator is not a comma), the accuracy and area columns, and a map of the
    // point's columns, which a line may not have (the reader then says which field is missing).
    static const std::vector<int> kColumnMaps[] = {{},           {1, 0}, {2, 0, 1}, {0, 1},
                                                   {3, 1, 2, 0}, {9, 0}, {1},       {4, 5, 6, 7}};
    const uint8_t more = data[size - 1];
    style.bands = more & 1;
    style.decimal_comma = (more & 2) != 0 && style.csv_input != ',';
    style.accuracy = style.area = (more & 4) != 0;
    style.columns = kColumnMaps[(more >> 3) & 7];
    style.read_height = (more & 0x40) == 0;

    LineConverter converter;
    std::string error;
    if (!converter.Open(from, to, style, &error)) return 0;
    // An exact-size copy of the line, so that reading past its end is caught.
    const std::string line_copy(rest.substr(0, rest.find('\n')));
    char* line = static_cast<char*>(std::malloc(line_copy.size() + 1));
    std::memcpy(line, line_copy.data(), line_copy.size());
    // Room for a line and the rest of the input line it copies.
    const size_t room = kMaxOutputLine + line_copy.size();
    char* out = static_cast<char*>(std::malloc(room));
    char reason[kReasonSize];
    reason[0] = '\x7f';
    char* end = converter.Convert(std::string_view(line, line_copy.size()), out, reason);
    if (end != nullptr) {
        const size_t length = static_cast<size_t>(end - out);
        const std::string_view written(out, length);
        // The fields copied from the line may say nan or inf; the numbers written never do.
        const bool words = line_copy.find("nan") != std::string::npos || line_copy.find("inf") != std::string::npos;
        if (length == 0 || length > room || written.back() != '\n' || written.find('\n') != length - 1 ||
            (!words &&
             (written.find("nan") != std::string_view::npos || written.find("inf") != std::string_view::npos))) {
            std::abort();
        }
    } else if (std::memchr(reason, '\0', kReasonSize) == nullptr || reason[0] == '\0') {
        std::abort();
    }
    std::free(out);
    std::free(line);
    CheckLineEnds(rest.substr(0, 4096), converter);
    if (size >= 13) CheckDegreesMinutesSeconds(data + 1);
    return 0;
}
