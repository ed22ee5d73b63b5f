/*
 * Sets up the Orvex 5100 EnergyEnglish preset dialog on this utility's English-display preset
 * table. Each field starts from the text the page shows, or is empty without a page.
 */
#include "modifyenergy.h"

#include "energyenglish.h"
#include "energytables.h"
#include "ui_modifyenergy.h"

ModifyEnergy::ModifyEnergy(EnergyEnglish *page)
    : EnergyPresetDialog(Orvex5100::englishDisplayPreset, page),
      ui(std::make_unique<Ui::ModifyEnergy>())
{
    ui->setupUi(this);
    bindForm([page](const char *label) { return page ? page->shownText(label) : QString(); });
}

ModifyEnergy::~ModifyEnergy() = default;
