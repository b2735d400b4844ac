/*
 * The point text layer's handles for C++ callers: a reader and a writer of quillon/se_point_text.h
 * owned by a std::unique_ptr whose deleter is the handle's own free function, as
 * quillon/se_transform.hpp holds the transformation layer's. The calls are the C interface's.
 */
#ifndef QUILLON_SE_POINT_TEXT_HPP
#define QUILLON_SE_POINT_TEXT_HPP

#include <memory>

#include <quillon/se_point_text.h>

namespace quillon {

struct PointReaderFree {
    void operator()(SE_POINT_READER* r) const { SE_FreePointReader(r); }
};
struct PointWriterFree {
    void operator()(SE_POINT_WRITER* w) const { SE_FreePointWriter(w); }
};

// A reader (SE_CreatePointReader) and a writer (SE_CreatePointWriter) of one system's points.
using PointReader = std::unique_ptr<SE_POINT_READER, PointReaderFree>;
using PointWriter = std::unique_ptr<SE_POINT_WRITER, PointWriterFree>;

}  // namespace quillon

#endif /* QUILLON_SE_POINT_TEXT_HPP */
