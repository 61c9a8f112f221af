// SPDX-License-Identifier: GPL-3.0-or-later
// The Mott–Schottky fit against the reference table of scripts/mott_schottky.py (exact
// rational arithmetic, checked against statistics.linear_regression), and against the
// sweep's own points, which lie on the line the junction's inputs give.
#include "calc/MottSchottky.h"

#include "GoldenSweep.h"
#include "calc/CapacitanceSweep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Parses a bit pattern that must be exactly 16 hex digits. std::stoull throws on text with no hex
// digits, the size check refuses shorter or longer strings, and the used count refuses trailing
// characters.
double FromBits(const std::string& hex)
{
    std::size_t used = 0;
    const std::uint64_t value = std::stoull(hex, &used, 16);
    if (hex.size() != 16 || used != 16)
        throw std::runtime_error("not a 16-digit bit pattern: " + hex);
    return std::bit_cast<double>(value);
}

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The generated case, step for step as the script describes it.
std::vector<TFitPoint> GeneratedPoints(int n)
{
    std::vector<TFitPoint> points;
    points.reserve(static_cast<std::size_t>(n));
    // The generator starts from 1 and each step multiplies and adds in uint64_t, so it wraps
    // modulo 2^64. The reference script has to reproduce this exactly, which the table's checksum
    // line checks.
    std::uint64_t state = 1;
    for (int i = 0; i < n; ++i) {
        // t runs from 0 at the first point to 1 at the last, so V runs from -4.0 up to -4.0 + 4.6
        // = 0.6.
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        const double step = 4.6 * t;
        const double v = -4.0 + step;
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state, scaled by 2^-53, give a u in [0, 1) that is exact in a
        // double. The noise therefore lies in [-5e12, 5e12).
        const double u = static_cast<double>(state >> 11) * 0x1p-53;
        const double slope = 1e16 * v;
        const double noise = 1e13 * (u - 0.5);
        // The operations are kept in the script's order so every bit matches the checksum.
        // Example: at v = -4, slope = -4e16 and Y = 1.0004e20 plus the noise.
        points.push_back({ v, (1e20 - slope) + noise });
    }
    return points;
}

struct TFitCase {
    std::string name, status;
    std::vector<TFitPoint> points;
    // These are filled in this order from the "expect" line, nine hex patterns per case.
    double expect[9] {}; // a, b, σa, σb, V0, σV0, R², Vmin, Vmax
};

struct TDopingCase {
    double a, sigmaA, epsS, S;
    std::string status;
    double Nd, sigmaNd;
};

struct TFitTable {
    std::vector<TFitCase> fits;
    std::vector<TDopingCase> dopings;
};

