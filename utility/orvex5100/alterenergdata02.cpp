/*
 * Builds the Orvex 5102 totals preset from the shared tables. Each display's totals are paired
 * with the form's caption and edit names, and each edit is filled from the real-time page's text.
 */
#include "alterenergdata02.h"

#include "energytables.h"
#include "realtimemeter02.h"
#include "ui_alterenergdata02.h"

namespace {

// The form's rows of each set, caption and edit ("EpombiTotalLabel" is spelt so).
const char *const symbolRows[] = {"EpombiTotalLabel", "EpCombiTotalEdit", "EpImpTotalLabel",
                                  "EpImpTotalEdit",   "EpExpTotalLabel",  "EpExpTotalEdit"};
// The names run caption then edit for each row: the six symbol names give three totals and the
// eight English names give four.
const char *const englishRows[] = {"Ep_totalLabel", "Ep_totalEdit", "Ep_netLabel", "Ep_netEdit",
                                   "Ep_impLabel",   "Ep_impEdit",   "Ep_expLabel", "Ep_expEdit"};

const EnergyTotalsTable totals = {&Orvex5100::symbolDisplayTotals, &Orvex5100::englishDisplayTotals,
                                  symbolRows, englishRows};

} // namespace

AlterEnergData02::AlterEnergData02(RealTimeMeter02 *page)
    : EnergyTotalsDialog(totals, page), ui(std::make_unique<Ui::AlterEnergData02>())
{
    ui->setupUi(this);
    bindTotals([page](const char *label) { return page ? page->energyText(label) : QString(); });
}

AlterEnergData02::~AlterEnergData02() = default;
