// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

double ClampToDouble(double value)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    // FromDisplay can run past the largest double for extreme exponents; clamping keeps the
    // results finite so they stay usable as range ends.
    return std::clamp(value, -kMax, kMax);
}

TValueRange ShownRange(const TAxisScale& scale)
{
    return { ClampToDouble(FromDisplay(scale.min, scale.exponent)),
        ClampToDouble(FromDisplay(scale.max, scale.exponent)) };
}

TValueRange WheelRange(const TAxisScale& scale, double fraction, double factor)
{
    // In display units, where the range is of moderate size whatever the data.
    const double at = scale.min + fraction * (scale.max - scale.min);
    const double lo = at - (at - scale.min) * factor;
    const double hi = at + (scale.max - at) * factor;
    return { ClampToDouble(FromDisplay(lo, scale.exponent)),
        ClampToDouble(FromDisplay(hi, scale.exponent)) };
}

TValueRange CutToRange(TValueRange range, const TValueRange& whole)
{
    // The intersection can come out with lo > hi when the ranges do not meet; TooNarrowToShow
    // rejects that.
    range.lo = std::max(range.lo, whole.lo);
    range.hi = std::min(range.hi, whole.hi);
    return range;
}

bool TooNarrowToShow(const TValueRange& range)
{
    // Also rejects NaN ends, since the comparison fails. Width is tested against the larger
    // magnitude: lo 1000, hi 1000.005 gives 0.005 < 0.01, too narrow.
    return !(range.hi > range.lo)
        || range.hi - range.lo < std::max(std::abs(range.lo), std::abs(range.hi)) * 1e-5;
}

TChartMap::TChartMap(const QRectF& area, const TAxisScale& x, const TAxisScale& y)
    : area_(area)
    , xExponent_(x.exponent)
    , yExponent_(y.exponent)
    , xMin_(x.min)
    , xMax_(x.max)
    , yMin_(y.min)
    , yMax_(y.max)
{
}

QPointF TChartMap::ToPixel(double x, double y) const
{
    // In display units, where every range is of moderate size whatever the data.
    return { XPixel(ToDisplay(x, xExponent_)), YPixel(ToDisplay(y, yExponent_)) };
}

bool TChartMap::Shows(const QPointF& pixel) const
{
    // A one-pixel margin so points landing exactly on an edge still count as shown.
    return area_.adjusted(-1, -1, 1, 1).contains(pixel);
}

double TChartMap::XPixel(double display) const
{
    return area_.left() + (display - xMin_) / (xMax_ - xMin_) * area_.width();
}

double TChartMap::YPixel(double display) const
{
    // Pixel rows grow downward, so larger values are measured up from the bottom edge.
    return area_.bottom() - (display - yMin_) / (yMax_ - yMin_) * area_.height();
}

double TChartMap::XAt(double px) const
{
    const double d = xMin_ + (px - area_.left()) / area_.width() * (xMax_ - xMin_);
    return ClampToDouble(FromDisplay(d, xExponent_));
}

double TChartMap::YAt(double py) const
{
    const double d = yMin_ + (area_.bottom() - py) / area_.height() * (yMax_ - yMin_);
    return ClampToDouble(FromDisplay(d, yExponent_));
}

bool ClipSegment(const QRectF& rect, QPointF& a, QPointF& b)
{
    // Liang-Barsky: the part of a + t (b - a), 0 <= t <= 1, inside each edge.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[] = { -dx, dx, -dy, dy };
    const double q[]
        = { a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it lies wholly outside when its start is beyond
        // the edge, else this edge cuts nothing.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this edge (raise t0); a positive p means it
        // leaves (lower t1).
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + t0 * QPointF(dx, dy);
    b = start + t1 * QPointF(dx, dy);
    return true;
}
