// Every example of quillon-convert in the README, its --help text and its manual page, taken from
// those texts as they stand and run: the commands with what they show they print, and the points,
// angles and keys given inline, through the program. An example that no longer reads, or prints
// something else, fails here instead of misleading a reader (the README once gave 32TNR788834 for
// 45, 10, 100 km from the point, and its CSV example was a usage error).
#include "program_runner.h"

#include <gtest/gtest.h>

#include <quillon/quillon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quillon::test::Lines;
using quillon::test::ProgramResult;
using quillon::test::RunProgram;
using quillon::test::Words;

const std::string kProgram = QUILLON_CONVERT_PATH;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramResult Convert(const std::vector<std::string>& args, const std::string& input) {
    return RunProgram(kProgram, args, input);
}

// ---- Commands and what they print.

struct Step {
    std::string command;
    std::string shown;  // the lines under it, each ended by a newline
    std::string where;  // for messages: the text and its line
};

// Runs the steps one after the other in a fresh directory, with the program under test first on
// PATH, and compares what each prints (standard output, then standard error) with what is shown.
void RunSession(const std::vector<Step>& steps) {
    char dir[] = "/tmp/quillon-examples-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string bin = std::filesystem::path(kProgram).parent_path().string();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.where + ": " + step.command);
        const ProgramResult result = RunProgram(
            "/bin/sh", {"-c", "cd '" + std::string(dir) + "' && PATH='" + bin + "':\"$PATH\" && " + step.command}, "");
        EXPECT_EQ(result.out + result.err, step.shown);
    }
    std::filesystem::remove_all(dir);
}

// Sessions of a text written with prompts: a line "$ command", then the lines it prints.
void AddPromptLine(const std::string& line, const std::string& where, std::vector<Step>* steps) {
    if (line.rfind("$ ", 0) == 0) {
        steps->push_back({line.substr(2), "", where});
    } else if (!steps->empty()) {
        steps->back().shown += line + "\n";
    }
}

// The README's fenced blocks that hold prompts.
std::vector<Step> ReadmeSteps(const std::string& readme) {
    std::vector<Step> steps;
    std::istringstream in(readme);
    bool in_block = false, session = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            in_block = !in_block;
            session = false;
            continue;
        }
        if (!in_block) continue;
        if (line.rfind("$ ", 0) == 0) session = true;
        if (session) AddPromptLine(line, "README.md:" + std::to_string(number), &steps);
    }
    return steps;
}

// The manual page's text with its escapes as they print.
std::string RoffUnescape(std::string text) {
    const std::pair<const char*, const char*> kEscapes[] = {
        {"\\-", "-"},  {"\\(de", "\xC2\xB0"},     {"\\(aq", "'"}, {"\\(dq", "\""},
        {"\\e", "\\"}, {"\\[u00BA]", "\xC2\xBA"}, {"\\&", ""},    {"\\\\", "\\"}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [escape, printed] : kEscapes) {
            if (text.compare(i, std::string(escape).size(), escape) == 0) {
                out += printed;
                i += std::string(escape).size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// The manual page's .nf blocks: those with prompts are sessions, the others (lines a command of
// the page prints, such as the diagnostics' example) are returned apart.
std::vector<Step> ManSteps(const std::string& man, std::vector<std::string>* printed_elsewhere) {
    std::vector<Step> steps;
    std::istringstream in(man);
    bool in_block = false, session = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line == ".nf" || line == ".fi") {
            in_block = line == ".nf";
            session = false;
            continue;
        }
        if (!in_block) continue;
        const std::string text = RoffUnescape(line);
        if (text.rfind("$ ", 0) == 0) session = true;
        if (session) {
            AddPromptLine(text, "quillon-convert.1:" + std::to_string(number), &steps);
        } else {
            printed_elsewhere->push_back(text);
        }
    }
    return steps;
}

// The --help text's examples: a command indented by two blanks, what it prints by six.
std::vector<Step> HelpSteps(const std::string& help) {
    std::vector<Step> steps;
    std::istringstream in(help);
    bool examples = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Examples", 0) == 0) {
            examples = true;
            continue;
        }
        if (!examples) continue;
        if (line.rfind("      ", 0) == 0) {
            if (!steps.empty()) steps.back().shown += line.substr(6) + "\n";
        } else if (line.rfind("  ", 0) == 0) {
            steps.push_back({line.substr(2), "", "--help"});
        } else {
            examples = false;
        }
    }
    return steps;
}

