/*
 * The transformation layer's handles for C++ callers: each C handle of quillon/se_transform.h owned
 * by a std::unique_ptr whose deleter is the handle's own free function, so that a handle is freed
 * on every path out of its scope. Nothing else: the calls are the C interface's.
 */
#ifndef QUILLON_SE_TRANSFORM_HPP
#define QUILLON_SE_TRANSFORM_HPP

#include <memory>

#include <quillon/se_transform.h>

namespace quillon {

struct TransformationFree {
    void operator()(SE_TRANSFORMATION* t) const { SE_FreeTransformation(t); }
};
struct TransformWorkFree {
    void operator()(SE_TRANSFORM_WORK* w) const { SE_FreeTransformWork(w); }
};

// A transformation (SE_CreateTransformation) and a work area (SE_CreateTransformWork).
using Transformation = std::unique_ptr<SE_TRANSFORMATION, TransformationFree>;
using TransformWork = std::unique_ptr<SE_TRANSFORM_WORK, TransformWorkFree>;

}  // namespace quillon

#endif /* QUILLON_SE_TRANSFORM_HPP */
