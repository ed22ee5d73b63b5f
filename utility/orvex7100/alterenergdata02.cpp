/*
 * Sets up the basic model's totals dialog. The table pairs the Orvex 7100 Chinese- and
 * English-display total writes with the form's caption and edit names for each layout. Each edit
 * starts from the text the real-time page shows, or is empty without a page.
 */
#include "alterenergdata02.h"

#include "energytables.h"
#include "realtimemeter02.h"
#include "ui_alterenergdata02.h"

namespace {

// The form's rows of each layout, caption and edit.
const char *const chineseRows[] = {"EpCombiTotalLabel", "EpCombiTotalEdit", "EpImpTotalLabel",
                                   "EpImpTotalEdit",    "EpExpTotalLabel",  "EpExpTotalEdit"};
// These names must match the form's objects exactly, including the irregular Ep_expLineEdit.
const char *const englishRows[] = {"Ep_totalLabel", "Ep_totalEdit",  "Ep_netLabel",
                                   "Ep_netEdit",    "Ep_impLabel",   "Ep_impEdit",
                                   "Ep_expLabel",   "Ep_expLineEdit"};

const EnergyTotalsTable totals = {&Orvex7100::chineseDisplayTotals,
                                  &Orvex7100::englishDisplayTotals, chineseRows, englishRows};

} // namespace

AlterEnergData02::AlterEnergData02(RealTimeMeter02 *page)
    : EnergyTotalsDialog(totals, page), ui(std::make_unique<Ui::AlterEnergData02>())
{
    ui->setupUi(this);
    bindTotals([page](const char *label) { return page ? page->energyText(label) : QString(); });
}

AlterEnergData02::~AlterEnergData02() = default;
