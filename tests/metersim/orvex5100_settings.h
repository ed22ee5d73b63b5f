// The Orvex 5100's general settings block (22 registers from 0x0200: the Orvex 7100 block cut
// short, with its checks, seal, password and address and baud switches) and its five event
// logs (0x1A00 to 0x1E00). Its clear command word clears the demand data, the energy data and
// the event logs it names.
#pragma once

#include "models.h"
#include "registermap.h"

namespace metersim {

void loadOrvex5100Settings(RegisterMap &map, const Identity &identity);

} // namespace metersim
