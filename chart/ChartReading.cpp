// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's reading tools: the marked point and its readout (mouse and arrow keys),
// the closer look (dragged rectangle, wheel, reset), the description screen readers get,
// and the copy of the points and the picture.
#include "chart/Chart.h"

#include "text/Convert.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMinZoomPixels = 4; // a smaller drag is a click, not a rectangle
constexpr double kWheelStep = 0.8; // the window's share per wheel notch

} // namespace

void TChart::ZoomTo(const TWindow& window)
{
    // Never wider than the whole data, never so narrow that labels cannot tell ticks
    // apart.
    const TValueRange wholeX = ShownRange(fullX_), wholeY = ShownRange(fullY_);
    const TWindow fitted { CutToRange(window.x, wholeX), CutToRange(window.y, wholeY) };
    if (TooNarrowToShow(fitted.x) || TooNarrowToShow(fitted.y))
        return;
    if (fitted.x.lo <= wholeX.lo && fitted.x.hi >= wholeX.hi && fitted.y.lo <= wholeY.lo
        && fitted.y.hi >= wholeY.hi) {
        ResetZoom();
        return;
    }
    zoom_ = fitted;
    ApplyScales();
    ViewChanged();
}

void TChart::ResetZoom()
{
    zoom_.reset();
    ApplyScales();
    ViewChanged();
}

void TChart::ViewChanged()
{
    // The readout names only a point the user can see.
    if (readout_.index >= 0 && !IsShown(readout_, Map()))
        readout_ = {};
    AnnounceDescription();
    emit viewChanged();
}

const TFastLineSeries::Point* TChart::PointOf(TMark mark) const
{
    if (mark.series < 0 || mark.series >= SeriesCount())
        return nullptr;
    const TFastLineSeries& s = *series_[static_cast<std::size_t>(mark.series)];
    if (mark.index < 0 || mark.index >= s.Count() || !s.PointAt(mark.index).IsFinite())
        return nullptr;
    return &s.PointAt(mark.index);
}

bool TChart::IsShown(TMark mark, const TChartMap& map) const
{
    const TFastLineSeries::Point* p = PointOf(mark);
    return p && map.Shows(map.ToPixel(p->x, p->y));
}

TChart::TMark TChart::NearestPoint(const QPointF& pixel) const
{
    // The pixel column grows with X, and the points are in X order: from the point
    // nearest the cursor's column outward each way, until the column alone is farther
    // than the nearest point found. Of points at the same distance, the first series'
    // and then the lowest index wins.
    const TChartMap map = Map();
    TMark nearest;
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](int s, std::size_t i, const TFastLineSeries::Point& p) {
        const QPointF at = map.ToPixel(p.x, p.y);
        const double dx = at.x() - pixel.x();
        if (dx * dx > best)
            return false; // and so is every point beyond it
        if (!map.Shows(at))
            return true;
        const QPointF d = at - pixel;
        const double distance = QPointF::dotProduct(d, d);
        const TMark mark { s, static_cast<int>(i) };
        if (distance < best
            || (distance == best
                && (s < nearest.series || (s == nearest.series && mark.index < nearest.index)))) {
            best = distance;
            nearest = mark;
        }
        return true;
    };
    for (int s = 0; s < SeriesCount(); ++s) {
        const std::vector<TFastLineSeries::Point>& points
            = series_[static_cast<std::size_t>(s)]->Points();
        // From the first point at or right of the cursor's X, up to the NaN X at the end.
        const double x = map.XAt(pixel.x());
        const std::size_t start = XRange(points, x, x).first;
        const std::size_t ordered
            = XRange(points, x, std::numeric_limits<double>::infinity()).second;
        for (std::size_t i = start; i < ordered; ++i)
            if (points[i].IsFinite() && !consider(s, i, points[i]))
                break;
        for (std::size_t i = start; i-- > 0;)
            if (points[i].IsFinite() && !consider(s, i, points[i]))
                break;
    }
    return nearest;
}

std::vector<TFastLineSeries::Point> TChart::ShownPoints(int index) const
{
    const TFastLineSeries& s = *GetSeries(index);
    const TChartMap map = Map();
    const QRectF area = map.Area();
    const auto [first, last]
        = XRange(s.Points(), map.XAt(area.left() - 1), map.XAt(area.right() + 1));
    std::vector<TFastLineSeries::Point> shown;
    for (std::size_t i = first; i < last; ++i)
        if (IsShown({ index, static_cast<int>(i) }, map))
            shown.push_back(s.Points()[i]);
    return shown;
}

