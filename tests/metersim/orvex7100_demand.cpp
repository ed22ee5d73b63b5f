#include "orvex7100_demand.h"

#include <bit>
#include <cstdint>
#include <span>

namespace metersim {

namespace {

constexpr std::uint16_t EntryWords = 5;

// Tariff 4 unused (value and stamp zero); a few stamps damaged on purpose: an hour of 25, the
// 29th of February of a common year, a month of 13.
constexpr Maximum activeAndReactive[] = {
    {38.5125f, 25, 11, 14, 18, 45, 12}, // active import, total
    {21.0750f, 25, 12, 2, 9, 30, 5},    // tariff 1
    {38.5125f, 25, 11, 14, 18, 45, 12}, // tariff 2
    {17.2500f, 26, 1, 8, 14, 15, 40},   // tariff 3
    {0.0f, 0, 0, 0, 0, 0, 0},           // tariff 4
    {4.8250f, 25, 10, 21, 12, 0, 33},   // active export, total
    {4.8250f, 25, 10, 21, 12, 0, 33},   // tariff 1
    {2.1500f, 25, 9, 30, 13, 15, 0},    // tariff 2
    {1.0625f, 25, 8, 17, 11, 30, 59},   // tariff 3
    {0.0f, 0, 0, 0, 0, 0, 0},           // tariff 4
    {12.7500f, 25, 11, 14, 18, 45, 12}, // reactive combination 1 (consumed), total
    {8.3125f, 25, 12, 2, 9, 30, 5},     // tariff 1
    {12.7500f, 25, 11, 14, 18, 45, 12}, // tariff 2
    {6.5000f, 26, 1, 8, 14, 15, 40},    // tariff 3
    {0.0f, 0, 0, 0, 0, 0, 0},           // tariff 4
    {-3.2500f, 25, 6, 3, 4, 10, 0},     // reactive combination 2 (generated), total
    {-3.2500f, 25, 6, 3, 4, 10, 0},     // tariff 1
    {-1.7500f, 25, 5, 28, 22, 5, 17},   // tariff 2
    {-0.6250f, 25, 7, 4, 25, 40, 0},    // tariff 3: hour 25
    {0.0f, 0, 0, 0, 0, 0, 0},           // tariff 4
};

// Chinese display, from 0x1664 on: quadrant reactive, apparent import and export, currents.
constexpr Maximum chineseTail[] = {
    {11.2500f, 25, 11, 14, 18, 45, 12}, // Q1
    {0.8750f, 25, 2, 29, 3, 20, 0},     // Q2: 29 February 2025
    {0.5000f, 25, 6, 3, 4, 10, 0},      // Q3
    {2.6250f, 25, 13, 1, 8, 0, 0},      // Q4: month 13
    {40.3750f, 25, 11, 14, 18, 45, 12}, // S import
    {5.5000f, 25, 10, 21, 12, 0, 33},   // S export
    {58.375f, 25, 11, 14, 18, 45, 12},  // I 1
    {61.125f, 25, 11, 14, 18, 50, 0},   // I 2
    {55.750f, 25, 11, 14, 18, 40, 30},  // I 3
};

// English display, from 0x1664 on: total apparent power, line currents A, B, C.
constexpr Maximum englishTail[] = {
    {40.3750f, 25, 11, 14, 18, 45, 12},
    {58.375f, 25, 11, 14, 18, 45, 12},
    {61.125f, 25, 11, 14, 18, 50, 0},
    {55.750f, 25, 2, 29, 3, 20, 0}, // 29 February 2025
};

std::uint16_t join(std::uint8_t high, std::uint8_t low)
{
    return std::uint16_t(high << 8 | low);
}

} // namespace

std::uint16_t fillMaxima(RegisterMap &map, std::uint16_t at, std::span<const Maximum> maxima)
{
    for (const Maximum &m : maxima) {
        const auto bits = std::bit_cast<std::uint32_t>(m.value);
        const std::uint16_t words[EntryWords] = {
            std::uint16_t(bits >> 16), std::uint16_t(bits & 0xFFFF), join(m.year, m.month),
            join(m.day, m.hour), join(m.minute, m.second)};
        for (std::uint16_t i = 0; i < EntryWords; ++i)
            map.setRegister(std::uint16_t(at + i), words[i]);
        at = std::uint16_t(at + EntryWords);
    }
    return at;
}

void loadDemand(RegisterMap &map, const ModelRow &model, const Identity &identity)
{
    if (model.digit != '3' && model.digit != '4')
        return;
    const std::uint16_t tail = fillMaxima(map, DemandStart, activeAndReactive);
    if (identity.chineseDisplay)
        fillMaxima(map, tail, chineseTail);
    else
        fillMaxima(map, tail, englishTail);
}

} // namespace metersim
