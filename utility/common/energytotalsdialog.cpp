/*
 * Chooses at construction, by the display mode flag, which of the two layouts the dialog tests and
 * writes, then binds both sets of rows. The chosen layout goes through bindForm and the other
 * through bindOther, so both are filled from the page but only one is written.
 */
#include "energytotalsdialog.h"

#include "comm.h"
#include "formbinding.h"

namespace {

const EnergyPresetTable &shownTotals(const EnergyTotalsTable &table)
{
    return displayModeFlag != 0 ? *table.symbolTotals : *table.englishTotals;
}

QList<QWidget *> bindRows(FormBinding &binding, std::span<const char *const> names)
{
    QList<QWidget *> widgets;
    for (const char *name : names)
        widgets << binding.get<QWidget>(name);
    return widgets;
}

} // namespace

EnergyTotalsDialog::EnergyTotalsDialog(const EnergyTotalsTable &table, QWidget *page)
    : EnergyPresetDialog(shownTotals(table), page), totalsTable(table)
{
}

void EnergyTotalsDialog::bindTotals(const PageText &pageText)
{
    FormBinding binding(this);
    symbolWidgets = bindRows(binding, totalsTable.symbolRows);
    englishWidgets = bindRows(binding, totalsTable.englishRows);
    noteMissing(binding.missing());
    updateFieldVisibility();
    bindForm(pageText);
    // The other layout is the opposite of the one shownTotals picked, read from the same flag.
    bindOther(displayModeFlag != 0 ? *totalsTable.englishTotals : *totalsTable.symbolTotals,
              pageText);
}

void EnergyTotalsDialog::updateFieldVisibility()
{
    const bool symbols = displayModeFlag != 0;
    for (QWidget *widget : std::as_const(symbolWidgets))
        widget->setVisible(symbols);
    for (QWidget *widget : std::as_const(englishWidgets))
        widget->setVisible(!symbols);
}
