// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing surface over a widget: lines drawn by commands, painted once.
#pragma once

#include <QColor>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QRegion>

#include <cstddef>
#include <vector>

class QWidget;

// The pen of a drawing surface.
class TPen {
public:
    void SetWidth(int width) { width_ = width; }
    [[nodiscard]] int Width() const { return width_; }
    void SetColor(const QColor& color) { color_ = color; }
    [[nodiscard]] QColor Color() const { return color_; }

private:
    int width_ = 1;
    QColor color_ = Qt::black;
};

// Draws straight lines on a widget's own surface, beneath its child controls. A line is
// painted once, with the next paints of the surface that cover it, and not kept: a later
// repaint of that area no longer shows it. Where a control that paints its whole area
// (a chart) lies over the line when it is drawn or painted, no paint of the surface ever
// shows that part, and it is dropped. Only the lines of the last command wait for their
// paint: a command that draws drops what earlier ones left unpainted.
class TCanvas : public QObject {
public:
    explicit TCanvas(QWidget* surface);

    TPen Pen;
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // The lines still waiting for a paint.
    [[nodiscard]] std::size_t PendingLines() const { return pending_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Line {
        QPoint from, to;
        QPen pen;
        QRegion unpainted; // where no paint of the surface has drawn the line yet
    };
    // Drops the parts of the lines that controls painting their whole area now cover,
    // and the lines with nothing left to paint.
    void DropCovered();

    QWidget* surface_;
    QPoint position_;
    std::vector<Line> pending_;
    bool commandOpen_ = false; // lines drawn since the last return to the event loop
};
