// SPDX-License-Identifier: GPL-3.0-or-later
// A chart with a measurement beside the model, and with a fitted line over them: the
// markers and the line in their pixels on small fixtures, the readout, keys, description
// and table across both series, the keys the window answers, and the points a fit
// takes from the view.
#include "TestSupport.h"
#include "chart/Chart.h"
#include "text/Convert.h"
#include "text/Exception.h"

#include <QSignalSpy>
#include <QtTest>

#include "GoldenSweep.h" // after the Qt headers, or moc trips over <concepts>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using TPoint = TFastLineSeries::Point;

// The measured markers' blue (0x1060d0), only where a marker covers the pixel fully.
bool IsMeasuredBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 60 && qGreen(c) < 130; }
bool IsSeriesRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; }
// The fitted line's green, over white, where the line covers at least about 60 % of it.
bool IsFitGreen(QRgb c) { return qGreen(c) - qRed(c) > 65 && qGreen(c) - qBlue(c) > 45; }

QImage Shown(const TChart* chart) { return chart->Picture().convertToFormat(QImage::Format_RGB32); }

// The pixel that holds a point.
QPoint PixelAt(QPointF at) { return { int(std::floor(at.x())), int(std::floor(at.y())) }; }

// Whether a pixel within `reach` of `at` (in rows and columns) has the colour.
bool InkNear(const QImage& image, QPointF at, int reach, bool (*is)(QRgb))
{
    const QPoint p = PixelAt(at);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && is(image.pixel(q)))
                return true;
        }
    return false;
}

// The smallest rectangle holding every pixel that differs between the images.
QRect Difference(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

void Drag(TChart* chart, QPoint from, QPoint to)
{
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, to);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

// The marked point a brute-force search over every point of every series finds: the
// shown one nearest to `pixel`, the first series and lowest index among equals.
std::pair<int, int> NearestByHand(const TChart* chart, QPointF pixel)
{
    const TChartMap map = chart->Map();
    const QRectF frame = map.Area().adjusted(-1, -1, 1, 1);
    std::pair<int, int> nearest { -1, -1 };
    double best = std::numeric_limits<double>::infinity();
    for (int s = 0; s < chart->SeriesCount(); ++s) {
        const TFastLineSeries* series = chart->GetSeries(s);
        for (int i = 0; i < series->Count(); ++i) {
            if (!series->PointAt(i).IsFinite())
                continue;
            const QPointF at = map.ToPixel(series->XValue(i), series->YValue(i));
            if (!frame.contains(at))
                continue;
            const QPointF d = at - pixel;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (distance < best) {
                best = distance;
                nearest = { s, i };
            }
        }
    }
    return nearest;
}

} // namespace

class ChartMeasuredTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TWarningTrap> trap_;
    std::unique_ptr<TChart> chart_;

    // A bare chart of the given size, with the names the window gives its first chart.
    TChart* Make(QSize size = { 240, 180 })
    {
        chart_ = std::make_unique<TChart>();
        chart_->setXValueName(QStringLiteral("V"));
        chart_->setYValueName(QStringLiteral("C"));
        chart_->resize(size);
        chart_->show();
        return chart_.get();
    }
    TFastLineSeries* Measure(TChart* c, std::vector<TPoint> points)
    {
        TFastLineSeries* s = c->AddSeries(TSeriesStyle::Markers, MeasuredSeriesColor);
        s->SetPoints(std::move(points));
        c->Refresh();
        return s;
    }
    // The example's C points as the model: a curve rising from the lower left.
    static void Model(TChart* c)
    {
        for (const TGoldenPoint& p : GoldenRow("example").points)
            c->GetSeries(0)->AddXY(p.V, p.C);
        c->Refresh();
    }

