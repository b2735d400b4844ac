// A batch of input lines and everything made from them: the lines are read into it in order, a
// worker converts it as a whole (its points through one array call), and the writer puts out its
// text and its error lines in order. Batches are reused, so their buffers grow to their working
// size once and memory stays flat.
#ifndef QUILLON_BATCH_BATCH_H
#define QUILLON_BATCH_BATCH_H

#include <batch/systems.h>

#include <quillon/se_types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::batch {

// Output text that grows without clearing the room it takes: the room for a line is taken before
// the line is written into it, and a vector would zero those bytes for every line.
class Text {
public:
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    const char* data() const { return buffer_.get(); }
    // Room for n more bytes at the end; what is written there counts once Commit says how far.
    char* Room(std::size_t n) {
        if (size_ + n > capacity_) {
            const std::size_t capacity = size_ + n > 2 * capacity_ ? size_ + n : 2 * capacity_;
            std::unique_ptr<char[]> bigger(new char[capacity]);
            if (size_ > 0) std::memcpy(bigger.get(), buffer_.get(), size_);
            buffer_ = std::move(bigger);
            capacity_ = capacity;
        }
        return buffer_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }
    // n bytes at the end, counted at once.
    char* Append(std::size_t n) {
        char* p = Room(n);
        size_ += n;
        return p;
    }

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct Batch {
    // ---- Filled by the reader: whole lines as read, line ends included, in a buffer the batch
    // owns (the reader's size: the reader and the batches hand buffers to each other).
    std::unique_ptr<char[]> buffer;
    std::string_view text;
    bool has_cr = false;                // text holds a carriage return (else every line ends at a line feed)
    bool too_long_line = false;         // instead of text: one line longer than the read buffer
    bool starts_input = false;          // the first batch of its input
    unsigned long long first_line = 1;  // number of its first line in its input
    std::size_t input = 0;              // which input the lines come from
    unsigned long long bytes_read = 0;  // bytes of the input read when the batch was cut
    unsigned long long offset = 0;      // where text begins in its input
    bool ends_input = false;            // the last batch of its input
    int read_error = 0;                 // errno of a failed read, reported after the batch

    // ---- Split by the worker: where each line begins and ends in text (without its line end),
    // and whether it was too long.
    std::vector<std::size_t> line_begin, line_end;
    std::vector<std::uint8_t> too_long;

    // ---- Made by the worker.
    std::vector<SE_COORD_3D> points;   // the points of the lines that have one, in order
    std::vector<SE_COORD_3D> results;  // their conversions
    std::vector<std::uint8_t> has_height;
    std::vector<std::string_view> rest;  // what follows each point's fields in its line, copied
    std::vector<SE_COORD_STATUS_CODE> statuses;
    TransformWork work{SE_CreateTransformWork()};  // the transformation's room, and its refusals
    std::vector<double> accuracy;                  // each point's 90% horizontal and vertical errors
    std::vector<std::uint8_t> outside;             // 1 for a point outside a datum shift's area of use
    std::size_t outside_points = 0;                // how many of the batch's converted points are,
    std::size_t first_outside_line = 0;            // and the first one's line in the batch
    // Points whose zone letter S was read as the southern hemisphere where band S would put them
    // at 32..40 N (UtmLetter), and the first one's line in the batch.
    std::size_t maybe_band_s = 0;
    std::size_t first_maybe_band_s_line = 0;
    std::vector<std::int32_t> point_of_line;  // index in points, or -1 (copied, or unreadable)
    // The lines with the point's columns first, one after the other, where columns are chosen, and
    // where each ends in it.
    std::string laid_out;
    std::vector<std::size_t> laid_out_end;
    Text out;  // the output text
    struct Failure {
        std::size_t line;        // index in the batch
        std::size_t out_offset;  // where in out its marker (if any) begins
        std::size_t reason;      // where in reasons its reason begins
    };
    std::vector<Failure> failures;   // every failed line, in order
    std::vector<Failure> bad_lines;  // the lines that could not be read (scratch)
    // The failures' reasons, one after the other, each ended by a NUL: a file of nothing but bad
    // lines keeps one buffer of their text, not an allocation for each.
    std::string reasons;

    std::size_t lines() const { return line_end.size(); }
    std::string_view Line(std::size_t i) const {
        return std::string_view(text.data() + line_begin[i], line_end[i] - line_begin[i]);
    }
    // Keeps a reason and returns where it begins in reasons.
    std::size_t AddReason(const char* reason) {
        const std::size_t at = reasons.size();
        reasons.append(reason);
        reasons.push_back('\0');
        return at;
    }
    const char* Reason(const Failure& failure) const { return reasons.c_str() + failure.reason; }
    void ClearInput() {
        text = {};
        has_cr = false;
        too_long_line = false;
        starts_input = false;
        ends_input = false;
        read_error = 0;
    }
    // Finds the lines in text, for the worker: a line ends at a line feed, a carriage return and a
    // line feed, a carriage return alone (as old Mac files and some instruments end lines), or the
    // end of the text.
    void Split() {
        line_begin.clear();
        line_end.clear();
        too_long.clear();
        if (too_long_line) {
            line_begin.push_back(0);
            line_end.push_back(0);
            too_long.push_back(1);
            return;
        }
        const char* data = text.data();
        const std::size_t size = text.size();
        std::size_t begin = 0;
        // A UTF-8 byte-order mark at the start of an input is not part of its first line.
        if (starts_input && size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) begin = 3;
        // The next line feed and the next carriage return, each looked for again only once the
        // lines have passed it: every byte is read once for each.
        const auto next = [data, size](char c, std::size_t from) {
            const void* at = from < size ? std::memchr(data + from, c, size - from) : nullptr;
            return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - data) : size;
        };
        std::size_t lf = next('\n', begin);
        std::size_t cr = has_cr ? next('\r', begin) : size;
        while (begin < size) {
            if (lf < begin) lf = next('\n', begin);
            if (cr < begin) cr = next('\r', begin);
            const std::size_t stop = lf < cr ? lf : cr;
            line_begin.push_back(begin);
            line_end.push_back(stop);
            too_long.push_back(0);
            begin = stop + 1;
            if (stop == cr && begin < size && data[begin] == '\n') ++begin;  // CR LF: one line end
        }
    }
};

}  // namespace quillon::batch

#endif  // QUILLON_BATCH_BATCH_H
