// The Orvex 5100 meters' time-of-use and daylight-saving registers (5102 to 5104): the
// blocks and the seal rule of the Orvex 7100's, and the meter's own check of the tariff plan
// after every write to it, which sets the TOU error words 0x0400 and 0x0401.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadOrvex5100TimeOfUse(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: refuses sealed writes, restores the default plan, and judges the
// plan as a write leaves it.
int orvex5100TimeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

// The two error words for the plan the map holds: word 0 bit 0 tariff count, 1 segment count,
// 2 schedule count, 3 season count, 4 season rows, 5 holiday count, 6 holiday rows, 7 weekend;
// word 1 bit k-1 the rows of day schedule k.
struct TouErrors
{
    std::uint16_t settings = 0;
    std::uint16_t schedules = 0;
};
TouErrors checkTariffPlan(const RegisterMap &map);

} // namespace metersim
