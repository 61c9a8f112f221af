#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes tests/data/fit-golden.txt: the least-squares line through (V, 1/C²) points and
its standard errors, and the donor density read from a slope, for a set of named cases,
computed here independently of the C++ fit.

    python3 scripts/mott_schottky.py            # rewrite the table
    python3 scripts/mott_schottky.py --check    # exit 1 if the table is out of date

The reference: every point is taken as the exact rational its double stands for, and
    Sxx = Σ(V − V̄)², Sxy = Σ(V − V̄)(y − ȳ), Syy = Σ(y − ȳ)²
    a = Sxy / Sxx, b = ȳ − a·V̄, Σr² = Syy − Sxy² / Sxx, s² = Σr² / (n − 2)
    σa = s / √Sxx, σb = s·√(1/n + V̄²/Sxx)
    V0 = −b / a, σV0 = (s / |a|)·√(1/n + (V0 − V̄)²/Sxx), R² = 1 − Σr² / Syy
are worked out exactly in rationals (the square roots to 100 bits), then rounded to the
nearest double. statistics.linear_regression (on V and 1/C² scaled by exact powers of two, as its float
sums would overflow near the top of the double range and underflow for subnormals) gives a and b a second time; the script
refuses to write the table unless the two agree to 1e-12 (relative to |a| + σa, and to
|b| + |a|·max|V| + σb). The donor density Nd = −2 / (q·εs·ε0·S²·a) with σNd = Nd·σa/|a|
is exact in rationals too, with q = 1.6e-19 and ε0 = 8.855e-12 as the program has them.

Status of a fit, checked in this order: TooFewPoints (n < 3), NotFinite (a point not
finite), NoHorizontalSpread (every V equal), NoVerticalSpread (every y equal),
WrongSlopeSign (a >= 0), else Ok.