// The manual page as running text, one paragraph a line: font requests give their words joined,
// other requests end a paragraph.
std::string RoffText(const std::string& man) {
    std::string text;
    std::istringstream in(man);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".\\\"", 0) == 0) continue;
        if (line.empty() || line[0] != '.') {
            text += RoffUnescape(line) + " ";
            continue;
        }
        const std::string request =
            line.substr(1, line.find(' ') == std::string::npos ? std::string::npos : line.find(' ') - 1);
        static const std::regex kFont("^(B|I|BR|RB|IR|RI|BI|IB)$");
        if (!std::regex_match(request, kFont)) {
            text += "\n";
            continue;
        }
        // The arguments, a quoted one with its blanks, joined as the fonts alternate.
        std::string rest = line.size() > request.size() + 2 ? line.substr(request.size() + 2) : "";
        std::string word;
        bool quoted = false;
        for (char c : rest) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ' ' && !quoted) {
                text += RoffUnescape(word);
                word.clear();
            } else {
                word += c;
            }
        }
        text += RoffUnescape(word) + " ";
    }
    return text;
}

TEST(DocumentedExamples, ReadmeCommandsPrintWhatTheyShow) {
    const std::vector<Step> steps = ReadmeSteps(ReadFile(QUILLON_README_PATH));
    ASSERT_GE(steps.size(), 8u) << "the README's examples of quillon-convert were not found";
    RunSession(steps);
}

TEST(DocumentedExamples, HelpCommandsPrintWhatTheyShow) {
    const std::vector<Step> steps = HelpSteps(Convert({"--help"}, "").out);
    ASSERT_GE(steps.size(), 5u) << "the --help text's examples were not found";
    for (const Step& step : steps) EXPECT_NE(step.command.find_first_not_of(' '), std::string::npos);
    RunSession(steps);
}

TEST(DocumentedExamples, ManualPageCommandsPrintWhatTheyShow) {
    std::vector<std::string> printed_elsewhere;
    const std::vector<Step> steps = ManSteps(ReadFile(QUILLON_MAN_PAGE_PATH), &printed_elsewhere);
    ASSERT_GE(steps.size(), 8u) << "the manual page's examples were not found";
    RunSession(steps);
    // The lines shown outside the examples (the diagnostics' example) are lines the examples print.
    ASSERT_FALSE(printed_elsewhere.empty());
    for (const std::string& line : printed_elsewhere) {
        bool found = false;
        for (const Step& step : steps) found = found || step.shown.find(line + "\n") != std::string::npos;
        EXPECT_TRUE(found) << "'" << line << "' is shown as printed, but no example prints it";
    }
}

// ---- Points, angles and keys given inline.

// The first group of the first match of pattern in text, or "" (with a failure).
std::string Find(const std::string& text, const std::string& pattern, const char* what) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) {
        ADD_FAILURE() << "no " << what << " (" << pattern << ") in the text";
        return "";
    }
    return m[1];
}

// What an angle's own digits say: degrees, minutes and seconds, negative for -, S or W.
double AngleOfDigits(const std::string& form) {
    static const std::regex kNumber("[0-9]+(\\.[0-9]+)?");
    double value = 0.0, unit = 1.0;
    for (std::sregex_iterator m(form.begin(), form.end(), kNumber), end; m != end; ++m) {
        value += std::strtod(m->str().c_str(), nullptr) * unit;
        unit /= 60.0;
    }
    return form.find_first_of("-SW") != std::string::npos ? -value : value;
}

// An angle example reads as what its digits say, as a latitude (with a longitude after it) or,
// when it carries E or W, as a longitude (after a latitude).
void ExpectAngleReads(const std::string& form) {
    SCOPED_TRACE("angle example '" + form + "'");
    const bool longitude = form.find_first_of("EW") != std::string::npos;
    const std::string line = longitude ? "45N " + form : form + " 10E";
    const ProgramResult result = Convert({"--from", "gdc", "--to", "gdc", "--precision", "12"}, line + "\n");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> fields = Words(Lines(result.out).at(0));
    EXPECT_NEAR(std::strtod(fields.at(longitude ? 1 : 0).c_str(), nullptr), AngleOfDigits(form), 1e-9);
}

