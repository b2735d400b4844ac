#include "batch_job.h"

#include "line_ends.h"
#include <text/messages.h>
#include "system_text.h"

#include <algorithm>

namespace quillon::workbench {
namespace {

constexpr std::size_t kBatchBytes = 256 * 1024;
// The batch converter's marker of a line that did not convert, which keeps every output line
// opposite its input line.
constexpr const char kMarker[] = "ERROR\n";
// Characters of a bad line quoted in the list of errors.
constexpr std::size_t kShownLineLength = 200;

}  // namespace

BatchJob::~BatchJob() {
    Cancel();
    Wait();
}

bool BatchJob::Start(std::shared_ptr<const std::string> text, const BatchOptions& options, std::string* error) {
    SE_SYSTEM_DESCRIPTION from{}, to{};
    char message[SE_TRANSFORM_MESSAGE_SIZE] = "";
    if (!SE_ReadSystemDescription(options.from.c_str(), &from, message)) {
        *error = std::string("From: ") + message;
        return false;
    }
    if (!SE_ReadSystemDescription(options.to.c_str(), &to, message)) {
        *error = std::string("To: ") + message;
        return false;
    }
    // The chosen columns are the converter's to lay out, as quillon-convert's --columns.
    text::OutputStyle style = options.style;
    style.columns = options.columns;
    if (!converter_.Open(from, to, style, error)) return false;
    if (options.map) {
        // The same datum on both sides: nothing is shifted, only written in degrees.
        // The destination's points as a source: each carries its own zone (a forced zone's too).
        SE_SYSTEM_DESCRIPTION geodetic{}, source = to;
        source.zone = 0;
        if (SE_ReadSystemDescription(SameDatumGeodetic(to, from).c_str(), &geodetic, nullptr))
            to_geodetic_.reset(SE_CreateTransformation(&source, &geodetic, nullptr));
    }
    text_ = std::move(text);
    header_lines_ = options.header_lines;

    // Cut the text at line ends, about kBatchBytes a batch; a line longer than that is a batch of
    // its own. Each batch's first line number is counted here, once, for the error lines.
    const char* data = text_->data();
    const std::size_t size = text_->size();
    std::size_t begin = 0;
    unsigned long long line = 1;
    while (begin < size) {
        const std::size_t available = size - begin;
        const std::size_t window = std::min(kBatchBytes, available);
        bool open_cr = false;
        std::size_t length =
            window == available ? available : cli::LastLineEnd(data + begin, window, available, &open_cr);
        if (length == 0) {
            length = cli::FirstLineEnd(data + begin, available, &open_cr);
            if (length == 0) length = available;
        }
        chunks_.push_back({begin, begin + length, line});
        bool has_cr = false;
        line += cli::CountLineEnds(data + begin, length, &has_cr);
        begin += length;
    }
    lines_ = line - 1;
    if (size > 0 && data[size - 1] != '\n' && data[size - 1] != '\r') ++lines_;  // a last line with no end

    outputs_.assign(chunks_.size(), {});
    places_.assign(chunks_.size(), {});
    errors_.assign(chunks_.size(), {});
    outside_.assign(chunks_.size(), {});
    std::size_t threads = options.threads > 0 ? static_cast<std::size_t>(options.threads)
                                              : std::max(1u, std::thread::hardware_concurrency());
    threads = std::max<std::size_t>(1, std::min(threads, chunks_.size()));
    if (chunks_.empty()) threads = 0;
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    return true;
}

void BatchJob::Work() {
    cli::Batch batch;
    cli::TransformWork work(SE_CreateTransformWork());
    std::vector<SE_COORD_3D> converted, degrees;
    std::vector<unsigned long long> lines;
    std::vector<SE_COORD_STATUS_CODE> statuses;
    for (;;) {
        const std::size_t k = next_++;
        if (k >= chunks_.size() || cancelled_) break;
        const Chunk& chunk = chunks_[k];
        batch.ClearInput();
        batch.text = std::string_view(text_->data() + chunk.begin, chunk.end - chunk.begin);  // where they lie
        batch.has_cr = batch.text.find('\r') != std::string_view::npos;
        batch.starts_input = k == 0;
        batch.ends_input = k + 1 == chunks_.size();
        batch.first_line = chunk.first_line;
        batch.Split();
        converter_.ConvertBatch(batch, chunk.end - chunk.begin, kMarker, header_lines_);
        outputs_[k].assign(batch.out.data(), batch.out.size());
        outside_[k] = {batch.outside_points, batch.first_line + batch.first_outside_line};
        if (to_geodetic_ != nullptr) {
            // The converted points in degrees, through one array call.
            converted.clear();
            lines.clear();
            for (std::size_t i = 0; i < batch.lines(); ++i) {
                const std::int32_t point = batch.point_of_line[i];
                if (point < 0 || batch.statuses[static_cast<std::size_t>(point)] != SE_COORD_SUCCESS) continue;
                converted.push_back(batch.results[static_cast<std::size_t>(point)]);
                lines.push_back(batch.first_line + i);
            }
            degrees.resize(converted.size());
            const SE_COORD_ARRAY in =
                SE_RecordFields(converted.data(), SE_RecordSystemOf(SE_TransformationSource(to_geodetic_.get())));
            const SE_COORD_ARRAY out = SE_RecordFields(degrees.data(), SE_GDC_COORD_SYSTEM);
            statuses.resize(converted.size());
            SE_Transform(to_geodetic_.get(), work.get(), converted.size(), &in, &out, statuses.data(), nullptr);
            MapPoints& places = places_[k];
            places = {};
            places.lon.reserve(converted.size());
            places.lat.reserve(converted.size());
            places.line.reserve(converted.size());
            for (std::size_t i = 0; i < converted.size(); ++i) {
                if (statuses[i] != SE_COORD_SUCCESS) continue;
                places.lon.push_back(static_cast<float>(degrees[i].coordinate.gdc.longitude));
                places.lat.push_back(static_cast<float>(degrees[i].coordinate.gdc.latitude));
                places.line.push_back(lines[i]);
            }
        }
        std::vector<LineError>& errors = errors_[k];
        errors.clear();
        for (const cli::Batch::Failure& failure : batch.failures) {
            // The line as the file has it, whatever order its columns were read in.
            const std::string_view line = batch.Line(failure.line);
            LineError e;
            e.line = batch.first_line + failure.line;
            e.text = text::Visible(line.substr(0, kShownLineLength));
            if (line.size() > kShownLineLength) e.text += "...";
            e.reason = batch.Reason(failure);
            errors.push_back(std::move(e));
        }
        ++done_;
    }
    ++finished_workers_;
}

void BatchJob::Wait() {
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

std::string BatchJob::Output() const {
    std::size_t size = 0;
    for (const std::string& out : outputs_) size += out.size();
    std::string text;
    text.reserve(size);
    for (const std::string& out : outputs_) text += out;
    return text;
}

std::shared_ptr<MapPoints> BatchJob::TakeMapPoints() {
    auto all = std::make_shared<MapPoints>();
    std::size_t size = 0;
    for (const MapPoints& places : places_) size += places.size();
    all->lon.reserve(size);
    all->lat.reserve(size);
    all->line.reserve(size);
    for (MapPoints& places : places_) {
        all->lon.insert(all->lon.end(), places.lon.begin(), places.lon.end());
        all->lat.insert(all->lat.end(), places.lat.begin(), places.lat.end());
        all->line.insert(all->line.end(), places.line.begin(), places.line.end());
        places = {};
    }
    return all;
}

unsigned long long BatchJob::OutsidePoints() const {
    unsigned long long points = 0;
    for (const Outside& o : outside_) points += o.points;
    return points;
}

unsigned long long BatchJob::FirstOutsideLine() const {
    // The batches in the file's order, whichever worker finished first.
    for (const Outside& o : outside_) {
        if (o.points > 0) return o.first_line;
    }
    return 0;
}

std::vector<LineError> BatchJob::Errors() const {
    std::vector<LineError> all;
    for (const auto& errors : errors_) all.insert(all.end(), errors.begin(), errors.end());
    return all;
}

}  // namespace quillon::workbench
