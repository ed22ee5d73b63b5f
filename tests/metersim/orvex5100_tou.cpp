/*
 * Loads the Orvex 7100 time-of-use blocks for the 5102 to 5104 under the 5100's seal words, and
 * re-judges the whole tariff plan after each stored write. checkTariffPlan reads seven counts from
 * the parameter block and flags each one that is out of range. It then checks the season rows, the
 * holiday rows and each day schedule's segment rows against those counts, clamped to the table
 * sizes. The hook does nothing for a map without the parameter block. A nonzero code from
 * timeOfUseWrite is returned before anything is stored or checked.
 */
#include "orvex5100_tou.h"

#include "orvex7100_tou.h"

#include <algorithm>

namespace metersim {

namespace {

// The seal words of the Orvex 5100 are where the Orvex 7100 keeps them.
constexpr TouSeal Orvex5100Seal{0x0107, 0x020F, 0xFFFF};

using namespace tou;

constexpr int MaxSeasons = int(SeasonRows);
constexpr int MaxSchedules = int(Schedules);
constexpr int MaxSegments = int(Segments);
constexpr int MaxHolidays = int(HolidayRows);
constexpr std::uint16_t AllDays = 0x7F;

enum SettingError : std::uint16_t {
    TariffCount = 1u << 0,
    SegmentCount = 1u << 1,
    ScheduleCount = 1u << 2,
    SeasonCount = 1u << 3,
    SeasonRowError = 1u << 4,
    HolidayCount = 1u << 5,
    HolidayRowError = 1u << 6,
    Weekend = 1u << 7,
};

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Rows of (a, b, c) from start on; a row is in order when (a, b) rises over the previous row.
struct RowRule
{
    int aMax, bMin, bMax, cMin, cMax;
    bool rising;
};

// Each row is three consecutive registers. The key a*100+b orders (month, day) or (hour, minute),
// since b stays below 100. For example, rows (3,15) then (3,1) give keys 315 then 301, which fails
// a rising rule. previous starts at -1, so the first row always passes the order test, and zero
// rows return true.
bool rowsValid(const RegisterMap &map, std::uint16_t start, int rows, const RowRule &rule, int aMin)
{
    int previous = -1;
    for (int r = 0; r < rows; ++r) {
        const int a = map.reg(std::uint16_t(start + 3 * r));
        const int b = map.reg(std::uint16_t(start + 3 * r + 1));
        const int c = map.reg(std::uint16_t(start + 3 * r + 2));
        if (!within(a, aMin, rule.aMax) || !within(b, rule.bMin, rule.bMax) ||
            !within(c, rule.cMin, rule.cMax))
            return false;
        const int key = a * 100 + b;
        if (rule.rising && key <= previous)
            return false;
        previous = key;
    }
    return true;
}

} // namespace

TouErrors checkTariffPlan(const RegisterMap &map)
{
    auto word = [&map](int i) { return int(map.reg(std::uint16_t(ParameterBlock + i))); };
    const int seasons = word(0), schedules = word(1), segments = word(2), tariffs = word(3);
    const int weekendDays = word(4), weekendSchedule = word(5), holidays = word(6);
    TouErrors errors;
    std::uint16_t &e = errors.settings;
    if (!within(tariffs, 1, MaxTariffs))
        e |= TariffCount;
    if (!within(segments, 1, MaxSegments))
        e |= SegmentCount;
    if (!within(schedules, 1, MaxSchedules))
        e |= ScheduleCount;
    if (!within(seasons, 1, MaxSeasons))
        e |= SeasonCount;
    // Zero holidays is allowed; only too many is flagged.
    if (holidays > MaxHolidays)
        e |= HolidayCount;
    // Rows are judged against the counts as far as the counts are sound.
    const int usedSchedules = within(schedules, 1, MaxSchedules) ? schedules : MaxSchedules;
    // Season rows need month 1 to 12, day 1 to 31 and a schedule number 1 to usedSchedules. With
    // an unsound schedule count, rows may name up to MaxSchedules.
    const RowRule dates{12, 1, 31, 1, usedSchedules, true};
    if (!rowsValid(map, SeasonTable, std::min(seasons, MaxSeasons), dates, 1))
        e |= SeasonRowError;
    if (!rowsValid(map, HolidayTable, std::min(holidays, MaxHolidays),
                   {12, 1, 31, 1, usedSchedules, false}, 1))
        e |= HolidayRowError;
    // weekendDays is a seven-bit day mask, so any value above 0x7F is flagged.
    if (weekendDays > AllDays || !within(weekendSchedule, 1, usedSchedules))
        e |= Weekend;
    // A segment count of 0 checks no rows, since the count error is already set.
    const int usedSegments = std::min(segments, MaxSegments);
    const RowRule segmentRule{23,  0, 59, 1, within(tariffs, 1, MaxTariffs) ? tariffs : MaxTariffs,
                              true};
    // Each schedule table spans 3*MaxSegments registers whatever the segment count. Bit k stands
    // for schedule k+1.
    for (int k = 0; k < usedSchedules; ++k) {
        const auto start = std::uint16_t(ScheduleTables + 3 * MaxSegments * k);
        if (!rowsValid(map, start, usedSegments, segmentRule, 0))
            errors.schedules |= std::uint16_t(1u << k);
    }
    return errors;
}

void loadOrvex5100TimeOfUse(RegisterMap &map, const ModelRow &model, const Identity &)
{
    // The 5101 gets no blocks, so its hook returns at the registersDefined test.
    if (model.digit >= '2' && model.digit <= '4')
        loadTimeOfUseBlocks(map, Orvex5100Seal);
}

int orvex5100TimeOfUseHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    if (!map.registersDefined(ParameterBlock, 1))
        return 0;
    if (const int code = timeOfUseWrite(map, frame, size, Orvex5100Seal))
        return code;
    // The error words are rewritten only when the write was stored.
    if (storeTimeOfUseWrite(map, frame, size)) {
        const TouErrors errors = checkTariffPlan(map);
        map.setRegister(ErrorWords, errors.settings);
        map.setRegister(ErrorWords + 1, errors.schedules);
    }
    return 0;
}

} // namespace metersim
