// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ErrorReport.h"

#include "text/Exception.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

ErrorReporter& CurrentReporter()
{
    static ErrorReporter reporter;
    return reporter;
}

std::vector<EventEndHook>& Hooks()
{
    static std::vector<EventEndHook> hooks;
    return hooks;
}

// The icon the report's OK button shows, made once for the application. A button's icon
// is drawn through the application's pixmap cache under the icon's own identity: a fresh
// icon per report, as the style makes one for each box, would add an entry that no later
// report finds again, and the cache would keep each of them until it is full.
QIcon SharedOkIcon()
{
    class THolder : public QObject {
    public:
        using QObject::QObject;
        QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    };
    static QPointer<THolder> holder;
    if (!holder)
        holder = new THolder(QCoreApplication::instance());
    return holder->icon;
}

void ShowMessageBox(const QString& message)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No window system to show a box on: the message still reaches the user.
        const QByteArray text = message.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
        return;
    }
    // Plain text: a message quotes what the user typed, and no markup in it may be
    // interpreted. The box lives for the report alone and is gone when it closes.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
        QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok); ok && !ok->icon().isNull())
        ok->setIcon(SharedOkIcon());
    box.exec();
}

} // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    ErrorReporter previous = std::move(CurrentReporter());
    CurrentReporter() = std::move(reporter);
    return previous;
}

void ReportError(const std::exception& error)
{
    // The program's own errors carry their message with its length; others only a C
    // string.
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString message = own
        ? QString::fromUtf8(own->Message().data(), static_cast<qsizetype>(own->Message().size()))
        : QString::fromUtf8(error.what());
    if (const auto& reporter = CurrentReporter())
        reporter(message);
    else
        ShowMessageBox(message);
}

void AddEventEndHook(EventEndHook hook)
{
    if (hook && std::find(Hooks().begin(), Hooks().end(), hook) == Hooks().end())
        Hooks().push_back(hook);
}

void RunEventEndHooks()
{
    for (const EventEndHook hook : Hooks())
        hook();
}
