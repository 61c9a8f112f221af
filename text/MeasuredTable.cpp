// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/MeasuredTable.h"

#include "text/Convert.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kQuotedCharacterLimit = 40;

enum class TSeparator { Tab, Semicolon, Comma, Blanks };

// The blanks that separate fields in a blank-separated table.
bool IsFieldBlank(QChar ch)
{
    const char16_t c = ch.unicode();
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u3000';
}

// The row as a message quotes it: its first characters (code points), a tab or another
// control character by its notation, then "…" when the row goes on.
QString Quote(QStringView row)
{
    QString shown;
    int characters = 0;
    for (qsizetype i = 0; i < row.size(); ++characters) {
        if (characters == kQuotedCharacterLimit)
            return shown + QStringLiteral("…");
        const QChar ch = row[i];
        const qsizetype units
            = ch.isHighSurrogate() && i + 1 < row.size() && row[i + 1].isLowSurrogate() ? 2 : 1;
        if (ch == u'\t')
            shown += QStringLiteral("<TAB>");
        else if (ch.category() == QChar::Other_Control)
            shown += QStringLiteral("<U+%1>")
                         .arg(static_cast<uint>(ch.unicode()), 4, 16, QLatin1Char('0'))
                         .toUpper();
        else
            shown += row.sliced(i, units);
        i += units;
    }
    return shown;
}

// The first two fields of a row under a separator; an absent field is null.
struct TFields {
    QStringView v, c;
    bool hasC = false;
};

TFields SplitRow(QStringView row, TSeparator separator)
{
    TFields fields;
    if (separator == TSeparator::Blanks) {
        QStringView* slot[2] = { &fields.v, &fields.c };
        int found = 0;
        qsizetype i = 0;
        while (found < 2) {
            while (i < row.size() && IsFieldBlank(row[i]))
                ++i;
            if (i == row.size())
                break;
            const qsizetype start = i;
            while (i < row.size() && !IsFieldBlank(row[i]))
                ++i;
            *slot[found++] = row.sliced(start, i - start);
        }
        fields.hasC = found == 2;
        return fields;
    }
    const QChar sep = separator == TSeparator::Tab ? u'\t'
        : separator == TSeparator::Semicolon       ? u';'
                                                   : u',';
    const qsizetype first = row.indexOf(sep);
    if (first < 0) {
        fields.v = row;
        return fields;
    }
    fields.v = row.first(first);
    const qsizetype second = row.indexOf(sep, first + 1);
    fields.c = row.sliced(first + 1, (second < 0 ? row.size() : second) - first - 1);
    fields.hasC = !fields.c.trimmed().isEmpty();
    return fields;
}

// Whether a field could start a number at all: a cheap look at its first character that
// keeps header words from costing an exception each.
bool MayBeNumber(QStringView field)
{
    const QStringView t = field.trimmed();
    if (t.isEmpty())
        return false;
    const char16_t c = t.front().unicode();
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'
        || (c >= u'０' && c <= u'９') || c == u'＋' || c == u'－' || c == u'．' || c == u'\u2212';
}

// The field's value, its comma taken as the decimal point where the separator allows;
// the converter's message when it does not read.
struct TRead {
    std::optional<double> value;
    QString message;
};

TRead ReadField(QStringView field, TSeparator separator)
{
    QString text = field.toString();
    const bool decimalComma = separator != TSeparator::Comma && text.contains(u',');
    if (decimalComma)
        text.replace(u',', u'.');
    try {
        return { StrToFloat(text), {} };
    } catch (const EConvertError& error) {
        if (!decimalComma)
            return { std::nullopt, QString::fromStdString(error.Message()) };
    }
    // The message quotes the field as it was pasted, comma and all.
    try {
        return { StrToFloat(field.toString()), {} };
    } catch (const EConvertError& error) {
        return { std::nullopt, QString::fromStdString(error.Message()) };
    }
}

// Whether a line before the data starts with two numbers under `separator`.
bool StartsWithTwoNumbers(QStringView row, TSeparator separator)
{
    const TFields f = SplitRow(row, separator);
    return f.hasC && MayBeNumber(f.v) && MayBeNumber(f.c) && ReadField(f.v, separator).value
        && ReadField(f.c, separator).value;
}

// The separator a line would have as the first data row.
TSeparator SeparatorOf(QStringView row)
{
    if (row.contains(u'\t'))
        return TSeparator::Tab;
    if (row.contains(u';'))
        return TSeparator::Semicolon;
    if (row.contains(u',') && StartsWithTwoNumbers(row, TSeparator::Comma))
        return TSeparator::Comma;
    return TSeparator::Blanks;
}

[[noreturn]] void Refuse(const QString& message, int line)
{
    throw EMeasuredTableError(message, line);
}