const TFitTable& Table()
{
    // The table is built once, on first use; a missing or malformed file throws from here into
    // whichever test calls first.
    static const TFitTable table = [] {
        std::ifstream file(CVPLOT_FIT_GOLDEN);
        if (!file)
            throw std::runtime_error("cannot open " CVPLOT_FIT_GOLDEN);
        TFitTable t;
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            // After every kind, the stream state is checked below, so a line with too few fields
            // is refused even when its kind matched.
            auto bad = [&] { return std::runtime_error("cannot read: " + line); };
            if (kind == "case") {
                TFitCase c;
                int n = 0;
                // The count n only reserves space. The points come from later "point" lines or a
                // "generate" line, and "generate" replaces any points already read.
                fields >> c.name >> c.status >> n;
                c.points.reserve(static_cast<std::size_t>(n));
                t.fits.push_back(std::move(c));
            } else if (kind == "point" && !t.fits.empty()) {
                std::string v, y;
                fields >> v >> y;
                t.fits.back().points.push_back({ FromBits(v), FromBits(y) });
            } else if (kind == "generate" && !t.fits.empty()) {
                int n = 0;
                fields >> n;
                t.fits.back().points = GeneratedPoints(n);
            } else if (kind == "checksum" && !t.fits.empty()) {
                std::string hex;
                fields >> hex;
                std::uint64_t sum = 0;
                // XOR of the bit patterns of every V and Y in the case, compared with the script's
                // hex. This catches any difference in the generated points before a fit is tested.
                for (const TFitPoint& p : t.fits.back().points)
                    sum ^= Bits(p.V) ^ Bits(p.Y);
                if (sum != std::stoull(hex, nullptr, 16))
                    throw std::runtime_error("the generated points are not the script's");
            } else if (kind == "expect" && !t.fits.empty()) {
                for (double& x : t.fits.back().expect) {
                    std::string hex;
                    fields >> hex;
                    x = FromBits(hex);
                }
            } else if (kind == "doping") {
                std::string a, sa, eps, s, nd, snd;
                TDopingCase d {};
                fields >> a >> sa >> eps >> s >> d.status >> nd >> snd;
                d.a = FromBits(a);
                d.sigmaA = FromBits(sa);
                d.epsS = FromBits(eps);
                d.S = FromBits(s);
                d.Nd = FromBits(nd);
                d.sigmaNd = FromBits(snd);
                t.dopings.push_back(d);
            } else {
                throw bad();
            }
            if (!fields)
                throw bad();
        }
        return t;
    }();
    return table;
}

// Maps the status to the word the table uses. "?" covers a value outside the listed enumerators,
// which then matches no row.
std::string StatusName(TFitStatus s)
{
    switch (s) {
    case TFitStatus::Ok:
        return "Ok";
    case TFitStatus::TooFewPoints:
        return "TooFewPoints";
    case TFitStatus::NotFinite:
        return "NotFinite";
    case TFitStatus::NoHorizontalSpread:
        return "NoHorizontalSpread";
    case TFitStatus::NoVerticalSpread:
        return "NoVerticalSpread";
    case TFitStatus::WrongSlopeSign:
        return "WrongSlopeSign";
    }
    return "?";
}

std::string StatusName(TDopingStatus s)
{
    switch (s) {
    case TDopingStatus::Ok:
        return "Ok";
    case TDopingStatus::NoFit:
        return "NoFit";
    case TDopingStatus::BadPermittivity:
        return "BadPermittivity";
    case TDopingStatus::BadArea:
        return "BadArea";
    case TDopingStatus::OutOfRange:
        return "OutOfRange";
    }
    return "?";
}

// |got − want| within `tolerance`; NaN expected means NaN got.
void ExpectNear(const char* what, double got, double want, double tolerance)
{
    // A NaN never compares near anything, so an expected NaN is checked on its own.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << " = " << got << ", expected NaN";
        return;
    }
    EXPECT_LE(std::abs(got - want), tolerance)
        << what << " = " << got << ", expected " << want << " (tolerance " << tolerance << ")";
}

class FitMatchesReference : public testing::TestWithParam<std::string> { };

