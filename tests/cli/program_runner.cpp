#include "program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quillon::test {
namespace {

std::string TempPath(const char* what) {
    std::string path =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/quillon-cli-" + what + "-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs program with its standard input read from input and its standard output (and, unless
// terminal is true, its standard error) written to files. With terminal, standard error is the
// far side of a pseudo-terminal whose output is collected instead.
ProgramResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  bool terminal) {
    int master = -1;
    std::string slave_name;
    if (terminal) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname(master) == nullptr) {
            if (master >= 0) ::close(master);
            return ProgramResult{};
        }
        slave_name = ::ptsname(master);
    }
    const std::string in_path = TempPath("in");
    const std::string out_path = TempPath("out");
    const std::string err_path = TempPath("err");
    {
        std::ofstream in(in_path, std::ios::binary);
        in << input;
    }
    ProgramResult result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (terminal) ::close(master);
        const int in = ::open(in_path.c_str(), O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_TRUNC);
        const int err =
            terminal ? ::open(slave_name.c_str(), O_RDWR | O_NOCTTY) : ::open(err_path.c_str(), O_WRONLY | O_TRUNC);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    std::string terminal_text;
    if (terminal) {
        // The terminal reads until the program has exited and closed its side (then EIO).
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0) terminal_text.append(buffer, static_cast<size_t>(n));
        ::close(master);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    result.out = ReadFile(out_path);
    result.err = terminal ? terminal_text : ReadFile(err_path);
    std::remove(in_path.c_str());
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
    return Run(program, args, input, false);
}

ProgramResult RunProgramWithTerminalStderr(const std::string& program, const std::vector<std::string>& args,
                                           const std::string& input) {
    return Run(program, args, input, true);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

}  // namespace quillon::test
