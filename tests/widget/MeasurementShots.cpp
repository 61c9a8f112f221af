// SPDX-License-Identifier: GPL-3.0-or-later
// Not a test: the walk-through's screenshots of the measurement loop (docs/measurement.md),
// made on the real window through its real keys. A measured table (a junction with
// Nd = 1.3e-16 and Vd = 0.55 in the example's units, 1 % noise, bending away at forward
// bias as a real diode's does) is pasted; the fit is shown, then narrowed to the straight
// part; Enter carries Nd and V₀ back and 計算 draws the model through the measurement.
//   measurement-shots OUTPUT_DIR
#include "toolkit/Application.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

QImage GrabWindow(QWidget* window)
{
    QTest::qWait(300);
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The table a spreadsheet would copy: a header, then bias and capacitance per row.
QString MeasuredTable()
{
    constexpr double q = 1.6e-19, eps0 = 8.855e-12, epsS = 10, S = 10, nd = 1.3e-16, vd = 0.55;
    std::uint32_t state = 12345;
    auto noise = [&] { // uniform in [-1, 1), the same every run
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1;
    };
    QString table = QStringLiteral("バイアス (V)\t容量 (F)\n");
    for (int i = 0; i <= 45; ++i) {
        const double v = -4 + 0.1 * i;
        double c = S * std::sqrt(q * epsS * eps0 * nd / (2 * (vd - v)));
        c *= 1 + 0.01 * noise();
        if (v > -0.6) // the forward bend: leakage and series resistance
            c *= 1 - 0.25 * (v + 0.6) * (v + 0.6);
        table += QString::number(v, 'g', 3) + QLatin1Char('\t') + QString::number(c, 'g', 5)
            + QLatin1Char('\n');
    }
    return table;
}

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    widget->setFocus();
    QTest::keyClick(widget, key, modifiers);
    QTest::qWait(100);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: measurement-shots OUTPUT_DIR\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    int status = 1;
    QTimer::singleShot(0, [&] {
        QWidget* window = Form1;
        if (!QTest::qWaitForWindowExposed(window)) {
            QApplication::exit();
            return;
        }
        bool saved = true;
        auto save = [&](const char* name) {
            saved = GrabWindow(window).save(output.filePath(QString::fromLatin1(name))) && saved;
        };
        Form1->Edit2->setText(QStringLiteral("10"));
        Form1->Edit4->setText(QStringLiteral("10"));
        QGuiApplication::clipboard()->setText(MeasuredTable());
        Press(Form1->Chart1, Qt::Key_V, Qt::ControlModifier);
        save("measurement-paste.png");

        QTest::mouseClick(Form1->PageControl1->tabBar(), Qt::LeftButton, {},
            Form1->PageControl1->tabBar()->tabRect(1).center());
        TChart* chart = Form1->Chart2;
        Press(chart, Qt::Key_F);
        // A closer look at the straight part, -4 V to -1 V, dragged on the chart.
        auto zoomToStraightPart = [&] {
            const TChartMap map = chart->Map();
            const QPoint from = map.ToPixel(-4.05, chart->GetSeries(1)->YValue(0) * 1.05).toPoint();
            const QPoint to = map.ToPixel(-0.95, 0).toPoint();
            QTest::mousePress(chart, Qt::LeftButton, {}, from);
            QTest::mouseMove(chart, to);
            QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
            QTest::mouseMove(Form1->Edit1);
        };
        save("measurement-fit-all.png");
        zoomToStraightPart();
        save("measurement-fit.png");

        // 計算 draws the new model and returns to the whole view; the same closer look
        // shows the model through the straight part.
        Press(chart, Qt::Key_Return);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QTest::qWait(100);
        zoomToStraightPart();
        save("measurement-model.png");
        status = saved ? 0 : 1;
        Form1->Close();
    });
    application.Run();
    return status;
}
