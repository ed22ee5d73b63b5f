// The Orvex 5100 meters (5101 to 5104, single-phase): identification "HE", the display flag and
// the registers behind the utility's real-time, device-information and maximum-demand pages.
// The family's identification block is replaced by the "HE" one.
#pragma once

#include "models.h"
#include "registermap.h"

namespace metersim {

// The status block (relay at word 2, seal status at 0x0107), the clock and the energy months
// (0x0900, 0x0A00, 0x0B00 in the layout of the display, in hundredths) are laid out as the
// Orvex 7100's, so the family runs that meter's deviceInformationHook and energyHook before
// every request.
void loadOrvex5100(RegisterMap &map, const ModelRow &model, const Identity &identity);

} // namespace metersim
