// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a pasted measurement: the accepted texts with the values they must give (as
// the compiler reads the same literals), the refused ones with their whole message and
// line, large tables, and the charts' own copy read back.
#include "text/MeasuredTable.h"

#include "GoldenSweep.h"
#include "chart/Chart.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The code units as they are (QString::fromUtf16 would drop a leading byte order mark).
QString FromUtf16(std::u16string_view text)
{
    return QString(
        reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

struct TAccepted {
    const char* name;
    const char16_t* text;
    std::vector<std::pair<double, double>> points; // (V, C)
};

// A case's name for ctest: printable, and the same in every run.
template <typename Row> std::string RowName(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

class MeasuredTableAccepts : public testing::TestWithParam<TAccepted> { };

TEST_P(MeasuredTableAccepts, ReadsEveryRowInOrder)
{
    const TAccepted& row = GetParam();
    std::vector<TMeasuredPoint> points;
    try {
        points = ReadMeasuredTable(FromUtf16(row.text));
    } catch (const EMeasuredTableError& error) {
        FAIL() << "refused: " << error.Message();
    }
    ASSERT_EQ(points.size(), row.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(Bits(points[i].V), Bits(row.points[i].first)) << "row " << i;
        EXPECT_EQ(Bits(points[i].C), Bits(row.points[i].second)) << "row " << i;
        const double c = row.points[i].second;
        EXPECT_EQ(Bits(points[i].InvC2), Bits(1 / (c * c))) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MeasuredTableAccepts,
    testing::Values(TAccepted { "TabWithDecimalPoints", u"-4\t1.5e-10\n-3.9\t1.6e-10\n",
                        { { -4, 1.5e-10 }, { -3.9, 1.6e-10 } } },
        TAccepted { "TabWithDecimalCommas", u"-4,0\t1,5e-10\n0,5\t2,5E-10",
            { { -4.0, 1.5e-10 }, { 0.5, 2.5e-10 } } },
        TAccepted { "SemicolonWithDecimalCommasAndAnIgnoredColumn",
            u"-4,0;1,5e-10;Probe 1\n0,5;2,5e-10;\n", { { -4.0, 1.5e-10 }, { 0.5, 2.5e-10 } } },
        TAccepted { "BlanksWithDecimalCommas", u"  -4,0   1,5e-10\n0,5 2,5e-10 Messung\n",
            { { -4.0, 1.5e-10 }, { 0.5, 2.5e-10 } } },
        TAccepted { "CommaSeparatedWithDecimalPoints", u"-4.0,1.5e-10\n0.5, 2.5e-10 ,7\n",
            { { -4.0, 1.5e-10 }, { 0.5, 2.5e-10 } } },
        // "1,2" splits into two numbers on its comma: V = 1, C = 2, not a lone 1.2.
        TAccepted { "CommaBeatsDecimalCommaWhenBothRead", u"1,2\n3,4\n", { { 1, 2 }, { 3, 4 } } },
        TAccepted { "HeaderAndCommentLinesBeforeTheData",
            u"# sample 7, 300 K\nV\tC\n電圧 (V),容量 (F)\n\n-4\t1e-10\n-3\t2e-10\n",
            { { -4, 1e-10 }, { -3, 2e-10 } } },
        TAccepted { "CrLfLineEndsAndBlankLines", u"V\tC\r\n-4\t1e-10\r\n\r\n-3\t2e-10\r\n\r\n",
            { { -4, 1e-10 }, { -3, 2e-10 } } },
        TAccepted { "CrLineEnds", u"V,C\r-4,1e-10\r-3,2e-10\r", { { -4, 1e-10 }, { -3, 2e-10 } } },
        TAccepted { "FullWidthDigitsAndIdeographicSpace",
            u"－４．０\t１．５ｅ－１０\n\u2212３．９\t\u3000１,６Ｅ－１０\n",
            { { -4.0, 1.5e-10 }, { -3.9, 1.6e-10 } } },
        TAccepted { "IdeographicSpaceSeparatesBlankTables", u"-4\u30001e-10\n-3\u00a0\u00a02e-10",
            { { -4, 1e-10 }, { -3, 2e-10 } } },
        TAccepted { "RowsKeepTheirOrder", u"0.5\t3e-10\n-4\t1e-10\n-1\t2e-10\n",
            { { 0.5, 3e-10 }, { -4, 1e-10 }, { -1, 2e-10 } } },
        TAccepted { "TrailingEmptyColumn", u"-4\t1e-10\t\n", { { -4, 1e-10 } } },
        TAccepted { "ByteOrderMarkBeforeTheFirstRow", u"\ufeff-4\t1e-10\n", { { -4, 1e-10 } } },
        // Each a normal double: the limits of C where 1/C² still is one.
        TAccepted { "LargeAndSmallCapacitances", u"0\t1e150\n1\t1e-150\n2\t-3e-12\n",
            { { 0, 1e150 }, { 1, 1e-150 }, { 2, -3e-12 } } }),
    RowName<TAccepted>);

struct TRefused {
    const char* name;
    const char16_t* text;
    const char16_t* message;
    int line;
};

class MeasuredTableRefuses : public testing::TestWithParam<TRefused> { };

TEST_P(MeasuredTableRefuses, TheWholeTableQuotingTheFirstBadRow)
{
    const TRefused& row = GetParam();
    try {
        (void)ReadMeasuredTable(FromUtf16(row.text));
        FAIL() << "accepted";
    } catch (const EMeasuredTableError& error) {
        EXPECT_EQ(error.Message(), QString::fromStdU16String(row.message).toStdString());
        EXPECT_EQ(error.Line(), row.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MeasuredTableRefuses,
    testing::Values(TRefused { "RaggedRowWithOneColumn", u"V\tC\n-4\t1e-10\n-3\n-2\t3e-10\n",
                        u"3 行目「-3」には V と C の 2 つの値がありません。", 3 },
        TRefused { "RaggedRowWithAnEmptyCell", u"-4\t1e-10\n-3\t\n",
            u"2 行目「-3<TAB>」には V と C の 2 つの値がありません。", 2 },
        TRefused { "RaggedRowWithAnEmptyV", u"-4;1e-10\n;2e-10\n",
            u"2 行目「;2e-10」には V と C の 2 つの値がありません。", 2 },
        TRefused { "CapacitanceNotANumber", u"-4\t1e-10\n-3\tabc\n",
            u"2 行目「-3<TAB>abc」の C を読めません。「abc」は数値として読めません。", 2 },
        TRefused { "BiasNotANumber", u"-4;1e-10\nx;1e-10\n",
            u"2 行目「x;1e-10」の V を読めません。「x」は数値として読めません。", 2 },
        TRefused { "TwoDecimalCommasQuotedAsPasted", u"-4\t1e-10\n-3\t1,2,3\n",
            u"2 行目「-3<TAB>1,2,3」の C を読めません。「1,2,3」は数値として読めません。", 2 },
        TRefused { "CommaNeverADecimalInACommaTable", u"-4.0,1.5e-10\n-3.9,1.6e-10 0,2\n",
            u"2 行目「-3.9,1.6e-10 0,2」の C を読めません。「1.6e-10 0」は数値として読めません。",
            2 },
        TRefused { "CapacitanceBeyondTheDoubleRange", u"-4\t1e-10\n-3\t1e400\n",
            u"2 行目「-3<TAB>1e400」の C を読めません。「1e400」は倍精度浮動小数点数の範囲を超え"
            u"ています。",
            2 },
        TRefused { "ZeroCapacitance", u"V\tC\n-4\t1e-10\n\n-3\t0\n",
            u"4 行目「-3<TAB>0」は C が 0 のため、1/C² を計算できません。", 4 },
        TRefused { "NegativeZeroCapacitance", u"-4 -0,0\n",
            u"1 行目「-4 -0,0」は C が 0 のため、1/C² を計算できません。", 1 },
        TRefused { "InverseSquareUnderflowsToZero", u"-4\t1e-10\r\n-3\t1e200\r\n",
            u"2 行目「-3<TAB>1e200」の C では、1/C² が倍精度浮動小数点数の範囲に収まりません。",
            2 },
        TRefused { "InverseSquareOverflows", u"-4\t1e-200\n",
            u"1 行目「-4<TAB>1e-200」の C では、1/C² が倍精度浮動小数点数の範囲に収まりません。",
            1 },
        TRefused { "InverseSquareSubnormal", u"-4\t1e154\n",
            u"1 行目「-4<TAB>1e154」の C では、1/C² が倍精度浮動小数点数の範囲に収まりません。",
            1 },
        TRefused { "FooterAfterTheData", u"-4\t1e-10\n# end of sweep\n",
            u"2 行目「# end of sweep」には V と C の 2 つの値がありません。", 2 },
        TRefused { "LongRowQuotedShort",
            u"-4\t1e-10\n-"
            u"3\tＣ＝１２３４５６７８９０１２３４５６７８９０１２３４５６７８９０１２３４５６７８９"
            u"０ｐＦ\n",
            u"2 "
            u"行目「-3<TAB>"
            u"Ｃ＝１２３４５６７８９０１２３４５６７８９０１２３４５６７８９０１２３４５…」の C "
            u"を読めません。「Ｃ＝１２３４５６７８９０１２３４５６７８９０１２３４５６７８９０１２"
            u"３４５６７８…」は数値として読めません。",
            2 },
        TRefused { "OnlyHeaders", u"V\tC\n# nothing measured\n\n",
            u"貼り付けたテキストに、V と C の 2 つの数値で始まる行がありません。", 0 },
        TRefused { "EmptyText", u"",
            u"貼り付けたテキストに、V と C の 2 つの数値で始まる行がありません。", 0 },
        TRefused { "OneNumberPerLine", u"-4\n-3\n",
            u"貼り付けたテキストに、V と C の 2 つの数値で始まる行がありません。", 0 }),
    RowName<TRefused>);

// `rows` data rows "V<TAB>C" after a header line; row k (from 1) has V written as
// k − 50001 followed by ".5" and C as k followed by "e-15", texts the C library reads
// back independently.
QString LargeTable(int rows, int badRow = 0)
{
    QString text = QStringLiteral("V\tC\n");
    text.reserve(rows * 32);
    for (int k = 1; k <= rows; ++k) {
        if (k == badRow)
            text += QStringLiteral("%1\t%2e-15x\n").arg(k - 50000).arg(k);
        else
            text += QStringLiteral("%1.5\t%2e-15\n").arg(k - 50001).arg(k);
    }
    return text;
}

TEST(MeasuredTable, ReadsAHundredThousandRows)
{
    const std::vector<TMeasuredPoint> points = ReadMeasuredTable(LargeTable(MaxMeasuredRows));
    ASSERT_EQ(points.size(), static_cast<std::size_t>(MaxMeasuredRows));
    for (int k : { 1, 2, 50000, 73412, MaxMeasuredRows }) {
        const std::string v = std::to_string(k - 50001) + ".5", c = std::to_string(k) + "e-15";
        EXPECT_EQ(
            Bits(points[static_cast<std::size_t>(k - 1)].V), Bits(std::strtod(v.c_str(), nullptr)))
            << k;
        EXPECT_EQ(
            Bits(points[static_cast<std::size_t>(k - 1)].C), Bits(std::strtod(c.c_str(), nullptr)))
            << k;
    }
}

TEST(MeasuredTable, RefusesABadRowDeepInALargeTable)
{
    // Data row 73,411 is line 73,412 of the text, after the header line.
    try {
        (void)ReadMeasuredTable(LargeTable(MaxMeasuredRows, 73411));
        FAIL() << "accepted";
    } catch (const EMeasuredTableError& error) {
        EXPECT_EQ(error.Message(),
            QStringLiteral("73412 行目「23411<TAB>73411e-15x」の C を読めません。「73411e-15x」は"
                           "数値として読めません。")
                .toStdString());
        EXPECT_EQ(error.Line(), 73412);
    }
}

TEST(MeasuredTable, RefusesOneRowMoreThanAllowed)
{
    try {
        (void)ReadMeasuredTable(LargeTable(MaxMeasuredRows + 1));
        FAIL() << "accepted";
    } catch (const EMeasuredTableError& error) {
        EXPECT_EQ(error.Message(),
            QStringLiteral(
                "100002 行目「50000.5<TAB>100001e-15」で、データが 100000 行を超えました。"
                "読み込めるのは 100000 行までです。")
                .toStdString());
        EXPECT_EQ(error.Line(), 100002);
    }
}

// Ctrl+C on a chart gives a table that pastes back to the same measurement: the header
// row is skipped, V comes back in column 1, and column 2 is C on the first chart and
// 1/C² on the second, which its header names and which is read as such.
TEST(MeasuredTable, ReadsTheChartsOwnCopyBack)
{
    const TGoldenRow& example = GoldenRow("example");
    TChart chart1, chart2;
    chart1.setXValueName(QStringLiteral("V"));
    chart1.setYValueName(QStringLiteral("C"));
    chart2.setXValueName(QStringLiteral("V"));
    chart2.setYValueName(QStringLiteral("1/C²"));
    for (const TGoldenPoint& p : example.points) {
        chart1.GetSeries(0)->AddXY(p.V, p.C);
        chart2.GetSeries(0)->AddXY(p.V, p.InvC2);
    }
    const std::vector<TMeasuredPoint> first = ReadMeasuredTable(chart1.Table());
    const std::vector<TMeasuredPoint> second = ReadMeasuredTable(chart2.Table());
    ASSERT_EQ(first.size(), example.points.size());
    ASSERT_EQ(second.size(), example.points.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Bits(first[i].V), Bits(example.points[i].V)) << i;
        EXPECT_EQ(Bits(first[i].C), Bits(example.points[i].C)) << i;
        EXPECT_EQ(Bits(second[i].V), Bits(example.points[i].V)) << i;
        EXPECT_EQ(Bits(second[i].InvC2), Bits(example.points[i].InvC2)) << i;
        EXPECT_NEAR(second[i].C, example.points[i].C, example.points[i].C * 1e-15) << i;
    }
}

// With a measurement shown the copy holds a block per series and the fit's result after
// them: the measured block is what pastes back, its lines counted in the whole text.
TEST(MeasuredTable, ReadsTheMeasuredBlockOfTheChartsOwnCopy)
{
    const QString copy = QStringLiteral("計算値\nV\tC\n-4\t1e-22\n-3.9\t1.1e-22\n\n"
                                        "測定値\nV\tC\n-3\t2e-22\n-2\t3e-22\n\n"
                                        "傾き a = -1e+43\nR² = 0.99\n");
    const std::vector<TMeasuredPoint> points = ReadMeasuredTable(copy);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].V, -3.0);
    EXPECT_EQ(points[0].C, 2e-22);
    EXPECT_EQ(points[1].V, -2.0);
    EXPECT_EQ(points[1].C, 3e-22);
    // The model's block alone, as a copy without a measurement but with a fit.
    const std::vector<TMeasuredPoint> model
        = ReadMeasuredTable(QStringLiteral("計算値\nV\tC\n-4\t1e-22\n\n傾き a = 1\n"));
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].C, 1e-22);
    try {
        (void)ReadMeasuredTable(
            QString(copy).replace(QStringLiteral("-2\t3e-22"), QStringLiteral("-2\tx")));
        FAIL() << "a bad measured row must refuse the table";
    } catch (const EMeasuredTableError& error) {
        EXPECT_EQ(error.Line(), 9);
    }
    // A 1/C² that gives no C.
    try {
        (void)ReadMeasuredTable(QStringLiteral("V\t1/C²\n-4\t-1e43\n"));
        FAIL() << "a negative 1/C² must refuse the table";
    } catch (const EMeasuredTableError& error) {
        EXPECT_EQ(error.Message(),
            QStringLiteral(
                "2 行目「-4<TAB>-1e43」は 1/C² が正の数ではないため、C を求められません。")
                .toStdString());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The chart needs the application object, not a display (listing the tests has none).
    // Windows always has one, and its offscreen platform finds no fonts.
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