[[noreturn]] void RefuseRow(const QString& problem, int line, QStringView row)
{
    Refuse(QStringLiteral("%1 行目「%2」%3").arg(line).arg(Quote(row), problem), line);
}

} // namespace

EMeasuredTableError::EMeasuredTableError(const QString& message, int line)
    : Exception(message.toStdString())
    , line_(line)
{
}

std::vector<TMeasuredPoint> ReadMeasuredTable(const QString& text)
{
    QStringView rest(text);
    if (rest.startsWith(u'\ufeff'))
        rest = rest.sliced(1);

    // The lines, numbered from 1.
    std::vector<QStringView> rows;
    rows.reserve(static_cast<std::size_t>(
        std::min<qsizetype>(rest.count(u'\n') + rest.count(u'\r') + 1, 2 * MaxMeasuredRows)));
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != u'\n' && rest[end] != u'\r')
            ++end;
        rows.push_back(rest.first(end));
        qsizetype next = end;
        if (next < rest.size())
            next
                += rest[next] == u'\r' && next + 1 < rest.size() && rest[next + 1] == u'\n' ? 2 : 1;
        rest = rest.sliced(next);
    }

    // The charts' own copy, when it shows a measurement beside the model, holds one block
    // per series, each led by its name on a line of its own and ended by an empty line,
    // and the fit's result after them. Pasted back, the measurement is what is read: the
    // measured block alone, or else the first block.
    std::size_t first = 0, last = rows.size();
    const auto block = std::find_if(rows.begin(), rows.end(),
        [](QStringView row) { return row.trimmed() == QStringLiteral("測定値"); });
    const bool ownBlocks = block != rows.end()
        || (!rows.empty() && rows.front().trimmed() == QStringLiteral("計算値"));
    if (ownBlocks) {
        first = block != rows.end() ? static_cast<std::size_t>(block - rows.begin()) + 1 : 1;
        last = first;
        while (last < rows.size() && !rows[last].trimmed().isEmpty())
            ++last;
    }

    std::vector<TMeasuredPoint> points;
    points.reserve(std::min<std::size_t>(last - first, MaxMeasuredRows));
    std::optional<TSeparator> separator; // set by the first data row
    // The copy of the 1/C² chart holds 1/C² where a table holds C: its header names it.
    bool inverseSquares = false;
    for (std::size_t index = first; index < last; ++index) {
        const QStringView row = rows[index];
        const int line = static_cast<int>(index) + 1;
        if (row.trimmed().isEmpty())
            continue;
        if (!separator) {
            const TSeparator candidate = SeparatorOf(row);
            if (!StartsWithTwoNumbers(row, candidate)) {
                // A header or comment line.
                inverseSquares = row.trimmed() == QStringLiteral("V\t1/C²");
                continue;
            }
            separator = candidate;
        }
        if (points.size() == static_cast<std::size_t>(MaxMeasuredRows))
            RefuseRow(
                QStringLiteral("で、データが %1 行を超えました。読み込めるのは %1 行までです。")
                    .arg(MaxMeasuredRows),
                line, row);

        const TFields fields = SplitRow(row, *separator);
        if (fields.v.trimmed().isEmpty() || !fields.hasC)
            RefuseRow(QStringLiteral("には V と C の 2 つの値がありません。"), line, row);
        const TRead v = ReadField(fields.v, *separator);
        if (!v.value)
            RefuseRow(QStringLiteral("の V を読めません。") + v.message, line, row);
        const TRead c = ReadField(fields.c, *separator);
        if (!c.value)
            RefuseRow(QStringLiteral("の %1 を読めません。").arg(inverseSquares ? u"1/C²" : u"C")
                    + c.message,
                line, row);
        if (inverseSquares && !(*c.value > 0 && std::isfinite(*c.value)))
            RefuseRow(
                QStringLiteral("は 1/C² が正の数ではないため、C を求められません。"), line, row);
        const double capacitance = inverseSquares ? 1 / std::sqrt(*c.value) : *c.value;
        if (capacitance == 0)
            RefuseRow(QStringLiteral("は C が 0 のため、1/C² を計算できません。"), line, row);
        // A 1/C² as given is kept as it is: it is what the chart showed.
        const double invC2 = inverseSquares ? *c.value : 1 / (capacitance * capacitance);
        if (!std::isfinite(*v.value) || !std::isnormal(capacitance) || !std::isnormal(invC2))
            RefuseRow(QStringLiteral("の C では、1/C² が倍精度浮動小数点数の範囲に収まりません。"),
                line, row);
        points.push_back({ *v.value, capacitance, invC2 });
    }
    if (points.empty())
        Refuse(QStringLiteral("貼り付けたテキストに、V と C の 2 つの数値で始まる行がありません。"),
            0);
    return points;
}
