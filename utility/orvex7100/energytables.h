// The Orvex 7100's energy month blocks in the two layouts of its displays, and the limits of
// their presetting.
#pragma once

#include "energypage.h"
#include "energypresetdialog.h"

namespace Orvex7100 {

// Chinese display: 31 values in 62 registers; English display: 41 values in 82 registers.
// Index 0 is the current month, 1 last month, 2 two months ago.
extern const EnergyMonths chineseDisplayEnergy;
extern const EnergyMonths englishDisplayEnergy;

// The pages and their presetting dialogs (the current month, one write); decimals by the meter
// variant.
extern const EnergyPageTable chineseDisplayPage;
extern const EnergyPageTable englishDisplayPage;
extern const EnergyPresetTable chineseDisplayPreset;
extern const EnergyPresetTable englishDisplayPreset;

// The basic model's real-time page: the active-energy totals of the current month, one write
// per value; three values for a Chinese display, four for an English one.
extern const EnergyPresetTable chineseDisplayTotals;
extern const EnergyPresetTable englishDisplayTotals;

} // namespace Orvex7100
