// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/MottSchottky.h"

#include "calc/CapacitanceSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The mean of n values, with one correcting pass: the rounding of the first sum is
// measured on the centred values and taken out.
template <typename Value> double Mean(std::span<const TFitPoint> points, Value value)
{
    const auto n = static_cast<double>(points.size());
    double sum = 0;
    for (const TFitPoint& p : points)
        sum += value(p);
    const double first = sum / n;
    double correction = 0;
    for (const TFitPoint& p : points)
        correction += value(p) - first;
    return first + correction / n;
}

// The power of two that brings the largest magnitude into [1, 2): scaling by it is exact
// and keeps every square and product of the sums far inside the double range.
int ScaleExponent(double largest) { return largest == 0 ? 0 : std::ilogb(largest); }

} // namespace

TMottSchottkyFit FitMottSchottky(std::span<const TFitPoint> points)
{
    TMottSchottkyFit fit;
    fit.a = fit.b = fit.sigmaA = fit.sigmaB = fit.V0 = fit.sigmaV0 = fit.R2 = kNaN;
    fit.n = static_cast<int>(std::min<std::size_t>(
        points.size(), static_cast<std::size_t>(std::numeric_limits<int>::max())));

    bool allFinite = true;
    double vMin = std::numeric_limits<double>::infinity(), vMax = -vMin;
    double yMin = vMin, yMax = vMax;
    for (const TFitPoint& p : points) {
        if (!std::isfinite(p.V) || !std::isfinite(p.Y)) {
            allFinite = false;
            if (!std::isfinite(p.V))
                continue;
        }
        vMin = std::min(vMin, p.V);
        vMax = std::max(vMax, p.V);
        if (std::isfinite(p.Y)) {
            yMin = std::min(yMin, p.Y);
            yMax = std::max(yMax, p.Y);
        }
    }
    if (vMin <= vMax) {
        fit.Vmin = vMin;
        fit.Vmax = vMax;
    }

    if (points.size() < 3) {
        fit.status = TFitStatus::TooFewPoints;
        return fit;
    }
    if (!allFinite) {
        fit.status = TFitStatus::NotFinite;
        return fit;
    }
    if (vMin == vMax) {
        fit.status = TFitStatus::NoHorizontalSpread;
        return fit;
    }
    if (yMin == yMax) {
        fit.status = TFitStatus::NoVerticalSpread;
        return fit;
    }

    // Scaled coordinates x = V·2^-ex, y = Y·2^-ey with the largest magnitudes in [1, 2).
    const int ex = ScaleExponent(std::max(std::abs(vMin), std::abs(vMax)));
    const int ey = ScaleExponent(std::max(std::abs(yMin), std::abs(yMax)));
    // A power of two that is itself a normal double scales by one exact multiplication.
    const double fx = std::ldexp(1.0, -ex), fy = std::ldexp(1.0, -ey);
    const bool multiply = std::isnormal(fx) && std::isnormal(fy);
    const auto x = [=](const TFitPoint& p) { return multiply ? p.V * fx : std::ldexp(p.V, -ex); };
    const auto y = [=](const TFitPoint& p) { return multiply ? p.Y * fy : std::ldexp(p.Y, -ey); };

    const double n = static_cast<double>(points.size());
    const double xBar = Mean(points, x), yBar = Mean(points, y);
    double sxx = 0, sxy = 0, syy = 0;
    for (const TFitPoint& p : points) {
        const double dx = x(p) - xBar, dy = y(p) - yBar;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    if (!std::isfinite(sxx) || !std::isfinite(sxy) || !std::isfinite(syy) || sxx == 0 || syy == 0) {
        fit.status = TFitStatus::NotFinite;
        return fit;
    }
    const double a = sxy / sxx;
    const double b = yBar - a * xBar;
    // The residuals from the centred form, not Syy − a·Sxy, which cancels for a good fit.
    double ssr = 0;
    for (const TFitPoint& p : points) {
        const double r = (y(p) - yBar) - a * (x(p) - xBar);
        ssr += r * r;
    }
    const double s = std::sqrt(ssr / (n - 2));
    const double sigmaA = s / std::sqrt(sxx);
    const double sigmaB = s * std::sqrt(1 / n + xBar * xBar / sxx);

    // Back to the points' units: a in 2^(ey−ex), b and its error in 2^ey.
    fit.a = std::ldexp(a, ey - ex);
    fit.b = std::ldexp(b, ey);
    fit.sigmaA = std::ldexp(sigmaA, ey - ex);
    fit.sigmaB = std::ldexp(sigmaB, ey);
    fit.R2 = 1 - ssr / syy;
    if (!(fit.a < 0)) {
        fit.status = TFitStatus::WrongSlopeSign;
        return fit;
    }
    const double v0 = -b / a;
    const double sigmaV0 = s / std::abs(a) * std::sqrt(1 / n + (v0 - xBar) * (v0 - xBar) / sxx);
    fit.V0 = std::ldexp(v0, ex);
    fit.sigmaV0 = std::ldexp(sigmaV0, ex);
    for (double value : { fit.a, fit.b, fit.sigmaA, fit.sigmaB, fit.V0, fit.sigmaV0, fit.R2 })
        if (!std::isfinite(value)) {
            fit.a = fit.b = fit.sigmaA = fit.sigmaB = fit.V0 = fit.sigmaV0 = fit.R2 = kNaN;
            fit.status = TFitStatus::NotFinite;
            return fit;
        }
    fit.status = TFitStatus::Ok;
    return fit;
}

TDopingEstimate DopingFromSlope(const TMottSchottkyFit& fit, double epsS, double S)
{
    TDopingEstimate estimate { TDopingStatus::NoFit, kNaN, kNaN };
    if (fit.status != TFitStatus::Ok || !(fit.a < 0) || !std::isfinite(fit.a)
        || !std::isfinite(fit.sigmaA)) {
        return estimate;
    }
    if (!std::isfinite(epsS) || !(epsS > 0)) {
        estimate.status = TDopingStatus::BadPermittivity;
        return estimate;
    }
    if (!std::isfinite(S) || S == 0) {
        estimate.status = TDopingStatus::BadArea;
        return estimate;
    }
    // Each factor as m·2^e with m in [0.5, 1): the product of the m's stays moderate and
    // the exponents add up as integers.
    int eEps = 0, eS = 0, eA = 0;
    const double mEps = std::frexp(epsS, &eEps);
    const double mS = std::frexp(std::abs(S), &eS);
    const double mA = std::frexp(-fit.a, &eA);
    const double m = 2 / ((((ElementaryCharge * mEps) * VacuumPermittivity) * (mS * mS)) * mA);
    const double nd = std::ldexp(m, -(eEps + 2 * eS + eA));
    const double sigmaNd = nd * (fit.sigmaA / -fit.a);
    if (!std::isnormal(nd) || !std::isfinite(sigmaNd)) {
        estimate.status = TDopingStatus::OutOfRange;
        return estimate;
    }
    estimate = { TDopingStatus::Ok, nd, sigmaNd };
    return estimate;
}

const char* FitStatusText(TFitStatus status)
{
    switch (status) {
    case TFitStatus::Ok:
        return "";
    case TFitStatus::TooFewPoints:
        return "点が 3 つ未満のため、直線を当てはめられません。";
    case TFitStatus::NotFinite:
        return "値が倍精度浮動小数点数の範囲を超えたため、直線を当てはめられません。";
    case TFitStatus::NoHorizontalSpread:
        return "すべての点の V が同じため、傾きが決まりません。";
    case TFitStatus::NoVerticalSpread:
        return "すべての点の 1/C² が同じため、直線が水平になり、Nd と V₀ を求められません。";
    case TFitStatus::WrongSlopeSign:
        return "傾きが 0 以上のため、Nd が負または無限大になります（V₀ を求められません）。";
    }
    return "";
}

const char* DopingStatusText(TDopingStatus status)
{
    switch (status) {
    case TDopingStatus::Ok:
        return "";
    case TDopingStatus::NoFit:
        return "当てはめの結果がないため、Nd を求められません。";
    case TDopingStatus::BadPermittivity:
        return "εs が正の数ではないため、Nd を求められません。";
    case TDopingStatus::BadArea:
        return "S が 0 のため、Nd を求められません。";
    case TDopingStatus::OutOfRange:
        return "Nd が倍精度浮動小数点数の範囲を超えました。";
    }
    return "";
}

std::optional<double> ModelInvC2At(std::span<const TFitPoint> model, double v)
{
    if (model.empty() || !std::isfinite(v) || v < model.front().V || v > model.back().V)
        return std::nullopt;
    // The first point at or above v.
    const auto above = std::lower_bound(model.begin(), model.end(), v,
        [](const TFitPoint& p, double value) { return p.V < value; });
    if (above->V == v)
        return above->Y;
    const TFitPoint& hi = *above;
    const TFitPoint& lo = *(above - 1);
    return lo.Y + (hi.Y - lo.Y) * ((v - lo.V) / (hi.V - lo.V));
}
