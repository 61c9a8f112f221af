// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every window: a QMainWindow whose layout comes from its stored form, with
// a creation event, Close() and a drawing surface over its client area.
#pragma once

#include "toolkit/Canvas.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QString>

class TStoredFontReader;

class TCustomForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TCustomForm(QWidget* parent = nullptr);
    ~TCustomForm() override;
    TCustomForm(const TCustomForm&) = delete;
    TCustomForm& operator=(const TCustomForm&) = delete;

    // Raises the creation event; the application calls it once the controls exist.
    void DoCreate();

    // Closes the window; for the main window this ends the message loop.
    void Close();

    // The drawing surface over the client area (below the menu bar), in client
    // coordinates.
    TCanvas& GetCanvas();

signals:
    void created();

protected:
    // Applies what the stored form keeps as dynamic properties: the window's place
    // ("Left", "Top"; moved with PlaceOnScreen where the window would not fit the
    // screen), its client size ("ClientWidth", "ClientHeight", below the menu bar), and
    // character heights in pixels ("fontHeight", negative as stored) of the window and
    // of any control that has its own font; the stored font names, each replaced by the
    // installed family it maps onto (the name itself kept: StoredFontName); each field's
    // maximum length as a bound it keeps; and the look of the lists it marks as lists
    // of numbers (ShowAsNumberLists).
    void ApplyStoredForm();

private:
    TCanvas* canvas_ = nullptr;
    TStoredFontReader* fontReader_ = nullptr; // while the stored form is read
    QObject* focusFollower_ = nullptr;
};

// Where a window's frame goes so that it lies within the screen's available area: where
// it is when it fits; otherwise moved only as far as needed to bring it whole onto the
// area, and no further up or left than the area's top-left corner when it is larger.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);

// The font name a window or control was stored with, which need not be installed; its
// font names the installed family that shows it. A control without a font of its own
// has its window's.
QString StoredFontName(const QWidget* widget);
