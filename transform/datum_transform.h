// A geodetic position on one datum to the same place on another, through WGS 84, with the
// accuracy the two datums' published shifts give it. Internal to the transformation layer.
//
// The way, for latitude phi, longitude lambda and ellipsoidal height h on the source datum:
//   1. to geocentric X on the source ellipsoid:  X = ((N + h) cos phi cos lambda, (N + h) cos phi
//      sin lambda, (N (1 - e^2) + h) sin phi), N = a / sqrt(1 - e^2 sin^2 phi);
//   2. to WGS 84 by the source's shift:          X84 = T + (1 + s) R X  (R the small rotation of
//      WGS 72, the identity for every other datum);
//   3. from WGS 84 by the destination's shift:   X' = R^T (X84 - T') / (1 + s');
//   4. to geodetic on the destination ellipsoid, by Vermeille's closed form (exact, no iteration).
// Steps 2 and 3 are composed into one affine step when the transformation is made.
// This is the exact geocentric translation, not the abridged Molodensky formulas, so a result
// equals PROJ's pipeline cart + helmert + inv cart with the same figures to a small fraction of a
// millimetre. The same datum on both sides is no transformation at all, and the caller skips it.
//
// Accuracy: each axis's published accuracy of the two shifts in quadrature, sigma_i^2 =
// sigma_source_i^2 + sigma_destination_i^2, taken as independent standard deviations along the
// geocentric axes and turned into the local east, north and up at the point. The 90% horizontal
// circular error CE90 is the radius that holds 90% of the horizontal error ellipse's normal
// distribution; the 90% vertical linear error LE90 is 1.6449 sigma_up.
#pragma once

#include <string>

namespace quillon::transform {

// One datum's published transformation to WGS 84 (see quillon/se_datums.h), ready to apply.
struct Wgs84Shift {
    double t[3] = {0, 0, 0};      // metres
    double r[3] = {0, 0, 0};      // radians, position-vector convention
    double scale = 0.0;           // the scale change as a ratio (ppm x 1e-6)
    double sigma[3] = {0, 0, 0};  // metres
    bool rotates = false;         // rotations or a scale change (WGS 72)
    bool has_area = false;
    double south = 0, north = 0, west = 0, east = 0;  // degrees; west > east across 180

    // Whether a position (degrees) lies inside the area of use; true when the shift has none.
    bool Covers(double latitude, double longitude) const;
    // Whether the shift's accuracy is known: published for it, or no shift at all (WGS 84 to
    // itself). WGS 72's seven parameters move a point some 13 m with no accuracy published: its
    // zeros mean "none given", not "exact".
    bool AccuracyKnown() const {
        const bool moves = t[0] != 0.0 || t[1] != 0.0 || t[2] != 0.0 || rotates;
        return !moves || sigma[0] > 0.0 || sigma[1] > 0.0 || sigma[2] > 0.0;
    }
};

// A reference ellipsoid by its semi-major axis and its first eccentricity squared.
struct Ellipsoid {
    double a = 0.0;
    double e2 = 0.0;
};

// The two-sided 90% point of the standard normal: LE90 = kVertical90 sigma.
inline constexpr double kVertical90 = 1.6448536269514722;

struct Accuracy {
    double horizontal90 = 0.0;  // CE90, metres
    double vertical90 = 0.0;    // LE90, metres
};

// The geocentric step between two datums, X' = M X + t: a shift to WGS 84 and one from it, each of
// this form, composed into one. M is the identity (linear false) unless WGS 72 takes part.
struct Affine {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row by row
    double t[3] = {0, 0, 0};                    // metres
    bool linear = false;
};

// A geodetic position on one ellipsoid through geocentric coordinates and an affine step to
// geodetic on another: steps 1, 2 and/or 3, and 4 above.
struct Hop {
    Ellipsoid from, to;
    Affine step;

    // WGS 84 to itself: every position stays as it is (to a nanometre through the two halves).
    bool identity() const {
        return from.a == to.a && from.e2 == to.e2 && !step.linear && step.t[0] == 0.0 && step.t[1] == 0.0 &&
               step.t[2] == 0.0;
    }
};

// Latitude and longitude in degrees, h in metres, moved by a hop one point at a time.
void ApplyHop(const Hop& hop, double& latitude, double& longitude, double& h);

// The accuracy at a position (degrees) of a transformation whose per-axis variances are sigma2.
Accuracy AccuracyFrom(const double sigma2[3], double latitude, double longitude);

class DatumTransform {
public:
    // Between two horizontal datum values. False, with the reason in *error, for a sphere (no
    // shift is published for one) or a value outside the table.
    bool Init(int source_datum, int destination_datum, std::string* error);

    // Latitude and longitude in degrees, h in metres above the source ellipsoid, replaced by the
    // position on the destination datum. Whether the point lies in both shifts' areas of use is
    // returned: false flags a point outside either (it is transformed all the same).
    bool Apply(double& latitude, double& longitude, double& h) const;

    // The two halves of Apply: a source position to WGS 84, and a WGS 84 position to the
    // destination datum, for a caller that changes the height in between. Each says whether the
    // position lies in its shift's area of use.
    bool ToWgs84(double& latitude, double& longitude, double& h) const;
    bool FromWgs84(double& latitude, double& longitude, double& h) const;

    // The accuracy of the transformation at a position (degrees), which may be taken on either
    // datum: the shifts' accuracies vary far less than the few metres between the two.
    Accuracy AccuracyAt(double latitude, double longitude) const { return AccuracyFrom(sigma2_, latitude, longitude); }

    // The hops of Apply, ToWgs84 and FromWgs84, the two shifts' areas, and the per-axis variance
    // of the whole transformation, for the caller that moves whole columns of points.
    const Hop& whole() const { return whole_; }
    const Hop& up() const { return up_; }
    const Hop& down() const { return down_; }
    const Wgs84Shift& source() const { return source_; }
    const Wgs84Shift& destination() const { return destination_; }
    const double* sigma2() const { return sigma2_; }

private:
    Wgs84Shift source_, destination_;
    Hop whole_, up_, down_;
    double sigma2_[3] = {0, 0, 0};
};

// Geodetic (radians, metres) to geocentric and back on one ellipsoid, exactly: the second by
// Vermeille's closed form, good to 1e-9 m anywhere, the nearest point of the ellipsoid also for a
// point within the 43 km about the centre where there are several (on the equatorial plane there
// the northern of the two nearest); the centre itself gives NaN latitude and height.
void GeodeticToGeocentric(const Ellipsoid& e, double phi, double lambda, double h, double x[3]);
void GeocentricToGeodetic(const Ellipsoid& e, const double x[3], double& phi, double& lambda, double& h);

// The 90% radius of a bivariate normal with standard deviations s1 and s2 (any order) along
// perpendicular axes.
double CircularError90(double s1, double s2);

// CircularError90(1, c) at c = 0, 1/64, ..., 1 (kCircularErrorSteps + 1 values), between which
// it interpolates linearly.
inline constexpr int kCircularErrorSteps = 64;
const double* CircularErrorTable();

}  // namespace quillon::transform
