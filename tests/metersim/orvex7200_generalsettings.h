// The Orvex 7200 general settings block (0x0200 to 0x021C), the address register 0x1044 and
// the CT input rating 0xF201, with the meter's own checks: values over their limits are
// refused with exception 4, the password raises the permission level, the clear word reads
// back 0, and a sealed meter (0x0101 = 10) refuses writes to its sealed settings with the
// exception code held in SealRefusalRegister. An acknowledged address write moves the meter
// to its new address, an acknowledged baud change to its new speed, both after the answer.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

// Not a meter register: "set hr 0xFFF0 N" makes a sealed meter refuse with exception N.
constexpr std::uint16_t SealRefusalRegister = 0xFFF0;

void loadOrvex7200GeneralSettings(RegisterMap &map, const Identity &identity);

// Runs before every request: checks and carries out writes to these registers.
int orvex7200GeneralSettingsHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

// Runs after every answer: command words back to 0; the address and speed the meter now uses.
void orvex7200GeneralSettingsLink(RegisterMap &map, LinkSettings &link);

} // namespace metersim
