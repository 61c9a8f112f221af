// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include "calc/CapacitanceSweep.h"
#include "calc/MottSchottky.h"
#include "text/Convert.h"
#include "text/MeasuredTable.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/TextLists.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <vector>

// The main window's handlers and its measurement and fit state. Button1Click reads the four
// fields, runs the C–V sweep and fills both lists and both charts' model series, and ChartPaste
// puts a pasted table on a second series of each chart. On the 1/C² chart, Chart2FitToggle and
// Chart2ViewChange call ShowFit, which fits the measured points in view, or the model's when no
// measurement has points. ShowFit records in fitUsable_, fitNd_, fitV0_ and fitRefusal_ what
// Chart2FitAccept may carry back to the fields. Every handler runs inside HandleEvent.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : TCustomForm(parent)
{
    setupUi(this);
    ApplyStoredForm();
    Series1 = Chart1->GetSeries(0);
    Series2 = Chart2->GetSeries(0);
    // Both readout notes take the model from Chart2's 1/C² series; Chart1's passes inverse false,
    // so a measured C is compared with 1/√(1/C²) of that model.
    Chart1->SetReadoutNote(
        [this](int series, int index) { return Deviation(Chart1, series, index, false); });
    Chart2->SetReadoutNote(
        [this](int series, int index) { return Deviation(Chart2, series, index, true); });
}

void TForm1::FormCreate()
{
    HandleEvent([&] {
        Edit1->setText(QString());
        Edit2->setText(QString());
        Edit3->setText(QString());
        Edit4->setText(QString());
    });
}

void TForm1::Button1Click()
{
    HandleEvent([&] {
        // The outputs are cleared before the fields are read, so a field that StrToFloat cannot
        // read leaves both charts and both lists empty.
        Chart1->GetSeries(0)->Clear();
        Chart2->GetSeries(0)->Clear();
        ClearLines(Memo1);
        ClearLines(Memo2);

        TJunctionInput input {};
        input.Nd = StrToFloat(Edit1->text());
        input.EpsS = StrToFloat(Edit2->text());
        input.Vd = StrToFloat(Edit3->text());
        input.S = StrToFloat(Edit4->text());

        // Each swept point adds one line to each list and one point to each chart, so list row k
        // and model point k describe the same voltage.
        SweepCV(input, [&](const TCVPoint& p) {
            AppendLine(Memo1, FloatToStr(p.C));
            Chart1->GetSeries(0)->AddXY(p.V, p.C, QString(), DefaultSeriesColor);
            AppendLine(Memo2, FloatToStr(p.InvC2));
            Chart2->GetSeries(0)->AddXY(p.V, p.InvC2, QString(), DefaultSeriesColor);
        });
    });
}

void TForm1::N2Click()
{
    HandleEvent([&] {
        Edit1->setText(QStringLiteral("10e-17"));
        Edit2->setText(QStringLiteral("10"));
        Edit3->setText(QStringLiteral("0.4"));
        Edit4->setText(QStringLiteral("10"));
    });
}

void TForm1::N1Click()
{
    HandleEvent([&] {
        Chart1->GetSeries(0)->Clear();
        Chart2->GetSeries(0)->Clear();
        // This also drops the measured series and the fit state; only the model series and the
        // fields remain, all emptied.
        RemoveMeasurement();
        Edit1->setText(QString());
        Edit2->setText(QString());
        Edit3->setText(QString());
        Edit4->setText(QString());
        ClearLines(Memo1);
        ClearLines(Memo2);
    });
}

void TForm1::Exit1Click()
{
    HandleEvent([&] { Close(); });
}

void TForm1::TabSheet1ContextPopup(const QPoint& /*MousePos*/)
{
    HandleEvent([&] {
        TCanvas& canvas = GetCanvas();
        canvas.Pen.SetWidth(2);
        canvas.MoveTo(10, 300);
        canvas.LineTo(250, 300);
    });
}

