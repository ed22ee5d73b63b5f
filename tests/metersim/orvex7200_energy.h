// The Orvex 7200 energy blocks (7202 to 7205): active energy of the current month at 0x106B
// and 0x1300, of the two months before at 0x1400/0x149C and 0x1500/0x159C; reactive energy
// at 0x108D and 0x1324, 0x1434 and 0x1534. Counts in the meter's energy decimals (0x021A).
#pragma once

#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadOrvex7200Energy(RegisterMap &map);

// Runs before every request: a read of a current-month block lets the meter count on (a
// value written since stays as written); a write is taken only whole into one of the current
// month's blocks, while the meter is not sealed (0x0101) and its permission level (0x020A) is
// high; any other write into the energy registers is refused with exception 2.
int orvex7200EnergyHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
