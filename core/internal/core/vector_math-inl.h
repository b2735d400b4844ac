// Small vector helpers that the library's Highway kernels share: range and finiteness masks, and
// an arctangent of two arguments. Included by a file that Highway compiles once per target, so the
// guard toggles with the target instead of keeping the file out.
#if defined(QUILLON_CORE_VECTOR_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QUILLON_CORE_VECTOR_MATH_INL_H_
#undef QUILLON_CORE_VECTOR_MATH_INL_H_
#else
#define QUILLON_CORE_VECTOR_MATH_INL_H_
#endif

#include <hwy/contrib/math/math-inl.h>
#include <hwy/highway.h>

#include <core/defining_values.h>

HWY_BEFORE_NAMESPACE();
namespace quillon::HWY_NAMESPACE {
namespace vector_math {
namespace hn = hwy::HWY_NAMESPACE;

// |v| < infinity: false for an infinity and for NaN.
template <class D>
HWY_INLINE hn::Mask<D> Finite(D d, hn::Vec<D> v) {
    return hn::Abs(v) < hn::Set(d, __builtin_inf());
}

// low <= v <= high: false for NaN.
template <class D>
HWY_INLINE hn::Mask<D> Between(D d, hn::Vec<D> v, double low, double high) {
    return hn::And(v >= hn::Set(d, low), v <= hn::Set(d, high));
}

// atan2(y, x) from atan of a ratio in [0, 1], put in its quadrant; the caller keeps x = y = 0 out
// (the ratio is then NaN).
template <class D>
HWY_INLINE hn::Vec<D> Atan2(D d, hn::Vec<D> y, hn::Vec<D> x) {
    const auto ax = hn::Abs(x);
    const auto ay = hn::Abs(y);
    const auto steep = ay > ax;
    auto r = hn::Atan(d, hn::IfThenElse(steep, ax, ay) / hn::IfThenElse(steep, ay, ax));
    r = hn::IfThenElse(steep, hn::Set(d, kHalfPi) - r, r);
    r = hn::IfThenElse(x < hn::Zero(d), hn::Set(d, kPi) - r, r);
    return hn::CopySign(r, y);
}

// The sine and cosine of x, |x| <= 4 (any longitude or latitude in radians), from one reduction:
// x = k pi/2 + r with |r| <= pi/4 (pi/2 in two parts, the second its rounding error, so that r is
// exact to far below its last place), the Taylor series of sin r to r^17 and of cos r to r^18
// (the first terms left out are below 1e-19 there), and the quadrant k mod 4 choosing which is
// which and their signs. Within a unit or so in the last place of the C library's.
template <class D>
HWY_INLINE void SinCos(D d, hn::Vec<D> x, hn::Vec<D>& sine, hn::Vec<D>& cosine) {
    using V = hn::Vec<D>;
    const auto K = [d](double v) { return hn::Set(d, v); };
    constexpr double kHalfPiHigh = 1.5707963267948966, kHalfPiLow = 6.123233995736766e-17;
    const V k = hn::Round(x * K(2.0 / kPi));
    const V r = hn::NegMulAdd(k, K(kHalfPiLow), hn::NegMulAdd(k, K(kHalfPiHigh), x));
    const V r2 = r * r;
    static constexpr double kSine[] = {-1.0 / 6,
                                       1.0 / 120,
                                       -1.0 / 5040,
                                       1.0 / 362880,
                                       -1.0 / 39916800,
                                       1.0 / 6227020800.0,
                                       -1.0 / 1307674368000.0,
                                       1.0 / 355687428096000.0};
    static constexpr double kCosine[] = {-1.0 / 2,
                                         1.0 / 24,
                                         -1.0 / 720,
                                         1.0 / 40320,
                                         -1.0 / 3628800,
                                         1.0 / 479001600.0,
                                         -1.0 / 87178291200.0,
                                         1.0 / 20922789888000.0,
                                         -1.0 / 6402373705728000.0};
    V s = K(kSine[7]), c = K(kCosine[8]);
    for (int i = 6; i >= 0; --i) s = hn::MulAdd(s, r2, K(kSine[i]));
    for (int i = 7; i >= 0; --i) c = hn::MulAdd(c, r2, K(kCosine[i]));
    s = hn::MulAdd(s * r2, r, r);
    c = hn::MulAdd(c, r2, K(1.0));
    // Quadrant q = k mod 4: (sin, cos) = (s, c), (c, -s), (-s, -c), (-c, s).
    const V q = k - K(4.0) * hn::Floor(k * K(0.25));
    const auto odd = hn::Or(q == K(1.0), q == K(3.0));
    const V sin_x = hn::IfThenElse(odd, c, s), cos_x = hn::IfThenElse(odd, s, c);
    sine = hn::IfThenElse(q >= K(2.0), hn::Neg(sin_x), sin_x);
    cosine = hn::IfThenElse(hn::Or(q == K(1.0), q == K(2.0)), hn::Neg(cos_x), cos_x);
}

}  // namespace vector_math
}  // namespace quillon::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // QUILLON_CORE_VECTOR_MATH_INL_H_
