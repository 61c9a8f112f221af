// SPDX-License-Identifier: GPL-3.0-or-later
// The charts in the window: what the window's commands leave for the reading tools
// (at start, after クリア, after an error, after 計算), and how focus reaches a chart.
#include "WindowFixture.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class ChartWindowTest : public QObject {
    Q_OBJECT
    TWindowFixture form_;

    void Calculate()
    {
        form_->N2->trigger();
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(form_->Chart1->GetSeries(0)->Count(), 44);
    }
    // Drags a rectangle on the chart with the left button, from one corner to the other.
    static void Drag(TChart* c, const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(c, Qt::LeftButton, {}, from);
        QTest::mouseMove(c, to);
        QTest::mouseRelease(c, Qt::LeftButton, {}, to);
    }

    TChart* Show(const QString& name)
    {
        auto* chart = form_->findChild<TChart*>(name);
        form_->PageControl1->setCurrentWidget(chart->parentWidget());
        chart->Refresh();
        return chart;
    }

private slots:
    void init() { QVERIFY(form_.Open({ .activate = true })); }
    void cleanup()
    {
        const QStringList warnings = form_.Close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // With no point in view, the keys mark none and the description says what is shown:
    // at start, after クリア, after an error, and in a closer look at an empty region.
    void keys_without_a_shown_point_mark_none_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("key");
        const std::pair<const char*, int> keys[] = { { "Left", Qt::Key_Left },
            { "Right", Qt::Key_Right }, { "Home", Qt::Key_Home }, { "End", Qt::Key_End } };
        for (const char* state : { "start", "cleared", "error", "empty_region" })
            for (const auto& [name, key] : keys)
                QTest::addRow("%s_%s", state, name) << QString::fromLatin1(state) << key;
    }
    void keys_without_a_shown_point_mark_none()
    {
        QFETCH(QString, state);
        QFETCH(int, key);
        if (state == QLatin1String("cleared")) {
            Calculate();
            form_->N1->trigger(); // クリア
        } else if (state == QLatin1String("error")) {
            TReportRecorder reports;
            form_->Edit1->setText(QStringLiteral("abc"));
            QTest::mouseClick(form_->Button1, Qt::LeftButton);
            QCOMPARE(reports.messages.size(), 1);
        } else if (state == QLatin1String("empty_region")) {
            Calculate();
        }
        TChart* c = Show("Chart1");
        if (state == QLatin1String("empty_region")) {
            // The upper left: high C at low bias, where the curve never goes.
            const TChartMap full = c->Map();
            const QPoint from = full.ToPixel(-3.9, 8e-22).toPoint();
            const QPoint to = full.ToPixel(-2.5, 5e-22).toPoint();
            Drag(c, from, to);
            QVERIFY(c->IsZoomed());
        }
        c->setFocus();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(c, Qt::Key(key));
            QCOMPARE(c->ReadoutIndex(), -1);
            QCOMPARE(c->ReadoutText(), QString());
            QCOMPARE(a->text(QAccessible::Description), QStringLiteral("点がありません"));
        }
    }

    // 計算 draws new points, and a closer look at the old ones ends.
    void calculate_returns_to_the_full_range()
    {
        Calculate();
        TChart* c = Show("Chart1");
        const TAxisScale fullX = c->ScaleX();
        const QPoint at = c->Map().ToPixel(-1.0, 2e-22).toPoint();
        QWheelEvent notch(QPointF(at), QPointF(c->mapToGlobal(at)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &notch);
        QVERIFY(c->IsZoomed());
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QVERIFY(!c->IsZoomed());
        c->Refresh();
        QCOMPARE(c->ScaleX(), fullX);
    }

    void focus_by_click_and_tab_is_visible()
    {
        TChart* c = Show("Chart1");
        QCOMPARE(c->focusPolicy(), Qt::StrongFocus);
        const QRgb highlight = c->palette().color(QPalette::Highlight).rgb();
        QCOMPARE(c->grab().toImage().pixel(1, 1), QColor(Qt::white).rgb());
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(c->hasFocus());
        QCOMPARE(c->grab().toImage().pixel(1, 1), highlight);
        form_->PageControl1->setFocus();
        QVERIFY(!c->hasFocus());
        QTest::keyClick(form_->PageControl1, Qt::Key_Tab);
        QVERIFY(c->hasFocus());
    }

};

QTEST_MAIN(ChartWindowTest)
#include "ChartWindowTest.moc"
