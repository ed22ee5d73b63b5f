// The presetting of the active-energy totals that a basic model's real-time page shows. The
// utility's form holds the rows of both display layouts; the display mode flag shows one set,
// whose values are tested and written, one write per value. The other set is filled from the
// page too but never read.
#pragma once

#include "energypresetdialog.h"

#include <span>

struct EnergyTotalsTable
{
    const EnergyPresetTable *symbolTotals;  // display mode flag non-zero
    const EnergyPresetTable *englishTotals; // flag 0
    // Captions and edits of each set's rows in the utility's form.
    std::span<const char *const> symbolRows;
    std::span<const char *const> englishRows;
};

class EnergyTotalsDialog : public EnergyPresetDialog
{
    Q_OBJECT
public:
    // Shows the rows of the display mode now in force, hides the others.
    void updateFieldVisibility();

protected:
    EnergyTotalsDialog(const EnergyTotalsTable &table, QWidget *page);

    // Called by the dialog's constructor once its form is built.
    void bindTotals(const PageText &pageText);

private:
    EnergyTotalsTable totalsTable;
    QList<QWidget *> symbolWidgets;
    QList<QWidget *> englishWidgets;
};
