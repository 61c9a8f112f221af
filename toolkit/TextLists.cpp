// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TextLists.h"

#include "text/Convert.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/Fonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// The width of `text` on one row, laid out as the list lays out its lines: with the
// fonts that actually draw each character, where the list's font lacks some of them.
qreal RowWidth(QPlainTextEdit* list, const QString& text)
{
    QTextLayout layout(text, list->font());
    layout.setTextOption(list->document()->defaultTextOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(text.size()));
    layout.endLayout();
    return line.naturalTextWidth();
}

// A number broken across two rows reads as two numbers ("3.4e-2" over "2"), so where the
// longest texts FloatToStr gives would not fit on one row of the list, in the font's
// widest digit, narrow its font just enough that they do. Longer lines still wrap.
void FitNumbers(QPlainTextEdit* list)
{
    QChar widest = QLatin1Char('0');
    qreal widestRun = RowWidth(list, QString(10, widest));
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        if (const qreal run = RowWidth(list, QString(10, QChar(d))); run > widestRun) {
            widest = QChar(d);
            widestRun = run;
        }
    }
    qreal needed = 0;
    for (const QString& text : LongestFloatTexts(widest))
        needed = std::max(needed, RowWidth(list, text));
    // The width a row has: the viewport (beside the scroll bar, inside the frame) less
    // the document's margins and a pixel for the caret.
    const int scrollBar = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        ? 0
        : list->verticalScrollBar()->sizeHint().width();
    NarrowFontToFit(list, needed,
        list->width() - 2 * list->frameWidth() - scrollBar - 2 * list->document()->documentMargin()
            - 1);
}

// A text list shows keyboard focus only by its caret, which blinks and is a single pixel
// wide. A frame drawn around the focused list, outside its own area, makes focus plain
// without changing the list's size or the width its lines wrap at.
class TFocusFrameFollower : public QObject {
public:
    explicit TFocusFrameFollower(QWidget* window)
        : QObject(window)
        , frame_(new QFocusFrame(window))
    {
    }
    // The frame lives among the window's controls, next to the one it follows, and may
    // go before this follower does.
    ~TFocusFrameFollower() override { delete frame_; }
    TFocusFrameFollower(const TFocusFrameFollower&) = delete;
    TFocusFrameFollower& operator=(const TFocusFrameFollower&) = delete;
    void Watch(QWidget* widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!frame_)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn)
            frame_->setWidget(static_cast<QWidget*>(watched));
        else if (event->type() == QEvent::FocusOut && frame_->widget() == watched)
            frame_->setWidget(nullptr);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QFocusFrame> frame_;
};

} // namespace

QObject* ShowAsNumberLists(QWidget* window)
{
    auto* follower = new TFocusFrameFollower(window);
    for (QPlainTextEdit* list : window->findChildren<QPlainTextEdit*>()) {
        if (!list->property("numberList").toBool())
            continue;
        follower->Watch(list);
        // Numbers need no text shaping (no kerning, no ligatures in these fonts): the
        // lists look the same without it and lay out their lines a sixth faster.
        // Scripts that need shaping still get it.
        QFont font = list->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        list->setFont(font);
        FitNumbers(list);
    }
    return follower;
}

namespace {

// The lines appended to lists and not shown yet. One per application (a child of the
// application object), so that the windows' own object trees stay as stored.
class TPendingLines : public QObject {
public:
    static TPendingLines& Instance()
    {
        static QPointer<TPendingLines> instance;
        if (!instance) {
            instance = new TPendingLines(QCoreApplication::instance());
            AddEventEndHook(&FlushLines);
        }
        return *instance;
    }

    void Append(QPlainTextEdit* list, const QString& line)
    {
        if (!flushPosted_) {
            flushPosted_ = true;
            // Outside an event handler nobody flushes: the posted event does, ahead of
            // the paint request (a low-priority event) that would show the lines.
            QCoreApplication::postEvent(this, new QEvent(FlushEvent()), Qt::HighEventPriority);
        }
        EntryOf(list).lines.append(line);
    }

    // Lines appended before a clear are cleared with the rest.
    void Drop(QPlainTextEdit* list)
    {
        std::erase_if(entries_, [&](const Entry& e) { return e.list == list; });
    }

    void FlushAll()
    {
        std::vector<Entry> entries;
        entries.swap(entries_);
        for (Entry& entry : entries)
            if (entry.list)
                Flush(entry.list, entry.lines);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == FlushEvent()) {
            flushPosted_ = false;
            FlushAll();
            return true;
        }
        return QObject::event(event);
    }

private:
    struct Entry {
        QPointer<QPlainTextEdit> list;
        QStringList lines;
    };

    using QObject::QObject;

    static QEvent::Type FlushEvent()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    Entry& EntryOf(QPlainTextEdit* list)
    {
        for (Entry& entry : entries_)
            if (entry.list == list)
                return entry;
        return entries_.emplace_back(Entry { list, {} });
    }

    // One append for all the lines. Appending a line to a list without any text puts
    // it into the list's empty first line, so empty lines appended there leave no
    // trace; and the lines are joined with a paragraph separator, which no two lines
    // can merge across (a line ending in CR and the next starting with LF stay two).
    static void Flush(QPlainTextEdit* list, const QStringList& lines)
    {
        qsizetype first = 0;
        if (list->document()->isEmpty())
            while (first < lines.size() && lines[first].isEmpty())
                ++first;
        if (first >= lines.size())
            return;
        // The list lays out only the lines in view now, the others as they scroll into
        // view; a list that showed its end shows its new end.
        list->appendPlainText(lines.sliced(first).join(QChar::ParagraphSeparator));
    }

    std::vector<Entry> entries_;
    bool flushPosted_ = false;
};

} // namespace

void ClearLines(QPlainTextEdit* list)
{
    TPendingLines::Instance().Drop(list);
    list->clear();
}

void AppendLine(QPlainTextEdit* list, const QString& line)
{
    TPendingLines::Instance().Append(list, line);
}

void FlushLines() { TPendingLines::Instance().FlushAll(); }
