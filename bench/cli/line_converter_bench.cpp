// Per-line cost of quillon-convert's reading, conversion and writing, without the file system.
#include <batch/line_converter.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using quillon::batch::LineConverter;
using quillon::batch::SystemSpec;

std::vector<std::string> RandomLines(const char* format, int count) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> lat(-80.0, 84.0), lon(-180.0, 180.0);
    std::vector<std::string> lines;
    char text[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, format, lat(random), lon(random));
        lines.emplace_back(text);
    }
    return lines;
}

void ConvertLines(benchmark::State& state, const char* from, const char* to, const char* format) {
    SystemSpec source, destination;
    std::string error;
    quillon::batch::ParseSystemSpec(from, &source, &error);
    quillon::batch::ParseSystemSpec(to, &destination, &error);
    LineConverter converter;
    if (!converter.Open(source, destination, quillon::text::OutputStyle{}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> lines = RandomLines(format, 4096);
    std::vector<char> out(quillon::text::kMaxOutputLine);
    char reason[quillon::text::kReasonSize];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter.Convert(lines[i], out.data(), reason));
        i = (i + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DecimalDegreesToUtm(benchmark::State& state) { ConvertLines(state, "gdc", "utm", "%.9f %.9f"); }
void BM_DecimalDegreesToGridReference(benchmark::State& state) { ConvertLines(state, "gdc", "mgrs", "%.9f %.9f"); }
void BM_DmsToUtm(benchmark::State& state) { ConvertLines(state, "gdc", "utm", "%.0f:30:15.5 %.0f:10:05"); }

BENCHMARK(BM_DecimalDegreesToUtm);
BENCHMARK(BM_DecimalDegreesToGridReference);
BENCHMARK(BM_DmsToUtm);

}  // namespace

BENCHMARK_MAIN();
