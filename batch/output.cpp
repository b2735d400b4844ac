// Large writes straight on the file descriptor: one system call for a megabyte of lines.
#include <batch/output.h>

#include <text/line_writer.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillon::batch {
namespace {

constexpr std::size_t kWriteSize = 1 << 20;  // bytes per write

}  // namespace

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

Output::Output(int fd) : fd_(fd), buffer_(new char[kWriteSize + text::kMaxOutputLine]), end_(buffer_.get()) {}

void Output::Put(std::string_view text) {
    if (text.empty()) return;  // its data may be null, which memcpy must not be given
    if (text.size() > text::kMaxOutputLine) {
        Flush();
        Write(text.data(), text.size());
        return;
    }
    if (static_cast<std::size_t>(end_ - buffer_.get()) >= kWriteSize) Flush();
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
}

void Output::Flush() {
    Write(buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get()));
    end_ = buffer_.get();
}

void Output::Write(const char* data, std::size_t size) {
    if (error_ == 0 && !WriteAll(fd_, data, size)) error_ = errno != 0 ? errno : EIO;
}

}  // namespace quillon::batch
