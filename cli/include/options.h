// The command line of quillon-convert.
#ifndef QUILLON_CLI_OPTIONS_H
#define QUILLON_CLI_OPTIONS_H

#include <batch/line_converter.h>
#include <batch/systems.h>

#include <string>
#include <vector>

namespace quillon::cli {

// The systems and their reading, as the batch layer has them.
using batch::ParseSystemSpec;
using batch::SystemSpec;

enum class OnError { kMark, kSkip, kStop };

struct Options {
    SystemSpec from;
    SystemSpec to;
    text::OutputStyle style;
    OnError on_error = OnError::kMark;
    bool progress = false;
    std::string list;  // for --list: "datums" or "systems"
    int threads = 0;
    unsigned long long skip_header = 0;  // lines at the start of each input copied unchanged                 // threads
                                         // converting batches; 0: one per processor
    std::vector<std::string> files;      // none: standard input; "-" also names it
};

enum class Parsed { kRun, kHelp, kVersion, kList, kUsageError };

// Reads argv[1..argc). On kUsageError *error says what was wrong.
Parsed ParseOptions(int argc, const char* const* argv, Options* options, std::string* error);

// The text --help prints.
const char* HelpText();

}  // namespace quillon::cli

#endif  // QUILLON_CLI_OPTIONS_H
