// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: four input fields, the "計算" command, two result lists and two
// charts on two tab pages, and the menu. Layout and event bindings are stored in
// Unit1.ui; this class adds the six handlers, and the handling of a measurement shown
// beside the model: pasted onto both charts, fitted on the 1/C² chart, carried back.
#pragma once

#include "chart/Chart.h"
#include "toolkit/Form.h"
#include "ui_Unit1.h" // generated from Unit1.ui

class TForm1 : public TCustomForm, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    TFastLineSeries* Series1;
    TFastLineSeries* Series2;

public slots:
    void TabSheet1ContextPopup(const QPoint& MousePos);
    void Exit1Click();
    void Button1Click();
    void N1Click();
    void N2Click();
    void FormCreate();

    // Ctrl+V on either chart: the clipboard's table becomes the measurement on both.
    void ChartPaste();
    // F on the 1/C² chart: shows the Mott–Schottky fit, or hides it.
    void Chart2FitToggle();
    // Enter on the 1/C² chart while the fit is shown: its Nd and V₀ into the fields.
    void Chart2FitAccept();
    // The 1/C² chart's view changed: a shown fit follows the points now in view.
    void Chart2ViewChange();

private:
    // The measured series of a chart, added on first use.
    static TFastLineSeries* MeasuredSeries(TChart* chart);
    void RemoveMeasurement();
    // Fits the points the 1/C² chart shows and puts the result on it.
    void ShowFit();
    // For the readout of a measured point: its deviation from the model at its V.
    QString Deviation(const TChart* chart, int series, int index, bool inverse) const;

    bool fitShown_ = false;
    // What Enter carries back, when the fit gave both.
    bool fitUsable_ = false;
    double fitNd_ = 0, fitV0_ = 0;
    QString fitRefusal_; // why not, otherwise
};

extern TForm1* Form1;
