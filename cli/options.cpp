// Command-line options of quillon-convert: one table of the options, read by the parsing and by
// the help text, so that no option is parsed without its description or described without being
// parsed, and the two never disagree on its name or on whether it takes a value.
#include "options.h"

#include <text/columns.h>

#include <charconv>
#include <string_view>

namespace quillon::cli {
namespace {

constexpr int kMaxDecimals = 12;
constexpr int kMaxThreads = 256;
constexpr int kMaxMgrsPrecision = 5;
constexpr int kMaxHeaderLines = 1000000;

bool ParseCount(std::string_view text, int low, int high, int* value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < low || v > high) return false;
    *value = v;
    return true;
}

// A count option's value: on failure the message quotes the range the check applied, between the
// words before and after it ("--threads takes a number of threads 1..256, not 'x'").
bool ReadCount(std::string_view option, std::string_view text, int low, int high, const char* before, const char* after,
               int* value, std::string* error) {
    if (ParseCount(text, low, high, value)) return true;
    *error = std::string(option) + " takes " + before + std::to_string(low) + ".." + std::to_string(high) + after +
             ", not '" + std::string(text) + "'";
    return false;
}

// What the options set beside Options itself, settled once all are read.
struct Reading {
    Options& options;
    bool have_from = false, have_to = false, have_precision = false, decimal_comma_asked = false;
    int precision = 0;
    int degree_precision = -1, metre_precision = -1;  // -1: as --precision or the default
};

// Whether an option takes a value: none; the next argument or the text after '='; or only the text
// after '=' (--csv, so that a file name after it stays a file name).
enum class Takes { kNothing, kValue, kInlineValue };

// One option: its name (and a short name), what it takes, its value as the help shows it, its
// help (empty: described together with the next option, on that option's line), and what reading
// it does, which returns kRun to go on or what the run is to do instead.
using ReadOption = Parsed (*)(Reading& r, std::string_view name, std::string_view value, std::string* error);
struct Option {
    const char* name;
    const char* short_name;
    Takes takes;
    const char* shown;
    const char* help;
    ReadOption read;
};

Parsed ReadSystem(Reading& r, std::string_view name, std::string_view value, std::string* error) {
    const bool from = name == "--from";
    if (!ParseSystemSpec(value, from ? &r.options.from : &r.options.to, error)) {
        *error = std::string(name) + ": " + *error;
        return Parsed::kUsageError;
    }
    (from ? r.have_from : r.have_to) = true;
    return Parsed::kRun;
}

Parsed ReadDecimals(Reading& r, std::string_view name, std::string_view value, std::string* error) {
    int* decimals = name == "--precision"          ? &r.precision
                    : name == "--degree-precision" ? &r.degree_precision
                                                   : &r.metre_precision;
    if (!ReadCount(name, value, 0, kMaxDecimals, "a number of decimals ", "", decimals, error)) {
        return Parsed::kUsageError;
    }
    if (name == "--precision") r.have_precision = true;
    return Parsed::kRun;
}

// A switch: sets one flag of the output's style or of the run.
template <bool text::OutputStyle::*flag>
Parsed SetStyle(Reading& r, std::string_view, std::string_view, std::string*) {
    r.options.style.*flag = true;
    return Parsed::kRun;
}

// The options, in the order the help gives them.
constexpr Option kOptions[] = {
    {"--from", nullptr, Takes::kValue, " SYSTEM[:key=value,...]",
     "the system of the input's points (Systems and Keys above)", &ReadSystem},
    {"--to", nullptr, Takes::kValue, " SYSTEM[:key=value,...]", "the system the points are written in", &ReadSystem},
    {"--lonlat", nullptr, Takes::kNothing, "", "geodetic fields in the order longitude, latitude (input and output)",
     &SetStyle<&text::OutputStyle::lonlat>},
    {"--bands", nullptr, Takes::kNothing, "",
     "every letter after a UTM zone is a latitude band (S is band S, 32..40 N, not the southern hemisphere)",
     &SetStyle<&text::OutputStyle::bands>},
    {"--columns", nullptr, Takes::kValue, " LIST",
     "the columns (from 1, apart by commas) that hold the point's fields, in the order above, its height "
     "last if it has one: --columns~2,3 reads \"P7~45~10~17\" as latitude 45, longitude 10 and copies P7 and "
     "17 after it; without a height column a number after the point is never a height. Without --columns the "
     "point's fields come first and a number after them is its height ([H])",
     [](Reading& r, std::string_view, std::string_view value, std::string* error) {
         std::string why;
         if (!text::ReadColumns(value, &r.options.style.columns, &why) || r.options.style.columns.empty()) {
             *error = "--columns: " + (why.empty() ? std::string("no columns given") : why);
             return Parsed::kUsageError;
         }
         return Parsed::kRun;
     }},
    {"--precision", nullptr, Takes::kValue, " N",
     "decimals of every number written (default 3 for metres and feet, 9 for degrees)", &ReadDecimals},
    {"--degree-precision", nullptr, Takes::kValue, " N", "", &ReadDecimals},
    {"--metre-precision", nullptr, Takes::kValue, " N", "decimals of degrees, and of metres and feet, alone",
     &ReadDecimals},
    {"--accuracy", nullptr, Takes::kNothing, "",
     "after each point's fields, the 90% horizontal and vertical errors of the datum shift in metres (0 0 on "
     "one datum; \"unpublished\" where no figure is published); points outside a shift's area of use are "
     "counted on standard error",
     &SetStyle<&text::OutputStyle::accuracy>},
    {"--area", nullptr, Takes::kNothing, "",
     "after them, \"inside\" or \"outside\": whether the point lies inside the area of use of the datum "
     "shifts that moved it (\"inside\" on one datum)",
     &SetStyle<&text::OutputStyle::area>},
    {"--dms", nullptr, Takes::kNothing, "",
     "angles as degrees, minutes and seconds with hemisphere letters:\n45\u00b030'15.00000\"N (seconds with "
     "degree decimals - 4)",
     &SetStyle<&text::OutputStyle::dms>},
    {"--mgrs-precision", nullptr, Takes::kValue, " N",
     "digits per axis of a written MGRS reference, 0..5 (default 5, 1 m; 0 for the 100 km square alone); "
     "digits are truncated, not rounded",
     [](Reading& r, std::string_view name, std::string_view value, std::string* error) {
         return ReadCount(name, value, 0, kMaxMgrsPrecision, "", " digits per axis", &r.options.style.mgrs_precision,
                          error)
                    ? Parsed::kRun
                    : Parsed::kUsageError;
     }},
    {"--csv", nullptr, Takes::kInlineValue, "[=SEP]",
     "input and output as CSV separated by SEP: , (default), ';' or tab; fields may be double-quoted, an "
     "empty field is an error, and with ';' numbers are read and written with a decimal comma",
     [](Reading& r, std::string_view, std::string_view value, std::string* error) {
         char separator = ',';
         if (value == ";") {
             separator = ';';
         } else if (value == "tab" || value == "\t") {
             separator = '\t';
         } else if (!value.empty() && value != ",") {
             *error = "--csv takes the separator , ; or tab (as --csv=';'), not '" + std::string(value) + "'";
             return Parsed::kUsageError;
         }
         r.options.style.separator = separator;
         r.options.style.csv_input = separator;
         return Parsed::kRun;
     }},
    {"--decimal-comma", nullptr, Takes::kNothing, "",
     "numbers are read and written with a decimal comma: fields apart by blanks alone (or by --csv's ';' or "
     "tab). Without it, a comma between digits in a line that blanks separate too (42,2~-8,7) is refused",
     [](Reading& r, std::string_view, std::string_view, std::string*) {
         r.options.style.decimal_comma = true;
         r.decimal_comma_asked = true;
         return Parsed::kRun;
     }},
    {"--on-error", nullptr, Takes::kValue, " mark|skip|stop",
     "for a line that cannot be read or converted, write the line ERROR to standard output (mark, the "
     "default), write nothing (skip), or stop",
     [](Reading& r, std::string_view, std::string_view value, std::string* error) {
         if (value == "mark") {
             r.options.on_error = OnError::kMark;
         } else if (value == "skip") {
             r.options.on_error = OnError::kSkip;
         } else if (value == "stop") {
             r.options.on_error = OnError::kStop;
         } else {
             *error = "--on-error takes mark, skip or stop, not '" + std::string(value) + "'";
             return Parsed::kUsageError;
         }
         return Parsed::kRun;
     }},
    {"--progress", nullptr, Takes::kNothing, "",
     "show the share of the input read on standard error (files only, when standard error is a terminal)",
     [](Reading& r, std::string_view, std::string_view, std::string*) {
         r.options.progress = true;
         return Parsed::kRun;
     }},
    {"--skip-header", nullptr, Takes::kValue, " N",
     "take the first N lines of each input as its header: copied, but for the last, the column titles, "
     "written again for the columns written",
     [](Reading& r, std::string_view name, std::string_view value, std::string* error) {
         int lines = 0;
         if (!ReadCount(name, value, 0, kMaxHeaderLines, "a number of lines ", "", &lines, error)) {
             return Parsed::kUsageError;
         }
         r.options.skip_header = static_cast<unsigned long long>(lines);
         return Parsed::kRun;
     }},
    {"--threads", nullptr, Takes::kValue, " N",
     "threads converting the lines (default: one per processor); the output is the same, in the same order, "
     "whatever the number",
     [](Reading& r, std::string_view name, std::string_view value, std::string* error) {
         return ReadCount(name, value, 1, kMaxThreads, "a number of threads ", "", &r.options.threads, error)
                    ? Parsed::kRun
                    : Parsed::kUsageError;
     }},
    {"--list", nullptr, Takes::kValue, " datums|systems",
     "list the datums (index, code, ellipsoid, name) or the systems and the keys each takes, and stop",
     [](Reading& r, std::string_view, std::string_view value, std::string* error) {
         if (value != "datums" && value != "systems") {
             *error = "--list takes datums or systems, not '" + std::string(value) + "'";
             return Parsed::kUsageError;
         }
         r.options.list = std::string(value);
         return Parsed::kList;
     }},
    {"--help", "-h", Takes::kNothing, "", "show this text",
     [](Reading&, std::string_view, std::string_view, std::string*) { return Parsed::kHelp; }},
    {"--version", nullptr, Takes::kNothing, "", "show the version of quillon-convert and stop",
     [](Reading&, std::string_view, std::string_view, std::string*) { return Parsed::kVersion; }},
};

const Option* FindOption(std::string_view name) {
    for (const Option& option : kOptions) {
        if (name == option.name || (option.short_name != nullptr && name == option.short_name)) return &option;
    }
    return nullptr;
}

// Columns the text takes on a terminal: UTF-8 continuation bytes take none.
std::size_t Width(std::string_view text) {
    std::size_t width = 0;
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// The help's Options: each option's name and value from column 2 and its help from column 23,
// wrapped within 97 columns; a name too long for that gap has a line of its own, a line break in
// a help starts what follows it on a line of its own, and a '~' is a blank that never breaks (an
// example kept on one line).
std::string OptionsHelp() {
    constexpr std::size_t kHelpColumn = 23, kWidth = 97;
    std::string text = "Options:\n";
    std::string heading;
    for (const Option& option : kOptions) {
        if (!heading.empty()) heading += ", ";
        heading += std::string(option.name) + option.shown;
        if (option.short_name != nullptr) heading += std::string(", ") + option.short_name;
        if (option.help[0] == '\0') continue;  // named on the next option's line
        std::string line = "  " + heading;
        heading.clear();
        if (Width(line) + 1 > kHelpColumn) {
            text += line + "\n";
            line.clear();
        }
        const auto start_line = [&] { line.append(kHelpColumn - Width(line), ' '); };
        start_line();
        bool empty = true;  // no word on the line yet
        std::string_view help = option.help;
        while (!help.empty()) {
            const std::size_t end = help.find_first_of(" \n");
            const std::string_view word = help.substr(0, end);
            const bool breaks = end != std::string_view::npos && help[end] == '\n';
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
            if (!empty && Width(line) + 1 + Width(word) > kWidth) {
                text += line + "\n";
                line.clear();
                start_line();
                empty = true;
            }
            if (!empty) line += ' ';
            for (const char c : word) line += c == '~' ? ' ' : c;
            empty = false;
            if (breaks) {
                text += line + "\n";
                line.clear();
                start_line();
                empty = true;
            }
        }
        if (!empty) text += line + "\n";
    }
    return text;
}

}  // namespace

const char* HelpText() {
    static const std::string text =
        std::string(
            R"(Usage: quillon-convert --from SYSTEM[:key=value,...] --to SYSTEM[:key=value,...] [options] [FILE...]

Converts points, one per line, from the files (or standard input, also named -) to standard output,
one output line per input line, in order.

Systems:
  gdc    geodetic:            LAT LON [H]       (--lonlat: LON LAT [H])
  gcc    geocentric:          X Y Z
  utm    UTM:                 ZONE+LETTER EASTING NORTHING [H]   e.g. 32N 578815.303 4983436.769
  ups    UPS (polar caps):    N|S EASTING NORTHING [H]        e.g. N 2000000 1500000
  mgrs   standard MGRS reference, e.g. 32TNQ7881583436 [H] (UPS squares near the poles)
  tm     transverse Mercator: EASTING NORTHING [H]  (latitudes -80..84, 3.5 degrees from lon0)
  lcc    Lambert conformal conic: EASTING NORTHING [H]
  ps     polar stereographic: EASTING NORTHING [H]
The zone's LETTER is N or S for the hemisphere (as quillon-convert writes it), or the latitude band
C..X (no I, O) that GPS receivers show, e.g. 13S 375000 4330800 or 33T 500000 4650000: a band letter
gives the hemisphere and must hold the point's latitude. S is the southern hemisphere; where band S
(32..40 N) would put a point in the north, the point is converted in the south and counted on
standard error: with --bands every letter, S too, is a latitude band.
A grid reference (precision 1 to 5, with or without blanks) is accepted wherever UTM input is, and
is read as the centre of its square; an MGRS reference is read the same way.
A number right after the point's fields is its height ([H]); the fields after those (point numbers,
codes) are copied to the end of its output line. --columns says which columns hold the point.

Keys (after SYSTEM: and separated by commas):
  datum=CODE     horizontal datum: code (W84, NAS-C), enumerator name (SE_NAS_C_HDATUM) or index
  vdatum=NAME    vertical datum: MSL, WGS84G, WGS84E, ... or enumerator name or index
  units=m|ft     units of heights
  xy=m|ft|us-ft  units of eastings and northings, and of fe and fn (utm, ups, tm, lcc, ps;
                 ft is 0.3048 m, us-ft 1200/3937 m)
  fe=M, fn=M     false easting and northing (utm, tm), as EPSG gives them: added to the
                 projected value (British National Grid: fe=400000,fn=-100000)
  zone=N         utm in --to: every point in zone N (a neighbour zone, as surveyors do),
                 within 3.5 degrees of its meridian
  hemisphere=N|S utm with zone=: one zone's points, eastings and northings alone, in --from
                 or --to (utm:zone=30,hemisphere=N is EPSG's WGS 84 / UTM zone 30N); northings
                 count from that hemisphere's origin, below 0 north of it across the equator
  lat0=DEG       latitude of origin (tm, lcc with two parallels)
  lon0=DEG       central meridian (tm, lcc; ps only 0)
  k0=K           scale factor (tm; ps only 1; default 1)
  sp1=DEG, sp2=DEG  standard parallels (lcc; sp2 defaults to sp1, a one-parallel cone whose
                 origin is on its parallel)
  pole=north|south  pole of a polar stereographic projection
Defaults: datum W84, vdatum WGS84E, units m, no false origin (a key given twice is refused).
Two datums: the position goes through WGS 84 by each datum's published shift (--list datums).
Heights: vdatum=MSL (or WGS84G) is above the EGM96 geoid, WGS84E above the datum's ellipsoid;
between the two the geoid height is added or taken away (grid egm96_15.gtx from proj-data).

Angles: decimal degrees, or degrees-minutes-seconds with a hemisphere letter before or after:
  45.504167   -45:30:15   45:30:15N   45d30m15s N   45°30'15"N   W120°30.5'
their parts apart when they carry their markers or when a hemisphere letter follows each angle:
  45° 30' 15" N   45d 30m 15s   45 30 15 N   45 30 15N
(other plain numbers are latitude, longitude and height).
Hemisphere letters may be lower case; º reads as °; longitudes 180..360 count east (350 is -10).
Fields are separated by blanks or commas (with --csv: CSV). Empty lines and lines starting with #
are copied.

)") + OptionsHelp() +
        R"(
Every line that fails gives one line on standard error: the file and line number, the line and
the reason, with the library's status where the library refused it.
Exit status: 0 when every line converted, 1 when some did not (or an input could not be read),
2 for a usage error or when the output cannot be written (the run stops at the first failed write).

Examples (each command, with what it prints below it):
  echo "45 10" | quillon-convert --from gdc --to utm
      32N 578815.303 4983436.769
  echo "32N 578815.303 4983436.769" | quillon-convert --from utm --to gdc
      45.000000006 10.000000001
  echo "45 30 15 N 10 20 5 E" | quillon-convert --from gdc --to mgrs --mgrs-precision 3
      32TPR042398
  echo "45,10,100" | quillon-convert --from gdc:datum=NAS-C,units=ft --to tm:datum=NAS-C,lon0=9 --csv
      78849.169,4985213.678,30.480
  printf '40 -100\n35.5 -90.25 120\n' > in.txt
  quillon-convert --from gdc --to lcc:sp1=33,sp2=45,lat0=23,lon0=-96 in.txt > out.txt
  cat out.txt
      -339643.778 1904595.047
      519495.861 1416564.596 120.000
)";
    return text.c_str();
}

