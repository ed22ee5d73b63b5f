// The Orvex 7200 meters (7202 to 7205): the registers behind the utility's real-time,
// device-information, maximum-demand and event-log pages and its password change. The
// identification block comes from the family's blocks (models.cpp).
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadOrvex7200(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: moves the clock on and refuses a clock write of a sealed meter
// with exception 2; a password change (0x020B current, 0x020C new) with a wrong current
// password is refused with exception 3.
int orvex7200Hook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

// The meter's password as it stands (the factory's until a change).
std::uint16_t orvex7200Password(const RegisterMap &map);

} // namespace metersim
