// The meter clock at 0x0300 (year, month, day, hour, minute, second, weekday) that the
// device pages of every meter series show and set: it runs on its own from the moment it
// was set, and a sealed meter refuses writes to it.
#pragma once

#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

// Sets the map's clock to the PC's local time and publishes it in the registers.
void startClock(RegisterMap &map);

// Runs before every request of a meter with a clock: moves the clock on (a control command
// that set the registers since moves it to what it set) and judges a write to the clock.
// Returns the exception code for the request, 0 to let it through: 2 while the register
// sealRegister holds 10 (sealed), 3 for a whole-block write of a time that does not exist.
int clockHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size,
              std::uint16_t sealRegister);

} // namespace metersim
