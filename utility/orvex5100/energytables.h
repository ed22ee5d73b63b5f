// The Orvex 5100's energy month blocks in the two layouts of its displays, and the limits of
// their presetting. Its counts are always hundredths (of kWh, kvarh, kVAh).
#pragma once

#include "energypage.h"
#include "energypresetdialog.h"

namespace Orvex5100 {

// Symbol display (display mode flag non-zero): 31 values in 62 registers; English display: 41
// values in 82 registers. Index 0 is the current month, 1 last month, 2 two months ago.
extern const EnergyPageTable symbolDisplayPage;
extern const EnergyPageTable englishDisplayPage;

// Their presetting dialogs: the current month, one write.
extern const EnergyPresetTable symbolDisplayPreset;
extern const EnergyPresetTable englishDisplayPreset;

// The Orvex 5102's real-time page: the active-energy totals of the current month, one write
// per value; three values for the symbol display, four for the English one.
extern const EnergyPresetTable symbolDisplayTotals;
extern const EnergyPresetTable englishDisplayTotals;

} // namespace Orvex5100
