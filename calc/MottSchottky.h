// SPDX-License-Identifier: GPL-3.0-or-later
// The Mott–Schottky line: an ordinary least-squares straight line through (V, 1/C²)
// points, read as a junction's donor density (from the slope) and diffusion potential
// (from where the line meets the V axis), each with its standard error. Plain C++.
#pragma once

#include <optional>
#include <span>

// One point of the fit: the bias and 1/C² there.
struct TFitPoint {
    double V;
    double Y;
};

// Why a fit gives no junction reading.
enum class TFitStatus {
    Ok,
    TooFewPoints, // fewer than 3 points: no residual is left for an uncertainty
    NotFinite, // a point is not finite, or a sum on the way left the double range
    NoHorizontalSpread, // every point has the same V: the slope does not exist
    NoVerticalSpread, // every point has the same 1/C²: the line is flat
    WrongSlopeSign, // a >= 0: the slope gives a negative or infinite Nd
};

// The line y = a·V + b, with
//   Sxx = Σ(V − V̄)², Sxy = Σ(V − V̄)(y − ȳ), Syy = Σ(y − ȳ)²   (centred on the means)
//   a = Sxy / Sxx,  b = ȳ − a·V̄,  r = y − (a·V + b),  s² = Σr² / (n − 2)
//   σa = s / √Sxx,  σb = s · √(1/n + V̄² / Sxx)
//   V0 = −b / a,    σV0 = (s / |a|) · √(1/n + (V0 − V̄)² / Sxx)
//   R² = 1 − Σr² / Syy
// σV0 is the first-order (delta-method) error of the x-intercept; it accounts for the
// correlation of a and b through (V0 − V̄).
struct TMottSchottkyFit {
    TFitStatus status = TFitStatus::TooFewPoints;
    double a = 0, b = 0; // slope and intercept on the 1/C² axis
    double sigmaA = 0, sigmaB = 0;
    double V0 = 0, sigmaV0 = 0; // where the line meets the V axis
    double R2 = 0;
    int n = 0; // points fitted
    double Vmin = 0, Vmax = 0; // their V range (0 when there are none)
};

// Fits the points, in any order. Always fills n, Vmin and Vmax (from the finite points'
// V). With status Ok every field holds a finite number. With WrongSlopeSign a, b,
// sigmaA, sigmaB and R2 hold the line that was found (it exists, it is only no junction's)
// and V0, sigmaV0 are NaN. With any other status the numbers are NaN. The points are
// scaled by powers of two (exactly) for the sums, so 1/C² up to the top of the double
// range fits without the squares overflowing.
[[nodiscard]] TMottSchottkyFit FitMottSchottky(std::span<const TFitPoint> points);

// Why a slope gives no donor density.
enum class TDopingStatus {
    Ok,
    NoFit, // the fit's status is not Ok
    BadPermittivity, // εs is not a positive finite number
    BadArea, // S is zero or not finite
    OutOfRange, // Nd or σNd is not a normal finite double
};

struct TDopingEstimate {
    TDopingStatus status = TDopingStatus::NoFit;
    double Nd = 0, sigmaNd = 0; // NaN unless status is Ok
};

// Nd = −2 / (q · εs · ε0 · S² · a) and σNd = Nd · σa / |a|, with q = ElementaryCharge and
// ε0 = VacuumPermittivity (calc/CapacitanceSweep.h), the constants the sweep uses. The
// product is formed in scaled form, so only Nd itself can leave the double range, not a
// factor on the way (S² of a tiny S, for instance).
[[nodiscard]] TDopingEstimate DopingFromSlope(const TMottSchottkyFit& fit, double epsS, double S);

// A short Japanese statement of a status, for the result box. Empty for Ok.
[[nodiscard]] const char* FitStatusText(TFitStatus status);
[[nodiscard]] const char* DopingStatusText(TDopingStatus status);

// The model's 1/C² at bias v, from its points in ascending V (the sweep's ladder): linear
// between the two points around v, exact at a point; none where v lies outside the
// points' range, or is not finite. A measured point's deviation from the model is read
// against this.
[[nodiscard]] std::optional<double> ModelInvC2At(std::span<const TFitPoint> model, double v);