TFastLineSeries* TForm1::MeasuredSeries(TChart* chart)
{
    // Index 1 is the measured series; when a chart has only its model series, a marker series is
    // added, and it becomes index 1.
    return chart->SeriesCount() > 1 ? chart->GetSeries(1)
                                    : chart->AddSeries(TSeriesStyle::Markers, MeasuredSeriesColor);
}

void TForm1::RemoveMeasurement()
{
    // Every series above index 0 is removed, keeping the model, and the fit is hidden because it
    // may have described the measurement.
    for (TChart* chart : { Chart1, Chart2 })
        while (chart->SeriesCount() > 1)
            chart->RemoveSeries(chart->SeriesCount() - 1);
    fitShown_ = false;
    fitUsable_ = false;
    Chart2->SetFitOverlay(std::nullopt);
}

void TForm1::ChartPaste()
{
    HandleEvent([&] {
        // A table that cannot be read is refused whole, before anything shown changes.
        const std::vector<TMeasuredPoint> table
            = ReadMeasuredTable(QGuiApplication::clipboard()->text());
        std::vector<TFastLineSeries::Point> capacitances, inverseSquares;
        capacitances.reserve(table.size());
        inverseSquares.reserve(table.size());
        for (const TMeasuredPoint& p : table) {
            capacitances.push_back({ p.V, p.C });
            inverseSquares.push_back({ p.V, p.InvC2 });
        }
        // Unlike RemoveMeasurement, pasting leaves fitShown_ unchanged; it replaces any earlier
        // measured points.
        MeasuredSeries(Chart1)->SetPoints(std::move(capacitances));
        MeasuredSeries(Chart2)->SetPoints(std::move(inverseSquares));
    });
}

void TForm1::Chart2FitToggle()
{
    HandleEvent([&] {
        fitShown_ = !fitShown_;
        if (fitShown_) {
            ShowFit();
        } else {
            // Hiding the fit also makes it unusable, so a later ShowFit must run before Enter can
            // carry anything back.
            fitUsable_ = false;
            Chart2->SetFitOverlay(std::nullopt);
        }
    });
}

void TForm1::Chart2ViewChange()
{
    HandleEvent([&] {
        if (fitShown_)
            ShowFit();
    });
}

void TForm1::Chart2FitAccept()
{
    HandleEvent([&] {
        if (!fitShown_)
            return;
        // A fit that is shown but unusable makes Enter report the reason recorded by ShowFit as an
        // error, leaving the fields unchanged.
        if (!fitUsable_)
            throw Exception(fitRefusal_.toStdString());
        // The fields are narrower than a 17-digit number: each shows its beginning.
        Edit1->setText(FloatToStr(fitNd_));
        Edit1->setCursorPosition(0);
        Edit3->setText(FloatToStr(fitV0_));
        Edit3->setCursorPosition(0);
    });
}

