// SPDX-License-Identifier: GPL-3.0-or-later
// Multi-line text lists: the lines of a list, appended in batches, and the look of a
// list of numbers.
#pragma once

#include <QString>

class QObject;
class QPlainTextEdit;
class QWidget;

// A multi-line text list seen as lines: clear them, append one at the end. Appended
// lines are laid out together, not one by one: they are shown when the event handler
// that appended them ends (HandleEvent, toolkit/ErrorReport.h), before any error it reports, and in
// any case before the list's next paint. The list then shows exactly what appending each line on
// its own would have shown.
void ClearLines(QPlainTextEdit* list);
void AppendLine(QPlainTextEdit* list, const QString& line);
// Shows the lines appended and not yet shown, in every list.
void FlushLines();

// Gives the lists of `window` that its stored form marks as lists of numbers (the
// dynamic property "numberList") their look: each number on one row (the font narrowed
// where the longest number text would not fit), no text shaping, and a focus frame
// around the focused list, which shows focus only by its thin caret otherwise. Returns
// the object that moves the focus frame, a child of `window`; deleting it removes the
// frame.
QObject* ShowAsNumberLists(QWidget* window);
