// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

QStringList& Trapped()
{
    static QStringList list;
    return list;
}

void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // The offscreen platform cannot pass size hints on; this says so, nothing more.
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    // Wine has no non-client DPI scaling (error 120: not implemented), and its stock
    // icons (the message box's) are no icons to GetIconInfo; Windows has both.
    if (RunningUnderWine()
        && ((message.startsWith(QLatin1String("EnableNonClientDpiScaling() failed"))
                && message.contains(QLatin1String("(120)")))
            || message.startsWith(
                QLatin1String("QPixmap::fromWinHICON(), failed to GetIconInfo()"))))
        return;
    Trapped() << message;
}

} // namespace

bool RunningUnderWine()
{
#ifdef Q_OS_WIN
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

TWarningTrap::TWarningTrap()
    : previous_(qInstallMessageHandler(Handler))
{
    Trapped().clear();
}

TWarningTrap::~TWarningTrap() { qInstallMessageHandler(previous_); }

QStringList TWarningTrap::Take()
{
    QStringList taken = Trapped();
    Trapped().clear();
    return taken;
}

TReportRecorder::TReportRecorder()
    : previous_(SetErrorReporter([this](const QString& m) { messages << m; }))
{
}

TReportRecorder::~TReportRecorder() { SetErrorReporter(previous_); }
