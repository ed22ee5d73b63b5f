// The Orvex 7100 maximum-demand registers: from 0x1600 on, five registers per maximum (a
// float, high half first, then the time stamp it was reached at). A meter with a Chinese
// display keeps 29 maxima, one with an English display 24; the two layouts part from
// register 0x1664 on.
#pragma once

#include "models.h"
#include "registermap.h"

#include <span>

namespace metersim {

inline constexpr std::uint16_t DemandStart = 0x1600;

// A maximum and its time stamp as the meter stores them (year since 2000).
struct Maximum
{
    float value;
    std::uint8_t year, month, day, hour, minute, second;
};

// Writes the maxima from register at on, five registers each (the float, high half first,
// then the time stamp); returns the register after the last.
std::uint16_t fillMaxima(RegisterMap &map, std::uint16_t at, std::span<const Maximum> maxima);

// Fills the maxima of the full models (7103, 7104) in the layout of the meter's display.
// Some maxima were never reached or carry a damaged time stamp, as real meters show them.
void loadDemand(RegisterMap &map, const ModelRow &model, const Identity &identity);

} // namespace metersim
