/*
 * Binds the time-of-use blocks shared with the Orvex 7100 to this meter's seal registers 0x0101
 * and 0x0209, for loading and for judging writes.
 */
#include "orvex7200_tou.h"

#include "orvex7100_tou.h"

namespace metersim {

namespace {

constexpr TouSeal Orvex7200Seal{0x0101, 0x0209, 0x0001};

} // namespace

void loadOrvex7200TimeOfUse(RegisterMap &map, const ModelRow &, const Identity &)
{
    loadTimeOfUseBlocks(map, Orvex7200Seal);
}

int orvex7200TimeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    return timeOfUseWrite(map, frame, size, Orvex7200Seal);
}

} // namespace metersim
