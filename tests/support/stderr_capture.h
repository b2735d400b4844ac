// Captures what the process writes to standard error (file descriptor 2) while an object lives,
// so a test can compare the library's diagnostics word for word.
#pragma once

#include <string>

namespace quillon::test {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written since construction (or the previous Take), and starts afresh.
    std::string Take();

private:
    void Restore();
    int saved_fd_ = -1;
    int capture_fd_ = -1;
    long read_offset_ = 0;
};

}  // namespace quillon::test