void TChart::SetReadout(TMark mark)
{
    if (mark == readout_)
        return;
    readout_ = mark;
    AnnounceDescription();
    update();
}

QStringList TChart::ReadoutLines() const
{
    const TFastLineSeries::Point* p = PointOf(readout_);
    if (!p)
        return {};
    QStringList lines { xValueName_ + QStringLiteral(" = ") + FloatToStr(p->x),
        yValueName_ + QStringLiteral(" = ") + FloatToStr(p->y) };
    if (NamesSeries())
        lines.prepend(series_[static_cast<std::size_t>(readout_.series)]->ReadingName());
    if (readoutNote_) {
        const QString note = readoutNote_(readout_.series, readout_.index);
        if (!note.isEmpty())
            lines << note;
    }
    return lines;
}

void TChart::SetReadoutNote(std::function<QString(int series, int index)> note)
{
    readoutNote_ = std::move(note);
    AnnounceDescription();
    update();
}

TChart::TMark TChart::NearestInX(int series, double x, const TChartMap& map) const
{
    // The shown points either side of x, the nearer of the two (the left one of equals).
    const std::vector<TFastLineSeries::Point>& points
        = series_[static_cast<std::size_t>(series)]->Points();
    const std::size_t start = XRange(points, x, x).first;
    TMark right, left;
    for (std::size_t i = start; i < points.size(); ++i)
        if (IsShown({ series, static_cast<int>(i) }, map)) {
            right = { series, static_cast<int>(i) };
            break;
        }
    for (std::size_t i = start; i-- > 0;)
        if (IsShown({ series, static_cast<int>(i) }, map)) {
            left = { series, static_cast<int>(i) };
            break;
        }
    if (left.index < 0 || right.index < 0)
        return left.index < 0 ? right : left;
    return x - PointOf(left)->x <= PointOf(right)->x - x ? left : right;
}

QString TChart::ReadoutText() const { return ReadoutLines().join(QStringLiteral(", ")); }

QString TChart::Description() const
{
    QString fit;
    if (overlay_ && !overlay_->lines.isEmpty())
        fit = overlay_->lines.join(QStringLiteral("、")) + QStringLiteral("。");
    if (readout_.index >= 0)
        return fit + ReadoutText();
    // The whole data, or in a closer look the points in view; per series when more than
    // one holds points.
    const bool named = NamesSeries();
    const TChartMap map = Map();
    // The bounds of the whole data, or in a closer look those of the points in view.
    // (A plain window and a flag: GCC 12 takes the fields of an optional one for unset.)
    TWindow bounds { { 0, 0 }, { 0, 0 } };
    bool haveBounds = false;
    if (!zoom_) {
        if (const std::optional<TWindow> whole = DataBounds()) {
            bounds = *whole;
            haveBounds = true;
        }
    }
    TWindow seen { { 0, 0 }, { 0, 0 } };
    bool anySeen = false;
    QStringList counts;
    int total = 0;
    for (int k = 0; k < SeriesCount(); ++k) {
        const TFastLineSeries& s = *series_[static_cast<std::size_t>(k)];
        if (named ? s.Count() == 0 : k > 0)
            continue;
        int count = s.Count();
        if (zoom_) {
            count = 0;
            for (int i = 0; i < s.Count(); ++i) {
                if (!IsShown({ k, i }, map))
                    continue;
                ++count;
                const double x = s.XValue(i), y = s.YValue(i);
                if (!anySeen)
                    seen = { { x, x }, { y, y } };
                seen = { { std::min(seen.x.lo, x), std::max(seen.x.hi, x) },
                    { std::min(seen.y.lo, y), std::max(seen.y.hi, y) } };
                anySeen = true;
            }
        }
        total += count;
        counts << (named ? s.ReadingName() + QLatin1Char(' ') : QString()) + QString::number(count)
                + QStringLiteral(" 点");
    }
    if (anySeen) {
        bounds = seen;
        haveBounds = true;
    }
    if (total == 0)
        return fit + QStringLiteral("点がありません");
    QString text = counts.join(QStringLiteral("、"));
    if (zoom_)
        text += QStringLiteral("（拡大表示中）");
    if (haveBounds) {
        auto range = [](const QString& name, const TValueRange& r) {
            return QStringLiteral("、%1 は %2 から %3 まで")
                .arg(name, FloatToStr(r.lo), FloatToStr(r.hi));
        };
        text += range(xValueName_, bounds.x) + range(yValueName_, bounds.y);
    }
    return fit + text;
}

