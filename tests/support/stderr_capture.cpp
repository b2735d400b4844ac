#include "stderr_capture.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace quillon::test {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    char path[] = "/tmp/quillon-stderr-XXXXXX";
    capture_fd_ = mkstemp(path);
    if (capture_fd_ < 0) throw std::runtime_error("cannot create a capture file");
    unlink(path);
    saved_fd_ = dup(STDERR_FILENO);
    dup2(capture_fd_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    Restore();
    close(capture_fd_);
}

void StderrCapture::Restore() {
    if (saved_fd_ < 0) return;
    std::fflush(stderr);
    dup2(saved_fd_, STDERR_FILENO);
    close(saved_fd_);
    saved_fd_ = -1;
}

std::string StderrCapture::Take() {
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = pread(capture_fd_, buffer, sizeof buffer, read_offset_);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        read_offset_ += n;
    }
    return text;
}

}  // namespace quillon::test
