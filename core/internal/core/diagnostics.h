// Where the library's diagnostics go: SE_ErrorStream (standard error), unless a caller inside the
// library gathers the calling thread's for a message of its own, as the transformation layer
// gathers the validators' messages of a system it refuses into the failure it returns.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace quillon {

// The stream to write a diagnostic to on this thread.
FILE* DiagnosticStream();

// While it lives, the calling thread's diagnostics go into its memory instead of standard error.
// Scopes nest: the innermost gathers. Nothing is gathered where the memory cannot be had: the
// diagnostics then go where they went before.
class GatherDiagnostics {
public:
    GatherDiagnostics();
    ~GatherDiagnostics();
    GatherDiagnostics(const GatherDiagnostics&) = delete;
    GatherDiagnostics& operator=(const GatherDiagnostics&) = delete;

    // What has been written so far.
    std::string Text();

private:
    FILE* memory_ = nullptr;
    FILE* previous_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace quillon
