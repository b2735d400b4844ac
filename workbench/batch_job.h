// Many points converted on worker threads: the text is cut at line ends into batches of about
// 256 KiB, each batch read, converted through one array call and written by the batch converter's
// own line converter, so that the output is byte for byte what quillon-convert writes for the same
// text. The caller polls progress; Cancel stops the workers at their next batch.
#ifndef QUILLON_WORKBENCH_BATCH_JOB_H
#define QUILLON_WORKBENCH_BATCH_JOB_H

#include "line_converter.h"
#include "map_points.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillon::workbench {

struct BatchOptions {
    std::string from, to;                 // the two descriptions
    text::OutputStyle style;              // as quillon-convert's options set it (csv_input, lonlat, accuracy, ...)
    unsigned long long header_lines = 0;  // lines at the start copied as they stand
    int threads = 0;                      // 0: one per processor
    bool map = true;                      // also each converted point's longitude and latitude, for a map
    std::vector<int> columns;  // the columns (from 0) that hold the point, in the reader's order; empty: as written
};

// A line that did not convert: its number in the input (from 1), its text as shown in an error
// line and why.
struct LineError {
    unsigned long long line = 0;
    std::string text;
    std::string reason;
};

class BatchJob {
public:
    BatchJob() = default;
    BatchJob(const BatchJob&) = delete;
    BatchJob& operator=(const BatchJob&) = delete;
    ~BatchJob();  // cancels and waits

    // Starts converting text (kept by the job until it is destroyed). False, with the reason in
    // *error, when the systems make no transformation; nothing runs then.
    bool Start(std::shared_ptr<const std::string> text, const BatchOptions& options, std::string* error);
    void Cancel() { cancelled_ = true; }

    // Batches converted and their number: the progress, from any thread.
    std::size_t BatchesDone() const { return done_.load(); }
    std::size_t Batches() const { return chunks_.size(); }
    // Whether every worker has stopped (all converted, or cancelled).
    bool Finished() const { return finished_workers_.load() == workers_.size(); }
    bool Cancelled() const { return cancelled_.load(); }

    // Once finished (and waited for with Wait): the output text, in order, with a marker line
    // ("ERROR") for each failed line; the failed lines; how many lines there were.
    void Wait();
    std::string Output() const;
    // The output in its batches' pieces, in order, taken from the job (without copying it whole
    // into one text: a million lines are tens of megabytes).
    std::vector<std::string> TakeOutput() { return std::move(outputs_); }
    // The converted points' geodetic positions on the destination's datum, with their lines, in
    // order (with options.map).
    std::shared_ptr<MapPoints> TakeMapPoints();
    std::vector<LineError> Errors() const;
    unsigned long long Lines() const { return lines_; }
    // The converted points that lie outside the area of use of a shift applied to them, and the
    // first one's line (from 1; 0 when there is none), as quillon-convert counts them.
    unsigned long long OutsidePoints() const;
    unsigned long long FirstOutsideLine() const;

private:
    void Work();

    struct Chunk {
        std::size_t begin = 0, end = 0;
        unsigned long long first_line = 1;
    };
    // A chunk's points outside a shift's area of use, and the first one's line.
    struct Outside {
        unsigned long long points = 0, first_line = 0;
    };
    std::shared_ptr<const std::string> text_;
    std::vector<Chunk> chunks_;
    unsigned long long lines_ = 0;
    unsigned long long header_lines_ = 0;
    cli::LineConverter converter_;
    std::vector<std::string> outputs_;            // one per chunk
    std::vector<std::vector<LineError>> errors_;  // one list per chunk
    std::vector<MapPoints> places_;               // one list per chunk
    std::vector<Outside> outside_;                // one per chunk
    cli::Transformation to_geodetic_;             // destination to its own datum's degrees
    std::atomic<std::size_t> next_{0}, done_{0}, finished_workers_{0};
    std::atomic<bool> cancelled_{false};
    std::vector<std::thread> workers_;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_BATCH_JOB_H
