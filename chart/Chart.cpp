// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/Chart.h"

#include "chart/ChartAccessible.h"
#include "text/Convert.h"
#include "text/Exception.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kMargin = 20; // around the title, the labels and the plot area
constexpr int kTitleGap = 10;
constexpr int kLabelGap = 5;
constexpr int kLabelSpacing = 6; // the least room between neighbouring tick labels
const QColor kGridColor(0xe0, 0xe0, 0xe0);
const QColor kFrameColor(0xa0, 0xa0, 0xa0);
const QColor kFitColor(0x10, 0x80, 0x30); // the fitted line: green, apart from red and blue

// Asks for the refresh that brings the axes up to date, before the next paint.
QEvent::Type RefreshEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

TFastLineSeries::TFastLineSeries(std::function<void()> changed, TSeriesStyle style)
    : changed_(std::move(changed))
    , style_(style)
{
}

QString TFastLineSeries::ReadingName() const
{
    return style_ == TSeriesStyle::Markers ? QStringLiteral("測定値") : QStringLiteral("計算値");
}

void TFastLineSeries::Clear()
{
    points_.clear();
    if (changed_)
        changed_();
}

int TFastLineSeries::AddXY(double x, double y, const QString& /*label*/, TColor /*color*/)
{
    // NaN X values sit at the end, outside the ordered part that is searched.
    const auto ordered = std::partition_point(
        points_.begin(), points_.end(), [](const Point& p) { return !std::isnan(p.x); });
    const auto at = std::isnan(x) ? points_.end()
                                  : std::upper_bound(points_.begin(), ordered, x,
                                      [](double value, const Point& p) { return value < p.x; });
    const auto index = static_cast<int>(at - points_.begin());
    points_.insert(at, Point { x, y });
    if (changed_)
        changed_();
    return index;
}

void TFastLineSeries::SetPoints(std::vector<Point> points)
{
    // The order AddXY gives one point at a time: by X, equal X as given, NaN X last.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        if (std::isnan(a.x) || std::isnan(b.x))
            return !std::isnan(a.x) && std::isnan(b.x);
        return a.x < b.x;
    });
    points_ = std::move(points);
    if (changed_)
        changed_();
}

void TFastLineSeries::SetSeriesColor(const QColor& color) { color_ = color; }

TChart::TChart(QWidget* parent)
    : QWidget(parent)
{
    InstallChartAccessibility();
    // Not marked as painting every pixel itself (Qt::WA_OpaquePaintEvent): at a
    // fractional scale such as 0.5 the paint covers fewer device pixels than the
    // widget's area, and without a background beneath, the rest showed black. Qt fills
    // the chart's own background colour instead, over the whole area, and so still
    // knows that nothing of the parent shows through.
    setAutoFillBackground(true);
    setBackColor(backColor_);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    series_.push_back(std::make_unique<TFastLineSeries>([this] { DataChanged(); }));
    setLabelFontHeight(labelFontHeight_); // lays out the axes
}

TChart::~TChart() = default;

TFastLineSeries* TChart::GetSeries(int index) const
{
    if (index < 0 || index >= SeriesCount())
        throw Exception("系列 " + std::to_string(index) + " はありません。");
    return series_[static_cast<std::size_t>(index)].get();
}

TFastLineSeries* TChart::AddSeries(TSeriesStyle style, const QColor& color)
{
    series_.push_back(std::make_unique<TFastLineSeries>([this] { DataChanged(); }, style));
    series_.back()->SetSeriesColor(color);
    DataChanged();
    return series_.back().get();
}

void TChart::RemoveSeries(int index)
{
    if (index < 1 || index >= SeriesCount())
        throw Exception("系列 " + std::to_string(index) + " は取り除けません。");
    series_.erase(series_.begin() + index);
    DataChanged();
}

