// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartAccessible.h"

#include "chart/Chart.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Gives screen readers a TChart with the Chart role. Where the widget has no accessible name or
// description of its own, it falls back to the chart's title and to TChart::Description(), so the
// text follows the chart as it changes.
class TChartAccessible : public QAccessibleWidget {
public:
    explicit TChartAccessible(TChart* chart)
        : QAccessibleWidget(chart, QAccessible::Chart)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const auto* chart = static_cast<const TChart*>(widget());
        if (t == QAccessible::Name && chart->accessibleName().isEmpty())
            return chart->title();
        if (t == QAccessible::Description && chart->accessibleDescription().isEmpty())
            return chart->Description();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ChartAccessibleFactory(const QString& className, QObject* object)
{
    // Qt passes the object's class name. The widget-type check guards the cast. Any other class
    // gets nullptr, so Qt goes on to its other factories.
    if (className == QLatin1String("TChart") && object && object->isWidgetType())
        return new TChartAccessible(static_cast<TChart*>(object));
    return nullptr;
}

} // namespace

void InstallChartAccessibility()
{
    static bool installed = false;
    // Keeps the factory from being installed twice, however many charts call this.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&ChartAccessibleFactory);
}
