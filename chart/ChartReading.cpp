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
    const TChartMap map = Map();
    TMark nearest;
    double best = std::numeric_limits<double>::infinity();
    for (int s = 0; s < SeriesCount(); ++s) {
        for (int i = 0; i < series_[static_cast<std::size_t>(s)]->Count(); ++i) {
            const TMark mark { s, i };
            if (!IsShown(mark, map))
                continue;
            const TFastLineSeries::Point& p = *PointOf(mark);
            const QPointF d = map.ToPixel(p.x, p.y) - pixel;
            const double distance = QPointF::dotProduct(d, d);
            if (distance < best) {
                best = distance;
                nearest = mark;
            }
        }
    }
    return nearest;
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
    return { xValueName_ + QStringLiteral(" = ") + FloatToStr(p->x),
        yValueName_ + QStringLiteral(" = ") + FloatToStr(p->y) };
}

QString TChart::ReadoutText() const { return ReadoutLines().join(QStringLiteral(", ")); }

QString TChart::Description() const
{
    if (readout_.index >= 0)
        return ReadoutText();
    const TFastLineSeries& s = *series_.front();
    // The whole data, or in a closer look the points in view.
    int count = s.Count();
    std::optional<TWindow> bounds = DataBounds();
    if (zoom_) {
        const TChartMap map = Map();
        count = 0;
        bounds.reset();
        for (int i = 0; i < s.Count(); ++i) {
            if (!IsShown({ 0, i }, map))
                continue;
            ++count;
            const double x = s.XValue(i), y = s.YValue(i);
            bounds = bounds ? TWindow { { std::min(bounds->x.lo, x), std::max(bounds->x.hi, x) },
                { std::min(bounds->y.lo, y), std::max(bounds->y.hi, y) } }
                            : TWindow { { x, x }, { y, y } };
        }
    }
    if (count == 0)
        return QStringLiteral("点がありません");
    QString text = QString::number(count) + QStringLiteral(" 点");
    if (zoom_)
        text += QStringLiteral("（拡大表示中）");
    if (bounds) {
        auto range = [](const QString& name, const TValueRange& r) {
            return QStringLiteral("、%1 は %2 から %3 まで")
                .arg(name, FloatToStr(r.lo), FloatToStr(r.hi));
        };
        text += range(xValueName_, bounds->x) + range(yValueName_, bounds->y);
    }
    return text;
}

QString TChart::Table() const
{
    QString table = xValueName_ + QLatin1Char('\t') + yValueName_ + QLatin1Char('\n');
    for (const auto& p : series_.front()->Points())
        table += FloatToStr(p.x) + QLatin1Char('\t') + FloatToStr(p.y) + QLatin1Char('\n');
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
    // The keys move the mark within its series, the first one when none is marked.
    const TChartMap map = Map();
    const int series = readout_.series >= 0 ? readout_.series : 0;
    const int count = series_[static_cast<std::size_t>(series)]->Count();
    const int marked = IsShown(readout_, map) ? readout_.index : -1;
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
