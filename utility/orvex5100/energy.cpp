/*
 * The symbol display's energy page: it sets up its own form, binds it to the shared month logic,
 * and opens AlterEnergy for presetting.
 */
#include "energy.h"

#include "alterenergy.h"
#include "energytables.h"
#include "shellwindow.h"
#include "ui_energy.h"

Energy::Energy(QWidget *parent)
    : EnergyPage(Orvex5100::symbolDisplayPage, parent), ui(std::make_unique<Ui::Energy>())
{
    ui->setupUi(this);
    bindForm();
    // The page label is refreshed only when a shell window is set.
    if (mainWindow)
        mainWindow->updatePageLabel();
}

Energy::~Energy() = default;

QDialog *Energy::createPresetDialog()
{
    return new AlterEnergy(this);
}
