// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a measured C–V table pasted as text: from a spreadsheet, a CSV file, an
// instrument's export or the charts' own copy. Numbers are read with StrToFloat, the
// grammar of the input fields (full-width forms included).
#pragma once

#include "text/Exception.h"

#include <QString>

#include <vector>

// One measured row: the bias, the capacitance there, and 1/C² as 1 / (C · C).
struct TMeasuredPoint {
    double V;
    double C;
    double InvC2;
};

// The most data rows a table may hold.
inline constexpr int MaxMeasuredRows = 100'000;

// A table that cannot be read. Message() is one Japanese sentence for the user; it
// quotes the first bad row (up to 40 characters, then "…"; a tab shows as <TAB>) and
// gives its line number in the pasted text.
class EMeasuredTableError : public Exception {
public:
    EMeasuredTableError(const QString& message, int line);
    // The 1-based line of the row that was refused, header and blank lines counted;
    // 0 when the text holds no data row at all.
    [[nodiscard]] int Line() const noexcept { return line_; }

private:
    int line_;
};

// Reads the rows of `text` in their order (they need not be sorted by V).
//
// Lines end with LF, CRLF or CR. Blank lines are skipped anywhere. A leading byte order
// mark is ignored. Each data row holds V and C, in that order, as its first two fields;
// further fields are ignored.
//
// Until the first data row, every line is a header or a comment (such as "V<TAB>C",
// "# comment", "電圧 (V),容量 (F)") unless it starts with two numbers under the
// separator it would have:
//   - a tab, if the line has one;
//   - else a semicolon, if it has one;
//   - else a comma, if the line's first two comma-separated fields read as numbers
//     (with '.' as the decimal point);
//   - else runs of blanks (spaces, tabs, no-break spaces, ideographic spaces U+3000).
// The first line that starts with two numbers is the first data row, and its separator
// is the table's. With a tab, a semicolon or blanks, a comma inside a number is its
// decimal point ("0,5" is 0.5); with a comma separator a comma is never a decimal.
//
// The charts' own copy pastes back as the measurement it shows: with a measurement the
// copy holds a block per series, each led by its name on a line of its own ("計算値",
// "測定値") and ended by an empty line, and only the measured block (else the first
// block) is read; the 1/C² chart's copy, whose header is "V<TAB>1/C²", holds 1/C² in
// its second column, which is read as 1/C² (C = 1/√(1/C²); refused unless positive).
//
// From the first data row on, every non-blank line must be a data row. The whole table
// is refused (EMeasuredTableError, at the first bad row) when a row has no second
// value, when V or C does not read as a number, when C is 0, when 1/C² is not a normal
// finite double (C = 1e200 gives 0, C = 1e-200 infinity), when there are more than
// MaxMeasuredRows data rows, or when there is no data row at all.
[[nodiscard]] std::vector<TMeasuredPoint> ReadMeasuredTable(const QString& text);
