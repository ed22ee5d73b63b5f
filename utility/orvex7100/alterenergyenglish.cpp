/*
 * Sets up the Orvex 7100 EnergyEnglish preset dialog on its English-display preset table. Each
 * field starts from the text the page shows, or is empty without a page.
 */
#include "alterenergyenglish.h"

#include "energyenglish.h"
#include "energytables.h"
#include "ui_alterenergyenglish.h"

AlterEnergyEnglish::AlterEnergyEnglish(EnergyEnglish *page)
    : EnergyPresetDialog(Orvex7100::englishDisplayPreset, page),
      ui(std::make_unique<Ui::AlterEnergyEnglish>())
{
    ui->setupUi(this);
    bindForm([page](const char *label) { return page ? page->shownText(label) : QString(); });
}

AlterEnergyEnglish::~AlterEnergyEnglish() = default;