QString TChart::Table() const
{
    const bool named = NamesSeries();
    QString table;
    for (const auto& s : series_) {
        if (named ? s->Count() == 0 : s != series_.front())
            continue;
        if (named) {
            if (!table.isEmpty())
                table += QLatin1Char('\n');
            table += s->ReadingName() + QLatin1Char('\n');
        }
        table += xValueName_ + QLatin1Char('\t') + yValueName_ + QLatin1Char('\n');
        for (const auto& p : s->Points())
            table += FloatToStr(p.x) + QLatin1Char('\t') + FloatToStr(p.y) + QLatin1Char('\n');
    }
    if (overlay_ && !overlay_->lines.isEmpty())
        table += QLatin1Char('\n') + overlay_->lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return table;
}

QImage TChart::Picture() const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    Paint(painter, false);
    return image;
}

void TChart::CopyToClipboard() const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Picture().save(&buffer, "PNG");
    auto* mime = new QMimeData;
    mime->setText(Table());
    mime->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragStart_ = event->position().toPoint();
    dragEnd_ = *dragStart_;
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    if (dragStart_) {
        dragEnd_ = event->position().toPoint();
        update();
        return;
    }
    SetReadout(NearestPoint(event->position()));
}

void TChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragStart_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QRect band = QRect(*dragStart_, event->position().toPoint()).normalized();
    dragStart_.reset();
    update();
    if (band.width() < kMinZoomPixels || band.height() < kMinZoomPixels)
        return;
    const TChartMap map = Map();
    ZoomTo({ { map.XAt(band.left()), map.XAt(band.right()) },
        { map.YAt(band.bottom()), map.YAt(band.top()) } });
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    dragStart_.reset();
    ResetZoom();
}

void TChart::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) {
        event->ignore();
        return;
    }
    // About the cursor: the value under it stays under it.
    const double factor = std::pow(kWheelStep, notches);
    const QRectF area = Map().Area();
    const double fx = (event->position().x() - area.left()) / area.width();
    const double fy = (area.bottom() - event->position().y()) / area.height();
    ZoomTo({ WheelRange(scaleX_, fx, factor), WheelRange(scaleY_, fy, factor) });
}

void TChart::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        return;
    }
    const Qt::KeyboardModifiers modifiers
        = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (event->key() == Qt::Key_F && modifiers == Qt::NoModifier) {
        emit fitToggled();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && overlay_) {
        emit fitAccepted();
        return;
    }
    // The keys move the mark within its series; when none is marked, within the first
    // series that has a point in view.
    const TChartMap map = Map();
    const int marked = IsShown(readout_, map) ? readout_.index : -1;
    int series = marked >= 0 ? readout_.series : 0;
    if (marked < 0)
        for (int k = 0; k < SeriesCount(); ++k)
            if (!ShownPoints(k).empty()) {
                series = k;
                break;
            }
    const int count = series_[static_cast<std::size_t>(series)]->Count();
    // The next shown point from `from` in steps of `step`; else the marked point stays
    // (none when no point is shown).
    auto next = [&](int from, int step) {
        for (int i = from + step; i >= 0 && i < count; i += step)
            if (IsShown({ series, i }, map))
                return TMark { series, i };
        return marked < 0 ? TMark {} : TMark { series, marked };
    };
    switch (event->key()) {
    case Qt::Key_Left:
        SetReadout(marked < 0 ? next(count, -1) : next(marked, -1));
        return;
    case Qt::Key_Right:
        SetReadout(next(marked, 1));
        return;
    case Qt::Key_Home:
        SetReadout(next(-1, 1));
        return;
    case Qt::Key_End:
        SetReadout(next(count, -1));
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // To the next (or previous) series with a point in view, at the point nearest
        // in X to the marked one.
        if (marked >= 0) {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            const double x = PointOf(readout_)->x;
            for (int k = 1; k < SeriesCount(); ++k) {
                const int other = (series + step * k + SeriesCount()) % SeriesCount();
                const TMark mark = NearestInX(other, x, map);
                if (mark.index >= 0) {
                    SetReadout(mark);
                    break;
                }
            }
            return;
        }
        break;
    case Qt::Key_Escape:
        if (zoom_) {
            ResetZoom();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TChart::leaveEvent(QEvent* event)
{
    if (!hasFocus())
        SetReadout({});
    QWidget::leaveEvent(event);
}

void TChart::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TChart::focusOutEvent(QFocusEvent* event)
{
    if (!underMouse())
        SetReadout({});
    update();
    QWidget::focusOutEvent(event);
}