Parsed ParseOptions(int argc, const char* const* argv, Options* options, std::string* error) {
    Reading r{*options};
    bool only_files = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            options->files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            only_files = true;
            continue;
        }
        // --name value or --name=value
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const bool inline_value = equals != std::string_view::npos;
        std::string_view value = inline_value ? arg.substr(equals + 1) : std::string_view();
        const Option* option = FindOption(name);
        if (option == nullptr) {
            *error = "unknown option '" + std::string(arg) + "'";
            return Parsed::kUsageError;
        }
        if (option->takes == Takes::kNothing && inline_value) {
            *error = std::string(name) + " takes no value";
            return Parsed::kUsageError;
        }
        if (option->takes == Takes::kValue && !inline_value) {
            if (i + 1 >= argc) {
                *error = std::string(name) + " needs a value";
                return Parsed::kUsageError;
            }
            value = argv[++i];
        }
        const Parsed read = option->read(r, name, value, error);
        if (read != Parsed::kRun) return read;
    }
    if (!r.have_from || !r.have_to) {
        *error = r.have_from ? "--to is missing" : "--from is missing";
        return Parsed::kUsageError;
    }
    if (!options->style.columns.empty()) {
        // The point's fields in their order, the height optional where the form has one: without
        // it the point has no height, and a number after it is copied, never read as one.
        const int fields = text::PointFieldCount(options->from);
        const bool optional_height = options->from.form != SE_FORM_GCC;
        const int given = static_cast<int>(options->style.columns.size());
        if (given != fields && !(optional_height && given == fields - 1)) {
            *error = "--columns: " + std::to_string(given) + " column" + (given == 1 ? "" : "s") + " for " +
                     std::to_string(optional_height ? fields - 1 : fields) +
                     (optional_height ? " fields and perhaps the height" : " fields");
            return Parsed::kUsageError;
        }
        options->style.read_height = given == fields;
    }
    if (r.decimal_comma_asked && options->style.csv_input == ',') {
        *error = "--decimal-comma does not go with --csv's comma: give the separator ';' or tab (--csv=';')";
        return Parsed::kUsageError;
    }
    if (r.have_precision) {
        options->style.angle_decimals = r.precision;
        options->style.metre_decimals = r.precision;
    }
    if (r.degree_precision >= 0) options->style.angle_decimals = r.degree_precision;
    if (r.metre_precision >= 0) options->style.metre_decimals = r.metre_precision;
    return Parsed::kRun;
}

}  // namespace quillon::cli
