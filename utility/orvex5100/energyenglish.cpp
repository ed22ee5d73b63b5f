/*
 * The English display's energy page: it sets up its form, binds it to the shared month logic with
 * the English page table, and opens ModifyEnergy for presetting.
 */
#include "energyenglish.h"

#include "energytables.h"
#include "modifyenergy.h"
#include "shellwindow.h"
#include "ui_energyenglish.h"

EnergyEnglish::EnergyEnglish(QWidget *parent)
    : EnergyPage(Orvex5100::englishDisplayPage, parent), ui(std::make_unique<Ui::EnergyEnglish>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

EnergyEnglish::~EnergyEnglish() = default;

QDialog *EnergyEnglish::createPresetDialog()
{
    return new ModifyEnergy(this);
}
