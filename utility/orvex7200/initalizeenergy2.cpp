/*
 * Builds the reactive-energy preset dialog from the Energy2 page. byModel is false, so the
 * generation check gets no model answer and only the wiring method filters the edits.
 */
#include "initalizeenergy2.h"

#include "energy2.h"
#include "ui_initalizeenergy2.h"

InitalizeEnergy2::InitalizeEnergy2(Energy2 *page)
    : PhasedPresetDialog(Orvex7200::reactiveEnergyPreset, page),
      ui(std::make_unique<Ui::InitalizeEnergy2>())
{
    ui->setupUi(this);
    bindForm(page, Orvex7200::reactiveEnergyCaptions(), false);
}

InitalizeEnergy2::~InitalizeEnergy2() = default;
