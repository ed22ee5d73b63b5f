// The Orvex 7100 registers behind the device information page: the settings summary, a
// running clock that writes set (refused under seal), the relay coil and the identity
// registers the page shows besides the identification block.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadDeviceInformation(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: moves the clock on, mirrors the relay coil into the summary
// block and answers a clock write of a sealed meter with exception 2 (3 for a date that
// does not exist).
int deviceInformationHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
