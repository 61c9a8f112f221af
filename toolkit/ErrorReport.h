// SPDX-License-Identifier: GPL-3.0-or-later
// The exception boundary of event handlers: what escapes a handler is shown to the user
// as a message, and the message loop goes on.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

// How an error is shown to the user. The default is a modal message box; tests swap in
// their own so that no test waits on a dialog.
using ErrorReporter = std::function<void(const QString& message)>;

// Installs `reporter` (an empty one restores the message box) and returns the previous.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Shows one error's message through the current reporter.
void ReportError(const std::exception& error);

// Work that waits for the end of the running event handler: another room that defers
// part of a handler's effect (the text lists lay out appended lines together) registers
// the function that completes it, once; registering it again changes nothing.
using EventEndHook = void (*)();
void AddEventEndHook(EventEndHook hook);
// Runs the registered hooks, in the order they were registered.
void RunEventEndHooks();

// The boundary where an event binding enters our code. Qt's own frames must never be
// unwound by an exception, so whatever escapes `handler` is reported here and the
// message loop goes on. What the handler left to its end (the lines it appended to text
// lists) is completed as it ends, also when it ends with an error, and before the error
// is reported: the user sees what was done up to the error, then the report.
template <typename Handler> void HandleEvent(Handler&& handler) noexcept
{
    try {
        handler();
        RunEventEndHooks();
    } catch (const std::exception& e) {
        RunEventEndHooks();
        ReportError(e);
    } catch (...) {
        RunEventEndHooks();
        ReportError(std::runtime_error("不明なエラーが発生しました。"));
    }
}
