// Where lines end, for the reader that cuts the input into batches, its count of lines and the
// batches' splitting. A line ends at a line feed, a carriage return and a line feed, or a carriage
// return alone (as old Mac files and some instruments write them); the last line of an input may
// have no line end.
#ifndef QUILLON_BATCH_LINE_ENDS_H
#define QUILLON_BATCH_LINE_ENDS_H

#include <cstddef>

namespace quillon::batch {

// The length of the longest run of whole lines in text[0, window), line ends included, or 0 when
// no line ends there: the end of the last line end that begins in the window. The text goes on to
// available bytes (window <= available), so a carriage return at the window's end takes the line
// feed after it; one that is the last byte available sets *open_cr, for the line feed that may
// come with the next read (the caller then drops a line feed that comes first).
std::size_t LastLineEnd(const char* text, std::size_t window, std::size_t available, bool* open_cr);

// The length of the first line of text[0, size), line end included, or 0 when it does not end
// there; *open_cr as for LastLineEnd.
std::size_t FirstLineEnd(const char* text, std::size_t size, bool* open_cr);

// The number of line ends in text[0, size), a carriage return and a line feed counting once (a
// carriage return at the end counts: what follows is another run's), and whether a carriage
// return is among them.
std::size_t CountLineEnds(const char* text, std::size_t size, bool* has_cr);

// The length of text[0, size) up to and with its first `lines` line ends (all of it when it has
// fewer).
std::size_t FirstLines(const char* text, std::size_t size, std::size_t lines);

}  // namespace quillon::batch

#endif  // QUILLON_BATCH_LINE_ENDS_H
