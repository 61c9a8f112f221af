// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Form.h"

#include "text/Exception.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/Fonts.h"
#include "toolkit/TextLists.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QValidator>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
void ApplyStoredFont(QWidget* widget);
} // namespace

// While the stored form is read (between the form's construction and ApplyStoredForm),
// every font it sets takes its installed family and stored height at once. Controls
// measure their texts as they are made (a field its line height, the tab bar its
// captions), and each font asked for by another name or height is one more font opened
// and matched against every installed font; so the controls measure with their final
// fonts only.
class TStoredFontReader : public QObject {
public:
    explicit TStoredFontReader(QWidget* form)
        : form_(form)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool fontSet = event->type() == QEvent::FontChange
            || (event->type() == QEvent::DynamicPropertyChange
                && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName()
                    == "fontHeight");
        if (fontSet && !applying_ && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == form_ || form_->isAncestorOf(widget)) {
                applying_ = true;
                ApplyStoredFont(widget);
                applying_ = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* form_;
    bool applying_ = false;
};

TCustomForm::TCustomForm(QWidget* parent)
    : QMainWindow(parent)
{
    if (QCoreApplication::instance())
        fontReader_ = new TStoredFontReader(this);
}

TCustomForm::~TCustomForm()
{
    // The controls go one by one with the window's children, and a control that still
    // has focus loses it in its own destructor, when siblings before it are gone already
    // (the focus frame among them: it places itself just before the control it follows).
    // That happens when the window closes before its deactivation reaches it, as after a
    // dismissed report, whose activation focused the first list. Take the focus away
    // while every control is whole, and stop following it, before any of them goes.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    delete fontReader_;
    fontReader_ = nullptr;
    delete focusFollower_;
    focusFollower_ = nullptr;
}

void TCustomForm::DoCreate() { emit created(); }

void TCustomForm::Close() { close(); }

TCanvas& TCustomForm::GetCanvas()
{
    if (!canvas_)
        canvas_ = new TCanvas(centralWidget() ? centralWidget() : this);
    return *canvas_;
}

namespace {

// The stored form names its fonts as the design platform does ("ＭＳ Ｐゴシック"). Qt
// looks such a name up, misses it and has fontconfig sort the fonts for its fallbacks,
// once per script and text, before it takes the substitute. A control that has its own
// font gets the installed family instead, which shows the same glyphs without those
// sorts; the stored name stays with it ("fontName", see StoredFontName). Its stored
// character height ("fontHeight") is set in the same step.
void ApplyStoredFont(QWidget* widget)
{
    QFont font = widget->font();
    bool changed = false;
    if (widget->testAttribute(Qt::WA_SetFont)) {
        const QString name = font.family();
        const QString installed = InstalledFontFamily(name);
        if (installed != name) {
            widget->setProperty("fontName", name);
            font.setFamily(installed);
            changed = true;
        }
    }
    if (const QVariant height = widget->property("fontHeight"); height.isValid()) {
        font.setPixelSize(std::abs(height.toInt()));
        changed = true;
    }
    if (changed)
        widget->setFont(font);
}

// A label keeps its stored size. Where the installed substitute of the design font is
// wider than the design font was, the caption would be cut off at the label's edge;
// narrow the font just enough that the whole caption fits instead.
void FitCaption(QLabel* label)
{
    NarrowFontToFit(
        label, QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width() - 1);
}

// Keeps a field's text within its stored maximum length, and refuses whole what would go
// beyond it: a paste, a drop or a keystroke that would make the text longer leaves the
// field as it was, and the user is told so. The field itself takes one character more
// than the bound, so that such an edit reaches the check with that one character too
// many (and no more: a long paste's text is never laid out, nor kept in the field's
// undo history) instead of being cut to fit.
class TLengthGuard : public QValidator {
public:
    TLengthGuard(QLineEdit* field, int bound)
        : QValidator(field)
        , field_(field)
        , bound_(bound)
    {
        field->setMaxLength(bound + 1);
        field->setValidator(this);
    }

    State validate(QString& text, int& /*position*/) const override
    {
        if (text.size() <= bound_)
            return Acceptable;
        // Shown once the refused edit is undone, through the window's error report.
        if (!reportPosted_) {
            reportPosted_ = true;
            auto* self = const_cast<TLengthGuard*>(this);
            QMetaObject::invokeMethod(
                self, [self] { self->Report(); }, Qt::QueuedConnection);
        }
        return Invalid;
    }

private:
    void Report()
    {
        reportPosted_ = false;
        const QString name = field_->accessibleName().isEmpty()
            ? QStringLiteral("この")
            : QStringLiteral("「%1」の").arg(field_->accessibleName());
        const QString message
            = QStringLiteral("%1欄には %2 文字までしか入りません。それを超える貼り付けや入力は"
                             "受け付けませんでした。欄の内容は元のままです。")
                  .arg(name)
                  .arg(bound_);
        HandleEvent([&] { throw Exception(message.toStdString()); });
    }

    QLineEdit* field_;
    int bound_;
    mutable bool reportPosted_ = false;
};

} // namespace

void TCustomForm::ApplyStoredForm()
{
    delete fontReader_;
    fontReader_ = nullptr;
    // A parent comes before its children, which may take its font.
    ApplyStoredFont(this);
    for (QWidget* child : findChildren<QWidget*>())
        ApplyStoredFont(child);
    for (QLabel* label : findChildren<QLabel*>())
        FitCaption(label);
    // A field's stored maximum length is a bound it keeps, not a point to cut at.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (field->maxLength() < std::numeric_limits<int>::max())
            new TLengthGuard(field, field->maxLength());
    // The lists the form marks as lists of numbers look as such (TextLists.h).
    focusFollower_ = ShowAsNumberLists(this);

    const int clientWidth = property("ClientWidth").toInt();
    const int clientHeight = property("ClientHeight").toInt();
    if (clientWidth > 0 && clientHeight > 0) {
        const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
        resize(clientWidth, clientHeight + menuHeight);
    }
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    if (left.isValid() && top.isValid()) {
        // The window manager's frame is not known before the window is shown; judge the
        // fit by the frame of the design platform: 4 px round a sizeable window and a
        // 19 px caption.
        const QMargins designFrame(4, 23, 4, 4);
        const QRect frame(QPoint(left.toInt(), top.toInt()), size().grownBy(designFrame));
        const QScreen* target = QGuiApplication::screenAt(frame.topLeft());
        if (!target)
            target = screen();
        move(target ? PlaceOnScreen(frame, target->availableGeometry()) : frame.topLeft());
    }
}

QString StoredFontName(const QWidget* widget)
{
    // A control whose family is its parent's took its font from there.
    const QWidget* owner = widget;
    while (!owner->property("fontName").isValid() && !owner->isWindow() && owner->parentWidget()
        && owner->parentWidget()->font().family() == owner->font().family())
        owner = owner->parentWidget();
    const QVariant name = owner->property("fontName");
    return name.isValid() ? name.toString() : owner->font().family();
}

QPoint PlaceOnScreen(const QRect& frame, const QRect& available)
{
    auto place = [](int start, int length, int areaStart, int areaLength) {
        const int end = areaStart + areaLength;
        if (start + length > end)
            start = end - length;
        return std::max(start, areaStart);
    };
    return { place(frame.x(), frame.width(), available.x(), available.width()),
        place(frame.y(), frame.height(), available.y(), available.height()) };
}
