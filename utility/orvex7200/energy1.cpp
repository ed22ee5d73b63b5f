/*
 * Sets up the active-energy page on the shared phased-energy page with its table and captions.
 * Field visibility follows the model through applyModel, and presetting opens InitalizeEnergy1.
 */
#include "energy1.h"

#include "initalizeenergy1.h"
#include "shellwindow.h"
#include "ui_energy1.h"

Energy1::Energy1(QWidget *parent)
    : PhasedEnergyPage(Orvex7200::activeEnergyPage, Orvex7200::activeEnergyCaptions(), parent),
      ui(std::make_unique<Ui::Energy1>())
{
    ui->setupUi(this);
    bindForm();
    bindRows();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

Energy1::~Energy1() = default;

void Energy1::updateFieldVisibility()
{
    applyModel();
}

QDialog *Energy1::createPresetDialog()
{
    return new InitalizeEnergy1(this);
}
