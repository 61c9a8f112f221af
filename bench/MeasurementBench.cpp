// SPDX-License-Identifier: GPL-3.0-or-later
// A 100,000-point measurement in the shown window: the time from Ctrl+V on the first
// chart to both charts painted with it (the second by switching to its tab), the fit
// over all of it as F shows it, and how much the process grew with it, once the
// clipboard holds the table. Medians of several pastes, each replacing the last.
//   measurement_bench [pastes]
#include "ShownWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// 100,000 rows, V from -4 to 0.3 in random order, C of the example's size with noise.
QString Table(int rows)
{
    QString table = QStringLiteral("V\tC\n");
    unsigned state = 1;
    for (int i = 0; i < rows; ++i) {
        state = state * 1664525u + 1013904223u;
        const double v = -4 + 4.3 * (state >> 8) / double(1u << 24);
        const double c
            = 1.27e-22 / std::sqrt((0.4 - v) / 4.4) * (1 + 0.01 * ((state & 255) / 128.0 - 1));
        table += QString::number(v, 'g', 17) + QLatin1Char('\t') + QString::number(c, 'g', 17)
            + QLatin1Char('\n');
    }
    return table;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const int pastes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TApplication application(argc, argv);
    if (!ShowMainWindow(application))
        return 1;
    Form1->N2->trigger();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QTest::qWait(100);
    QGuiApplication::clipboard()->setText(Table(100'000));
    QTest::qWait(100);
    const long before = ResidentKiB();

    QTabBar* tabs = Form1->PageControl1->tabBar();
    std::vector<double> paste, fit;
    for (int i = 0; i < pastes; ++i) {
        tabs->setCurrentIndex(0);
        QTest::qWait(50);
        Form1->Chart1->setFocus();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(Form1->Chart1, Qt::Key_V, Qt::ControlModifier);
        Form1->Chart1->repaint();
        tabs->setCurrentIndex(1);
        Form1->Chart2->repaint();
        paste.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        Form1->Chart2->setFocus();
        timer.restart();
        QTest::keyClick(Form1->Chart2, Qt::Key_F); // shows the fit
        Form1->Chart2->repaint();
        fit.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QTest::keyClick(Form1->Chart2, Qt::Key_F); // and hides it
    }
    QTest::qWait(100);
    const long after = ResidentKiB();
    std::printf("measurement (%s, 100000 rows, %d pastes): Ctrl+V to both charts painted median "
                "%.1f ms (target <= 200 ms); F to the fit painted median %.1f ms (the fit "
                "itself <= 10 ms)\n",
        qPrintable(QGuiApplication::platformName()), pastes, Median(paste), Median(fit));
    std::printf("  resident with the table on the clipboard: %ld kB; with the measurement shown: "
                "%ld kB (+%.1f MB; target <= 16 MB)\n",
        before, after, static_cast<double>(after - before) / 1024.0);
    Form1->Close();
    return 0;
}
