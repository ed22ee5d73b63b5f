// The Orvex 7200's energy pages and presetting dialogs on the shared energy logic: what they
// add is the visibility of values and captions by the model and the wiring method
// (energytables.h).
#pragma once

#include "energypage.h"
#include "energypresetdialog.h"
#include "energytables.h"

#include <utility>
#include <vector>

class PhasedEnergyPage : public EnergyPage
{
    Q_OBJECT
protected:
    PhasedEnergyPage(const EnergyPageTable &table,
                     std::span<const Orvex7200::EnergyCaption> captions, QWidget *parent);

    // Called once the form is built and bound.
    void bindRows();
    // Shows the generated energy on the models that have it, hides it on the others; the phase
    // rows too, whatever the wiring method hid before (the later rule wins).
    void applyModel();
    // Shows the phases the wiring method has (generation ones only on the models with it); the
    // totals and the tariff table stay.
    void applyWiring(int method) override;

private:
    std::span<const Orvex7200::EnergyCaption> captions;
    std::vector<std::pair<QWidget *, quint8>> rows; // value labels and captions by their code
};

class PhasedPresetDialog : public EnergyPresetDialog
{
    Q_OBJECT
protected:
    PhasedPresetDialog(const EnergyPresetTable &table, EnergyPage *page);

    // Fills the edits from the page and shows what the model (byModel) and the page's wiring
    // method have, once: an open dialog does not follow later changes.
    void bindForm(EnergyPage *page, std::span<const Orvex7200::EnergyCaption> captions,
                  bool byModel);

private:
    const EnergyPresetTable &writesTable;
};
