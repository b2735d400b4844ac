// The streaming loop of quillon-convert: read lines, convert them, write them.
#ifndef QUILLON_CLI_RUN_H
#define QUILLON_CLI_RUN_H

#include "options.h"

namespace quillon::cli {

// Exit status of a run: a usage error and output that cannot be written both mean the run did
// not do what it was asked (the second stops it at the first failed write).
enum ExitStatus { kAllConverted = 0, kSomeFailed = 1, kUsageError = 2, kOutputFailed = 2 };

// Converts every line of the inputs of options to standard output; errors go to standard error.
int Run(const Options& options);

// The whole program: options, then the run.
int Main(int argc, const char* const* argv);

}  // namespace quillon::cli

#endif  // QUILLON_CLI_RUN_H