bool TChart::NamesSeries() const
{
    return std::any_of(
        series_.begin() + 1, series_.end(), [](const auto& s) { return s->Count() > 0; });
}

std::pair<std::size_t, std::size_t> TChart::XRange(
    const std::vector<TFastLineSeries::Point>& points, double lo, double hi)
{
    using Point = TFastLineSeries::Point;
    const auto ordered = std::partition_point(
        points.begin(), points.end(), [](const Point& p) { return !std::isnan(p.x); });
    const auto first = std::lower_bound(
        points.begin(), ordered, lo, [](const Point& p, double value) { return p.x < value; });
    const auto last = std::upper_bound(
        first, ordered, hi, [](double value, const Point& p) { return value < p.x; });
    return { static_cast<std::size_t>(first - points.begin()),
        static_cast<std::size_t>(last - points.begin()) };
}

void TChart::SetFitOverlay(std::optional<TFitOverlay> overlay)
{
    // The full view may now reach further (to the line's crossing of y = 0); a closer
    // look stays.
    overlay_ = std::move(overlay);
    ApplyScales();
    AnnounceDescription();
}

void TChart::DataChanged()
{
    // The points are already stored; showing them is done once for all the changes made
    // before control returns to the event loop. The refresh event outranks the window's
    // paint request, so no frame shows stale axes. A marked point or a closer look
    // belonged to the old points.
    readout_ = {};
    zoom_.reset();
    if (!refreshPending_) {
        refreshPending_ = true;
        QCoreApplication::postEvent(this, new QEvent(RefreshEvent()), Qt::HighEventPriority);
    }
}

bool TChart::event(QEvent* event)
{
    if (event->type() == RefreshEvent()) {
        Refresh();
        return true;
    }
    if (event->type() == QEvent::FontChange)
        ApplyScales(); // the title's height moves the plot area
    return QWidget::event(event);
}

void TChart::Refresh()
{
    if (!refreshPending_)
        return;
    refreshPending_ = false;

    bounds_ = DataBounds();
    ApplyScales();
    AnnounceDescription();
    emit viewChanged();
}

std::optional<TChart::TWindow> TChart::DataBounds() const
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    TWindow bounds { { kInf, -kInf }, { kInf, -kInf } };
    for (const auto& s : series_)
        for (const auto& p : s->Points())
            if (p.IsFinite()) {
                bounds.x = { std::min(bounds.x.lo, p.x), std::max(bounds.x.hi, p.x) };
                bounds.y = { std::min(bounds.y.lo, p.y), std::max(bounds.y.hi, p.y) };
            }
    if (bounds.x.lo > bounds.x.hi)
        return std::nullopt;
    return bounds;
}

std::optional<TChart::TWindow> TChart::FullBounds() const
{
    std::optional<TWindow> bounds = bounds_;
    if (!overlay_ || overlay_->slope == 0.0)
        return bounds;
    const double crossing = -overlay_->intercept / overlay_->slope;
    if (!std::isfinite(crossing))
        return bounds;
    if (!bounds)
        return TWindow { { crossing, crossing }, { 0, 0 } };
    bounds->x = { std::min(bounds->x.lo, crossing), std::max(bounds->x.hi, crossing) };
    bounds->y = { std::min(bounds->y.lo, 0.0), std::max(bounds->y.hi, 0.0) };
    return bounds;
}

