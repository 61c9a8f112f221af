// SPDX-License-Identifier: GPL-3.0-or-later
// Never built into anything: a chart source that includes the window, which the chart
// may not see. Building it must fail for want of the header.
#include "ui/Unit1.h"
