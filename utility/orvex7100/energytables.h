// The Orvex 7100's energy month blocks in the two layouts of its displays, and the limits of
// their presetting.
#pragma once

#include "energypreset.h"

namespace Orvex7100 {

// Chinese display: 31 values in 62 registers; English display: 41 values in 82 registers.
// Index 0 is the current month, 1 last month, 2 two months ago.
extern const EnergyMonths chineseDisplayEnergy;
extern const EnergyMonths englishDisplayEnergy;

} // namespace Orvex7100
