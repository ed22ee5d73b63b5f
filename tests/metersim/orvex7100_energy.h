// The Orvex 7100 energy month blocks: the current month at 0x0900, last month at 0x0A00, two
// months ago at 0x0B00, each 82 registers of 32-bit counts (high word first) in the layout of
// the meter's display: 31 values for a Chinese display, 41 for an English one. The counts are
// tenths ("HF") or hundredths ("HD") of kWh, kvarh and kVAh.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadEnergy(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: a read of the current month lets the meter count on (a value
// written or set since stays as written); a write into the current month is refused with
// exception 2 while the meter is sealed or its permission level is low, and a write into a
// past month always.
int energyHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