TEST_P(FitMatchesReference, LineUncertaintiesAndStatus)
{
    const TFitCase* c = nullptr;
    for (const TFitCase& row : Table().fits)
        if (row.name == GetParam())
            c = &row;
    ASSERT_NE(c, nullptr);
    const TMottSchottkyFit fit = FitMottSchottky(c->points);
    EXPECT_EQ(StatusName(fit.status), c->status);
    EXPECT_EQ(fit.n, static_cast<int>(c->points.size()));
    const double* e = c->expect;
    // Vmin and Vmax are compared exactly before the status split, so every case checks them.
    EXPECT_EQ(fit.Vmin, e[7]);
    EXPECT_EQ(fit.Vmax, e[8]);
    // Every status other than Ok and WrongSlopeSign must leave all seven numbers NaN.
    if (c->status != "Ok" && c->status != "WrongSlopeSign") {
        for (double x : { fit.a, fit.b, fit.sigmaA, fit.sigmaB, fit.V0, fit.sigmaV0, fit.R2 })
            EXPECT_TRUE(std::isnan(x)) << "a status without numbers, but one is " << x;
        return;
    }
    // Tolerances on the scale each quantity is known to: the rounding of the inputs
    // and of a careful sum, far below the digits a naive (uncentred) sum loses.
    const double vScale = std::max(std::abs(e[7]), std::abs(e[8]));
    const double aScale = std::abs(e[0]) + e[2];
    // b shifts by a times V when the line is moved along V, so its scale includes |a| times the
    // largest |V|.
    const double bScale = std::abs(e[1]) + std::abs(e[0]) * vScale + e[3];
    ExpectNear("a", fit.a, e[0], 1e-12 * aScale);
    ExpectNear("b", fit.b, e[1], 1e-12 * bScale);
    // The errors come from the residuals, which carry the rounding of the points.
    ExpectNear("sigmaA", fit.sigmaA, e[2], 1e-9 * e[2] + 1e-13 * std::abs(e[0]));
    ExpectNear("sigmaB", fit.sigmaB, e[3], 1e-9 * e[3] + 1e-13 * bScale);
    ExpectNear("V0", fit.V0, e[4], 1e-12 * (std::abs(e[4]) + e[5] + vScale));
    ExpectNear("sigmaV0", fit.sigmaV0, e[5], 1e-9 * e[5] + 1e-13 * vScale);
    ExpectNear("R2", fit.R2, e[6], 1e-12);
}

std::vector<std::string> FitCaseNames()
{
    std::vector<std::string> names;
    for (const TFitCase& c : Table().fits)
        names.push_back(c.name);
    return names;
}

// The case names become the test names, so the table's names must be ones googletest accepts.
INSTANTIATE_TEST_SUITE_P(Table, FitMatchesReference, testing::ValuesIn(FitCaseNames()),
    [](const testing::TestParamInfo<std::string>& row) { return row.param; });

TEST(FitMatchesReference, OrderOfThePointsDoesNotMatter)
{
    // The same points backwards give the same line to the last digits.
    for (const TFitCase& c : Table().fits) {
        // Only Ok cases are compared; the other statuses carry NaN numbers that would never match.
        if (c.status != "Ok")
            continue;
        std::vector<TFitPoint> reversed(c.points.rbegin(), c.points.rend());
        const TMottSchottkyFit forward = FitMottSchottky(c.points);
        const TMottSchottkyFit backward = FitMottSchottky(reversed);
        EXPECT_NEAR(backward.a, forward.a, 1e-13 * std::abs(forward.a)) << c.name;
        // The +1 gives V0 near zero an absolute tolerance instead of a vanishing relative one.
        EXPECT_NEAR(backward.V0, forward.V0, 1e-12 * (std::abs(forward.V0) + 1)) << c.name;
    }
}

TEST(DopingFromSlope, MatchesReference)
{
    ASSERT_FALSE(Table().dopings.empty());
    for (const TDopingCase& d : Table().dopings) {
        // Only status, a and σa are set. DopingFromSlope is checked here on the slope alone, apart
        // from any fit.
        TMottSchottkyFit fit;
        fit.status = TFitStatus::Ok;
        fit.a = d.a;
        fit.sigmaA = d.sigmaA;
        const TDopingEstimate got = DopingFromSlope(fit, d.epsS, d.S);
        SCOPED_TRACE("a = " + std::to_string(d.a) + ", eps = " + std::to_string(d.epsS)
            + ", S = " + std::to_string(d.S));
        EXPECT_EQ(StatusName(got.status), d.status);
        ExpectNear("Nd", got.Nd, d.Nd, 1e-14 * std::abs(d.Nd));
        ExpectNear("sigmaNd", got.sigmaNd, d.sigmaNd, 1e-14 * std::abs(d.sigmaNd));
    }
}