void TChart::ApplyScales()
{
    // The plot area depends on the labels (their widths) and the labels on the plot area
    // (their places): try the usual number of intervals, then fewer on each axis whose
    // labels do not all find room, down to one.
    auto placed = [](const std::vector<QRectF>& rects) {
        return std::none_of(
            rects.begin(), rects.end(), [](const QRectF& r) { return r.isEmpty(); });
    };
    // A closer look keeps at least two labelled ticks on each axis, if it has them.
    auto keepsTwo = [&](const TValueRange* window, int intervals) {
        return !window || ComputeAxisWindow(window->lo, window->hi, intervals).ticks.size() >= 2;
    };
    const std::optional<TWindow> full = FullBounds();
    for (int nx = kAxisIntervals, ny = kAxisIntervals;;) {
        fullX_ = full ? ComputeAxisScale(full->x.lo, full->x.hi, false, nx)
                      : ComputeAxisScale(0, 0, true, nx);
        fullY_ = full ? ComputeAxisScale(full->y.lo, full->y.hi, false, ny)
                      : ComputeAxisScale(0, 0, true, ny);
        scaleX_ = zoom_ ? ComputeAxisWindow(zoom_->x.lo, zoom_->x.hi, nx) : fullX_;
        scaleY_ = zoom_ ? ComputeAxisWindow(zoom_->y.lo, zoom_->y.hi, ny) : fullY_;
        const TChartMap map = Map();
        const bool fewerX
            = !placed(XLabelRects(map)) && nx > 1 && keepsTwo(zoom_ ? &zoom_->x : nullptr, nx - 1);
        const bool fewerY
            = !placed(YLabelRects(map)) && ny > 1 && keepsTwo(zoom_ ? &zoom_->y : nullptr, ny - 1);
        if (!fewerX && !fewerY)
            break;
        nx -= fewerX ? 1 : 0;
        ny -= fewerY ? 1 : 0;
    }
    // Ticks whose labels still find no room go, grid line and all.
    for (bool dropped = true; dropped;) {
        const TChartMap map = Map();
        const std::vector<QRectF> xRects = XLabelRects(map), yRects = YLabelRects(map);
        auto drop = [](TAxisScale& scale, const std::vector<QRectF>& rects) {
            std::size_t i = 0;
            return std::erase_if(scale.ticks, [&](const TAxisTick&) {
                return rects[i++].isEmpty();
            }) > 0;
        };
        dropped = drop(scaleX_, xRects);
        dropped = drop(scaleY_, yRects) || dropped;
    }
    update();
}

void TChart::resizeEvent(QResizeEvent* event)
{
    ApplyScales();
    QWidget::resizeEvent(event);
}

std::vector<QRectF> TChart::XLabelRects(const TChartMap& map) const
{
    const QFontMetricsF labels(labelFont_);
    const QRectF widget(rect());
    std::vector<QRectF> rects;
    double clearFrom = -std::numeric_limits<double>::infinity();
    for (const TAxisTick& tick : scaleX_.ticks) {
        const double w = labels.horizontalAdvance(tick.label);
        const QRectF r(
            map.XPixel(tick.position) - w / 2, map.Area().bottom() + kLabelGap, w, labels.height());
        const bool fits = widget.contains(r) && r.left() >= clearFrom;
        rects.push_back(fits ? r : QRectF());
        if (fits)
            clearFrom = r.right() + kLabelSpacing;
    }
    return rects;
}

std::vector<QRectF> TChart::YLabelRects(const TChartMap& map) const
{
    const QFontMetricsF labels(labelFont_);
    const QRectF widget(rect());
    std::vector<QRectF> rects;
    double clearAbove = std::numeric_limits<double>::infinity(); // ticks ascend upwards
    for (const TAxisTick& tick : scaleY_.ticks) {
        const double w = labels.horizontalAdvance(tick.label);
        const QRectF r(map.Area().left() - kLabelGap - w,
            map.YPixel(tick.position) - labels.height() / 2, w, labels.height());
        const bool fits = widget.contains(r) && r.bottom() <= clearAbove;
        rects.push_back(fits ? r : QRectF());
        if (fits)
            clearAbove = r.top() - kLabelSpacing;
    }
    return rects;
}

TChartMap TChart::Map() const { return TChartMap(PlotArea(), scaleX_, scaleY_); }

