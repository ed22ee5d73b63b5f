#include "orvex7200_alarms.h"

#include <cstdint>
#include <vector>

namespace metersim {

namespace {

constexpr std::uint16_t SettingsStart = 0x0700;
constexpr std::uint16_t LogStart = 0x1700;
constexpr std::size_t LogRecords = 20;

constexpr std::uint16_t signedWord(int value)
{
    return std::uint16_t(std::int16_t(value));
}

// Parameter, compare mode (0 more than, 1 equal to, 2 less than), threshold in counts of the
// parameter's step, delay in units of 10 ms.
struct Channel
{
    std::uint16_t parameter, compare, threshold, delay;
};

const Channel channels[12] = {
    {5, 0, 2530, 100},              // Phase Voltage A above 253.0 V after 1 s
    {5, 2, 2070, 100},              // below 207.0 V
    {1, 0, 5536, 50},               // Phase Current A above 5.536 A
    {12, 2, 4950, 0},               // Frequency below 49.50 Hz
    {25, 2, 850, 300},              // Total Power Factor below 0.850
    {13, 0, signedWord(-1500), 20}, // Total Active Power above -1.500 kW
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {9, 1, 4000, 3000}, // Line Voltage AB equal to 400.0 V after 30 s
};

std::vector<std::uint16_t> settingsWords()
{
    std::vector<std::uint16_t> words = {
        1,      // alarm enabled
        0x083F, // channels 1 to 6 and 12 enabled
        0x0005, // outputs of channels 1 and 3
        1,      // pulse output
        500,    // pulse of 500 ms
    };
    for (const Channel &c : channels)
        words.insert(words.end(), {c.parameter, c.compare, c.threshold, c.delay});
    return words;
}

// Time stamp words, parameter, value in counts of the parameter's step, state (1 breakover,
// 0 recovery).
struct Record
{
    std::uint8_t year, month, day, hour, minute, second;
    std::uint16_t parameter, value, state;
};

const Record records[] = {
    {26, 3, 14, 8, 15, 0, 5, 2541, 1},                // Phase Voltage A 254.1 V
    {26, 3, 14, 8, 17, 30, 5, 2498, 0},               // back at 249.8 V
    {26, 3, 2, 23, 0, 5, 12, 4940, 1},                // Frequency 49.40 Hz
    {26, 3, 2, 23, 1, 0, 12, 5001, 0},                //
    {26, 2, 20, 12, 0, 0, 25, 812, 1},                // Total Power Factor 0.812
    {26, 2, 20, 12, 30, 0, 13, signedWord(-2250), 1}, // Total Active Power -2.250 kW
    {26, 2, 30, 10, 0, 0, 1, 5600, 1},                // 30 February: no such date
    {25, 12, 31, 23, 59, 59, 40, 1000, 7},            // a parameter and a state without a name
};

} // namespace

void loadOrvex7200Alarms(RegisterMap &map)
{
    const std::vector<std::uint16_t> settings = settingsWords();
    for (std::size_t i = 0; i < settings.size(); ++i)
        map.setRegister(std::uint16_t(SettingsStart + i), settings[i]);
    // Records the meter has not written are all zero.
    for (std::size_t r = 0; r < LogRecords; ++r) {
        const Record rec = r < std::size(records) ? records[r] : Record{};
        const std::uint16_t words[6] = {std::uint16_t(rec.year << 8 | rec.month),
                                        std::uint16_t(rec.day << 8 | rec.hour),
                                        std::uint16_t(rec.minute << 8 | rec.second),
                                        rec.parameter,
                                        rec.value,
                                        rec.state};
        for (std::size_t i = 0; i < 6; ++i)
            map.setRegister(std::uint16_t(LogStart + 6 * r + i), words[i]);
    }
}

} // namespace metersim
