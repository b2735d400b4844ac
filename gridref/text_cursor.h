// Reading reference texts: the character classes and the cursor that both grid reference readers
// (the grid reference of a UTM position and standard MGRS) step through a text with.
#pragma once

#include <cstdint>

namespace quillon::gridref {

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct Cursor {
    const char* at;
    const char* end;
    void SkipBlanks() {
        while (at != end && IsBlank(*at)) ++at;
    }
    bool Done() const { return at == end; }
    // A run of digits, at most 11 read (more than any reference has, fewer than overflow
    // int64_t); its length (0 when none), and its value in *value.
    int Digits(int64_t* value) {
        int count = 0;
        int64_t v = 0;
        while (at != end && IsDigit(*at) && count < 11) {
            v = v * 10 + (*at - '0');
            ++at;
            ++count;
        }
        *value = v;
        return count;
    }
    // Whether the text ends here or a blank follows.
    bool AtBoundary() const { return at == end || IsBlank(*at); }
};

}  // namespace quillon::gridref
