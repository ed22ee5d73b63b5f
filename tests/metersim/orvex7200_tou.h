// The Orvex 7200 meters' time-of-use and daylight-saving registers (7202 to 7205): the blocks
// of the Orvex 7100's, sealed when the seal status 0x0101 reads 10 and bit 0 of the seal
// options 0x0209 ("Device Clock + TOU Related") is set.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadOrvex7200TimeOfUse(RegisterMap &map, const ModelRow &model, const Identity &identity);
int orvex7200TimeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
