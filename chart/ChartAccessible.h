// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a chart: a chart, named by its title and described by what
// it shows (TChart::Description).
#pragma once

// Makes the accessibility of charts known to Qt; once per process, from the first chart.
void InstallChartAccessibility();
