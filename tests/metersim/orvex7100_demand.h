// The Orvex 7100 maximum-demand registers: from 0x1600 on, five registers per maximum (a
// float, high half first, then the time stamp it was reached at). A meter with a Chinese
// display keeps 29 maxima, one with an English display 24; the two layouts part from
// register 0x1664 on.
#pragma once

#include "models.h"
#include "registermap.h"

namespace metersim {

// Fills the maxima of the full models (7103, 7104) in the layout of the meter's display.
// Some maxima were never reached or carry a damaged time stamp, as real meters show them.
// The maxima in the layout of a meter with that display; the English one (24 maxima) is also
// the layout of every Orvex 7200 meter.
void fillDemand(RegisterMap &map, bool chineseDisplay);

void loadDemand(RegisterMap &map, const ModelRow &model, const Identity &identity);

} // namespace metersim
