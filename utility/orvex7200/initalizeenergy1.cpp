/*
 * Builds the active-energy preset dialog: it loads its form, then fills and filters its edits from
 * the Energy1 page, hiding generation rows by model.
 */
#include "initalizeenergy1.h"

#include "energy1.h"
#include "ui_initalizeenergy1.h"

InitalizeEnergy1::InitalizeEnergy1(Energy1 *page)
    : PhasedPresetDialog(Orvex7200::activeEnergyPreset, page),
      ui(std::make_unique<Ui::InitalizeEnergy1>())
{
    ui->setupUi(this);
    bindForm(page, Orvex7200::activeEnergyPresetCaptions(), true);
}

InitalizeEnergy1::~InitalizeEnergy1() = default;
