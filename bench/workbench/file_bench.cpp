// workbench_file_bench FILE FROM TO OUT [THREADS]: the workbench's file path timed as a person meets
// it, from opening the file to the output saved: the file read into memory, cut into batches,
// converted on worker threads and the output written to OUT in order. Prints the best of three runs
// in seconds and the lines per second. bench/workbench/compare.sh sets it beside quillon-convert on
// the same file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <string>

#include "batch_job.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: workbench_file_bench FILE FROM TO OUT [THREADS]\n");
        return 2;
    }
    quillon::workbench::BatchOptions options;
    options.from = argv[2];
    options.to = argv[3];
    options.threads = argc > 5 ? std::atoi(argv[5]) : 0;
    double best = 1e300;
    unsigned long long lines = 0;
    std::size_t bytes = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Read whole, as the window's Open does (one allocation of the file's size).
        std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
        if (!in) {
            std::fprintf(stderr, "workbench_file_bench: cannot read %s\n", argv[1]);
            return 2;
        }
        std::string whole(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(whole.data(), static_cast<std::streamsize>(whole.size()));
        auto text = std::make_shared<const std::string>(std::move(whole));
        quillon::workbench::BatchJob job;
        std::string error;
        if (!job.Start(text, options, &error)) {
            std::fprintf(stderr, "workbench_file_bench: %s\n", error.c_str());
            return 2;
        }
        job.Wait();
        const std::vector<std::string> output = job.TakeOutput();
        std::FILE* out = std::fopen(argv[4], "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "workbench_file_bench: cannot write %s\n", argv[4]);
            return 2;
        }
        bytes = 0;
        for (const std::string& part : output) bytes += std::fwrite(part.data(), 1, part.size(), out);
        std::fclose(out);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
        lines = job.Lines();
    }
    std::printf("%.3f s, %.2f million lines/s (%llu lines, %zu bytes out)\n", best, lines / best * 1e-6, lines, bytes);
    return 0;
}
