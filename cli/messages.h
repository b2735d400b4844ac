// The reason of a failed line: a short text in a caller's buffer, quoting at most a little of the
// field that caused it.
#ifndef QUILLON_CLI_MESSAGES_H
#define QUILLON_CLI_MESSAGES_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace quillon::cli {

// Room for the reason of a failed line.
constexpr size_t kReasonSize = 512;

// printf-style, the format checked against its arguments by the compiler.
[[gnu::format(printf, 2, 3)]] inline void Say(char* reason, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, kReasonSize, format, args);
    va_end(args);
}

// A field for a message, as "%.*s": at most 60 characters of it.
inline int Shown(std::string_view text) { return static_cast<int>(text.size() < 60 ? text.size() : 60); }

}  // namespace quillon::cli

#endif  // QUILLON_CLI_MESSAGES_H
