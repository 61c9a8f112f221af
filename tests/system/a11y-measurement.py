#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The measurement loop as a user runs it on the real program, after 例入力 and 計算:
# another program puts a measured table on the clipboard (the example's points with C
# 2 % high, from the golden table), Ctrl+V on the first chart, the second tab, F on
# the 1/C² chart, Enter, 計算. Everything is read back as a screen reader reads it,
# through the accessibility tree: the measured points in both charts' descriptions, the
# fit's result box leading the 1/C² chart's, Nd and V₀ in the fields, and the model
# drawn through the measurement after 計算. Exit code 0 when all holds; a message on
# stdout otherwise.
#   a11y-measurement.py GOLDEN_TABLE
import math
import subprocess
import sys
import time

import pyatspi

from a11y_tree import fail, find


def wait_for(what, condition, seconds=5.0, shown=None):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail(f"timed out waiting for {what}" + (f": {shown()!r}" if shown else ""))


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)
    time.sleep(0.3)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)
    time.sleep(0.3)


def example_points(golden):
    with open(golden, encoding="utf-8") as table:
        rows = iter(table.read().splitlines())
    for line in rows:
        if line.startswith("input example "):
            break
    points = []
    for line in rows:
        if not line.startswith("point "):
            break
        _, v, c, _, c_text, _ = line.split()
        points.append((struct_double(v), struct_double(c), c_text))
    return points


def struct_double(hex_bits):
    import struct
    return struct.unpack(">d", bytes.fromhex(hex_bits))[0]


points = example_points(sys.argv[1])
if len(points) != 44:
    fail(f"the golden table's example has {len(points)} points")
table = "電圧 (V)\t容量 (F)\n" + "".join(f"{v!r}\t{c * 1.02!r}\n" for v, c, _ in points)
# Another program owns the clipboard, as a spreadsheet would.
clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
clip.stdin.write(table.encode("utf-8"))
clip.stdin.close()
time.sleep(0.3)

try:
    app = wait_for("the program in the accessibility tree", lambda: find(
        pyatspi.Registry.getDesktop(0),
        lambda a: a.getRole() == pyatspi.ROLE_APPLICATION and a.name == "cvplot"))
    chart1 = find(app, lambda a: a.getRole() == pyatspi.ROLE_CHART and a.name == "C-V特性")
    if chart1 is None:
        fail("no chart named C-V特性")
    click(chart1)
    key("ctrl+v")
    wait_for("the measurement on the first chart",
             lambda: chart1.description.startswith("計算値 44 点、測定値 44 点"))

    tab2 = find(app, lambda a: a.getRole() == pyatspi.ROLE_PAGE_TAB and a.name == "TabSheet2")
    if tab2 is None:
        fail("no second tab")
    click(tab2)
    chart2 = wait_for("the 1/C² chart", lambda: find(
        app, lambda a: a.getRole() == pyatspi.ROLE_CHART and a.name == "1/C^2-V特性"
        and a.getState().contains(pyatspi.STATE_SHOWING)))
    if not chart2.description.startswith("計算値 44 点、測定値 44 点"):
        fail(f"the 1/C² chart's description is {chart2.description!r}")
    click(chart2)
    key("f")
    description = wait_for("the fit's result",
                           lambda: chart2.description if chart2.description.startswith(
                               "フィット（測定値）") else None)
    if "44 点、V = -4 ～ 0.30000000000000243" not in description or "Nd = " not in description:
        fail(f"the fit's result reads {description!r}")
    print(f"fit through the accessibility tree: {description.split('。')[0]}")

    key("Return")
    fields = {}
    find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and fields.setdefault(a.name, a) and False)
    nd_text = fields["ドナー密度 Nd"].queryText().getText(0, -1)
    vd_text = fields["拡散電位 Vd"].queryText().getText(0, -1)
    nd, vd = float(nd_text), float(vd_text)
    if abs(nd - 1e-16 * 1.02 * 1.02) > 1e-9 * nd or abs(vd - 0.4) > 1e-9:
        fail(f"the fields read Nd = {nd_text!r}, Vd = {vd_text!r}")
    print(f"carried back: Nd = {nd_text}, Vd = {vd_text}")

    button = find(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "計算")
    if button is None:
        fail("no 計算 button")
    click(button)
    # The model drawn through the measurement: 計算 keeps the measurement, the fit
    # follows the new points, and the first measured point now lies on the model.
    description = wait_for("the fit after 計算", lambda: chart2.description
                           if "フィット（測定値）" in chart2.description
                           and "計算値 44 点、測定値 44 点" in chart2.description else None)
    click(tab2)  # the chart keeps the keyboard focus for the readout
    click(chart2)
    key("Home")
    # Up and Down move the mark between the series; where the pointer left it decides
    # which one Home marked.
    if "測定値, V = -4" not in chart2.description:
        key("Down")
    readout = wait_for("the readout of a measured point", lambda: chart2.description
                       if "測定値, V = -4" in chart2.description else None,
                       shown=lambda: chart2.description)
    deviation = readout.split("計算値との差 ", 1)[-1] if "計算値との差 " in readout else None
    if deviation is None or not math.isclose(float(deviation.split(" ")[0]), 0, abs_tol=1e-6):
        fail(f"the measured point's readout is {readout!r}")
    print(f"after 計算: {readout.split('。')[-1]}")
finally:
    clip.kill()
