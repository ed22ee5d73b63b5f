// The Orvex 7100 registers behind the real-time pages: the measurement block with In_rms
// (values that move like a loaded three-phase line), the In_rms display flag and the permission
// level. The active-energy totals of the basic model's page are the energy file's.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadRealTime(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: moves the measurements on before a read of them (a value that a
// control command has set stays as set).
int realTimeHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
