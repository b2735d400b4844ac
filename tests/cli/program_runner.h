// Runs the quillon-convert executable with arguments and a standard input, and collects what it wrote.
#ifndef QUILLON_TESTS_CLI_PROGRAM_RUNNER_H
#define QUILLON_TESTS_CLI_PROGRAM_RUNNER_H

#include <string>
#include <vector>

namespace quillon::test {

struct ProgramResult {
    int exit_status = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs program with args (argv[1..]); input is given as its standard input.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input);

// As RunProgram, with standard error a terminal (a pseudo-terminal whose output is collected in err).
ProgramResult RunProgramWithTerminalStderr(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& input);

// Splits text into lines (without their newlines).
std::vector<std::string> Lines(const std::string& text);

// Fields of a line separated by blanks or commas.
std::vector<std::string> Words(const std::string& line);

}  // namespace quillon::test

#endif  // QUILLON_TESTS_CLI_PROGRAM_RUNNER_H
