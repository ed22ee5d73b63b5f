// The Orvex 7200's energy pages as tables: the active-energy page (Energy1) and the
// reactive-energy page (Energy2), their month reads and value blocks, the writes of their
// presetting dialogs, and which values and captions the model and the wiring method show.
#pragma once

#include "energypage.h"
#include "energypresetdialog.h"

#include <optional>
#include <span>

namespace Orvex7200 {

// Visibility codes of the values (EnergyValue::shownWhen) and captions: a value of generated
// energy exists on the Orvex 7203 and 7204 only; a phase value only where the wiring method
// has the phase (A and B for 0 "3LN" and 2 "1LL", C for 0).
enum EnergyShown : quint8 {
    OnGenerationModels = 1,
    WithPhasesAB = 2,
    WithPhaseC = 4,
};

// A caption shown or hidden with its value.
struct EnergyCaption
{
    const char *name;
    quint8 shownWhen;
};

extern const EnergyPageTable activeEnergyPage;
extern const EnergyPageTable reactiveEnergyPage;
// The decimals are the opening page's.
extern const EnergyPresetTable activeEnergyPreset;
extern const EnergyPresetTable reactiveEnergyPreset;

std::span<const EnergyCaption> activeEnergyCaptions();       // Energy1 page
std::span<const EnergyCaption> activeEnergyPresetCaptions(); // InitalizeEnergy1
std::span<const EnergyCaption> reactiveEnergyCaptions();     // Energy2 page and its dialog

// The model shows generated energy (the Orvex 7203 and 7204).
bool hasGeneration();

// Whether a widget of that code is shown: the model part counts when generation is given, the
// phase part when the wiring method is; an unknown wiring method shows every phase.
bool energyShown(quint8 shownWhen, std::optional<bool> generation, std::optional<int> wiring);

} // namespace Orvex7200