File format, one record a line, fields separated by one space; numbers are the 16 hex
digits of a double's bit pattern (NaN written as 7FF8000000000000):
    case NAME STATUS N
    point V Y                              (the case's points, in order)
    generate N                             (instead of points: the generated case below)
    checksum XOR                           (of the generated points' V and Y bit patterns)
    expect A B SIGMA_A SIGMA_B V0 SIGMA_V0 R2 VMIN VMAX
    doping A SIGMA_A EPS_S S STATUS ND SIGMA_ND
A case's expect line follows its points. For a status other than Ok and WrongSlopeSign
only VMIN and VMAX are numbers; for WrongSlopeSign V0 and SIGMA_V0 are NaN.

The generated case: n points, i = 0 .. n−1, each step one rounded double operation:
    t = i / (n − 1); V = −4.0 + 4.6·t
    state = (state·6364136223846793005 + 1442695040888963407) mod 2^64, from state = 1
    u = (state >> 11)·2^−53
    y = (1e20 − 1e16·V) + 1e13·(u − 0.5)
A line that is far from the origin compared with its spread: the sums must be centred
on the means to keep their digits.
"""

import math
import random
import statistics
import struct
import sys
from fractions import Fraction

from reference_table import write_or_check

ELEMENTARY_CHARGE = 1.6e-19
VACUUM_PERMITTIVITY = 8.855e-12
SEED = 20261211
GENERATED_N = 100_000
NAN_BITS = "7FF8000000000000"


def bits(x):
    if math.isnan(x):
        return NAN_BITS
    return "%016X" % struct.unpack("<Q", struct.pack("<d", x))[0]


def to_float(q):
    """The double nearest the rational q (Fraction's own rounding is correct)."""
    return float(q)


def exact_sqrt(q):
    """√q for a rational q >= 0, to 100 bits, as a rational."""
    if q == 0:
        return Fraction(0)
    shift = max(0, 100 - (q.numerator.bit_length() - q.denominator.bit_length()) // 2)
    return Fraction(math.isqrt((q.numerator << (2 * shift)) // q.denominator), 1 << shift)


def common_integers(values):
    """The values as integers over one power of two: (ints, exponent) with v = int·2^-exponent."""
    exponent = 0
    for v in values:
        d = Fraction(v).denominator
        exponent = max(exponent, d.bit_length() - 1)
    return [int(Fraction(v) * (1 << exponent)) for v in values], exponent


def reference_fit(points):
    """(status, fields) for the points; fields are the nine expected numbers."""
    n = len(points)
    vs = [p[0] for p in points]
    ys = [p[1] for p in points]
    finite_v = [v for v in vs if math.isfinite(v)]
    vmin = min(finite_v) if finite_v else 0.0
    vmax = max(finite_v) if finite_v else 0.0
    nan = float("nan")
    none = [nan] * 7 + [vmin, vmax]
    if n < 3:
        return "TooFewPoints", none
    if not all(math.isfinite(v) and math.isfinite(y) for v, y in points):
        return "NotFinite", none
    if vmin == vmax:
        return "NoHorizontalSpread", none
    if min(ys) == max(ys):
        return "NoVerticalSpread", none

    X, ex = common_integers(vs)
    Y, ey = common_integers(ys)
    sx, sy = sum(X), sum(Y)
    # n·Sxx etc. in integers, then back to rationals in the points' units.
    sxx = Fraction(n * sum(x * x for x in X) - sx * sx, n << (2 * ex))
    syy = Fraction(n * sum(y * y for y in Y) - sy * sy, n << (2 * ey))
    sxy = Fraction(n * sum(x * y for x, y in zip(X, Y)) - sx * sy, n << (ex + ey))
    vbar = Fraction(sx, n << ex)
    ybar = Fraction(sy, n << ey)
    a = sxy / sxx
    b = ybar - a * vbar
    ssr = syy - sxy * sxy / sxx
    s2 = ssr / (n - 2)
    sigma_a = exact_sqrt(s2 / sxx)
    sigma_b = exact_sqrt(s2 * (Fraction(1, n) + vbar * vbar / sxx))
    r2 = 1 - ssr / syy

    # The same line a second way.
    # (On V and 1/C² scaled by powers of two, exactly: its float sums overflow near the
    # top of the double range and underflow for subnormal values.)
    kv = math.frexp(max(abs(v) for v in vs))[1]
    ky = math.frexp(max(abs(y) for y in ys))[1]
    lr = statistics.linear_regression([math.ldexp(v, -kv) for v in vs],
                                      [math.ldexp(y, -ky) for y in ys])
    lr = statistics.LinearRegression(math.ldexp(lr.slope, ky - kv), math.ldexp(lr.intercept, ky))
    scale_a = abs(a) + sigma_a
    scale_b = abs(b) + abs(a) * max(abs(Fraction(vmin)), abs(Fraction(vmax))) + sigma_b
    if abs(Fraction(lr.slope) - a) > Fraction(1, 10**12) * scale_a or \
            abs(Fraction(lr.intercept) - b) > Fraction(1, 10**12) * scale_b:
        raise SystemExit("linear_regression and the exact line disagree")

    if a >= 0:
        return "WrongSlopeSign", [to_float(a), to_float(b), to_float(sigma_a),
                                  to_float(sigma_b), nan, nan, to_float(r2), vmin, vmax]
    v0 = -b / a
    sigma_v0 = exact_sqrt(s2 / (a * a) * (Fraction(1, n) + (v0 - vbar) ** 2 / sxx))
    return "Ok", [to_float(q) for q in (a, b, sigma_a, sigma_b, v0, sigma_v0, r2)] + [vmin, vmax]


def reference_doping(a, sigma_a, eps_s, s):
    """(status, Nd, σNd) for a fitted slope a < 0 with its error."""
    nan = float("nan")
    if not (math.isfinite(eps_s) and eps_s > 0):
        return "BadPermittivity", nan, nan
    if not math.isfinite(s) or s == 0:
        return "BadArea", nan, nan
    nd = Fraction(-2) / (Fraction(ELEMENTARY_CHARGE) * Fraction(eps_s)
                         * Fraction(VACUUM_PERMITTIVITY) * Fraction(s) ** 2 * Fraction(a))
    sigma_nd = nd * Fraction(sigma_a) / abs(Fraction(a))
    smallest_normal = Fraction(2.0 ** -1022)
    largest = Fraction(sys.float_info.max)
    # Beyond the largest double by more than half an ulp rounds to infinity.
    half_ulp = Fraction(2.0 ** 970)
    if nd < smallest_normal or nd >= largest + half_ulp or sigma_nd >= largest + half_ulp:
        return "OutOfRange", nan, nan
    return "Ok", to_float(nd), to_float(sigma_nd)


def generated_points(n):
    state = 1
    points = []
    for i in range(n):
        t = i / (n - 1)
        v = -4.0 + 4.6 * t
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        u = (state >> 11) * 2.0 ** -53
        y = (1e20 - 1e16 * v) + 1e13 * (u - 0.5)
        points.append((v, y))
    return points


def cases():
    rng = random.Random(SEED)

    def grid(lo, hi, n):
        return [lo + (hi - lo) * (i / (n - 1)) for i in range(n)]

    def line(vs, a, b, noise=0.0):
        return [(v, a * v + b + (rng.gauss(0.0, noise) if noise else 0.0)) for v in vs]

    out = []
    # Clean lines: the points are the doubles nearest a straight line.
    out.append(("clean_three_points_exact", [(0.0, 2.0), (1.0, 1.0), (2.0, 0.0)]))
    out.append(("clean_line_si_magnitudes", line(grid(-4.0, 0.6, 47), -1.2e20, 0.84e20)))
    out.append(("clean_line_unit_scale", line(grid(-2.0, 0.25, 10), -3.0, 1.2)))
    # Noisy lines, the noise drawn here and written with the points.
    out.append(("noisy_line_si_magnitudes", line(grid(-4.0, 0.5, 50), -3e19, 2.4e19, 1e18)))
    vs = grid(-3.0, 0.3, 30)
    rng.shuffle(vs)
    out.append(("noisy_line_unsorted", line(vs, -2.5, 0.75, 0.2)))
    out.append(("noisy_three_points", [(-1.0, 3.1), (0.0, 1.8), (1.0, 1.05)]))
    out.append(("noisy_example_magnitudes", line(grid(-4.0, 0.3, 44), -1.41e43, 5.6e42, 3e41)))
    out.append(("noisy_tiny_magnitudes", line(grid(-4e-6, 0.0, 25), -2e-15, 1e-21, 1e-23)))
    out.append(("noisy_very_noisy", line(grid(-4.0, 0.6, 40), -1.0, 0.5, 3.0)))
    # Large magnitudes: far from the origin compared with the spread.
    out.append(("large_offset", line(grid(-4.0, 0.6, 200), -1e16, 1e20, 1e13)))
    # Squares of these values would overflow without scaling.
    out.append(("large_near_double_top", line(grid(-4.0, 0.6, 60), -1e300, 5e300, 2e298)))
    # At the very top: 1/C² from 2^1023 up, where 2^-1023 is no normal double.
    out.append(("large_at_double_top", line(grid(-4.0, 0.6, 60), -1e306, 1.7e308, 1e304)))
    # Subnormal biases: their scale to [1, 2) is no double.
    out.append(("tiny_subnormal_bias", line(grid(-4e-310, 0.6e-310, 30), -1e300, 1e-9, 1e-12)))
    # The edge cases.
    out.append(("edge_no_points", []))
    out.append(("edge_one_point", [(0.5, 1e20)]))
    out.append(("edge_two_points", [(0.0, 2.0), (1.0, 1.0)]))
    out.append(("edge_all_y_equal", [(v, 7e19) for v in grid(-4.0, 0.0, 12)]))
    out.append(("edge_all_v_equal", [(-1.0, y) for y in (1e20, 2e20, 3e20, 4e20)]))
    out.append(("edge_all_v_equal_tenths", [(0.1, y) for y in (3.0, 2.0, 1.0)]))
    out.append(("edge_positive_slope", line(grid(-4.0, 0.6, 20), 2e19, 1e20, 1e18)))
    out.append(("edge_zero_slope", [(-1.0, 1.0), (0.0, 2.0), (1.0, 1.0)]))
    out.append(("edge_nan_point", [(0.0, 2.0), (1.0, float("nan")), (2.0, 0.0)]))
    out.append(("edge_infinite_v", [(0.0, 2.0), (float("inf"), 1.0), (2.0, 0.0)]))
    return out


def doping_cases(fits):
    """(a, σa, εs, S) records: slopes of fitted cases and a few made for the edges."""
    a, sa = fits["clean_line_si_magnitudes"][1][0:3:2]
    na, nsa = fits["noisy_line_si_magnitudes"][1][0:3:2]
    ea, esa = fits["noisy_example_magnitudes"][1][0:3:2]
    return [
        (a, sa, 11.7, 1e-6),
        (na, nsa, 11.7, 1e-6),
        (ea, esa, 10.0, 10.0),
        (na, nsa, 11.7, -1e-6),          # the area's sign does not matter, S² does
        # S² alone would underflow, Nd itself is an ordinary number.
        (-1.2e297, 1e294, 11.7, 1e-160),
        # Nd beyond the double range.
        (-1e-300, 1e-302, 11.7, 1e-6),
        # Nd below the smallest normal double.
        (-1e300, 1e297, 1e10, 1e100),
        (na, nsa, 0.0, 1e-6),
        (na, nsa, -11.7, 1e-6),
        (na, nsa, float("inf"), 1e-6),
        (na, nsa, float("nan"), 1e-6),
        (na, nsa, 11.7, 0.0),
        (na, nsa, 11.7, float("inf")),
    ]


def table():
    lines = [
        "# The Mott-Schottky fit's reference table, computed by scripts/mott_schottky.py",
        "# (which describes the format). Do not edit by hand.",
    ]
    fits = {}
    for name, points in cases():
        status, fields = reference_fit(points)
        fits[name] = (status, fields)
        lines.append("case %s %s %d" % (name, status, len(points)))
        lines.extend("point %s %s" % (bits(v), bits(y)) for v, y in points)
        lines.append("expect " + " ".join(bits(x) for x in fields))
    points = generated_points(GENERATED_N)
    status, fields = reference_fit(points)
    checksum = 0
    for v, y in points:
        checksum ^= int(bits(v), 16) ^ int(bits(y), 16)
    lines.append("case large_generated_100000 %s %d" % (status, GENERATED_N))
    lines.append("generate %d" % GENERATED_N)
    lines.append("checksum %016X" % checksum)
    lines.append("expect " + " ".join(bits(x) for x in fields))
    for a, sigma_a, eps_s, s in doping_cases(fits):
        status, nd, sigma_nd = reference_doping(a, sigma_a, eps_s, s)
        lines.append("doping %s %s %s %s %s %s %s" % (
            bits(a), bits(sigma_a), bits(eps_s), bits(s), status, bits(nd), bits(sigma_nd)))
    return "\n".join(lines) + "\n"


def main():
    return write_or_check("fit-golden.txt", table(), sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
