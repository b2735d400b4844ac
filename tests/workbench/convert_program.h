// quillon-convert run over a text, as the oracle of what the workbench writes for the same lines:
// its standard output byte for byte, and what it says on standard error.
#ifndef QUILLON_TESTS_WORKBENCH_CONVERT_PROGRAM_H
#define QUILLON_TESTS_WORKBENCH_CONVERT_PROGRAM_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace quillon::workbench {

struct ProgramRun {
    std::string out, err;
};

// Runs quillon-convert with the given arguments over text (as a file named `name` in the test's
// scratch folder, which standard error names in its messages).
inline ProgramRun RunConvertProgram(const std::string& text, const std::string& arguments,
                                    const std::string& name = "points.txt") {
    // Files of the test's own: CTest runs the tests of a program side by side.
    const std::string folder = testing::TempDir() + "workbench_" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                               std::to_string(getpid());
    const std::string input = folder + "_" + name, errors = folder + "_stderr.txt";
    {
        std::ofstream out(input, std::ios::binary);
        out << text;
    }
    const std::string command =
        std::string(QUILLON_CONVERT_PATH) + " " + arguments + " '" + input + "' 2>'" + errors + "'";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        char buffer[1 << 16];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        pclose(pipe);
    }
    std::ifstream err(errors, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::remove(input.c_str());
    std::remove(errors.c_str());
    return run;
}

}  // namespace quillon::workbench

#endif  // QUILLON_TESTS_WORKBENCH_CONVERT_PROGRAM_H
