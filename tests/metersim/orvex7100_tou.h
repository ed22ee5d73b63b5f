// The time-of-use and daylight-saving registers, the same in every meter series: the TOU error
// words, parameter block, season, schedule and holiday tables (0x0400 to 0x05F3), the restore
// command register 0x040E and the daylight-saving block 0x0350 x24. Writes to them are refused
// with exception 2 while the meter is sealed and its seal options make them a sealed component;
// where a series keeps its seal words differs.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

// The TOU registers.
namespace tou {
inline constexpr std::uint16_t ErrorWords = 0x0400; // two words: set by a check, or by tests
inline constexpr std::uint16_t ParameterBlock = 0x0402;
inline constexpr std::uint16_t SeasonTable = 0x0420;
inline constexpr std::uint16_t ScheduleTables = 0x044A; // 8 schedules, one after the other
inline constexpr std::uint16_t HolidayTable = 0x059A;
inline constexpr std::size_t SeasonRows = 14;
inline constexpr std::size_t Schedules = 8;
inline constexpr std::size_t Segments = 14;
inline constexpr std::size_t HolidayRows = 30;
inline constexpr int MaxTariffs = 4;
} // namespace tou

struct TouSeal
{
    std::uint16_t status;      // 10 = sealed
    std::uint16_t options;     // seal options word
    std::uint16_t optionsMask; // the option bits that seal these settings
};

// Fills the blocks with a small working tariff plan and a daylight-saving rule; the seal
// options word is added (as 0) when no other page file holds it.
void loadTimeOfUseBlocks(RegisterMap &map, const TouSeal &seal);

// Refuses a sealed write to the blocks; a write of 10 to the restore register puts the
// default tariff plan back. 0 lets the map answer.
int timeOfUseWrite(RegisterMap &map, const std::uint8_t *frame, std::size_t size,
                   const TouSeal &seal);

// Whether the request writes a register of the TOU area 0x0402 to 0x05F3; if so, its data go
// into the map at once (as the map will store them when it answers), so that a hook can judge
// the plan as it stands after the write.
bool storeTimeOfUseWrite(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

// The Orvex 7100 meters: the blocks for the full models (7103, 7104), at the seal words
// 0x0107 and 0x020F.
void loadTimeOfUse(RegisterMap &map, const ModelRow &model, const Identity &identity);

// Runs before every request: refuses sealed writes, and a write of 10 to the restore register
// puts the default tariff plan back.
int timeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
