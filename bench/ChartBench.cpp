// SPDX-License-Identifier: GPL-3.0-or-later
// A bare 1/C² chart the window's size with the model's 44 points and a measurement of
// 100,000 noisy points in random order: prints the time to take the points, and per
// frame (the event handled and the chart repainted at once) the median and worst times
// of a paint, a hover readout, a wheel notch and an arrow key, in the full view and with
// the fit overlay shown; and once, the query of the points in view a fit takes and the
// table Ctrl+C copies.
// Usage: chart_bench [points]   (default 100,000)
#include "chart/Chart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

struct TFigures {
    double median, worst;
};

// Median and worst of `rounds` runs of `frame`, each with the chart repainted at once
// (unless not `paint`).
TFigures Time(TChart& chart, int rounds, const std::function<void(int)>& frame, bool paint = true)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        frame(i);
        if (paint)
            chart.repaint();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}

void Print(const char* what, const TFigures& f)
{
    std::printf("  %-34s %7.2f ms median, %7.2f ms worst\n", what, f.median, f.worst);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    TChart chart;
    chart.setTitle(QStringLiteral("1/C^2-V特性"));
    chart.setXValueName(QStringLiteral("V"));
    chart.setYValueName(QStringLiteral("1/C²"));
    chart.resize(337, 249);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart))
        return 1;

    // The example's line, 1/C² falling to zero at 0.8 V, and a measurement scattered
    // about it by 2 %.
    auto line = [](double v) { return 1.4e43 * (0.8 - v); };
    for (int i = 0; i < 44; ++i) {
        const double v = -4.0 + 0.1 * i;
        chart.GetSeries(0)->AddXY(v, line(v));
    }
    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> bias(-4.0, 0.3);
    std::normal_distribution<double> noise(1.0, 0.02);
    std::vector<TFastLineSeries::Point> points(static_cast<std::size_t>(count));
    for (auto& p : points) {
        p.x = bias(random);
        p.y = line(p.x) * noise(random);
    }
    TFastLineSeries* measured = chart.AddSeries(TSeriesStyle::Markers, MeasuredSeriesColor);
    QElapsedTimer taking;
    taking.start();
    measured->SetPoints(points);
    chart.Refresh();
    chart.repaint();
    const double took = static_cast<double>(taking.nsecsElapsed()) / 1e6;

    std::printf("chart (%s, %d measured points and the model's 44, %dx%d)\n",
        qgetenv("QT_QPA_PLATFORM").constData(), count, chart.width(), chart.height());
    std::printf("  points taken, refreshed, painted:  %7.2f ms\n", took);
    const QRectF area = chart.Map().Area();
    auto across = [&](int i) {
        return QPointF(area.left() + std::fmod(i * 7.3, area.width()),
            area.top() + std::fmod(i * 3.1, area.height()));
    };
    auto runAll = [&](const char* view) {
        std::printf(" %s\n", view);
        Print("paint", Time(chart, 101, [](int) {}));
        auto hover = [&](int i) {
            QMouseEvent move(QEvent::MouseMove, across(i), chart.mapToGlobal(across(i)),
                Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&chart, &move);
        };
        Print("hover readout alone", Time(chart, 301, hover, false));
        Print("hover readout and paint", Time(chart, 301, hover));
        chart.setFocus();
        Print("arrow key readout and paint", Time(chart, 301, [&](int i) {
            QKeyEvent key(
                QEvent::KeyPress, i % 50 < 25 ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
            QApplication::sendEvent(&chart, &key);
        }));
    };
    runAll("full view:");
    {
        QElapsedTimer timer;
        timer.start();
        const std::size_t shown = chart.ShownPoints(1).size();
        const double query = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const qsizetype characters = chart.Table().size();
        const double table = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        std::printf("  points in view (%zu) for a fit:     %7.2f ms\n", shown, query);
        std::printf("  table of both series (%lld chars): %7.2f ms\n",
            static_cast<long long>(characters), table);
    }
    TFitOverlay overlay;
    overlay.slope = -1.4e43;
    overlay.intercept = 1.4e43 * 0.8;
    overlay.x0 = -3;
    overlay.x1 = 0;
    overlay.lines = QStringList { QStringLiteral("傾き a = -1.4e43 ± 1e40"),
        QStringLiteral("V₀ = 0.8 ± 0.001 V"), QStringLiteral("R² = 0.999"),
        QStringLiteral("100000 点、V は -4 から 0.3 まで") };
    chart.SetFitOverlay(overlay);
    runAll("with the fit overlay:");
    // Closer and back out about the centre, one notch a frame.
    Print("wheel notch and paint", Time(chart, 200, [&](int i) {
        const QPointF at = area.center();
        QWheelEvent notch(at, chart.mapToGlobal(at), QPoint(), QPoint(0, i % 20 < 10 ? 120 : -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &notch);
    }));
    return 0;
}