private slots:
    void init() { trap_ = std::make_unique<TWarningTrap>(); }
    void cleanup()
    {
        chart_.reset();
        const QStringList warnings = trap_->Take();
        trap_.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Points given in any order are kept as AddXY keeps them: X ascending, equal X in
    // the order given, NaN X last.
    void set_points_keeps_the_order_of_add_xy()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const std::vector<TPoint> given { { 2, 1 }, { nan, 2 }, { 1, 3 }, { 2, 4 }, { -1, 5 },
            { nan, 6 }, { 1, 7 } };
        TFastLineSeries s;
        s.SetPoints(given);
        const double ys[] = { 5, 3, 7, 1, 4, 2, 6 };
        QCOMPARE(s.Count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(s.YValue(i), ys[i]);
        QVERIFY(std::isnan(s.XValue(5)) && std::isnan(s.XValue(6)));
        // A point added afterwards lands where AddXY puts it.
        QCOMPARE(s.AddXY(1.0, 8.0), 3);
    }

    // Each point is a dot of the measured colour, about 3 px in radius; no line joins
    // them.
    void markers_are_dots_in_their_colour_without_a_line()
    {
        TChart* c = Make();
        const std::vector<TPoint> points { { 0.1, 0.2 }, { 0.9, 0.8 }, { 0.5, 0.5 } };
        Measure(c, points);
        const QImage image = Shown(c);
        const TChartMap map = c->Map();
        for (const TPoint& p : points) {
            const QPointF at = map.ToPixel(p.x, p.y);
            for (const QPointF d : { QPointF(0, 0), QPointF(1, 0), QPointF(0, -1), QPointF(-1, 1) })
                QVERIFY2(IsMeasuredBlue(image.pixel(PixelAt(at + d))),
                    qPrintable(QStringLiteral("%1, %2").arg(p.x).arg(p.y)));
            for (const QPointF d : { QPointF(5, 0), QPointF(0, 5), QPointF(-5, -5) })
                QVERIFY(!InkNear(image, at + d, 0, IsMeasuredBlue));
        }
        // No line joins them: halfway between two dots there is no blue.
        const QPointF half = (map.ToPixel(0.1, 0.2) + map.ToPixel(0.5, 0.5)) / 2;
        QVERIFY(!InkNear(image, half, 3, [](QRgb ink) { return qBlue(ink) > qRed(ink) + 40; }));
    }

    // With a measurement whose points lie within the model's range, the model's line is
    // drawn where and as it was, on top of the markers.
    void the_model_line_stays_as_it_was_over_a_measurement()
    {
        TChart* c = Make({ 337, 249 });
        Model(c);
        const QImage before = Shown(c);
        const TAxisScale x = c->ScaleX(), y = c->ScaleY();
        // Points away from the curve, and one on it.
        const TGoldenPoint& on = GoldenRow("example").points[30];
        const std::vector<TPoint> points { { -3.5, 7e-22 }, { -0.5, 2e-22 }, { on.V, on.C } };
        Measure(c, points);
        const QImage after = Shown(c);
        QCOMPARE(c->ScaleX(), x);
        QCOMPARE(c->ScaleY(), y);
        const TChartMap map = c->Map();
        int red = 0;
        for (int py = 0; py < before.height(); ++py)
            for (int px = 0; px < before.width(); ++px) {
                bool nearMarker = false;
                for (const TPoint& p : points) {
                    const QPointF d = map.ToPixel(p.x, p.y) - QPointF(px + 0.5, py + 0.5);
                    nearMarker = nearMarker || std::hypot(d.x(), d.y()) < 5;
                }
                // Away from the markers nothing changes; over one, the line's core (its
                // pixels all but fully red over white) stays red.
                const QRgb was = before.pixel(px, py);
                if (!nearMarker)
                    QVERIFY2(was == after.pixel(px, py),
                        qPrintable(QStringLiteral("%1, %2").arg(px).arg(py)));
                else if (IsSeriesRed(was) && qGreen(was) < 30 && qBlue(was) < 30)
                    QVERIFY2(IsSeriesRed(after.pixel(px, py)),
                        qPrintable(QStringLiteral("%1, %2").arg(px).arg(py)));
                red += IsSeriesRed(was) ? 1 : 0;
            }
        QVERIFY(red > 200);
        QVERIFY(InkNear(after, map.ToPixel(-3.5, 7e-22), 0, IsMeasuredBlue));
        QVERIFY(IsSeriesRed(after.pixel(PixelAt(map.ToPixel(on.V, on.C)))));
    }

    // However many points, every one shows ink at its pixel: the extremes of a dense
    // cloud, and each of a sparse scatter.
    void every_point_shows_however_many_data()
    {
        QTest::addColumn<int>("cloud"); // points in a narrow dense band; else a scatter
        QTest::newRow("dense_cloud") << 20000;
        QTest::newRow("sparse_scatter") << 0;
    }
    void every_point_shows_however_many()
    {
        QFETCH(int, cloud);
        TChart* c = Make();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<TPoint> points { { 0, 0 }, { 1, 1 } }; // the full view: [0, 1]²
        if (cloud > 0) {
            for (int i = 0; i < cloud; ++i) {
                points.push_back({ 0.45 + 0.1 * unit(random), 0.2 + 0.6 * unit(random) });
                if (i == cloud / 2) { // the extremes, amid the others
                    points.push_back({ 0.5, 0.95 });
                    points.push_back({ 0.52, 0.05 });
                }
            }
        } else {
            for (int i = 0; i < 300; ++i)
                points.push_back({ 0.05 + 0.9 * unit(random), 0.05 + 0.9 * unit(random) });
        }
        Measure(c, points);
        const QImage image = Shown(c);
        const TChartMap map = c->Map();
        for (const TPoint& p : points)
            QVERIFY2(InkNear(image, map.ToPixel(p.x, p.y), 1, IsMeasuredBlue),
                qPrintable(QStringLiteral("%1, %2").arg(p.x).arg(p.y)));
        if (cloud > 0) {
            // The cloud's ink reaches from its lowest point to its highest, no further.
            const int column = int(map.XPixel(0.5));
            int top = image.height(), bottom = -1;
            for (int py = 0; py < image.height(); ++py)
                for (int px = int(map.XPixel(0.4)); px <= int(map.XPixel(0.6)); ++px)
                    if (IsMeasuredBlue(image.pixel(px, py))) {
                        top = std::min(top, py);
                        bottom = std::max(bottom, py);
                    }
            // A dot's ink reaches its radius (3 px) from the point, and one pixel more
            // where the edge falls just past a pixel's border.
            QVERIFY(column > 0);
            QVERIFY2(std::abs(top - map.YPixel(0.95)) <= 4,
                qPrintable(QStringLiteral("%1 for %2").arg(top).arg(map.YPixel(0.95))));
            QVERIFY2(std::abs(bottom - map.YPixel(0.05)) <= 4,
                qPrintable(QStringLiteral("%1 for %2").arg(bottom).arg(map.YPixel(0.05))));
        }
    }

    // The readout marks the shown point nearest the cursor of either series, as a search
    // over every point does, in the full view and in a closer look; and names the series.
    void readout_marks_the_nearest_point_of_either_series()
    {
        TChart* c = Make();
        // On a real window system the moves are the system's: they reach only a window
        // that is up and active, and a pointer put straight onto the chart is reported
        // as entering it, with no move there. It enters at a corner first, as a hand
        // brings it in, so that the moves below are moves over the chart.
        QVERIFY(QTest::qWaitForWindowActive(c));
        QTest::mouseMove(c, QPoint(1, 1));
        std::mt19937 random(11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int i = 0; i <= 20; ++i)
            c->GetSeries(0)->AddXY(i / 20.0, 0.2 + 0.6 * (i / 20.0));
        std::vector<TPoint> points;
        for (int i = 0; i < 2000; ++i)
            points.push_back({ unit(random), unit(random) });
        points.push_back({ 0.3, std::numeric_limits<double>::infinity() });
        Measure(c, points);
        const QRectF area = c->Map().Area();
        for (int zoomed = 0; zoomed < 2; ++zoomed) {
            if (zoomed) {
                const QPoint centre = area.center().toPoint();
                Drag(c, centre - QPoint(30, 20), centre + QPoint(40, 25));
                QVERIFY(c->IsZoomed());
            }
            int measured = 0, model = 0;
            for (int k = 0; k < 400; ++k) {
                // Over the widget, the margins outside the area included.
                const QPoint at(int(unit(random) * c->width()), int(unit(random) * c->height()));
                QTest::mouseMove(c, at);
                const auto [series, index] = NearestByHand(c, at);
                // On a real window system the move arrives later, as an event; the
                // comparisons below say what is wrong if it never gives this readout.
                static_cast<void>(QTest::qWaitFor(
                    [&] { return c->ReadoutSeries() == series && c->ReadoutIndex() == index; },
                    2000));
                QCOMPARE(c->ReadoutSeries(), series);
                QCOMPARE(c->ReadoutIndex(), index);
                const TFastLineSeries* s = c->GetSeries(series);
                QCOMPARE(c->ReadoutText(),
                    (series == 0 ? QStringLiteral("計算値") : QStringLiteral("測定値"))
                        + QStringLiteral(", V = ") + FloatToStr(s->XValue(index))
                        + QStringLiteral(", C = ") + FloatToStr(s->YValue(index)));
                (series == 0 ? model : measured) += 1;
            }
            QVERIFY(model > 0 && measured > 0);
        }
    }

    // The keys move the mark within the series it is in; with none marked, within the
    // first series that has a point in view.
    void keys_stay_in_the_marked_series()
    {
        TChart* c = Make();
        QVERIFY(QTest::qWaitForWindowActive(c));
        TFastLineSeries* model = c->GetSeries(0);
        for (double x : { 0.0, 0.25, 0.5, 0.75, 1.0 })
            model->AddXY(x, 0.5);
        Measure(c, { { 0.1, 0.9 }, { 0.2, 0.1 }, { 0.6, 0.9 }, { 0.65, 0.1 } });
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        QCOMPARE(c->ReadoutSeries(), 0);
        QCOMPARE(c->ReadoutIndex(), 0);
        // Hovering a measured point marks it; the keys then go through the measurement.
        // (On a real window system the pointer enters at a corner first, as in the test
        // above; its moves arrive later, in order, so the last one decides.)
        const TFastLineSeries* measured = c->GetSeries(1);
        QTest::mouseMove(c, QPoint(1, 1));
        QTest::mouseMove(c, c->Map().ToPixel(0.2, 0.1).toPoint());
        QTRY_COMPARE(c->ReadoutSeries(), 1);
        QTRY_COMPARE(c->ReadoutIndex(), 1);
        const std::pair<Qt::Key, int> steps[] = { { Qt::Key_Right, 2 }, { Qt::Key_Right, 3 },
            { Qt::Key_Right, 3 }, { Qt::Key_Home, 0 }, { Qt::Key_Left, 0 }, { Qt::Key_End, 3 } };
        for (const auto& [key, index] : steps) {
            QTest::keyClick(c, key);
            QCOMPARE(c->ReadoutSeries(), 1);
            QCOMPARE(c->ReadoutIndex(), index);
        }
        QCOMPARE(measured->XValue(c->ReadoutIndex()), 0.65);
        // ↓ and ↑ go to the other series, to its point nearest in X; the keys then stay
        // there.
        const std::tuple<Qt::Key, int, int> switches[] = {
            { Qt::Key_Down, 0, 3 }, // measured 0.65 → model 0.75 (0.5 is farther)
            { Qt::Key_Down, 1, 3 }, // → measured 0.65
            { Qt::Key_Left, 1, 2 }, // measured 0.6
            { Qt::Key_Up, 0, 2 }, // → model 0.5 (0.75 is farther)
            { Qt::Key_Home, 0, 0 }, // model 0
            { Qt::Key_Down, 1, 0 }, // → measured 0.1, the only one on a side
        };
        for (const auto& [key, series, index] : switches) {
            QTest::keyClick(c, key);
            QCOMPARE(c->ReadoutSeries(), series);
            QCOMPARE(c->ReadoutIndex(), index);
        }

        // Without a model, the keys reach the measurement.
        model->Clear();
        c->Refresh();
        QCOMPARE(c->ReadoutIndex(), -1);
        QTest::keyClick(c, Qt::Key_End);
        QCOMPARE(c->ReadoutSeries(), 1);
        QCOMPARE(c->ReadoutIndex(), 3);
        QTest::mouseMove(c, QPoint(0, 0)); // leave as found
    }

    // A note the window gives joins the readout of the point it is about, in the text,
    // the description and the box; an empty note adds nothing.
    void a_readout_note_follows_the_values()
    {
        TChart* c = Make();
        c->GetSeries(0)->AddXY(0.0, 1.0);
        Measure(c, { { 1.0, 2.0 } });
        c->SetReadoutNote([](int series, int index) {
            return series == 1 ? QStringLiteral("計算値との差 %1 %").arg(index + 5) : QString();
        });
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        QCOMPARE(c->ReadoutText(), QStringLiteral("計算値, V = 0, C = 1"));
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->ReadoutText(), QStringLiteral("測定値, V = 1, C = 2, 計算値との差 5 %"));
        QCOMPARE(c->Description(), c->ReadoutText());
        // The box gains a fourth line.
        c->SetReadoutNote({});
        const QImage three = c->grab().toImage();
        c->SetReadoutNote([](int, int) { return QStringLiteral("差"); });
        const QImage four = c->grab().toImage();
        const QRect added = Difference(three, four);
        QVERIFY(!added.isEmpty());
        // (below the name and the values, which stay as they were)
        const int line = QFontMetrics(c->font()).height();
        QVERIFY2(added.top() >= c->Map().Area().top() + 4 + 3 * line - 2,
            qPrintable(QString::number(added.top())));
        QVERIFY(added.height() <= 2 * line);
    }

    // The description counts each series' points, in the full view and in a closer
    // look, with the ranges of all of them; without a measurement it is as before.
    void description_counts_the_measured_points()
    {
        TChart* c = Make();
        for (double x : { 0.0, 0.5, 1.0 })
            c->GetSeries(0)->AddXY(x, 1.0 + x);
        c->Refresh();
        QCOMPARE(c->Description(), QStringLiteral("3 点、V は 0 から 1 まで、C は 1 から 2 まで"));
        Measure(c, { { -0.5, 1.25 }, { 0.25, 3.5 }, { 0.75, 1.5 }, { 0.8, 1.75 } });
        QCOMPARE(c->Description(),
            QStringLiteral(
                "計算値 3 点、測定値 4 点、V は -0.5 から 1 まで、C は 1 から 3.5 まで"));
        // A closer look at the right half, below C = 2.1: the model's 0.5 and 1, the
        // measurement's 0.75 and 0.8.
        const TChartMap map = c->Map();
        Drag(c, map.ToPixel(0.4, 2.1).toPoint(), map.ToPixel(1.0, 1.05).toPoint());
        QVERIFY(c->IsZoomed());
        QCOMPARE(c->Description(),
            QStringLiteral("計算値 2 点、測定値 2 点（拡大表示中）、V は 0.5 から 1 まで、"
                           "C は 1.5 から 2 まで"));
        // Without the model's points, only the measurement.
        c->GetSeries(0)->Clear();
        c->Refresh();
        QCOMPARE(c->Description(),
            QStringLiteral("測定値 4 点、V は -0.5 から 0.8 まで、C は 1.25 から 3.5 まで"));
        // Removed, the chart describes as before.
        c->RemoveSeries(1);
        c->Refresh();
        QCOMPARE(c->Description(), QStringLiteral("点がありません"));
    }

    // The table holds a block per series that has points, each named; without a
    // measurement it is the model's table as before.
    void the_table_names_both_series()
    {
        TChart* c = Make();
        c->GetSeries(0)->AddXY(0.0, 1.5);
        c->GetSeries(0)->AddXY(1.0, 2.5);
        QCOMPARE(c->Table(), QStringLiteral("V\tC\n0\t1.5\n1\t2.5\n"));
        Measure(c, { { 0.7, 0.125 }, { -0.1, 3e-22 } });
        QCOMPARE(c->Table(),
            QStringLiteral("計算値\nV\tC\n0\t1.5\n1\t2.5\n"
                           "\n測定値\nV\tC\n-0.1\t3e-22\n0.7\t0.125\n"));
        c->GetSeries(0)->Clear();
        QCOMPARE(c->Table(), QStringLiteral("測定値\nV\tC\n-0.1\t3e-22\n0.7\t0.125\n"));
        QVERIFY_THROWS_EXCEPTION(Exception, c->RemoveSeries(0));
        QVERIFY_THROWS_EXCEPTION(Exception, c->RemoveSeries(2));
        c->RemoveSeries(1);
        QCOMPARE(c->SeriesCount(), 1);
        QCOMPARE(c->Table(), QStringLiteral("V\tC\n"));
    }

    // The fitted line: solid over the fitted range, dashed beyond it on both sides, and
    // down to where it meets y = 0, which the full view now reaches.
    void the_fit_line_is_solid_where_fitted_and_dashed_beyond()
    {
        TChart* c = Make({ 300, 200 });
        Measure(c, { { 0, 1.2 }, { 1, 2 }, { 0.4, 1.9 } }); // away from the line
        QVERIFY(ShownRange(c->ScaleY()).lo > 0);
        TFitOverlay fit;
        fit.slope = -0.5;
        fit.intercept = 1.25; // meets y = 0 at 2.5
        fit.x0 = 0.5;
        fit.x1 = 1.2;
        c->SetFitOverlay(fit);
        QVERIFY(ShownRange(c->ScaleY()).lo <= 0.0);
        QVERIFY(ShownRange(c->ScaleX()).hi >= 2.5);
        const QImage image = Shown(c);
        const TChartMap map = c->Map();
        QVERIFY(InkNear(image, map.ToPixel(2.5, 0), 2, IsFitGreen));
        // Along the line, column by column.
        struct TStretch {
            double from, to;
            int inked = 0, bare = 0;
        } stretches[] = { { 0.0, 0.5 }, { 0.5, 1.2 }, { 1.2, 2.5 } };
        for (auto& s : stretches) {
            for (int px = int(map.XPixel(s.from)) + 3; px <= int(map.XPixel(s.to)) - 3; ++px) {
                const double x = map.XAt(px + 0.5);
                const bool ink = InkNear(
                    image, QPointF(px + 0.5, map.ToPixel(x, -0.5 * x + 1.25).y()), 1, IsFitGreen);
                (ink ? s.inked : s.bare) += 1;
            }
        }
        QVERIFY2(stretches[1].bare == 0 && stretches[1].inked > 30,
            qPrintable(QStringLiteral("%1 bare").arg(stretches[1].bare)));
        for (int i : { 0, 2 })
            QVERIFY2(stretches[i].bare >= 3 && stretches[i].inked >= stretches[i].bare,
                qPrintable(QStringLiteral("%1: %2 inked, %3 bare")
                               .arg(i)
                               .arg(stretches[i].inked)
                               .arg(stretches[i].bare)));
        // No green outside the plot area.
        const QRectF frame = map.Area().adjusted(-1, -1, 1, 1);
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px)
                if (IsFitGreen(image.pixel(px, py)))
                    QVERIFY(frame.contains(QPointF(px + 0.5, py + 0.5)));
        // Removed, the view is that of the points again.
        c->SetFitOverlay(std::nullopt);
        QVERIFY(ShownRange(c->ScaleY()).lo > 0);
        QVERIFY(!InkNear(Shown(c), c->Map().Area().center(), 200, IsFitGreen));
    }

    // Set in a closer look, the overlay leaves the view as it is: the line runs out of
    // the area, and the points a fit takes stay the same.
    void the_fit_overlay_keeps_a_closer_look()
    {
        TChart* c = Make({ 300, 200 });
        Measure(c, { { 0, 1.2 }, { 1, 2 }, { 0.4, 1.9 }, { 0.5, 1.5 } });
        const TChartMap full = c->Map();
        Drag(c, full.ToPixel(0.2, 2.0).toPoint(), full.ToPixel(0.8, 1.4).toPoint());
        QVERIFY(c->IsZoomed());
        const TAxisScale x = c->ScaleX(), y = c->ScaleY();
        const std::vector<TPoint> shown = c->ShownPoints(1);
        QSignalSpy view(c, &TChart::viewChanged);
        // Steep: it leaves the view through its top and its bottom, far from y = 0.
        c->SetFitOverlay(TFitOverlay { -3, 3.2, 0.4, 0.5, { QStringLiteral("R² = 1") } });
        QVERIFY(c->IsZoomed());
        QCOMPARE(c->ScaleX(), x);
        QCOMPARE(c->ScaleY(), y);
        QCOMPARE(c->ShownPoints(1).size(), shown.size());
        QCOMPARE(view.count(), 0);
        const QImage image = Shown(c);
        const TChartMap map = c->Map();
        QVERIFY(InkNear(image, map.ToPixel(0.5, 1.7), 1, IsFitGreen));
        const QRectF frame = map.Area().adjusted(-1, -1, 1, 1);
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px)
                if (IsFitGreen(image.pixel(px, py)))
                    QVERIFY(frame.contains(QPointF(px + 0.5, py + 0.5)));
    }

    // The result box lies in a lower corner, clear of the readout's upper ones: the left
    // under a falling line, the right under a rising one. The description begins with
    // the result, and the table ends with it.
    void the_result_box_description_and_table_data()
    {
        QTest::addColumn<double>("slope");
        QTest::newRow("falling") << -0.5;
        QTest::newRow("rising") << 0.5;
    }
    void the_result_box_description_and_table()
    {
        QFETCH(double, slope);
        TChart* c = Make({ 337, 249 });
        c->GetSeries(0)->AddXY(0.0, 1.0);
        c->GetSeries(0)->AddXY(1.0, 2.0);
        c->Refresh();
        const QString description = c->Description();
        const QString table = c->Table();
        const QStringList lines { QStringLiteral("a = -0.5 ± 0.01"),
            QStringLiteral("V₀ = 2.5 ± 0.1 V"), QStringLiteral("R² = 0.99") };
        TFitOverlay fit { slope, 1.25, 0.2, 0.8, {} };
        c->SetFitOverlay(fit);
        const QImage bare = Shown(c);
        fit.lines = lines;
        c->SetFitOverlay(fit);
        const QRect box = Difference(bare, Shown(c));
        const QRectF area = c->Map().Area();
        QVERIFY(!box.isEmpty());
        QVERIFY2(
            area.contains(box), qPrintable(QStringLiteral("%1 %2").arg(box.left()).arg(box.top())));
        QVERIFY(box.top() > area.center().y());
        QVERIFY(slope < 0 ? box.right() < area.center().x() : box.left() > area.center().x());
        QVERIFY(box.height() > 3 * QFontMetrics(c->font()).height() - 4);

        const QString result = QStringLiteral("a = -0.5 ± 0.01、V₀ = 2.5 ± 0.1 V、R² = 0.99。");
        QCOMPARE(c->Description(), result + description);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_End);
        QCOMPARE(c->Description(), result + QStringLiteral("V = 1, C = 2"));
        QCOMPARE(
            c->Table(), table + QStringLiteral("\na = -0.5 ± 0.01\nV₀ = 2.5 ± 0.1 V\nR² = 0.99\n"));
        c->SetFitOverlay(std::nullopt);
        QCOMPARE(c->Description(), QStringLiteral("V = 1, C = 2"));
        QCOMPARE(c->Table(), table);
    }

    // Ctrl+V asks for a paste, F for the fit (shown or hidden), Return or Enter takes it
    // while it is shown; other keys ask for nothing.
    void the_keys_the_window_answers()
    {
        TChart* c = Make();
        QSignalSpy paste(c, &TChart::pasteRequested);
        QSignalSpy toggle(c, &TChart::fitToggled);
        QSignalSpy accept(c, &TChart::fitAccepted);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_V);
        QTest::keyClick(c, Qt::Key_F);
        QTest::keyClick(c, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Return); // no fit shown: not taken
        QTest::keyClick(c, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(paste.count(), 1);
        QCOMPARE(toggle.count(), 1);
        QCOMPARE(accept.count(), 0);
        c->SetFitOverlay(TFitOverlay {});
        QTest::keyClick(c, Qt::Key_Return);
        QTest::keyClick(c, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(c, Qt::Key_F);
        QCOMPARE(accept.count(), 2);
        QCOMPARE(toggle.count(), 2);
        QCOMPARE(paste.count(), 1);
    }

    // The points a fit takes are those the view shows, and follow a closer look and the
    // return to the full view, each announced by viewChanged.
    void the_points_in_view_follow_a_zoom()
    {
        TChart* c = Make();
        QSignalSpy view(c, &TChart::viewChanged);
        std::vector<TPoint> points;
        for (int i = 0; i <= 100; ++i)
            points.push_back({ i / 100.0, (i % 10) / 10.0 });
        points.push_back({ 0.5, std::numeric_limits<double>::quiet_NaN() });
        Measure(c, points);
        QCOMPARE(view.count(), 1);
        QCOMPARE(c->ShownPoints(1).size(), std::size_t(101));
        QCOMPARE(c->ShownPoints(0).size(), std::size_t(0));
        const TChartMap full = c->Map();
        Drag(c, full.ToPixel(0.195, 0.85).toPoint(), full.ToPixel(0.505, 0.25).toPoint());
        QVERIFY(c->IsZoomed());
        QCOMPARE(view.count(), 2);
        // Those with X in 0.2 … 0.5 and Y in 0.3 … 0.8, as the values of the shown window
        // say, counted by hand.
        const TChartMap zoomed = c->Map();
        const QRectF a = zoomed.Area();
        const double xLo = zoomed.XAt(a.left() - 1), xHi = zoomed.XAt(a.right() + 1);
        const double yLo = zoomed.YAt(a.bottom() + 1), yHi = zoomed.YAt(a.top() - 1);
        std::size_t expected = 0;
        for (const TPoint& p : points)
            expected += p.IsFinite() && p.x >= xLo && p.x <= xHi && p.y >= yLo && p.y <= yHi;
        const std::vector<TPoint> shown = c->ShownPoints(1);
        QCOMPARE(shown.size(), expected);
        QVERIFY(expected >= 18 && expected <= 24);
        for (const TPoint& p : shown)
            QVERIFY(p.x >= 0.19 && p.x <= 0.51 && p.y >= 0.24 && p.y <= 0.86);
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(!c->IsZoomed());
        QCOMPARE(view.count(), 3);
        QCOMPARE(c->ShownPoints(1).size(), std::size_t(101));
    }
};

QTEST_MAIN(ChartMeasuredTest)
#include "ChartMeasuredTest.moc"
