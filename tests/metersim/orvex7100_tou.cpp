#include "orvex7100_tou.h"

#include <array>
#include <vector>

namespace metersim {

namespace {

constexpr TouSeal Orvex7100Seal{0x0107, 0x020F, 0xFFFF};
constexpr std::uint16_t Sealed = 10;

using namespace tou;

constexpr std::uint16_t RestoreRegister = 0x040E;
constexpr std::uint16_t RestoreValue = 10;
constexpr std::uint16_t TouEnd = 0x05F4; // one past the holiday table
constexpr std::uint16_t DstBlock = 0x0350;
constexpr std::uint16_t DstWords = 24;

constexpr int WriteMultiple = 0x10;
constexpr int WriteSingle = 0x06;
constexpr int IllegalDataAddress = 2;

using Row = std::array<std::uint16_t, 3>;

// Two seasons, two day schedules (working days, weekends) of four segments, four tariffs;
// Saturday and Sunday are weekend days (their bits clear) on schedule 2; three holidays;
// billing on day 1 at 0 h; TOU on, the current tariff by clock, fixed tariff 1.
const std::array<std::uint16_t, 12> defaultParameters = {2, 2, 4, 4, 0x003E, 2, 3, 1, 0, 1, 0, 1};
const std::vector<Row> defaultSeasons = {{1, 1, 1}, {7, 1, 2}};
const std::vector<std::vector<Row>> defaultSchedules = {
    {{0, 0, 3}, {8, 0, 2}, {12, 0, 1}, {18, 30, 2}},
    {{0, 0, 4}, {10, 0, 3}, {16, 0, 4}, {22, 0, 3}},
};
const std::vector<Row> defaultHolidays = {{1, 1, 2}, {5, 1, 2}, {12, 25, 2}};

// Enabled, format 2: from the 2nd Sunday of March 02:00 to the 1st Sunday of November 02:00,
// one hour each; format 1 from March 30 02:00 to October 31 03:00.
const std::array<std::uint16_t, DstWords> defaultDst = {1, 1, 3, 30, 2, 0,  60, 10, 31, 3, 0, 60,
                                                        3, 0, 2, 2,  0, 60, 11, 0,  1,  2, 0, 60};

void putRows(RegisterMap &map, std::uint16_t start, const std::vector<Row> &rows,
             std::size_t rowCount)
{
    for (std::size_t r = 0; r < rowCount; ++r) {
        const Row row = r < rows.size() ? rows[r] : Row{0, 0, 0};
        for (std::size_t w = 0; w < row.size(); ++w)
            map.setRegister(std::uint16_t(start + 3 * r + w), row[w]);
    }
}

void loadDefaultPlan(RegisterMap &map)
{
    for (std::size_t i = 0; i < defaultParameters.size(); ++i)
        map.setRegister(std::uint16_t(ParameterBlock + i), defaultParameters[i]);
    putRows(map, SeasonTable, defaultSeasons, SeasonRows);
    for (std::size_t s = 0; s < Schedules; ++s) {
        const std::uint16_t start = std::uint16_t(ScheduleTables + 3 * Segments * s);
        putRows(map, start, s < defaultSchedules.size() ? defaultSchedules[s] : std::vector<Row>{},
                Segments);
    }
    putRows(map, HolidayTable, defaultHolidays, HolidayRows);
}

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

bool overlaps(std::uint32_t start, std::uint32_t count, std::uint32_t from, std::uint32_t to)
{
    return start < to && start + count > from;
}

bool sealedForTou(const RegisterMap &map, const TouSeal &seal)
{
    return map.reg(seal.status) == Sealed && (map.reg(seal.options) & seal.optionsMask) != 0;
}

struct WriteRange
{
    std::uint32_t start;
    std::uint32_t count;
};

// The registers a function 06 or 10 request writes; count 0 for any other request.
WriteRange writeRange(const std::uint8_t *frame, std::size_t size)
{
    if (frame == nullptr || size < 6 || (frame[1] != WriteMultiple && frame[1] != WriteSingle))
        return {0, 0};
    return {frameWord(frame, 2), frame[1] == WriteSingle ? 1u : frameWord(frame, 4)};
}

} // namespace

void loadTimeOfUseBlocks(RegisterMap &map, const TouSeal &seal)
{
    map.setRegister(ErrorWords, 0);
    map.setRegister(ErrorWords + 1, 0);
    loadDefaultPlan(map);
    map.setRegister(RestoreRegister, 0);
    for (std::uint16_t i = 0; i < DstWords; ++i)
        map.setRegister(std::uint16_t(DstBlock + i), defaultDst[i]);
    if (!map.registersDefined(seal.options, 1))
        map.setRegister(seal.options, 0);
}

bool storeTimeOfUseWrite(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    const auto [start, count] = writeRange(frame, size);
    if (count == 0 || !overlaps(start, count, ParameterBlock, TouEnd) ||
        !map.registersDefined(start, count))
        return false;
    const std::size_t data = frame[1] == WriteSingle ? 4 : 7;
    for (std::uint32_t i = 0; i < count && data + 2 * i + 1 < size; ++i) {
        if (start + i < RegisterMap::Size)
            map.setRegister(std::uint16_t(start + i), frameWord(frame, data + 2 * i));
    }
    return true;
}

int timeOfUseWrite(RegisterMap &map, const std::uint8_t *frame, std::size_t size,
                   const TouSeal &seal)
{
    const auto [start, count] = writeRange(frame, size);
    if (count == 0)
        return 0;
    const bool touchesTou = overlaps(start, count, ParameterBlock, TouEnd);
    const bool touchesDst = overlaps(start, count, DstBlock, DstBlock + DstWords);
    if (!touchesTou && !touchesDst)
        return 0;
    if (!map.registersDefined(ParameterBlock, 1))
        return 0; // a model without the plan: the map answers
    if (sealedForTou(map, seal))
        return IllegalDataAddress;
    if (!overlaps(start, count, RestoreRegister, RestoreRegister + 1))
        return 0;
    // The value written to the restore register: data of a single write sits at byte 4, that
    // of a multiple write at byte 7.
    const std::size_t at =
        frame[1] == WriteSingle ? 4 : 7 + 2 * std::size_t(RestoreRegister - start);
    if (at + 1 < size && frameWord(frame, at) == RestoreValue)
        loadDefaultPlan(map);
    return 0;
}

void loadTimeOfUse(RegisterMap &map, const ModelRow &model, const Identity &)
{
    if (model.digit == '3' || model.digit == '4')
        loadTimeOfUseBlocks(map, Orvex7100Seal);
}

int timeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    return timeOfUseWrite(map, frame, size, Orvex7100Seal);
}

} // namespace metersim
