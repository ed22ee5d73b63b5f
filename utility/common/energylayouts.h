// The two layouts in which the Orvex 7100 and Orvex 5100 meters keep a month of energy, by the
// meter's display: the symbol layout (31 values; the combinations signed) and the English
// layout (41 values; only the net rows signed). Both utilities' pages and dialogs carry the
// same label and edit names for them.
#pragma once

#include "energypreset.h"

#include <span>

extern const std::span<const EnergyValue> symbolLayoutValues;
extern const std::span<const EnergyValue> englishLayoutValues;
