// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the stored forms name: the design platform's Japanese fonts, mapped onto
// installed families of the same kind, found by any of the names a font gives itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The font sets the stored names are mapped for: a Linux desktop's, or Windows' own.
enum class TFontPlatform { Linux, Windows };
#ifdef Q_OS_WIN
inline constexpr TFontPlatform kFontPlatform = TFontPlatform::Windows;
#else
inline constexpr TFontPlatform kFontPlatform = TFontPlatform::Linux;
#endif

// The families a stored font name ("ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝") is shown in on
// `platform`, most wanted first; none for other names. On Windows the name itself
// comes first, as there it is the system's own font, then Windows' other Japanese
// families, then the fonts a Linux desktop would use.
QStringList FontCandidates(const QString& storedName, TFontPlatform platform);

// Maps the forms' Windows font names onto installed Japanese fonts: each onto the first
// installed of its candidates on this platform (a name that is installed itself, or that
// has no candidate installed, gets no substitute), in Qt's substitution table too
// (QFont::substitute() names the installed family), so that whatever asks for a stored
// name by itself gets the same font. Done once per process, by the application as it
// starts, or else by the first lookup; calling it again changes nothing. Needs the GUI
// application object; without it nothing is resolved.
void InstallFontSubstitutions();
// The installed family a stored font name maps onto, or the name itself where none does
// (or where no GUI application exists yet).
QString InstalledFontFamily(const QString& name);

// Makes the forms' Japanese text font, as installed, the application's own font: for
// what lies outside a form (menus that drop down, message boxes, tooltips) and for what
// a control measures as it is made, before it takes its form's font. Nothing changes
// where no substitute is installed.
void UseFormFontForTheApplication();

// The family names an OpenType or TrueType naming table ("name") gives, in every
// language it has them in (the English "IPAPMincho" and the Japanese "IPA P明朝", say),
// each once, in the table's order. A table that is cut short or malformed gives the
// names that lie wholly inside it.
QStringList FamilyNamesOfNameTable(const QByteArray& table);

// Whether the font the font system answers `family` with is of that family under any
// of its names, whichever name the system lists it under (on a Japanese desktop the
// Japanese one).
bool IsInstalledFamily(const QString& family);

// Narrows a control's font just enough that a text `needed` wide takes no more than
// `available`; never below half its width.
void NarrowFontToFit(QWidget* widget, qreal needed, qreal available);