void TForm1::ShowFit()
{
    // The measured points in view if there are any, else the model's.
    Chart2->Refresh();
    // The measurement is used only if it has points, so an empty pasted table falls back to the
    // model's points.
    const bool measured = Chart2->SeriesCount() > 1 && Chart2->GetSeries(1)->Count() > 0;
    std::vector<TFitPoint> points;
    for (const TFastLineSeries::Point& p : Chart2->ShownPoints(measured ? 1 : 0))
        points.push_back({ p.x, p.y });
    const TMottSchottkyFit fit = FitMottSchottky(points);

    QStringList lines { measured ? QStringLiteral("フィット（測定値）")
                                 : QStringLiteral("フィット（計算値）") };
    // Reset first: every path that does not reach the last else leaves Enter refusing, with
    // fitRefusal_ set on that path.
    fitUsable_ = false;
    if (fit.status != TFitStatus::Ok) {
        const QString statement = QString::fromUtf8(FitStatusText(fit.status));
        lines << statement << QStringLiteral("%1 点").arg(fit.n);
        fitRefusal_ = QStringLiteral("フィットの結果を反映できません。") + statement;
    } else {
        lines << QStringLiteral("傾き a = ") + ValueWithErrorToStr(fit.a, fit.sigmaA)
              << QStringLiteral("V₀ = −b/a = ") + ValueWithErrorToStr(fit.V0, fit.sigmaV0)
                + QStringLiteral(" V")
              << QStringLiteral("R² = ") + FloatToStrRounded(fit.R2, 6)
              << QStringLiteral("%1 点、V = %2 ～ %3")
                     .arg(fit.n)
                     .arg(FloatToStr(fit.Vmin), FloatToStr(fit.Vmax));
        // Nd needs εs and S, as the fields hold them.
        double epsS = 0, area = 0;
        // Only EConvertError is caught, so an εs or S field that is not a number still shows the
        // fit and its text, with Nd marked as needing numbers; other exceptions reach HandleEvent.
        bool fieldsRead = true;
        try {
            epsS = StrToFloat(Edit2->text());
            area = StrToFloat(Edit4->text());
        } catch (const EConvertError&) {
            fieldsRead = false;
        }
        const TDopingEstimate doping
            = fieldsRead ? DopingFromSlope(fit, epsS, area) : TDopingEstimate {};
        if (!fieldsRead) {
            fitRefusal_ = QStringLiteral("Nd を求めるには、比誘電率 εs と電極面積 S の欄に数を"
                                         "入力してください。");
            lines << QStringLiteral("Nd：εs と S の欄が数のとき求めます");
        } else if (doping.status != TDopingStatus::Ok) {
            const QString statement = QString::fromUtf8(DopingStatusText(doping.status));
            fitRefusal_ = QStringLiteral("Nd を求められません。") + statement;
            lines << QStringLiteral("Nd：") + statement;
        } else {
            lines << QStringLiteral("Nd = ") + ValueWithErrorToStr(doping.Nd, doping.sigmaNd);
            fitUsable_ = true;
            fitNd_ = doping.Nd;
            fitV0_ = fit.V0;
        }
    }
    // When either coefficient is not finite, NaN coefficients are passed, so the overlay still
    // carries the range and the text lines.
    const bool line = std::isfinite(fit.a) && std::isfinite(fit.b);
    Chart2->SetFitOverlay(TFitOverlay {
        line ? fit.a : std::nan(""), line ? fit.b : std::nan(""), fit.Vmin, fit.Vmax, lines });
}

QString TForm1::Deviation(const TChart* chart, int series, int index, bool inverse) const
{
    // Only a measured point, read against a model that is shown.
    if (series != 1 || Chart2->GetSeries(0)->Count() == 0)
        return {};
    std::vector<TFitPoint> model;
    // The model is always read from Chart2, whichever chart asks; non-finite points are skipped.
    for (const TFastLineSeries::Point& p : Chart2->GetSeries(0)->Points())
        if (p.IsFinite())
            model.push_back({ p.x, p.y });
    if (model.empty())
        return {};
    const TFastLineSeries::Point& measured = chart->GetSeries(1)->PointAt(index);
    // When there is no value at this V, the message quotes the first and last model V as the
    // range.
    const std::optional<double> invC2 = ModelInvC2At(model, measured.x);
    if (!invC2)
        return QStringLiteral("計算値の範囲（V = %1 ～ %2）の外です")
            .arg(FloatToStr(model.front().V), FloatToStr(model.back().V));
    // For Chart1 the 1/C² value is turned back into C: 1/C² = 1e16 gives a reference of 1e-8, and
    // a measured 1.1e-8 then reads as 10 %.
    const double reference = inverse ? *invC2 : 1 / std::sqrt(*invC2);
    const double percent = (measured.y - reference) / reference * 100;
    return QStringLiteral("計算値との差 %1 %").arg(FloatToStrRounded(percent, 4));
}