// A UTM point and an MGRS reference given as the same example name the same place: the
// reference's 1 m square holds the point.
void ExpectSamePlace(const std::string& utm, const std::string& mgrs) {
    SCOPED_TRACE("UTM example '" + utm + "', MGRS example '" + mgrs + "'");
    const ProgramResult read = Convert({"--from", "mgrs", "--to", "utm"}, mgrs + "\n");
    ASSERT_EQ(read.exit_status, 0) << read.err;
    const std::vector<std::string> centre = Words(Lines(read.out).at(0));
    const std::vector<std::string> point = Words(utm);
    ASSERT_EQ(centre.size(), 3u);
    ASSERT_EQ(point.size(), 3u);
    EXPECT_EQ(centre[0], point[0]);
    for (int k = 1; k < 3; ++k) {
        EXPECT_LE(std::fabs(std::strtod(centre[k].c_str(), nullptr) - std::strtod(point[k].c_str(), nullptr)), 0.5);
    }
}

void ExpectConverts(const std::vector<std::string>& args, const std::string& line) {
    SCOPED_TRACE("example '" + line + "'");
    const ProgramResult result = Convert(args, line + "\n");
    EXPECT_EQ(result.exit_status, 0) << result.err;
}

void ExpectSameOutput(const std::vector<std::string>& args, const std::string& a, const std::string& b) {
    SCOPED_TRACE("'" + a + "' and '" + b + "'");
    const ProgramResult first = Convert(args, a + "\n"), second = Convert(args, b + "\n");
    EXPECT_EQ(first.exit_status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
}

// Splits text at separator.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::string::npos) return parts;
        at = next + separator.size();
    }
}

// The options the help lists, each with what it says it takes, are the options the program reads
// as it says and the manual page describes: an option given a value it takes none of, or given
// none where it takes one, is a usage error that names it.
TEST(DocumentedExamples, EveryOptionOfTheHelpReadsAsItSaysAndIsInTheManualPage) {
    const std::string help = Convert({"--help"}, "").out;
    const std::string man = RoffText(ReadFile(QUILLON_MAN_PAGE_PATH));
    const std::string options = Find(help, "\nOptions:\n((  [^\n]*\n|                       [^\n]*\n)+)", "options");
    // A line's names: "--name VALUE" or "--name[=VALUE]", several apart by ", ".
    static const std::regex kName("(^|, )(--?[a-z-]+)(\\[=[A-Z]+\\]| [^ ,]+)?");
    int named = 0;
    for (const std::string& line : Lines(options)) {
        if (line.rfind("   ", 0) == 0) continue;  // a help's continuation
        const std::string heading = line.substr(2, line.find("  ", 2) - 2);
        for (auto m = std::sregex_iterator(heading.begin(), heading.end(), kName); m != std::sregex_iterator(); ++m) {
            const std::string name = (*m)[2];
            const std::string value = (*m)[3];
            SCOPED_TRACE(name);
            ++named;
            if (name.rfind("--", 0) == 0) {
                EXPECT_NE(man.find(name), std::string::npos) << "not in the manual page";
            }
            if (name == "--help" || name == "-h" || name == "--version") continue;
            const ProgramResult given = Convert({"--from", "gdc", "--to", "utm", name + "=x"}, "");
            const ProgramResult alone = Convert({"--from", "gdc", "--to", "utm", name}, "");
            if (value.empty() || value[0] == '[') {  // no value, or one only after '='
                EXPECT_EQ(given.exit_status, 2);
                EXPECT_NE(given.err.find(value.empty() ? name + " takes no value" : name + " takes"), std::string::npos)
                    << given.err;
                if (value.empty()) {
                    EXPECT_EQ(alone.exit_status, 0) << alone.err;
                }
            } else {
                EXPECT_EQ(alone.exit_status, 2);
                EXPECT_NE(alone.err.find(name + " needs a value"), std::string::npos) << alone.err;
            }
        }
    }
    EXPECT_GE(named, 20);
    EXPECT_EQ(Convert({"--from", "gdc", "--to", "utm", "--fast"}, "").exit_status, 2);
}

