// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement beside the model, in the window: pasted through the clipboard onto both
// charts, kept by 計算, removed by クリア, fitted on the 1/C² chart and carried back into
// the fields, with each measured point's deviation from the model in its readout.
#include "WindowFixture.h"
#include "text/Convert.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <cmath>

#include "GoldenSweep.h" // after the Qt headers, or moc trips over <concepts>

namespace {

// The example's model points with C scaled by `factor`, as a measured table.
QString ScaledExample(double factor)
{
    QString table = QStringLiteral("電圧 (V)\t容量 (F)\n");
    for (const TGoldenPoint& p : GoldenRow("example").points)
        table += FloatToStr(p.V) + QLatin1Char('\t') + FloatToStr(p.C * factor) + QLatin1Char('\n');
    return table;
}

double RelativeDifference(double a, double b) { return std::abs(a - b) / std::abs(b); }

} // namespace

class MeasurementTest : public QObject {
    Q_OBJECT
    TWindowFixture form_;

    void Paste(TChart* chart, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        form_->PageControl1->setCurrentWidget(chart->parentWidget());
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
    }
    void Calculate()
    {
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }
    void PressOnChart2(Qt::Key key)
    {
        form_->PageControl1->setCurrentWidget(form_->Chart2->parentWidget());
        form_->Chart2->setFocus();
        QTest::keyClick(form_->Chart2, key);
        QCoreApplication::sendPostedEvents();
    }
    QStringList FitLines() const
    {
        const auto& overlay = form_->Chart2->FitOverlay();
        return overlay ? overlay->lines : QStringList();
    }

private slots:
    void init() { QVERIFY(form_.Open({ .activate = true })); }
    void cleanup()
    {
        const QStringList warnings = form_.Close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A pasted table shows as (V, C) and (V, 1/C²) on the two charts, from either chart;
    // 計算 keeps it, pasting again replaces it, クリア removes it with the fit.
    void paste_keep_replace_and_clear()
    {
        Paste(form_->Chart2, QStringLiteral("V;C\n-1;2,5e-12\n-3;1,5e-12\n0;4e-12\n"));
        QVERIFY2(form_.Reports().isEmpty(), qPrintable(form_.Reports().join('\n')));
        QCOMPARE(form_->Chart1->SeriesCount(), 2);
        QCOMPARE(form_->Chart2->SeriesCount(), 2);
        const TFastLineSeries* c = form_->Chart1->GetSeries(1);
        const TFastLineSeries* inv = form_->Chart2->GetSeries(1);
        QCOMPARE(c->Count(), 3);
        // In V order, whatever the rows' order.
        QCOMPARE(c->XValue(0), -3.0);
        QCOMPARE(c->YValue(0), 1.5e-12);
        QCOMPARE(inv->YValue(0), 1 / (1.5e-12 * 1.5e-12));
        QCOMPARE(inv->XValue(2), 0.0);
        QCOMPARE(c->SeriesColor(), MeasuredSeriesColor);
        QCOMPARE(form_->Chart1->GetSeries(0)->Count(), 0); // the model is untouched

        form_->N2->trigger();
        Calculate();
        QCOMPARE(form_->Chart1->GetSeries(0)->Count(), 44);
        QCOMPARE(form_->Chart1->GetSeries(1)->Count(), 3);

        Paste(form_->Chart1, QStringLiteral("-2\t1e-12\n-1\t2e-12\n"));
        QCOMPARE(form_->Chart1->SeriesCount(), 2);
        QCOMPARE(form_->Chart1->GetSeries(1)->Count(), 2);
        QCOMPARE(form_->Chart2->GetSeries(1)->Count(), 2);

        PressOnChart2(Qt::Key_F);
        QVERIFY(form_->Chart2->FitOverlay());
        form_->N1->trigger(); // クリア
        QCoreApplication::sendPostedEvents();
        for (const TChart* chart : { form_->Chart1, form_->Chart2 }) {
            QCOMPARE(chart->SeriesCount(), 1);
            QCOMPARE(chart->GetSeries(0)->Count(), 0);
            QCOMPARE(chart->Description(), QStringLiteral("点がありません"));
        }
        QVERIFY(!form_->Chart2->FitOverlay());
        QVERIFY(form_.Reports().isEmpty());
    }

    // A table that cannot be read is refused whole with one message naming the row, and
    // what was shown stays.
    void a_bad_table_changes_nothing()
    {
        Paste(form_->Chart1, QStringLiteral("-2\t1e-12\n-1\t2e-12\n"));
        Paste(form_->Chart1, QStringLiteral("V\tC\n-2\t1e-12\n-1\t0\n"));
        QCOMPARE(form_.Reports().size(), 1);
        QCOMPARE(form_.Reports()[0],
            QStringLiteral("3 行目「-1<TAB>0」は C が 0 のため、1/C² を計算できません。"));
        QCOMPARE(form_->Chart1->GetSeries(1)->Count(), 2);
        QCOMPARE(form_->Chart2->GetSeries(1)->Count(), 2);
        QCOMPARE(form_->Chart1->GetSeries(1)->YValue(1), 2e-12);
        // Nothing on the clipboard reads as a table either.
        Paste(form_->Chart2, QString());
        QCOMPARE(form_.Reports().size(), 2);
        QCOMPARE(form_->Chart2->GetSeries(1)->Count(), 2);
    }

    // Fitting the model's own points returns the typed Nd and Vd, and Enter carries them
    // back as the shortest texts of the fitted doubles.
    void the_model_fits_back_to_its_inputs_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("example") << QStringList { "10e-17", "10", "0.4", "10" };
        QTest::newRow("SI") << QStringList { "1e22", "11.7", "0.7", "1e-6" };
    }
    void the_model_fits_back_to_its_inputs()
    {
        QFETCH(QStringList, fields);
        QLineEdit* edits[] = { form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4 };
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(fields[i]);
        Calculate();
        PressOnChart2(Qt::Key_F);
        const QStringList lines = FitLines();
        QVERIFY2(lines.size() >= 6, qPrintable(lines.join('\n')));
        QCOMPARE(lines[0], QStringLiteral("フィット（計算値）"));
        QVERIFY2(lines.join('\n').contains(QStringLiteral("Nd = ")), qPrintable(lines.join('\n')));
        PressOnChart2(Qt::Key_Return);
        QVERIFY2(form_.Reports().isEmpty(), qPrintable(form_.Reports().join('\n')));
        const double nd = StrToFloat(form_->Edit1->text());
        const double v0 = StrToFloat(form_->Edit3->text());
        QVERIFY2(RelativeDifference(nd, StrToFloat(fields[0])) <= 1e-9,
            qPrintable(form_->Edit1->text()));
        QVERIFY2(std::abs(v0 - StrToFloat(fields[2])) <= 1e-9, qPrintable(form_->Edit3->text()));
        // Shortest texts that read back to the same doubles.
        QCOMPARE(FloatToStr(nd), form_->Edit1->text());
        QCOMPARE(FloatToStr(v0), form_->Edit3->text());
        // The result leads what a screen reader is told, and goes with the copy.
        const QString description
            = QAccessible::queryAccessibleInterface(form_->Chart2)->text(QAccessible::Description);
        QVERIFY2(description.startsWith(lines[0]), qPrintable(description));
        QTest::keyClick(form_->Chart2, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().contains(lines[1]));
        // F again hides it.
        PressOnChart2(Qt::Key_F);
        QVERIFY(!form_->Chart2->FitOverlay());
    }

