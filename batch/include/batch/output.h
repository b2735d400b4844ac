// Output to a file descriptor in large writes: whole lines gathered into a buffer of a megabyte
// and written when it is full, on Flush, or at once for a text too long to gather. After a write
// fails nothing more is written, and failed() says so (the pipeline then stops at its next call).
#ifndef QUILLON_BATCH_OUTPUT_H
#define QUILLON_BATCH_OUTPUT_H

#include <cstddef>
#include <memory>
#include <string_view>

namespace quillon::batch {

class Output {
public:
    // Writes to fd, which the caller keeps open until the last Flush and closes.
    explicit Output(int fd);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Copies text, which may be a whole input line (up to the reader's megabyte): a text longer
    // than what a buffer gathers goes out on its own after what is buffered.
    void Put(std::string_view text);
    void Flush();
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // errno of the write that failed

private:
    void Write(const char* data, std::size_t size);

    int fd_;
    std::unique_ptr<char[]> buffer_;
    char* end_;
    int error_ = 0;
};

// Writes size bytes at data to fd, again after a short write or an interrupted one; false, with
// errno set, when a write fails.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace quillon::batch

#endif  // QUILLON_BATCH_OUTPUT_H
