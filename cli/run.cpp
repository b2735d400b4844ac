// Streaming: large reads and writes straight on the file descriptors, lines cut out of the read
// buffer in place, every output line formatted into the write buffer. Memory stays the size of the
// buffers whatever the size of the input. A batch's lines stay in the buffer they were read into:
// the batch takes that buffer and leaves the reader its own, so the lines are not copied again on
// the one path every thread takes in turn.
#include "run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "line_ends.h"
#include "quillon/version.h"

namespace quillon::cli {
namespace {

constexpr size_t kReadSize = 1 << 20;   // bytes a read buffer holds
constexpr size_t kWriteSize = 1 << 20;  // bytes per write
constexpr size_t kMaxLine = kReadSize;  // a longer line is reported and skipped
// Bytes per read, as many as a batch takes (kBatchBytes below): after a batch is cut out of what was
// read, about one line is left over, to move into the buffer the reader goes on with.
constexpr size_t kReadStep = 128 * 1024;
constexpr size_t kShownLineLength = 200;  // characters of a bad line quoted in its error line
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

// The output: whole lines gathered into large writes. After a write fails, nothing more is
// written, and the run stops at its next batch (see Run).
class Output {
public:
    Output() : buffer_(new char[kWriteSize + text::kMaxOutputLine]), end_(buffer_.get()) {}
    // Room for one line of at most kMaxOutputLine characters.
    char* Reserve() {
        if (static_cast<size_t>(end_ - buffer_.get()) >= kWriteSize) Flush();
        return end_;
    }
    void Commit(char* end) { end_ = end; }
    // Copies text, which may be a whole input line (up to the read buffer's size) and so need not
    // fit in the room Reserve keeps: a longer text goes out on its own after what is buffered.
    void Put(std::string_view text) {
        if (text.empty()) return;  // its data may be null, which memcpy must not be given
        if (text.size() > text::kMaxOutputLine) {
            Flush();
            Write(text.data(), text.size());
            return;
        }
        char* p = Reserve();
        std::memcpy(p, text.data(), text.size());
        end_ = p + text.size();
    }
    void Flush() {
        Write(buffer_.get(), static_cast<size_t>(end_ - buffer_.get()));
        end_ = buffer_.get();
    }
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // errno of the write that failed

private:
    void Write(const char* data, size_t size) {
        if (error_ == 0 && !WriteAll(STDOUT_FILENO, data, size)) error_ = errno != 0 ? errno : EIO;
    }

    std::unique_ptr<char[]> buffer_;
    char* end_;
    int error_ = 0;
};

// Cuts runs of whole lines out of large reads of one file descriptor. A line that does not fit in
// the buffer is returned as too long and skipped up to its end.
class LineReader {
public:
    LineReader() : buffer_(new char[kReadSize]) {}
    void Start(int fd) {
        fd_ = fd;
        begin_ = end_ = 0;
        eof_ = false;
        error_ = 0;
        bytes_read_ = 0;
        open_cr_ = false;
    }
    // The next run of whole lines, line ends included, of at most limit bytes and max_lines lines
    // when the lines allow (a single longer line comes alone); false at the end of the input.
    // *lines_in_run is its number of lines and *has_cr whether a carriage return is in it. A line
    // longer than the buffer comes alone as too long, without its text.
    bool NextLines(std::size_t limit, std::size_t max_lines, std::string_view* lines, std::size_t* lines_in_run,
                   bool* has_cr, bool* too_long) {
        *too_long = false;
        *has_cr = false;
        while (true) {
            // The run before ended with a carriage return whose line feed, if any, comes now.
            if (open_cr_ && (begin_ < end_ || eof_)) {
                if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
                open_cr_ = false;
            }
            const char* start = buffer_.get() + begin_;
            const std::size_t available = end_ - begin_;
            if (!open_cr_ && available > 0) {
                const std::size_t window = available < limit ? available : limit;
                bool open_cr = false;
                std::size_t length = LastLineEnd(start, window, available, &open_cr);
                if (length == 0 && available > window) {
                    // The first line is longer than the window: it comes alone.
                    const std::size_t first = FirstLineEnd(start + window, available - window, &open_cr);
                    if (first > 0) length = window + first;
                }
                if (length > 0) {
                    std::size_t count = CountLineEnds(start, length, has_cr);
                    if (count > max_lines) {
                        length = FirstLines(start, length, max_lines);
                        count = max_lines;
                        open_cr = false;  // the run now ends inside what was read
                        *has_cr = std::memchr(start, '\r', length) != nullptr;
                    }
                    *lines = std::string_view(start, length);
                    *lines_in_run = count;
                    begin_ += length;
                    open_cr_ = open_cr;
                    return true;
                }
                if (eof_) {
                    *lines = std::string_view(start, available);  // the last line, without a line end
                    *lines_in_run = 1;
                    begin_ = end_;
                    return true;
                }
            }
            if (eof_ && begin_ == end_) return false;
            if (begin_ == 0 && end_ == kReadSize) {
                // No line end in a whole buffer: the line is too long. Skip to its end.
                end_ = 0;
                SkipLine();
                *too_long = true;
                *lines = std::string_view();
                *lines_in_run = 1;
                return true;
            }
            Refill();
        }
    }
    int error() const { return error_; }
    // Bytes read of the input given to Start.
    unsigned long long bytes_read() const { return bytes_read_; }

