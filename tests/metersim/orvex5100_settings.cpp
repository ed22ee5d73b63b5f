#include "orvex5100_settings.h"

#include "orvex7100_generalsettings.h"

#include <array>
#include <cstdint>
#include <span>

namespace metersim {

namespace {

constexpr std::size_t BlockWords = 22;

constexpr std::uint16_t EnergyStart = 0x0900;
constexpr std::size_t EnergyWords = 32;
constexpr std::uint16_t DemandStart = 0x1600;
constexpr std::size_t DemandWords = 27 * 5; // value and stamp of each maximum

constexpr std::uint16_t ClearAll = 0x100;
constexpr std::uint16_t ClearDemand = 0x01;
constexpr std::uint16_t ClearEnergy = 0x02;

// The event logs: start, registers, and the clear command bit that empties it (0: none).
struct EventLogBlock
{
    std::uint16_t start;
    std::size_t words;
    std::uint16_t clearBit;
};
constexpr EventLogBlock eventLogs[] = {
    {0x1A00, 14, 0x04}, // program events
    {0x1B00, 11, 0x10}, // demand clearing events
    {0x1C00, 20, 0x08}, // meter-cover openings
    {0x1D00, 14, 0},    // event-log clearings
    {0x1E00, 11, 0},    // meter clearings
};

// As delivered: 9600 Bd even, +Ep_imp -Ep_exp, +Q1 +Q4 / +Q2 +Q3, sliding demand over 15
// minutes, low authority; the display items are among those the meter's display shows.
std::array<std::uint16_t, BlockWords> factoryBlock(const Identity &identity)
{
    std::array<std::uint16_t, BlockWords> words{};
    words[0] = std::uint16_t(identity.address);
    words[2] = 0x0101; // words no page shows
    words[5] = 0x0001;
    words[3] = 9600;
    words[6] = 0x0009;
    words[7] = 0x0041;
    words[8] = 0x0014;
    words[11] = 15;
    words[12] = 1;
    words[16] = 3;
    // Ep_imp total, Ep_exp total, voltage, current, watt, frequency (IEC symbols); net,
    // consumed and generated real energy, voltage, current, real power, frequency (English).
    words[20] = identity.chineseDisplay ? 0x380A : 0x802A;
    words[21] = identity.chineseDisplay ? 0x0002 : 0x0023;
    return words;
}

void fill(RegisterMap &map, std::uint16_t start, std::size_t count, std::uint16_t value)
{
    for (std::size_t i = 0; i < count; ++i)
        map.setRegister(std::uint16_t(start + i), value);
}

void clearCommands(RegisterMap &map, std::uint16_t command)
{
    const bool all = command == ClearAll;
    if (all || (command & ClearEnergy) != 0)
        fill(map, EnergyStart, EnergyWords, 0);
    if (all || (command & ClearDemand) != 0)
        fill(map, DemandStart, DemandWords, 0);
    for (const EventLogBlock &log : eventLogs) {
        if (all || (command & log.clearBit) != 0)
            fill(map, log.start, log.words, 0);
    }
}

// (year - 2000, month, day, hour, minute, second) as the three time-stamp words.
struct Stamp
{
    std::uint8_t year, month, day, hour, minute, second;
};

void put(RegisterMap &map, std::uint16_t &at, std::uint16_t word)
{
    map.setRegister(at++, word);
}

void putStamp(RegisterMap &map, std::uint16_t &at, const Stamp &s)
{
    put(map, at, std::uint16_t(s.year << 8 | s.month));
    put(map, at, std::uint16_t(s.day << 8 | s.hour));
    put(map, at, std::uint16_t(s.minute << 8 | s.second));
}

void putTotal(RegisterMap &map, std::uint16_t &at, std::uint32_t total)
{
    put(map, at, std::uint16_t(total >> 16));
    put(map, at, std::uint16_t(total & 0xFFFF));
}

// Records with a month of 13, an hour of 24 and a code no Orvex 5100 knows; a total above
// 2^31.
void loadEventLogs(RegisterMap &map)
{
    struct Coded
    {
        Stamp stamp;
        std::uint16_t code;
    };
    std::uint16_t at = 0x1A00;
    putTotal(map, at, 0x80000001u);
    for (const Coded &r : {Coded{{26, 3, 15, 10, 30, 45}, 9}, Coded{{25, 13, 2, 9, 0, 0}, 103},
                           Coded{{25, 2, 28, 24, 30, 12}, 12}}) {
        putStamp(map, at, r.stamp);
        put(map, at, r.code);
    }
    at = 0x1B00;
    putTotal(map, at, 2);
    for (const Stamp &s : {Stamp{26, 3, 1, 0, 0, 0}, Stamp{26, 2, 1, 0, 0, 0}, Stamp{}})
        putStamp(map, at, s);
    at = 0x1C00;
    putTotal(map, at, 65536);
    for (const Stamp &s : {Stamp{26, 3, 10, 8, 15, 0}, Stamp{26, 3, 10, 8, 20, 31},
                           Stamp{26, 1, 5, 10, 0, 0}, Stamp{26, 1, 5, 10, 2, 0}, Stamp{}, Stamp{}})
        putStamp(map, at, s);
    at = 0x1D00;
    putTotal(map, at, 1);
    for (const Coded &r : {Coded{{26, 2, 27, 23, 59, 59}, 3}, Coded{}, Coded{}}) {
        putStamp(map, at, r.stamp);
        put(map, at, r.code);
    }
    at = 0x1E00;
    putTotal(map, at, 1);
    for (const Stamp &s : {Stamp{26, 1, 1, 0, 0, 0}, Stamp{}, Stamp{}})
        putStamp(map, at, s);
}

} // namespace

void loadOrvex5100Settings(RegisterMap &map, const Identity &identity)
{
    loadSettingsBlock(map, factoryBlock(identity), clearCommands);
    loadEventLogs(map);
}

} // namespace metersim
