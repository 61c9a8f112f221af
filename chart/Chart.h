// SPDX-License-Identifier: GPL-3.0-or-later
// A chart of fast line series, configured from the stored form and painted by itself;
// it starts with one series, the one the form's properties configure. The series keeps the points
// as given (unscaled, X ascending); the chart shows them in display units chosen per axis so that
// any finite data between about 1e-300 and 1e300 in magnitude gets a covering range and exact,
// readable labels.
//
// Beside the first series (a line, the computed model) a chart can show further series:
// measured points, drawn as markers. Over the data it can show a fitted straight line and
// the fit's result (TFitOverlay).
//
// Reading tools: the mouse or the arrow keys mark a point and show its values, Up and
// Down move the mark to the next series; dragging a rectangle or the wheel looks closer,
// a double-click or Escape returns to the full range; Ctrl+C copies the points as a
// table and the chart as a picture. Ctrl+V, F and Enter are only announced (signals):
// what they do is the window's.
#pragma once

#include "chart/AxisScale.h"
#include "chart/ChartMap.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A colour as the form stores it: 0x00BBGGRR, or DefaultSeriesColor for "the series'
// own colour".
using TColor = std::uint32_t;
inline constexpr TColor DefaultSeriesColor = 0x80000000u;

// How a series is drawn, and what the readout and the table call it.
enum class TSeriesStyle {
    Line, // the points joined in X order; read as 「計算値」
    Markers, // a filled dot per point, no line; read as 「測定値」
};

// The colour for measured points: a blue that stands apart from the model's red and
// from the grid's grey.
inline const QColor MeasuredSeriesColor { 0x10, 0x60, 0xd0 };

// A straight line y = slope · x + intercept (in the chart's true values), fitted through
// the points with x0 <= x <= x1, and the fit's result as the lines of text to show.
struct TFitOverlay {
    double slope = 0, intercept = 0;
    double x0 = 0, x1 = 0;
    QStringList lines;
};

class TFastLineSeries {
public:
    struct Point {
        double x, y;
        [[nodiscard]] bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
    };

    // `changed` is called after each change of the points: the chart that shows the
    // series refreshes from it.
    explicit TFastLineSeries(
        std::function<void()> changed = {}, TSeriesStyle style = TSeriesStyle::Line);

    // Removes all points.
    void Clear();
    // Adds a point, keeping X ascending: a point lands after every point with a smaller
    // or equal X, so points arriving in ascending X land at the end. A point with a NaN X
    // is kept after all others. A point with a non-finite X or Y is kept but drawn
    // nowhere. A line series draws every point in the series' colour: the label and
    // colour a caller passes along are not kept. The chart shows the point from its next
    // frame on. Returns the index.
    int AddXY(double x, double y, const QString& label = {}, TColor color = DefaultSeriesColor);
    // Replaces all points at once, in any order: they are kept X ascending as AddXY keeps
    // them (equal X in their given order, NaN X last), with one change notice.
    void SetPoints(std::vector<Point> points);

    [[nodiscard]] int Count() const { return static_cast<int>(points_.size()); }
    [[nodiscard]] double XValue(int index) const { return PointAt(index).x; }
    [[nodiscard]] double YValue(int index) const { return PointAt(index).y; }
    [[nodiscard]] const Point& PointAt(int index) const
    {
        return points_.at(static_cast<std::size_t>(index));
    }
    [[nodiscard]] const std::vector<Point>& Points() const { return points_; }
    [[nodiscard]] QColor SeriesColor() const { return color_; }
    // The colour the series is drawn in, from the chart's next paint.
    void SetSeriesColor(const QColor& color);
    [[nodiscard]] QString Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    [[nodiscard]] TSeriesStyle Style() const { return style_; }
    // 「計算値」 for a line, 「測定値」 for markers: how the readout and the table name it.
    [[nodiscard]] QString ReadingName() const;

private:
    std::function<void()> changed_;
    TSeriesStyle style_;
    std::vector<Point> points_;
    QColor color_ = Qt::red;
    QString name_;
};

class TChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor backWallColor READ backWallColor WRITE setBackWallColor)
    Q_PROPERTY(bool legendVisible READ legendVisible WRITE setLegendVisible)
    Q_PROPERTY(bool view3D READ view3D WRITE setView3D)
    Q_PROPERTY(QString seriesName READ seriesName WRITE setSeriesName)
    Q_PROPERTY(QColor seriesColor READ seriesColor WRITE setSeriesColor)
    Q_PROPERTY(QString labelFontName READ labelFontName WRITE setLabelFontName)
    Q_PROPERTY(int labelFontHeight READ labelFontHeight WRITE setLabelFontHeight)
    // What the axes stand for, as the readout and the copied table name them.
    Q_PROPERTY(QString xValueName READ xValueName WRITE setXValueName)
    Q_PROPERTY(QString yValueName READ yValueName WRITE setYValueName)
