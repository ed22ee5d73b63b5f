/*
 * Builds the current-month preset on the symbol-display table and fills its fields from the Energy
 * page, or leaves them empty without a page.
 */
#include "alterenergy.h"

#include "energy.h"
#include "energytables.h"
#include "ui_alterenergy.h"

AlterEnergy::AlterEnergy(Energy *page)
    : EnergyPresetDialog(Orvex5100::symbolDisplayPreset, page),
      ui(std::make_unique<Ui::AlterEnergy>())
{
    ui->setupUi(this);
    bindForm([page](const char *label) { return page ? page->shownText(label) : QString(); });
}

AlterEnergy::~AlterEnergy() = default;