TEST(DocumentedExamples, HelpInlineExamplesRead) {
    const std::string help = Convert({"--help"}, "").out;
    const std::string utm = Find(help, "\n  utm .*e\\.g\\. ([^\n]+)\n", "UTM example");
    const std::string mgrs = Find(help, "\n  mgrs .*e\\.g\\. ([0-9A-Z]+)", "MGRS example");
    ExpectSamePlace(utm, mgrs);
    ExpectConverts({"--from", "ups", "--to", "gdc"}, Find(help, "\n  ups .*e\\.g\\. ([^\n]+)\n", "UPS example"));

    // The angle examples: the lines indented under "Angles:", forms three blanks apart.
    const std::string angles = Find(help, "\nAngles:[^\n]*\n((  [^\n]*\n|[a-z][^\n]*\n)+)", "angle examples");
    int forms = 0;
    for (const std::string& line : Lines(angles)) {
        if (line.rfind("  ", 0) != 0) continue;
        for (const std::string& form : Split(line.substr(2), "   ")) {
            if (form.empty()) continue;
            ExpectAngleReads(form);
            ++forms;
        }
    }
    EXPECT_GE(forms, 10);

    const std::string east = Find(help, "\\(([0-9]+) is -[0-9]+\\)", "longitude counted east");
    const std::string west = Find(help, "\\([0-9]+ is (-[0-9]+)\\)", "longitude counted east");
    ExpectSameOutput({"--from", "gdc", "--to", "gdc"}, "45 " + east, "45 " + west);

    // --dms: its example is what it writes for that angle.
    const std::string dms = Find(help, "\n +([0-9]+\xC2\xB0[0-9]+'[0-9.]+\"[NS]) ", "--dms example");
    const ProgramResult written = Convert({"--from", "gdc", "--to", "gdc", "--dms"}, dms + " 10\n");
    EXPECT_EQ(Words(Lines(written.out).at(0)).at(0), dms) << written.err;

    for (const std::string& datum : Split(Find(help, "datum=CODE .*\\(([^)]*)\\), enumerator", "datum codes"), ", ")) {
        ExpectConverts({"--from", "gdc:datum=" + datum, "--to", "gdc:datum=" + datum}, "45 10");
    }
    const std::string name = Find(help, "enumerator name \\((SE_[A-Z_]+)\\)", "datum enumerator name");
    ExpectConverts({"--from", "gdc:datum=" + name, "--to", "gdc:datum=" + name}, "45 10");
}

TEST(DocumentedExamples, ManualPageInlineExamplesRead) {
    const std::string man = RoffText(ReadFile(QUILLON_MAN_PAGE_PATH));
    const std::string utm = Find(man, "as in (32N [0-9]+(?:\\.[0-9]+)? [0-9]+(?:\\.[0-9]+)?)", "UTM example");
    const std::string mgrs = Find(man, "such as ([0-9]+[A-Z]+[0-9]+),", "MGRS example");
    ExpectSamePlace(utm, mgrs);
    // With blanks, the same reference; a second digit group as long as the reference's digits is
    // one of them, and with a decimal point a height.
    const std::vector<std::string> to_utm = {"--from", "mgrs", "--to", "utm"};
    ExpectSameOutput(to_utm, Find(man, "\\(([0-9]+[A-Z] [A-Z]{2} [0-9]+ [0-9]+)\\)", "MGRS example with blanks"), mgrs);
    const std::string grouped = Find(man, "as in ([0-9]+[A-Z]+[0-9]+ [0-9]+)\\)", "MGRS example with a height");
    ExpectSameOutput(to_utm, grouped, Split(grouped, " ")[0] + Split(grouped, " ")[1]);
    const std::string height = Find(man, "point \\(([0-9]+\\.0)\\)", "height with a decimal point");
    const ProgramResult with_height = Convert(to_utm, Split(grouped, " ")[0] + " " + height + "\n");
    const ProgramResult without = Convert(to_utm, Split(grouped, " ")[0] + "\n");
    EXPECT_EQ(with_height.out, without.out.substr(0, without.out.size() - 1) + " " + height + "00\n");
    ExpectConverts({"--from", "ups", "--to", "gdc"}, Find(man, "as in ([NS] [0-9]+ [0-9]+):", "UPS example"));

    // The angle forms of gdc, and those with their parts apart.
    const std::string forms = Find(man, "or as a field of its own: ([^\n]*?)\\. When", "angle examples");
    int count = 0;
    for (const std::string& form : Split(forms, ", ")) {
        ExpectAngleReads(form);
        ++count;
    }
    EXPECT_EQ(count, 6);
    const std::string apart =
        Find(man, "(Degrees, minutes and seconds may also stand apart.*?)Otherwise", "parts apart");
    const std::vector<std::string> gdc = {"--from", "gdc", "--to", "gdc", "--precision", "12"};
    const ProgramResult decimal = Convert(gdc, "45.504166666666667 10.334722222222222\n");
    static const std::regex kExample("\\(([^()]*?), ([^()]*?)\\)");
    int points = 0;
    for (std::sregex_iterator m(apart.begin(), apart.end(), kExample), end; m != end; ++m) {
        for (const std::string& form : {(*m)[1].str(), (*m)[2].str()}) {
            if (Words(form).size() > 4) {  // a whole point: 45 30 15 N 10 20 5 E
                SCOPED_TRACE(form);
                EXPECT_EQ(Convert(gdc, form + "\n").out, decimal.out);
                ++points;
            } else {
                ExpectAngleReads(form);
            }
        }
    }
    EXPECT_EQ(points, 3);
    std::vector<std::string> refused = Split(Find(man, "the line is refused \\(([^)]*)\\)", "refused examples"), ", ");
    refused.push_back(Find(man, "\\(([^()]*)\\) are refused rather than misread", "refused example"));
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Convert(gdc, line + "\n").exit_status, 1);
    }
    ExpectSameOutput(gdc, Find(man, "\\(in (45 10 E) the letter is the longitude's\\)", "letter of the longitude"),
                     "45 10");
    ExpectSameOutput(gdc,
                     "45\xC2\xBA"
                     "30' 10",
                     "45\xC2\xB0"
                     "30' 10");  // \[u00BA] reads as a degree sign

    const std::string east = Find(man, "\\(([0-9]+) is -[0-9]+\\)", "longitude counted east");
    ExpectSameOutput(gdc, "45 " + east, "45 " + Find(man, "\\([0-9]+ is (-[0-9]+)\\)", "longitude counted east"));
    const std::string dms = Find(man, "hemisphere letters, ([0-9]+\xC2\xB0[0-9]+'[0-9.]+\"[NS]),", "--dms example");
    EXPECT_EQ(Words(Lines(Convert({"--from", "gdc", "--to", "gdc", "--dms"}, dms + " 10\n").out).at(0)).at(0), dms);

    // Keys and CSV.
    ExpectConverts({"--from", "gdc", "--to", Find(man, "as in (tm:[^ ]+)\\. ", "keys example")}, "45 10");
    const std::string quoted = Find(man, "written twice \\((\"[^ ]+\")\\)", "quoted CSV field");
    ExpectSameOutput({"--from", "gdc", "--to", "utm", "--csv"}, quoted + ",10", "45.504166666666667,10");
    ExpectSameOutput({"--from", "gdc", "--to", "utm", "--csv=;"},
                     Find(man, "decimal comma \\(([0-9,;]+)\\)", "decimal commas"), "45.5;10.25");
}