    // Bytes read and not yet returned.
    std::size_t unread() const { return end_ - begin_; }
    // Gives the buffer that holds the run NextLines returned last (which stays where it is) for
    // another of kReadSize bytes, into which the bytes not yet returned move.
    void Exchange(std::unique_ptr<char[]>& other) {
        if (end_ > begin_) std::memcpy(other.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        std::swap(buffer_, other);
    }

private:
    // Keeps the unfinished line at the start of the buffer and reads more behind it.
    void Refill() {
        if (begin_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        while (true) {
            const ssize_t n = ::read(fd_, buffer_.get() + end_, std::min(kReadSize - end_, kReadStep));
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
            return;
        }
    }

    // After a too-long line's first buffer was dropped: drops the rest of it, up to and with its
    // line end.
    void SkipLine() {
        while (true) {
            bool open_cr = false;
            const std::size_t length = FirstLineEnd(buffer_.get() + begin_, end_ - begin_, &open_cr);
            if (length > 0) {
                begin_ += length;
                open_cr_ = open_cr;
                return;
            }
            begin_ = end_ = 0;
            if (eof_) return;
            Refill();
        }
    }

    std::unique_ptr<char[]> buffer_;
    int fd_ = -1;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    bool open_cr_ = false;  // the last run ended with a carriage return that a line feed may follow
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

// Bytes of whole lines per batch: enough work to keep a worker busy (some five thousand lines),
// little enough that all batches in flight stay small. A batch keeps a few hundred bytes for each
// of its lines, good or bad, so short lines are taken at most kBatchLines at a time: memory stays
// a few megabytes a thread however short the lines. A thread has two batches of this size (see Run).
constexpr std::size_t kBatchBytes = kReadStep;
constexpr std::size_t kBatchLines = 8192;

// One input of the run.
struct Input {
    int fd;
    std::string name;
    bool sized;  // a regular file, whose size is in the total the progress bar counts toward
};

// Cuts the inputs, one after the other, into batches of whole lines. Every input ends with an
// empty batch marked as its last, which carries the input's read error, if any.
class BatchReader {
public:
    explicit BatchReader(const std::vector<Input>& inputs) : inputs_(inputs) {}

    // The next batch; false when every input has been read. Only whole lines are cut here, in one
    // piece; the worker finds the lines in them.
    bool Fill(Batch& batch) {
        if (current_ >= inputs_.size()) return false;
        if (!started_) {
            reader_.Start(inputs_[current_].fd);
            started_ = true;
            first_ = true;
            lines_ = 0;
        }
        batch.ClearInput();
        batch.input = current_;
        batch.starts_input = first_;
        batch.first_line = lines_ + 1;
        first_ = false;
        std::string_view lines;
        std::size_t count = 0;
        bool has_cr = false, too_long = false;
        if (!reader_.NextLines(kBatchBytes, kBatchLines, &lines, &count, &has_cr, &too_long)) {
            batch.ends_input = true;
            batch.read_error = reader_.error();
            ++current_;
            started_ = false;
        } else {
            batch.too_long_line = too_long;
            batch.has_cr = has_cr;
            if (batch.buffer == nullptr) batch.buffer.reset(new char[kReadSize]);
            if (!lines.empty() && lines.size() >= reader_.unread()) {
                // The usual case: the run is most of what was read. The batch takes the buffer the
                // run lies in, and the few bytes after it move into the batch's old one.
                reader_.Exchange(batch.buffer);
                batch.text = lines;
            } else if (!lines.empty()) {
                // A short run ahead of more read (lines cut at kBatchLines, a pipe's small reads).
                std::memcpy(batch.buffer.get(), lines.data(), lines.size());
                batch.text = std::string_view(batch.buffer.get(), lines.size());
            }
            // Counted here, in input order, so that every line's number is known to its worker.
            lines_ += count;
        }
        batch.bytes_read = reader_.bytes_read();
        return true;
    }

private:
    const std::vector<Input>& inputs_;
    LineReader reader_;
    std::size_t current_ = 0;
    bool started_ = false;
    bool first_ = false;            // the next batch is its input's first
    unsigned long long lines_ = 0;  // lines of the current input cut so far
};

}  // namespace

int Run(const Options& options) {
    LineConverter converter;
    std::string error;
    if (!converter.Open(options.from, options.to, options.style, &error)) {
        std::fprintf(stderr, "quillon-convert: %s\n", error.c_str());
        return kUsageError;
    }

    // Open every input first: a missing file is a usage error, found before any output.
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

    BatchReader reader(inputs);
    Output output;
    Progress progress(options.progress && !options.files.empty(), total_bytes);
    const bool flush_before_errors = ::isatty(STDOUT_FILENO);
    unsigned long long failures = 0;
    unsigned long long outside_points = 0;  // converted, but outside a datum shift's area of use
    std::string first_outside;              // where the first of them was
    unsigned long long maybe_band_s = 0;    // read as southern where band S would put them in the north
    std::string first_maybe_band_s;
    unsigned long long done_before = 0;
    bool read_failed = false;

    // Puts out a converted batch: its text, with each failure's error line on standard error at
    // its place. False once a failure stops the run.
    const auto write = [&](const Batch& batch) {
        const Input& in = inputs[batch.input];
        std::size_t written = 0;
        for (const Batch::Failure& failure : batch.failures) {
            output.Put(std::string_view(batch.out.data() + written, failure.out_offset - written));
            written = failure.out_offset;
            ++failures;
            if (flush_before_errors) output.Flush();
            progress.Clear();
            const std::string_view line = batch.Line(failure.line);
            const size_t shown = line.size() < kShownLineLength ? line.size() : kShownLineLength;
            std::fprintf(stderr, "%s:%llu: \"%s%s\": %s\n", in.name.c_str(), batch.first_line + failure.line,
                         text::Visible(line.substr(0, shown)).c_str(), line.size() > shown ? "..." : "",
                         text::Visible(batch.Reason(failure)).c_str());
            if (options.on_error == OnError::kStop || output.failed()) return false;
        }
        output.Put(std::string_view(batch.out.data() + written, batch.out.size() - written));
        if (batch.outside_points > 0 && outside_points == 0) {
            first_outside = in.name + ":" + std::to_string(batch.first_line + batch.first_outside_line);
        }
        outside_points += batch.outside_points;
        if (batch.maybe_band_s > 0 && maybe_band_s == 0) {
            first_maybe_band_s = in.name + ":" + std::to_string(batch.first_line + batch.first_maybe_band_s_line);
        }
        maybe_band_s += batch.maybe_band_s;
        // Output that cannot be written (a full disk, a reader that went away while SIGPIPE is
        // ignored) ends the run: converting the rest would only be thrown away.
        if (output.failed()) return false;
        if (in.sized) progress.Update(done_before + batch.bytes_read);
        if (batch.ends_input) {
            if (batch.read_error != 0) {
                progress.Clear();
                std::fprintf(stderr, "quillon-convert: error reading %s: %s\n", in.name.c_str(),
                             std::strerror(batch.read_error));
                read_failed = true;
            }
            if (in.sized) done_before += batch.bytes_read;
        }
        return true;
    };
    const char* marker = options.on_error == OnError::kMark ? kMarker : nullptr;
    const auto convert = [&](Batch& batch) {
        batch.Split();
        converter.ConvertBatch(batch, kMaxLine - 1, marker, options.skip_header);
    };

    // Every thread in turn takes the next batch of input and converts it. The batches are written
    // in input order by whichever thread finishes the one next due: it writes that one and every
    // later one already converted. A thread whose batch is not yet due leaves it converted and goes
    // on with another, so it does not stand idle while the thread before it finishes (its batch
    // took longer, or the system ran something else on its processor for a while). There are two
    // batches for each thread, each half the size one batch per thread would be, so memory stays
    // the same; with one thread there is one. Reading and writing are each one thread at a time;
    // the conversions run side by side.
    const unsigned hardware = std::thread::hardware_concurrency();
    const int threads = options.threads > 0 ? options.threads : static_cast<int>(hardware > 0 ? hardware : 1);
    const std::size_t batch_count = threads == 1 ? 1 : 2 * static_cast<std::size_t>(threads);
    std::vector<std::unique_ptr<Batch>> batches;
    std::vector<Batch*> free_batches;  // not holding input: a thread takes one to read into
    for (std::size_t i = 0; i < batch_count; ++i) {
        batches.push_back(std::make_unique<Batch>());
        free_batches.push_back(batches.back().get());
    }
    // Converted batches not yet written, at their ticket modulo batch_count: at most batch_count
    // tickets are out at once, so none shares a place.
    std::vector<Batch*> converted(batch_count, nullptr);
    std::mutex read_mutex, write_mutex;  // write_mutex also guards free_batches and converted
    std::condition_variable batch_freed;
    unsigned long long next_ticket = 0, next_to_write = 0;
    std::atomic<bool> stopped{false};
    const auto stop = [&] {
        stopped.store(true);
        batch_freed.notify_all();
    };
    const auto work = [&] {
        while (!stopped.load()) {
            Batch* batch = nullptr;
            {
                std::unique_lock<std::mutex> lock(write_mutex);
                batch_freed.wait(lock, [&] { return !free_batches.empty() || stopped.load(); });
                if (stopped.load()) return;
                batch = free_batches.back();
                free_batches.pop_back();
            }
            unsigned long long ticket = 0;
            bool more = false;
            {
                std::lock_guard<std::mutex> lock(read_mutex);
                more = reader.Fill(*batch);
                if (more) ticket = next_ticket++;
            }
            if (!more) {
                // Every batch read has its ticket: the threads holding them write them.
                std::lock_guard<std::mutex> lock(write_mutex);
                free_batches.push_back(batch);
                return;
            }
            convert(*batch);
            std::size_t freed = 0;
            {
                std::lock_guard<std::mutex> lock(write_mutex);
                if (stopped.load()) return;
                converted[ticket % batch_count] = batch;
                // Write what is due: this batch if its turn has come, and those converted after it.
                while (Batch* due = converted[next_to_write % batch_count]) {
                    converted[next_to_write % batch_count] = nullptr;
                    ++next_to_write;
                    const bool go_on = write(*due);
                    free_batches.push_back(due);
                    ++freed;
                    if (!go_on) {
                        stop();  // a stop: the batches after it are not wanted
                        break;
                    }
                }
            }
            if (freed > 1) {
                batch_freed.notify_all();
            } else if (freed == 1) {
                batch_freed.notify_one();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    close_inputs();
    progress.Update(done_before);
    progress.Finish();
    output.Flush();
    if (output.failed()) {
        std::fprintf(stderr, "quillon-convert: error writing standard output: %s\n", std::strerror(output.error()));
        return kOutputFailed;
    }
    // Converted all the same, but with a shift not made for where they lie: said once, at the end.
    if (outside_points > 0) {
        std::fprintf(stderr,
                     "quillon-convert: %llu point%s (the first at %s) lay outside the area of use of a datum "
                     "shift: converted, but less accurate than its published figures say\n",
                     outside_points, outside_points == 1 ? "" : "s", first_outside.c_str());
    }
    // A zone letter S is the southern hemisphere, as quillon-convert writes it; where it could as
    // well be the latitude band S of a receiver's display, the points are placed in the south all
    // the same, and that is said, with the way to read the letters as bands.
    if (maybe_band_s > 0) {
        std::fprintf(stderr,
                     "quillon-convert: %llu point%s (the first at %s) with the zone letter S %s read as the southern "
                     "hemisphere, but as the latitude band S (32 to 40 N) %s lie in the north: if the letters are "
                     "latitude bands, convert with --bands\n",
                     maybe_band_s, maybe_band_s == 1 ? "" : "s", first_maybe_band_s.c_str(),
                     maybe_band_s == 1 ? "was" : "were", maybe_band_s == 1 ? "it would" : "they would");
    }
    return (failures == 0 && !read_failed) ? kAllConverted : kSomeFailed;
}

namespace {

// A text the run prints and stops: written whole and flushed, or the failure said (a full disk, a
// closed pipe while SIGPIPE is ignored) and exit status 2, as for the converted lines.
int PrintAndStop(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written) return kAllConverted;
    std::fprintf(stderr, "quillon-convert: error writing standard output: %s\n", std::strerror(errno));
    return kOutputFailed;
}

}  // namespace

int Main(int argc, const char* const* argv) {
    Options options;
    std::string error;
    switch (ParseOptions(argc, argv, &options, &error)) {
    case Parsed::kHelp: return PrintAndStop(HelpText());
    case Parsed::kVersion: return PrintAndStop(std::string("quillon-convert ") + QUILLON_VERSION + "\n");
    case Parsed::kList: return PrintAndStop(options.list == "datums" ? SE_DatumList() : SE_SystemList());
    case Parsed::kUsageError:
        std::fprintf(stderr, "quillon-convert: %s\nTry 'quillon-convert --help'.\n", error.c_str());
        return kUsageError;
    case Parsed::kRun: break;
    }
    return Run(options);
}

}  // namespace quillon::cli
