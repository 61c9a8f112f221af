// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of reading a pasted 100,000-row measurement, part of the paste's 200 ms budget:
// a tab-separated table with decimal points (as the charts and most spreadsheets copy
// it) and a semicolon-separated one with decimal commas (as a European CSV has it).
#include "text/Convert.h"
#include "text/MeasuredTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = MaxMeasuredRows;

// The rows a C–V measurement gives: V in -4 .. 0.6, C of a junction, every digit kept.
QString Table(bool decimalComma)
{
    QString text = decimalComma ? QStringLiteral("U (V);C (F)\n") : QStringLiteral("V\tC\n");
    for (int i = 0; i < kRows; ++i) {
        const double v = -4.0 + 4.6 * (static_cast<double>(i) / (kRows - 1));
        const double c = 1.3e-10 * std::sqrt(4.7 / (0.7 - v));
        QString vText = FloatToStr(v), cText = FloatToStr(c);
        if (decimalComma) {
            vText.replace(u'.', u',');
            cText.replace(u'.', u',');
        }
        text += vText + (decimalComma ? u';' : u'\t') + cText + u'\n';
    }
    return text;
}

void Measure(benchmark::State& state, bool decimalComma)
{
    const QString text = Table(decimalComma);
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<TMeasuredPoint> points = ReadMeasuredTable(text);
        rows = points.size();
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_ReadTabTable100k(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_ReadTabTable100k)->Unit(benchmark::kMillisecond);
void BM_ReadDecimalCommaTable100k(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_ReadDecimalCommaTable100k)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each median time against the budget.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                ms_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, ms] : ms_)
            std::printf("paste reading (%s): %.1f ms per %d-row table (part of the 200 ms paste "
                        "budget)\n",
                name == "BM_ReadTabTable100k" ? "tab, decimal point" : "semicolon, decimal comma",
                ms, kRows);
    }

private:
    std::map<std::string, double> ms_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