QRectF TChart::PlotArea() const
{
    const QFontMetrics title(font());
    const QFontMetrics labels(labelFont_);
    int yLabelWidth = 0;
    for (const TAxisTick& tick : scaleY_.ticks)
        yLabelWidth = std::max(yLabelWidth, labels.horizontalAdvance(tick.label));
    const int firstXLabel
        = scaleX_.ticks.empty() ? 0 : labels.horizontalAdvance(scaleX_.ticks.front().label);
    const int lastXLabel
        = scaleX_.ticks.empty() ? 0 : labels.horizontalAdvance(scaleX_.ticks.back().label);
    // Room for the value labels on the left, and for half the first bias label.
    const double left = std::max(kMargin + yLabelWidth + kLabelGap, firstXLabel / 2 + kLabelGap);
    const double top = kMargin + title.height() + kTitleGap;
    const double right = width() - std::max(kMargin, lastXLabel / 2 + kLabelGap);
    const double bottom = height() - kMargin - labels.height() - kLabelGap;
    return QRectF(
        QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
}

void TChart::AnnounceDescription()
{
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, true);
}

void TChart::Paint(QPainter& painter, bool interactive) const
{
    painter.fillRect(rect(), backColor_);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(QRectF(0, kMargin, width(), QFontMetrics(font()).height()),
        Qt::AlignHCenter | Qt::AlignTop, title_);

    const TChartMap map = Map();
    const QRectF area = map.Area();
    painter.fillRect(area, backWallColor_);
    // Grid and frame on whole pixels, crisp.
    painter.setPen(QPen(kGridColor, 1));
    for (const TAxisTick& tick : scaleX_.ticks) {
        const double x = std::round(map.XPixel(tick.position)) + 0.5;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (const TAxisTick& tick : scaleY_.ticks) {
        const double y = std::round(map.YPixel(tick.position)) + 0.5;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    painter.setPen(QPen(kFrameColor, 1));
    painter.drawRect(QRectF(std::round(area.left()) + 0.5, std::round(area.top()) + 0.5,
        std::round(area.width()) - 1, std::round(area.height()) - 1));

    painter.setPen(Qt::black);
    painter.setFont(labelFont_);
    auto drawLabels = [&](const TAxisScale& scale, const std::vector<QRectF>& rects) {
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (!rects[i].isEmpty())
                painter.drawText(
                    rects[i], Qt::AlignCenter | Qt::TextDontClip, scale.ticks[i].label);
    };
    drawLabels(scaleX_, XLabelRects(map));
    drawLabels(scaleY_, YLabelRects(map));

    painter.setRenderHint(QPainter::Antialiasing);
    PaintSeries(painter, map);
    PaintOverlay(painter, map);
    if (!interactive)
        return;
    PaintReadout(painter, map);
    if (dragStart_) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(40);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.setBrush(fill);
        painter.drawRect(QRectF(QRect(*dragStart_, dragEnd_).normalized()).intersected(area));
    }
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TChart::PaintSeries(QPainter& painter, const TChartMap& map) const
{
    // Line segments are cut to the plot area by hand: when zoomed in, points far outside
    // map to pixel coordinates beyond what the rasteriser handles.
    const QRectF area = map.Area();
    // Markers first, beneath the lines.
    for (const auto& s : series_)
        if (s->Style() == TSeriesStyle::Markers)
            PaintMarkers(painter, map, *s);
    for (const auto& s : series_) {
        if (s->Style() != TSeriesStyle::Line)
            continue;
        const std::vector<TFastLineSeries::Point>& points = s->Points();
        QPen pen(s->SeriesColor());
        pen.setWidthF(1.5);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const auto& p = points[i];
            const auto& q = points[i + 1];
            if (!p.IsFinite() || !q.IsFinite())
                continue;
            QPointF a = map.ToPixel(p.x, p.y), b = map.ToPixel(q.x, q.y);
            if (!ClipSegment(area, a, b))
                continue;
            if (path.elementCount() == 0 || path.currentPosition() != a)
                path.moveTo(a);
            path.lineTo(b);
        }
        painter.drawPath(path);
        // A point without a drawable neighbour has no line: a dot shows it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(s->SeriesColor());
        auto drawable = [&](std::size_t k) { return k < n && points[k].IsFinite(); };
        for (std::size_t i = 0; i < n; ++i) {
            if (!drawable(i) || (i > 0 && drawable(i - 1)) || drawable(i + 1))
                continue;
            const QPointF at = map.ToPixel(points[i].x, points[i].y);
            if (map.Shows(at))
                painter.drawEllipse(at, 2.5, 2.5);
        }
    }
}

void TChart::PaintMarkers(QPainter& painter, const TChartMap& map, const TFastLineSeries& s) const
{
    // A measurement of 100,000 points would be as many dots, nearly all on top of one
    // another. A dot is drawn only for the first point in each cell of kCell × kCell
    // pixels; the cell's diagonal is less than the dot's radius, so that dot's ink
    // covers every other point of the cell, and the extremes of a dense cloud still
    // show. Only what is drawn is thinned: reading, copying and fitting take every
    // point.
    constexpr double kRadius = 3.0;
    static_assert(kRadius + 1 < kLabelGap);
    constexpr double kCell = 2.0;
    static_assert(kCell * 1.4143 < kRadius);
    const QRectF area = map.Area();
    const std::vector<TFastLineSeries::Point>& points = s.Points();
    const auto [first, last] = XRange(points, map.XAt(area.left() - 1), map.XAt(area.right() + 1));
    const auto columns = static_cast<std::size_t>((area.width() + 2) / kCell) + 1;
    const auto rows = static_cast<std::size_t>((area.height() + 2) / kCell) + 1;
    std::vector<bool> drawn(columns * rows, false);
    painter.save();
    // A dot on the frame shows whole; the labels keep clear of it (kLabelGap).
    painter.setClipRect(area.adjusted(-kRadius - 1, -kRadius - 1, kRadius + 1, kRadius + 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.SeriesColor());
    for (std::size_t i = first; i < last; ++i) {
        const TFastLineSeries::Point& p = points[i];
        if (!p.IsFinite())
            continue;
        const QPointF at = map.ToPixel(p.x, p.y);
        if (!map.Shows(at))
            continue;
        const auto column
            = std::min(columns - 1, static_cast<std::size_t>((at.x() - area.left() + 1) / kCell));
        const auto row
            = std::min(rows - 1, static_cast<std::size_t>((at.y() - area.top() + 1) / kCell));
        const std::size_t cell = row * columns + column;
        if (drawn[cell])
            continue;
        drawn[cell] = true;
        painter.drawEllipse(at, kRadius, kRadius);
    }
    painter.restore();
}

void TChart::PaintOverlay(QPainter& painter, const TChartMap& map) const
{
    if (!overlay_)
        return;
    const TFitOverlay& fit = *overlay_;
    const QRectF area = map.Area();
    auto lineAt = [&](double x) { return fit.slope * x + fit.intercept; };
    // The part of the line inside the area, as a range of x: within the area's columns,
    // and where the line lies between its bottom and top values. Found in values, so
    // that a steep line never maps to pixels far outside.
    double lo = map.XAt(area.left()), hi = map.XAt(area.right());
    const double bottom = map.YAt(area.bottom()), top = map.YAt(area.top());
    if (fit.slope != 0.0) {
        double a = (bottom - fit.intercept) / fit.slope, b = (top - fit.intercept) / fit.slope;
        if (a > b)
            std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    } else if (fit.intercept < bottom || fit.intercept > top) {
        lo = hi;
    }
    QPen pen(kFitColor, 1.5);
    pen.setCapStyle(Qt::FlatCap); // dashes as long as their pattern, gaps as wide
    auto piece = [&](double from, double to, Qt::PenStyle style) {
        if (!(from < to) || !std::isfinite(lineAt(from)) || !std::isfinite(lineAt(to)))
            return;
        QPointF a = map.ToPixel(from, lineAt(from)), b = map.ToPixel(to, lineAt(to));
        if (!ClipSegment(area, a, b))
            return;
        pen.setStyle(style);
        painter.setPen(pen);
        painter.drawLine(a, b);
    };
    // Solid where it was fitted, dashed beyond.
    const double x0 = std::min(fit.x0, fit.x1), x1 = std::max(fit.x0, fit.x1);
    piece(lo, std::min(hi, x0), Qt::DashLine);
    piece(std::max(lo, x0), std::min(hi, x1), Qt::SolidLine);
    piece(std::max(lo, x1), hi, Qt::DashLine);

    if (fit.lines.isEmpty())
        return;
    // In a lower corner, the readout having the upper ones: the left for a falling line
    // (which is high there), the right for a rising one.
    const QString text = fit.lines.join(QLatin1Char('\n'));
    painter.setFont(font());
    QRectF box
        = painter.boundingRect(area, Qt::AlignLeft | Qt::AlignTop, text).adjusted(-4, -2, 4, 2);
    const bool left = fit.slope < 0;
    box.moveBottomLeft(
        QPointF(left ? area.left() + 4 : area.right() - 4 - box.width(), area.bottom() - 4));
    painter.setPen(kFrameColor);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, text);
}

void TChart::PaintReadout(QPainter& painter, const TChartMap& map) const
{
    const TFastLineSeries::Point* p = PointOf(readout_);
    if (!p)
        return;
    const QPointF at = map.ToPixel(p->x, p->y);
    painter.setPen(
        QPen(series_[static_cast<std::size_t>(readout_.series)]->SeriesColor().darker(150), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, 4.5, 4.5);

    const QString lines = ReadoutLines().join(QLatin1Char('\n'));
    painter.setFont(font());
    const QRectF area = map.Area();
    QRectF box
        = painter.boundingRect(area, Qt::AlignLeft | Qt::AlignTop, lines).adjusted(-4, -2, 4, 2);
    // In the upper corner away from the marked point.
    const bool left = at.x() > area.center().x();
    box.moveTopLeft(
        QPointF(left ? area.left() + 4 : area.right() - 4 - box.width(), area.top() + 4));
    painter.setPen(kFrameColor);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, lines);
}

void TChart::setTitle(const QString& title)
{
    title_ = title;
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TChart::setBackColor(const QColor& color)
{
    backColor_ = color;
    QPalette background = palette();
    background.setColor(backgroundRole(), color);
    setPalette(background);
    update();
}

void TChart::setBackWallColor(const QColor& color)
{
    backWallColor_ = color;
    update();
}

QString TChart::seriesName() const { return series_.front()->Name(); }
void TChart::setSeriesName(const QString& name) { series_.front()->SetName(name); }
QColor TChart::seriesColor() const { return series_.front()->SeriesColor(); }
void TChart::setSeriesColor(const QColor& color)
{
    series_.front()->SetSeriesColor(color);
    update();
}

void TChart::setLabelFontName(const QString& name)
{
    labelFontName_ = name;
    setLabelFontHeight(labelFontHeight_);
}

void TChart::setLabelFontHeight(int height)
{
    labelFontHeight_ = height;
    labelFont_ = QFont();
    if (!labelFontName_.isEmpty())
        labelFont_.setFamily(QFont::substitute(labelFontName_));
    labelFont_.setPixelSize(std::max(1, std::abs(labelFontHeight_)));
    labelFont_.setStyleStrategy(QFont::PreferNoShaping);
    ApplyScales();
}

void TChart::setXValueName(const QString& name)
{
    xValueName_ = name;
    AnnounceDescription();
}

void TChart::setYValueName(const QString& name)
{
    yValueName_ = name;
    AnnounceDescription();
}
