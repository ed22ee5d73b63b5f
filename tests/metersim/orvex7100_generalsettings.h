// The Orvex 7100 general settings block (0x0200 to 0x021F) with the meter's own checks:
// values over their limits are refused with exception 4, the password raises the permission
// level, the clear word clears and reads back 0, and a sealed meter keeps its sealed part.
// An acknowledged address write moves the meter to its new address, an acknowledged baud
// change to its new speed.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace metersim {

void loadGeneralSettings(RegisterMap &map, const ModelRow &model, const Identity &identity);

// What a meter does with an accepted, non-zero clear command word.
using ClearAction = void (*)(RegisterMap &map, std::uint16_t command);

// A meter whose block is the first words.size() words of this one (another series' meter):
// the same limits, seal, password and link rules; clear carries out its clear commands.
void loadSettingsBlock(RegisterMap &map, std::span<const std::uint16_t> words, ClearAction clear);

// Runs before every request: checks and carries out writes to the block.
int generalSettingsHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

// Runs after every answer: the address and, once it has been changed, the baud rate the
// meter now uses.
void generalSettingsLink(RegisterMap &map, LinkSettings &link);

} // namespace metersim