    // The whole loop: a measurement, its fit, carried back, and 計算 draws the model
    // through it. The fit takes the measured points in view; zooming to part of them
    // fits only those.
    void paste_fit_carry_back_and_calculate()
    {
        // The example's points with C 2 % high: Nd is 1.02² times the example's.
        Paste(form_->Chart1, ScaledExample(1.02));
        form_->Edit2->setText(QStringLiteral("10"));
        form_->Edit4->setText(QStringLiteral("10"));
        PressOnChart2(Qt::Key_F);
        QCOMPARE(FitLines().value(0), QStringLiteral("フィット（測定値）"));
        QVERIFY(FitLines().contains(QStringLiteral("44 点、V = -4 ～ 0.30000000000000243")));
        PressOnChart2(Qt::Key_Return);
        const double nd = StrToFloat(form_->Edit1->text());
        QVERIFY2(RelativeDifference(nd, 10e-17 * 1.02 * 1.02) <= 1e-9,
            qPrintable(form_->Edit1->text()));
        QVERIFY2(std::abs(StrToFloat(form_->Edit3->text()) - 0.4) <= 1e-9,
            qPrintable(form_->Edit3->text()));
        Calculate();
        QVERIFY2(form_.Reports().isEmpty(), qPrintable(form_.Reports().join('\n')));
        // The model now lies on the measurement: every measured point's deviation is 0.
        QCOMPARE(form_->Chart2->GetSeries(0)->Count(), 44);
        QCOMPARE(form_->Chart2->GetSeries(1)->Count(), 44);
        for (int i = 0; i < 44; ++i)
            QVERIFY(RelativeDifference(form_->Chart2->GetSeries(0)->YValue(i),
                        form_->Chart2->GetSeries(1)->YValue(i))
                <= 1e-9);

        // A closer look at the right half: the fit follows it.
        TChart* c = form_->Chart2;
        const TChartMap map = c->Map();
        const QPoint from = map.ToPixel(-2.0, c->ScaleY().max == 0 ? 0 : 4e43).toPoint();
        const QPoint to = map.ToPixel(0.5, 0).toPoint();
        QTest::mousePress(c, Qt::LeftButton, {}, from);
        QTest::mouseMove(c, to);
        QTest::mouseRelease(c, Qt::LeftButton, {}, to);
        QVERIFY(c->IsZoomed());
        const QString range = FitLines().value(4);
        QVERIFY2(range.contains(QStringLiteral("点、V = -2"))
                || range.contains(QStringLiteral("V = -1.9")),
            qPrintable(FitLines().join('\n')));
    }

