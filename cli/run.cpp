// Streaming: large reads and writes straight on the file descriptors, lines cut out of the read
// buffer in place, every output line formatted into the write buffer. Memory stays the size of the
// two buffers whatever the size of the input.
#include "run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace quillon::cli {
namespace {

constexpr size_t kReadSize = 1 << 20;   // bytes per read
constexpr size_t kWriteSize = 1 << 20;  // bytes per write
constexpr size_t kMaxLine = kReadSize;  // a longer line is reported and skipped
constexpr int kShownLineLength = 200;   // characters of a bad line quoted in its error line
constexpr const char kMarker[] = "ERROR\n";

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

class Output {
public:
    Output() : buffer_(new char[kWriteSize + kMaxOutputLine]), end_(buffer_.get()) {}
    // Room for one line of at most kMaxOutputLine characters.
    char* Reserve() {
        if (static_cast<size_t>(end_ - buffer_.get()) >= kWriteSize) Flush();
        return end_;
    }
    void Commit(char* end) { end_ = end; }
    // Copies text, which may be a whole input line (up to the read buffer's size) and so need not
    // fit in the room Reserve keeps: a longer text goes out on its own after what is buffered.
    void Put(std::string_view text) {
        if (text.size() > kMaxOutputLine) {
            Flush();
            if (!WriteAll(STDOUT_FILENO, text.data(), text.size())) failed_ = true;
            return;
        }
        char* p = Reserve();
        std::memcpy(p, text.data(), text.size());
        end_ = p + text.size();
    }
    void Flush() {
        if (!WriteAll(STDOUT_FILENO, buffer_.get(), static_cast<size_t>(end_ - buffer_.get()))) failed_ = true;
        end_ = buffer_.get();
    }
    bool failed() const { return failed_; }

private:
    std::unique_ptr<char[]> buffer_;
    char* end_;
    bool failed_ = false;
};

// Cuts lines out of large reads of one file descriptor. A line that does not fit in the buffer
// is returned as too long and skipped up to its end.
class LineReader {
public:
    explicit LineReader(char* buffer) : buffer_(buffer) {}
    void Start(int fd) {
        fd_ = fd;
        begin_ = end_ = 0;
        eof_ = false;
        error_ = 0;
        bytes_read_ = 0;
    }
    // Next line without its newline; false at the end of the input.
    bool Next(std::string_view* line, bool* too_long) {
        *too_long = false;
        bool skipping = false;
        while (true) {
            const char* start = buffer_ + begin_;
            const void* newline = std::memchr(start, '\n', end_ - begin_);
            if (newline != nullptr) {
                const size_t length = static_cast<size_t>(static_cast<const char*>(newline) - start);
                begin_ += length + 1;
                if (skipping) {
                    *too_long = true;
                    *line = std::string_view();
                } else {
                    *line = std::string_view(start, length);
                }
                return true;
            }
            if (eof_) {
                if (begin_ == end_ && !skipping) return false;
                *too_long = skipping;
                *line = skipping ? std::string_view() : std::string_view(start, end_ - begin_);
                begin_ = end_;
                return true;
            }
            // Keep the unfinished line, then read more behind it.
            if (begin_ > 0) {
                std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
                end_ -= begin_;
                begin_ = 0;
            }
            if (end_ == kReadSize) {  // no newline in a whole buffer: drop what is there
                skipping = true;
                end_ = 0;
            }
            const ssize_t n = ::read(fd_, buffer_ + end_, kReadSize - end_);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
                eof_ = true;
            } else if (n == 0) {
                eof_ = true;
            } else {
                end_ += static_cast<size_t>(n);
                bytes_read_ += static_cast<size_t>(n);
            }
        }
    }
    int error() const { return error_; }
    // Bytes read of the input given to Start.
    unsigned long long bytes_read() const { return bytes_read_; }

private:
    char* buffer_;
    int fd_ = -1;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    int error_ = 0;
    unsigned long long bytes_read_ = 0;
};

class Progress {
public:
    Progress(bool wanted, unsigned long long total)
        : active_(wanted && total > 0 && ::isatty(STDERR_FILENO)), total_(total) {}
    void Update(unsigned long long done) {
        if (!active_) return;
        const int percent = static_cast<int>(done * 100 / total_);
        if (percent == shown_) return;
        shown_ = percent;
        constexpr int kWidth = 40;
        char bar[kWidth + 1];
        const int filled = percent * kWidth / 100;
        for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : ' ';
        bar[kWidth] = '\0';
        std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
        std::fflush(stderr);
    }
    // Clears the bar so that an error line starts at the left edge.
    void Clear() {
        if (active_ && shown_ >= 0) std::fputs("\r\x1b[K", stderr);
        shown_ = -1;
    }
    void Finish() {
        if (active_ && shown_ >= 0) std::fputs("\n", stderr);
    }

private:
    bool active_;
    unsigned long long total_;
    int shown_ = -1;
};

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