public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // The chart's series by index (0 is the first); throws Exception when out of range.
    TFastLineSeries* GetSeries(int index) const;
    [[nodiscard]] int SeriesCount() const { return static_cast<int>(series_.size()); }
    // Adds an empty series after the others, drawn in `style` and `color` (for measured
    // points: TSeriesStyle::Markers, MeasuredSeriesColor). Markers are drawn beneath the
    // lines, so the model stays whole over a measurement.
    TFastLineSeries* AddSeries(TSeriesStyle style, const QColor& color);
    // Removes a series added by AddSeries (index >= 1; the first series stays); throws
    // Exception otherwise. Pointers to later series stay valid, their indices drop by one.
    void RemoveSeries(int index);
    // The finite points of series `index` that the current view shows (the test the
    // readout uses), in X order: what a fit "through the points shown" takes. As of the
    // last refresh: after changing points, call Refresh() first.
    [[nodiscard]] std::vector<TFastLineSeries::Point> ShownPoints(int index) const;

    // Shows a fitted line and its result over the data, or none (std::nullopt). The line
    // is drawn across the plot area, solid over [x0, x1] and dashed beyond; the result
    // box holds the lines. The full view reaches to where the line meets y = 0, so that
    // the V axis and the crossing are in it; a closer look stays as it is (the line may
    // then run out of the area). While shown, Description() begins with the lines and
    // Table() ends with them. Neither new points nor a new view remove it: the window
    // refits on viewChanged().
    void SetFitOverlay(std::optional<TFitOverlay> overlay);
    [[nodiscard]] const std::optional<TFitOverlay>& FitOverlay() const { return overlay_; }

    // Brings the axes up to date with the points now. Done by itself once after any
    // number of changes, before the next paint.
    void Refresh();
    // The scales the axes show, as of the last refresh and zoom.
    [[nodiscard]] const TAxisScale& ScaleX() const { return scaleX_; }
    [[nodiscard]] const TAxisScale& ScaleY() const { return scaleY_; }
    // Where the values lie in the widget now.
    [[nodiscard]] TChartMap Map() const;
    [[nodiscard]] bool IsZoomed() const { return zoom_.has_value(); }

    // The marked point: its series and its index there (-1 for none); and its readout
    // text, "V = …, C = …" (empty when no point is marked), led by the series' reading
    // name ("測定値, V = …") when a series after the first holds points.
    [[nodiscard]] int ReadoutSeries() const { return readout_.series; }
    [[nodiscard]] int ReadoutIndex() const { return readout_.index; }
    [[nodiscard]] QString ReadoutText() const;
    // A line the window adds to the readout of a marked point, after its values (for
    // a measured point, its deviation from the model, say); an empty text adds none.
    // Called with the marked point's series and index whenever the readout is shown.
    void SetReadoutNote(std::function<QString(int series, int index)> note);
    // What the chart shows, for assistive technology: the readout while a point is
    // marked, else the number of points in view and the ranges of their values, or
    // 「点がありません」 when there is none in view. When a series after the first holds
    // points, the number is given per series that has any ("計算値 44 点、測定値 1000
    // 点、…"). A fit overlay's lines come first.
    [[nodiscard]] QString Description() const;
    // The points as a tab-separated table with a header row, in the lists' number text.
    // When a series after the first holds points, one block per series that has any,
    // each led by its reading name on a line of its own, blocks apart by an empty line.
    // A fit overlay's lines follow after an empty line.
    [[nodiscard]] QString Table() const;
    // The chart as it is shown, without the marker, readout and focus frame.
    [[nodiscard]] QImage Picture() const;
    // Puts the table (text/plain) and the picture (image/png) on the clipboard.
    void CopyToClipboard() const;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor backWallColor() const { return backWallColor_; }
    void setBackWallColor(const QColor& color);
    bool legendVisible() const { return false; }
    void setLegendVisible(bool) { } // no legend: the readout names the series
    bool view3D() const { return false; }
    void setView3D(bool) { } // the chart is always drawn in two dimensions
    QString seriesName() const;
    void setSeriesName(const QString& name);
    QColor seriesColor() const;
    void setSeriesColor(const QColor& color);
    QString labelFontName() const { return labelFontName_; }
    void setLabelFontName(const QString& name);
    int labelFontHeight() const { return labelFontHeight_; }
    void setLabelFontHeight(int height);
    // The font of the tick labels: the family Qt's font substitution table gives for the
    // stored name (where the application maps the stored names onto installed fonts), at
    // the stored height.
    QFont labelFont() const { return labelFont_; }
    QString xValueName() const { return xValueName_; }
    void setXValueName(const QString& name);
    QString yValueName() const { return yValueName_; }
    void setYValueName(const QString& name);