    // Enter without what Nd needs says why and changes no field.
    void carrying_back_needs_the_fields_for_nd()
    {
        Paste(form_->Chart1, ScaledExample(1.0));
        PressOnChart2(Qt::Key_F);
        QVERIFY(FitLines().contains(QStringLiteral("Nd：εs と S の欄が数のとき求めます")));
        PressOnChart2(Qt::Key_Return);
        QCOMPARE(form_.Reports().size(), 1);
        QVERIFY2(form_.Reports()[0].contains(QStringLiteral("εs")), qPrintable(form_.Reports()[0]));
        QCOMPARE(form_->Edit1->text(), QString());
        QCOMPARE(form_->Edit3->text(), QString());
        // Too few points in view: a plain statement, nothing to carry back.
        Paste(form_->Chart1, QStringLiteral("-2\t1e-12\n-1\t2e-12\n"));
        QCOMPARE(
            FitLines().value(1), QStringLiteral("点が 3 つ未満のため、直線を当てはめられません。"));
        QCOMPARE(FitLines().value(2), QStringLiteral("2 点"));
    }

    // A measured point's readout gives its deviation from the model at its V, read
    // between ladder points in 1/C², or says it lies outside the model's range.
    void readout_gives_the_deviation_from_the_model()
    {
        form_->N2->trigger();
        Calculate();
        // 1 % high in C, so 1/C² is 1/1.01² of the model's; one point between ladder
        // points, one beyond the ladder.
        const std::vector<TGoldenPoint>& model = GoldenRow("example").points;
        const double between = (model[0].InvC2 + model[1].InvC2) / 2; // at V = -3.95
        Paste(form_->Chart1,
            QStringLiteral("-4\t%1\n-3.95\t%2\n2\t1e-21\n")
                .arg(FloatToStr(model[0].C * 1.01), FloatToStr(1.01 / std::sqrt(between))));
        TChart* c = form_->Chart1;
        form_->PageControl1->setCurrentWidget(c->parentWidget());
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        QTest::keyClick(c, Qt::Key_Down); // onto the measurement
        QCOMPARE(c->ReadoutSeries(), 1);
        QVERIFY2(c->Description().contains(QStringLiteral("計算値との差 1 %")),
            qPrintable(c->Description()));
        QTest::keyClick(c, Qt::Key_Right);
        QVERIFY2(c->Description().contains(QStringLiteral("計算値との差 1 %")),
            qPrintable(c->Description()));
        QTest::keyClick(c, Qt::Key_End);
        QVERIFY2(c->Description().contains(
                     QStringLiteral("計算値の範囲（V = -4 ～ 0.30000000000000243）の外です")),
            qPrintable(c->Description()));
        // On the 1/C² chart the same point is 1/1.01² − 1 = −1.97 % off.
        TChart* inv = form_->Chart2;
        form_->PageControl1->setCurrentWidget(inv->parentWidget());
        inv->setFocus();
        QTest::keyClick(inv, Qt::Key_Home);
        QTest::keyClick(inv, Qt::Key_Down);
        QVERIFY2(inv->Description().contains(QStringLiteral("計算値との差 -1.97 %")),
            qPrintable(inv->Description()));
    }
};

QTEST_MAIN(MeasurementTest)
#include "MeasurementTest.moc"