bool IsComment(std::string_view line) {
    for (char c : line) {
        if (c == '#') return true;
        if (c != ' ' && c != '\t') return false;
    }
    return false;
}

}  // namespace

int Run(const Options& options) {
    LineConverter converter;
    std::string error;
    if (!converter.Open(options.from, options.to, options.style, &error)) {
        std::fprintf(stderr, "quillon-convert: %s\n", error.c_str());
        return kUsageError;
    }

    // Open every input first: a missing file is a usage error, found before any output.
    struct Input {
        int fd;
        std::string name;
        bool sized;  // a regular file, whose size is in the total the progress bar counts toward
    };
    std::vector<Input> inputs;
    unsigned long long total_bytes = 0;
    auto close_inputs = [&inputs]() {
        for (const Input& in : inputs) {
            if (in.fd != STDIN_FILENO) ::close(in.fd);
        }
    };
    if (options.files.empty()) inputs.push_back({STDIN_FILENO, "<stdin>", false});
    for (const std::string& file : options.files) {
        if (file == "-") {
            inputs.push_back({STDIN_FILENO, "<stdin>", false});
            continue;
        }
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "quillon-convert: cannot open %s: %s\n", file.c_str(), std::strerror(errno));
            close_inputs();
            return kUsageError;
        }
        struct stat st {};
        const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (sized) total_bytes += static_cast<unsigned long long>(st.st_size);
        inputs.push_back({fd, file, sized});
    }

    std::unique_ptr<char[]> read_buffer(new char[kReadSize]);
    LineReader reader(read_buffer.get());
    Output output;
    Progress progress(options.progress && !options.files.empty(), total_bytes);
    const bool flush_before_errors = ::isatty(STDOUT_FILENO);
    unsigned long long failures = 0;
    unsigned long long done_before = 0;
    bool stopped = false;
    bool read_failed = false;
    char reason[kReasonSize];

    for (const Input& in : inputs) {
        reader.Start(in.fd);
        unsigned long long line_number = 0;
        std::string_view line;
        bool too_long = false;
        while (!stopped && reader.Next(&line, &too_long)) {
            ++line_number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (in.sized && (line_number & 0xFFFF) == 0) progress.Update(done_before + reader.bytes_read());

            char* out = output.Reserve();
            char* end = nullptr;
            if (too_long) {
                std::snprintf(reason, sizeof reason, "the line is longer than %zu bytes", kMaxLine - 1);
            } else if (IsBlankLine(line) || IsComment(line)) {
                output.Put(line);
                output.Put("\n");
                continue;
            } else {
                end = converter.Convert(line, out, reason);
            }
            if (end != nullptr) {
                output.Commit(end);
                continue;
            }

            ++failures;
            if (flush_before_errors) output.Flush();
            progress.Clear();
            const int shown = static_cast<int>(line.size() < kShownLineLength ? line.size() : kShownLineLength);
            std::fprintf(stderr, "%s:%llu: \"%.*s%s\": %s\n", in.name.c_str(), line_number, shown, line.data(),
                         line.size() > static_cast<size_t>(shown) ? "..." : "", reason);
            if (options.on_error == OnError::kMark) output.Put(kMarker);
            if (options.on_error == OnError::kStop) stopped = true;
        }
        if (reader.error() != 0) {
            progress.Clear();
            std::fprintf(stderr, "quillon-convert: error reading %s: %s\n", in.name.c_str(),
                         std::strerror(reader.error()));
            read_failed = true;
        }
        if (in.sized) done_before += reader.bytes_read();
        if (stopped) break;
    }
    close_inputs();
    progress.Update(done_before);
    progress.Finish();
    output.Flush();
    if (output.failed()) {
        std::fprintf(stderr, "quillon-convert: error writing standard output: %s\n", std::strerror(errno));
        return kSomeFailed;
    }
    return (failures == 0 && !read_failed) ? kAllConverted : kSomeFailed;
}

int Main(int argc, const char* const* argv) {
    Options options;
    std::string error;
    switch (ParseOptions(argc, argv, &options, &error)) {
    case Parsed::kHelp: std::fputs(HelpText(), stdout); return kAllConverted;
    case Parsed::kUsageError:
        std::fprintf(stderr, "quillon-convert: %s\nTry 'quillon-convert --help'.\n", error.c_str());
        return kUsageError;
    case Parsed::kRun: break;
    }
    return Run(options);
}

}  // namespace quillon::cli
