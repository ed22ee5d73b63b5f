/*
 * Sets up the reactive-energy page on the shared phased-energy page with its table and captions,
 * and opens InitalizeEnergy2 as its presetting dialog.
 */
#include "energy2.h"

#include "initalizeenergy2.h"
#include "shellwindow.h"
#include "ui_energy2.h"

Energy2::Energy2(QWidget *parent)
    : PhasedEnergyPage(Orvex7200::reactiveEnergyPage, Orvex7200::reactiveEnergyCaptions(), parent),
      ui(std::make_unique<Ui::Energy2>())
{
    ui->setupUi(this);
    bindForm();
    bindRows();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

Energy2::~Energy2() = default;

QDialog *Energy2::createPresetDialog()
{
    return new InitalizeEnergy2(this);
}
