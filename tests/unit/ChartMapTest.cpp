// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of looking closer at a chart, worked out by hand: the range a wheel
// turn shows, the limits of a zoom window, the cutting of segments to the plot area, and
// which pixels count as shown.
#include "chart/ChartMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TAxisScale Scale(int exponent, double min, double max) { return { exponent, min, max, {} }; }

struct WheelCase {
    std::string name;
    TAxisScale scale;
    double fraction, factor;
    TValueRange expected;
};

class WheelRangeTest : public testing::TestWithParam<WheelCase> { };

TEST_P(WheelRangeTest, KeepsTheValueUnderTheCursorAndScalesTheRest)
{
    const WheelCase& c = GetParam();
    const TValueRange r = WheelRange(c.scale, c.fraction, c.factor);
    EXPECT_DOUBLE_EQ(r.lo, c.expected.lo);
    EXPECT_DOUBLE_EQ(r.hi, c.expected.hi);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelRangeTest,
    testing::Values(
        // 0..10 about its middle, 0.8 of it: 1..9.
        WheelCase { "closer_about_the_middle", Scale(0, 0, 10), 0.5, 0.8, { 1, 9 } },
        WheelCase { "closer_about_the_low_end", Scale(0, 0, 10), 0.0, 0.5, { 0, 5 } },
        // Farther about the high end: the high end stays, the low end moves out.
        WheelCase { "farther_about_the_high_end", Scale(0, 0, 10), 1.0, 1.25, { -2.5, 10 } },
        // Display units of 1e-3: 0..10 shows 0..0.01 in true values.
        WheelCase { "in_display_units", Scale(-3, 0, 10), 0.5, 0.8, { 0.001, 0.009 } },
        WheelCase { "negative_range", Scale(0, -4, 0), 0.25, 0.5, { -3.5, -1.5 } },
        // Out past the largest double: clamped to it, never infinite.
        WheelCase { "beyond_the_doubles", Scale(308, -1, 1), 0.5, 2.0, { -kMax, kMax } }),
    [](const testing::TestParamInfo<WheelCase>& row) { return row.param.name; });

TEST(ZoomWindow, IsCutToTheWholeRange)
{
    EXPECT_EQ(CutToRange({ -5, 5 }, { 0, 10 }), (TValueRange { 0, 5 }));
    EXPECT_EQ(CutToRange({ 2, 3 }, { 0, 10 }), (TValueRange { 2, 3 }));
    EXPECT_EQ(CutToRange({ -20, 20 }, { 0, 10 }), (TValueRange { 0, 10 }));
}

TEST(ZoomWindow, TooNarrowWhenEmptyOrBelowTheLabelsResolution)
{
    struct Case {
        TValueRange range;
        bool tooNarrow;
    };
    const Case cases[] = {
        { { 1, 1 }, true }, // empty
        { { 2, 1 }, true }, // reversed
        { { kNaN, 1 }, true }, { { 1, 1 + 1e-6 }, true }, // a millionth of the values' size
        { { 1, 1.0001 }, false }, // a ten-thousandth
        { { 0, 1e-300 }, false }, // tiny values, but a range of their own size
        { { -kMax, kMax }, false }, // a width beyond the doubles
    };
    for (const Case& c : cases)
        EXPECT_EQ(TooNarrowToShow(c.range), c.tooNarrow) << c.range.lo << " .. " << c.range.hi;
}

TEST(ShownRange, IsTheScalesEndsInTrueValuesWithinTheDoubles)
{
    EXPECT_EQ(ShownRange(Scale(0, -4, 1)), (TValueRange { -4, 1 }));
    const TValueRange milli = ShownRange(Scale(-3, 0, 10));
    EXPECT_DOUBLE_EQ(milli.lo, 0);
    EXPECT_DOUBLE_EQ(milli.hi, 0.01);
    EXPECT_EQ(ShownRange(Scale(308, -2, 2)), (TValueRange { -kMax, kMax }));
    EXPECT_EQ(ClampToDouble(-std::numeric_limits<double>::infinity()), -kMax);
    EXPECT_EQ(ClampToDouble(3.5), 3.5);
}

struct ClipCase {
    std::string name;
    QPointF a, b;
    bool inside;
    QPointF clippedA, clippedB;
};

class ClipSegmentTest : public testing::TestWithParam<ClipCase> { };

TEST_P(ClipSegmentTest, KeepsThePartInsideTheRectangle)
{
    const ClipCase& c = GetParam();
    QPointF a = c.a, b = c.b;
    ASSERT_EQ(ClipSegment(QRectF(0, 0, 10, 10), a, b), c.inside);
    if (!c.inside)
        return;
    EXPECT_NEAR(a.x(), c.clippedA.x(), 1e-12);
    EXPECT_NEAR(a.y(), c.clippedA.y(), 1e-12);
    EXPECT_NEAR(b.x(), c.clippedB.x(), 1e-12);
    EXPECT_NEAR(b.y(), c.clippedB.y(), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, ClipSegmentTest,
    testing::Values(ClipCase { "inside", { 2, 3 }, { 8, 7 }, true, { 2, 3 }, { 8, 7 } },
        ClipCase { "across", { -5, 5 }, { 15, 5 }, true, { 0, 5 }, { 10, 5 } },
        ClipCase { "reversed", { 15, 5 }, { -5, 5 }, true, { 10, 5 }, { 0, 5 } },
        ClipCase { "diagonal", { -10, -10 }, { 20, 20 }, true, { 0, 0 }, { 10, 10 } },
        ClipCase { "vertical", { 5, -5 }, { 5, 15 }, true, { 5, 0 }, { 5, 10 } },
        ClipCase { "one_end_out", { 5, 5 }, { 5, 25 }, true, { 5, 5 }, { 5, 10 } },
        ClipCase { "left_of_it", { -5, -5 }, { -1, 20 }, false, {}, {} },
        ClipCase { "past_a_corner", { 8, -5 }, { 15, 2 }, false, {}, {} },
        ClipCase { "a_point_inside", { 3, 3 }, { 3, 3 }, true, { 3, 3 }, { 3, 3 } },
        ClipCase { "a_point_outside", { 3, 13 }, { 3, 13 }, false, {}, {} },
        // Pixels far beyond any screen, as a deep zoom maps far points.
        ClipCase { "far_out", { -1e12, 5 }, { 1e12, 5 }, true, { 0, 5 }, { 10, 5 } }),
    [](const testing::TestParamInfo<ClipCase>& row) { return row.param.name; });

TEST(ChartMap, ShowsThePlotAreaToWithinAPixel)
{
    const TChartMap map(QRectF(10, 10, 100, 50), Scale(0, 0, 1), Scale(0, 0, 1));
    EXPECT_TRUE(map.Shows({ 60, 30 }));
    EXPECT_TRUE(map.Shows({ 9.5, 30 }));
    EXPECT_TRUE(map.Shows({ 111, 61 }));
    EXPECT_FALSE(map.Shows({ 8.9, 30 }));
    EXPECT_FALSE(map.Shows({ 60, 61.5 }));
    // The corners of the scales are the corners of the area.
    EXPECT_EQ(map.ToPixel(0, 0), QPointF(10, 60));
    EXPECT_EQ(map.ToPixel(1, 1), QPointF(110, 10));
    EXPECT_DOUBLE_EQ(map.XAt(60), 0.5);
    EXPECT_DOUBLE_EQ(map.YAt(35), 0.5);
}

} // namespace
