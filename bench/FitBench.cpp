// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the Mott–Schottky fit over 100,000 noisy points of 1/C² near 1e20, the most a
// pasted measurement holds.
#include "calc/MottSchottky.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPoints = 100'000;

// Builds V evenly from -4 at i = 0 to 0.6 at the last point, with 1/C² = 1e20 - 1e16·V plus noise
// within ±5e12; at V = -4 the line gives 1.0004e20.
std::vector<TFitPoint> Points()
{
    std::vector<TFitPoint> points;
    points.reserve(kPoints);
    // A fixed seed, so every run fits the same points.
    std::uint64_t state = 1;
    for (int i = 0; i < kPoints; ++i) {
        const double v = -4.0 + 4.6 * (static_cast<double>(i) / (kPoints - 1));
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state, scaled by 2⁻⁵³, give u in [0, 1).
        const double u = static_cast<double>(state >> 11) * 0x1p-53;
        points.push_back({ v, (1e20 - 1e16 * v) + 1e13 * (u - 0.5) });
    }
    return points;
}

double g_nanoseconds = 0;

void BM_Fit100k(benchmark::State& state)
{
    // Built outside the timed loop, so only the fit is timed.
    const std::vector<TFitPoint> points = Points();
    for (auto _ : state) {
        TMottSchottkyFit fit = FitMottSchottky(points);
        benchmark::DoNotOptimize(fit);
    }
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_Fit100k)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the median time against the target.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps a plain run's time, or the median aggregate when repetitions are asked; later rows
        // overwrite earlier ones.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                g_nanoseconds = run.GetAdjustedRealTime() * 1e6; // reported in ms
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Stays 0 when no matching run was reported, so nothing is printed then.
        if (g_nanoseconds > 0)
            std::printf(
                "fit: %.3f ms per %d-point fit (target <= 10 ms)\n", g_nanoseconds / 1e6, kPoints);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
