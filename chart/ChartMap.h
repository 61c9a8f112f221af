// SPDX-License-Identifier: GPL-3.0-or-later
// Where a chart's values lie on the screen: one plot area and the axis scales shown in
// it. Drawing and finding the point under the mouse both go through ToPixel, so what is
// hit is what is drawn. Beside it, the arithmetic of looking closer: the range a wheel
// notch shows, the limits of a zoom window, and the cutting of line segments to the area.
#pragma once

#include "chart/AxisScale.h"

#include <QPointF>
#include <QRectF>

// A range of true values, lo <= hi.
struct TValueRange {
    double lo, hi;
    bool operator==(const TValueRange&) const = default;
};

// The value itself, or the nearest finite double where it lies beyond them (a range
// rounded out to ticks can reach past the largest double).
double ClampToDouble(double value);

// The true values a scale shows, from its least to its greatest, within the doubles.
TValueRange ShownRange(const TAxisScale& scale);

// The range a wheel turn shows: the scale's shown range scaled by `factor` (below 1
// closer, above 1 farther) about the point at `fraction` of it (0 its low end, 1 its
// high end), which stays where it is; within the doubles.
TValueRange WheelRange(const TAxisScale& scale, double fraction, double factor);

// `range` cut to `whole`.
TValueRange CutToRange(TValueRange range, const TValueRange& whole);

// Whether a zoom window on `range` would be too narrow to show: empty, or so narrow
// against its values' magnitude that the labels of its ticks could not tell them apart.
bool TooNarrowToShow(const TValueRange& range);

class TChartMap {
public:
    TChartMap(const QRectF& area, const TAxisScale& x, const TAxisScale& y);

    [[nodiscard]] const QRectF& Area() const { return area_; }
    // The pixel of the point (x, y) in true values; values outside the scales map outside
    // the area. Only for finite values.
    [[nodiscard]] QPointF ToPixel(double x, double y) const;
    // Whether a pixel shows in the plot area, to within a pixel of its edge: where a
    // point counts as shown, to draw and to read.
    [[nodiscard]] bool Shows(const QPointF& pixel) const;
    // The pixel column and row of an axis position in display units (a tick's).
    [[nodiscard]] double XPixel(double display) const;
    [[nodiscard]] double YPixel(double display) const;
    // The true values at a pixel, clamped to the double range.
    [[nodiscard]] double XAt(double px) const;
    [[nodiscard]] double YAt(double py) const;

private:
    QRectF area_;
    int xExponent_, yExponent_;
    double xMin_, xMax_, yMin_, yMax_; // in display units
};

// Cuts the segment a-b to the rectangle; false when no part of it lies inside.
bool ClipSegment(const QRectF& rect, QPointF& a, QPointF& b);
