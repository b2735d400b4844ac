// The calling thread's diagnostics gathered into memory (open_memstream) for a message, or written
// to standard error as they always are.
#include <core/diagnostics.h>

#include <quillon/se_validation.h>

#include <cstdlib>

namespace quillon {
namespace {

thread_local FILE* t_gathering = nullptr;

}  // namespace

FILE* DiagnosticStream() { return t_gathering != nullptr ? t_gathering : SE_ErrorStream(); }

GatherDiagnostics::GatherDiagnostics() : previous_(t_gathering) {
    memory_ = open_memstream(&buffer_, &size_);
    if (memory_ != nullptr) t_gathering = memory_;
}

GatherDiagnostics::~GatherDiagnostics() {
    if (memory_ == nullptr) return;
    t_gathering = previous_;
    std::fclose(memory_);
    std::free(buffer_);
}

std::string GatherDiagnostics::Text() {
    if (memory_ == nullptr) return {};
    std::fflush(memory_);
    return std::string(buffer_ != nullptr ? buffer_ : "", size_);
}

}  // namespace quillon