signals:
    // Ctrl+V (the platform's paste keys): the user asks to paste a measurement.
    void pasteRequested();
    // F: the user asks to show the fit, or to hide it when shown.
    void fitToggled();
    // Return or Enter while a fit overlay is shown: the user takes the fit's result.
    void fitAccepted();
    // What is in view changed: new points, a closer look or a return to the full view.
    void viewChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A point of one of the series.
    struct TMark {
        int series = -1;
        int index = -1;
        bool operator==(const TMark&) const = default;
    };
    struct TWindow {
        TValueRange x, y; // lo < hi in a zoom window
    };

    // Notes a change of the points and asks for one refresh before the next paint.
    void DataChanged();
    // The least and greatest finite values of the points, if there are any.
    [[nodiscard]] std::optional<TWindow> DataBounds() const;
    // What the full view covers: the points' bounds, and with a fit overlay the point
    // where its line meets y = 0.
    [[nodiscard]] std::optional<TWindow> FullBounds() const;
    // Lays out the axes for the data, the closer look and the widget's size: the nice
    // ticks, with fewer of them on an axis whose labels would not keep clear of each
    // other or of the widget's edges.
    void ApplyScales();
    // After a change of what is in view: a marked point out of view is unmarked.
    void ViewChanged();
    // Where the tick labels of each axis are drawn in `map`, in tick order; a label that
    // cannot be placed clear of the ones before it or inside the widget has an empty
    // rectangle and is not drawn.
    [[nodiscard]] std::vector<QRectF> XLabelRects(const TChartMap& map) const;
    [[nodiscard]] std::vector<QRectF> YLabelRects(const TChartMap& map) const;
    // Shows exactly the window, or the full range when it reaches beyond it.
    void ZoomTo(const TWindow& window);
    void ResetZoom();
    void SetReadout(TMark mark);
    void AnnounceDescription();
    [[nodiscard]] QRectF PlotArea() const;
    [[nodiscard]] const TFastLineSeries::Point* PointOf(TMark mark) const;
    // Finite, and inside the plot area of `map` (TChartMap::Shows).
    [[nodiscard]] bool IsShown(TMark mark, const TChartMap& map) const;
    // The shown point nearest to a pixel, of any series.
    [[nodiscard]] TMark NearestPoint(const QPointF& pixel) const;
    // The shown point of a series nearest in X to x, or none.
    [[nodiscard]] TMark NearestInX(int series, double x, const TChartMap& map) const;
    // The value lines of the marked point: "V = …" and "C = …".
    [[nodiscard]] QStringList ReadoutLines() const;
    void Paint(QPainter& painter, bool interactive) const;
    void PaintSeries(QPainter& painter, const TChartMap& map) const;
    void PaintMarkers(QPainter& painter, const TChartMap& map, const TFastLineSeries& s) const;
    void PaintReadout(QPainter& painter, const TChartMap& map) const;
    void PaintOverlay(QPainter& painter, const TChartMap& map) const;
    // Whether a series after the first holds points: then the readout, the description
    // and the table name the series.
    [[nodiscard]] bool NamesSeries() const;
    // The index range [first, last) of a series' points whose X lies in [lo, hi] (the
    // finite-X ordered part).
    [[nodiscard]] static std::pair<std::size_t, std::size_t> XRange(
        const std::vector<TFastLineSeries::Point>& points, double lo, double hi);

    std::vector<std::unique_ptr<TFastLineSeries>> series_;
    std::optional<TWindow> bounds_; // of the finite points, as of the last refresh
    TAxisScale fullX_, fullY_; // the whole data
    TAxisScale scaleX_, scaleY_; // what the axes show
    std::optional<TWindow> zoom_;
    std::optional<TFitOverlay> overlay_;
    std::function<QString(int, int)> readoutNote_;
    TMark readout_;
    std::optional<QPoint> dragStart_;
    QPoint dragEnd_;
    QString title_;
    QColor backColor_ = Qt::white;
    QColor backWallColor_ = Qt::white;
    QString labelFontName_;
    int labelFontHeight_ = -12;
    QFont labelFont_;
    QString xValueName_ = QStringLiteral("X");
    QString yValueName_ = QStringLiteral("Y");
    bool refreshPending_ = false;
};