TEST(DopingFromSlope, NeedsAUsableFit)
{
    for (const TFitCase& c : Table().fits) {
        if (c.status == "Ok")
            continue;
        // 11.7 and 1e-6 are ordinary permittivity and area values, so NoFit can only come from the
        // fit's own status.
        const TDopingEstimate got = DopingFromSlope(FitMottSchottky(c.points), 11.7, 1e-6);
        EXPECT_EQ(got.status, TDopingStatus::NoFit) << c.name;
        EXPECT_TRUE(std::isnan(got.Nd) && std::isnan(got.sigmaNd)) << c.name;
    }
}

// Fitting the model's own points gives back the Nd and Vd it was computed from.
TEST(FitOfTheSweep, ReturnsTheTypedNdAndVd)
{
    // One input comes from the sweep's golden table, the other is typed here.
    const std::map<std::string, TJunctionInput> inputs {
        { "example", GoldenRow("example").input },
        { "si", { 1e22, 11.7, 0.7, 1e-6 } },
    };
    for (const auto& [name, input] : inputs) {
        std::vector<TFitPoint> points;
        // The sweep reports each point through the callback; only V and 1/C² are kept as the fit's
        // input.
        SweepCV(input, [&](const TCVPoint& p) { points.push_back({ p.V, p.InvC2 }); });
        ASSERT_GE(points.size(), 40u) << name;
        const TMottSchottkyFit fit = FitMottSchottky(points);
        ASSERT_EQ(fit.status, TFitStatus::Ok) << name;
        const TDopingEstimate doping = DopingFromSlope(fit, input.EpsS, input.S);
        ASSERT_EQ(doping.status, TDopingStatus::Ok) << name;
        // Nd is compared relative to the typed value because it is of order 1e22; Vd is compared
        // absolutely in volts.
        EXPECT_LE(std::abs(doping.Nd - input.Nd) / input.Nd, 1e-9) << name << ": " << doping.Nd;
        EXPECT_LE(std::abs(fit.V0 - input.Vd), 1e-9) << name << ": " << fit.V0;
        EXPECT_GT(fit.R2, 1 - 1e-12) << name;
        EXPECT_EQ(fit.n, static_cast<int>(points.size())) << name;
    }
}

} // namespace

// The model between its ladder points, for a measured point's deviation: worked by hand.
TEST(ModelInvC2At, InterpolatesLinearlyWithinTheLadderOnly)
{
    // Worked cases: -3.95 is half way from (-4, 10) to (-3.9, 8), giving 9. -1.95 is half way from
    // -3.9 to 0, giving 8 + 0.5 × (2 − 8) = 5. For -0.975 the fraction is 2.925 / 3.9 = 0.75,
    // giving 8 − 4.5 = 3.5.
    const std::vector<TFitPoint> model { { -4.0, 10.0 }, { -3.9, 8.0 }, { 0.0, 2.0 } };
    struct Case {
        double v;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { -4.0, 10.0 }, // the ends and the points themselves, exactly
        { -3.9, 8.0 },
        { 0.0, 2.0 },
        { -3.95, 9.0 }, // half way
        { -1.95, 5.0 }, // half way across the long step
        { -0.975, 3.5 }, // three quarters of the way
        { -4.01, std::nullopt }, // outside the model's range
        { 0.01, std::nullopt },
        { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
    };
    for (const Case& c : cases) {
        // A value is expected exactly when the case has one; outside [-4, 0] and for NaN the
        // result must be empty.
        const std::optional<double> got = ModelInvC2At(model, c.v);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.v;
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-12) << c.v;
        }
    }
    // An empty model gives no value, and a one-point model gives a value only at its own V.
    EXPECT_FALSE(ModelInvC2At({}, -4.0));
    const std::vector<TFitPoint> one { { -4.0, 3.0 } };
    EXPECT_EQ(ModelInvC2At(one, -4.0), 3.0);
    EXPECT_FALSE(ModelInvC2At(one, -3.9));
}