TEST(DocumentedExamples, ReadmeInlineExamplesRead) {
    const std::string readme = ReadFile(QUILLON_README_PATH);
    const std::string apart = Find(readme, "their parts together or apart \\(([^)]*)\\)", "angles apart");
    for (std::string form : Split(apart, ",")) {
        form.erase(std::remove(form.begin(), form.end(), '`'), form.end());
        form.erase(0, form.find_first_not_of(" \n"));
        ExpectAngleReads(form);
    }
    // Where the library refuses geocentric points: a little inside each stated limit a point
    // converts, a little beyond it the library's own call refuses it. (quillon-convert solves
    // them exactly beyond these limits too.)
    const double plane = std::strtod(
        Find(readme, "geocentric point more than about ([0-9.e]+) m\\s+from the equatorial plane", "limit").c_str(),
        nullptr);
    const double axis = std::strtod(
        Find(readme, "from the equatorial plane \\(off the polar axis\\) or ([0-9.e]+) m from the polar axis", "limit")
            .c_str(),
        nullptr);
    SE_COORD_SYSTEM_PARAMETERS gcc{}, gdc{};
    gcc.coord_system = SE_GCC_COORD_SYSTEM;  // no parameters of its own
    gdc.coord_system = SE_GDC_COORD_SYSTEM;
    gdc.parameters.gdc = {SE_W84_HDATUM, SE_WGS84E_VDATUM, SE_METERS};
    SE_CONVERSION_CONSTANTS* k = nullptr;
    ASSERT_EQ(SE_CreateConversionConstants(&gcc, &gdc, &k), SE_COORD_SUCCESS);
    const struct {
        double x, z;
        bool converts;
    } kPoints[] = {{1, 0.97 * plane, true}, {1, 1.04 * plane, false}, {0.97 * axis, 1, true}, {1.04 * axis, 1, false}};
    for (const auto& p : kPoints) {
        SCOPED_TRACE(std::to_string(p.x) + " 0 " + std::to_string(p.z));
        SE_COORD_3D in{}, out{};
        in.coord_system = SE_GCC_COORD_SYSTEM;
        in.coordinate.gcc = {p.x, 0.0, p.z};
        const SE_COORD_STATUS_CODE status = SE_ConvertCoordinate(k, &in, &out);
        EXPECT_EQ(status == SE_COORD_SUCCESS, p.converts);
        if (!p.converts) {
            EXPECT_EQ(status, SE_COORD_INVALID_ORIGINAL_COORD);
        }
    }
    SE_FreeConversionConstants(k);
}

}  // namespace
