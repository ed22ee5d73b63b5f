// The Orvex 7100 time-of-use and daylight-saving registers: the TOU error words, parameter
// block, season, schedule and holiday tables (0x0400 to 0x05F3), the restore command register
// 0x040E and the daylight-saving block 0x0350 x24. Writes to them are refused with exception 2
// while the meter is sealed and its seal options make them a sealed component.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

// Fills the blocks for the full models (7103, 7104) with a small working tariff plan and a
// daylight-saving rule; the seal options word is added when no other page file holds it.
void loadTimeOfUse(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: refuses sealed writes, and a write of 10 to the restore register
// puts the default tariff plan back.
int timeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
