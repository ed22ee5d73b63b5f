#include "orvex5100.h"

#include "meterclock.h"
#include "orvex5100_settings.h"
#include "orvex5100_tou.h"
#include "orvex7100_energy.h"

#include <bit>
#include <span>
#include <string>
#include <vector>

namespace metersim {

namespace {

constexpr std::uint16_t IdentificationStart = 0xF000;
constexpr std::size_t IdentificationChars = 18;
constexpr std::string_view HardwareVersion = "1.00";
constexpr std::string_view ReleaseDate = "150906"; // YYMMDD

constexpr std::uint16_t StatusStart = 0x0100; // 8 registers of flags, seal status last
constexpr std::uint16_t ProgramEnabledBit = 1u << 3;
constexpr std::uint16_t PermissionRegister = 0x0210;
constexpr std::uint16_t SerialStart = 0xF040;
constexpr std::size_t SerialChars = 32;
constexpr std::uint16_t RatingRegister = 0xF204;
constexpr std::uint16_t MeasurementStart = 0x0800;
constexpr std::uint16_t DemandStart = 0x1600;
constexpr std::uint16_t RelayCoil = 0;
constexpr std::uint16_t LowAuthority = 3;

// 0x0800: frequency, voltage, current, active, reactive and apparent power, power factor,
// load type ('L'), the demands of the three powers and of the current. The Orvex 5102 reads
// the first four.
constexpr float measurements[] = {50.01f,  229.8f, 5.125f, 1.0923f, 0.4561f, 1.1837f,
                                  0.9228f, 76.0f,  1.05f,  0.4402f, 1.1408f, 4.975f};

// A maximum and the moment it was reached (year since 2000, month, day, hour, minute, second).
struct Maximum
{
    float value;
    std::uint8_t stamp[6];
};

// Both displays, 0x1600 on: active consumed and generated, reactive consumed and generated,
// each total and tariffs 1 to 4. Tariff 4 never reached; one stamp with a month of 13, one
// with an hour of 24.
constexpr Maximum activeAndReactive[] = {
    {3.8512f, {25, 11, 14, 18, 45, 12}}, {2.1075f, {25, 12, 2, 9, 30, 5}},
    {3.8512f, {25, 11, 14, 18, 45, 12}}, {1.725f, {26, 1, 8, 14, 15, 40}},
    {0.0f, {0, 0, 0, 0, 0, 0}},          {0.4825f, {25, 10, 21, 12, 0, 33}},
    {0.4825f, {25, 10, 21, 12, 0, 33}},  {0.215f, {25, 13, 30, 13, 15, 0}},
    {0.1062f, {25, 8, 17, 11, 30, 59}},  {0.0f, {0, 0, 0, 0, 0, 0}},
    {1.275f, {25, 11, 14, 18, 45, 12}},  {0.8312f, {25, 12, 2, 9, 30, 5}},
    {1.275f, {25, 11, 14, 18, 45, 12}},  {0.65f, {26, 1, 8, 14, 15, 40}},
    {0.0f, {0, 0, 0, 0, 0, 0}},          {-0.325f, {25, 6, 3, 4, 10, 0}},
    {-0.325f, {25, 6, 3, 4, 10, 0}},     {-0.175f, {25, 5, 28, 22, 5, 17}},
    {-0.0625f, {25, 7, 4, 24, 40, 0}},   {0.0f, {0, 0, 0, 0, 0, 0}},
};

// Chinese display, then: quadrants 1 to 4, apparent imported and exported, current.
constexpr Maximum chineseTail[] = {
    {1.125f, {25, 11, 14, 18, 45, 12}},  {0.0875f, {25, 2, 3, 3, 20, 0}},
    {0.05f, {25, 6, 3, 4, 10, 0}},       {0.2625f, {25, 9, 1, 8, 0, 0}},
    {4.0375f, {25, 11, 14, 18, 45, 12}}, {0.55f, {25, 10, 21, 12, 0, 33}},
    {17.5f, {25, 11, 14, 18, 45, 12}},
};

// English display, then: apparent power, current.
constexpr Maximum englishTail[] = {
    {4.0375f, {25, 11, 14, 18, 45, 12}},
    {17.5f, {25, 11, 14, 18, 45, 12}},
};

void load(RegisterMap &map, std::uint16_t start, const std::vector<std::uint16_t> &words)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        map.setRegister(std::uint16_t(start + i), words[i]);
}

void appendFloat(std::vector<std::uint16_t> &words, float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    words.push_back(std::uint16_t(bits >> 16));
    words.push_back(std::uint16_t(bits & 0xFFFF));
}

void appendMaxima(std::vector<std::uint16_t> &words, std::span<const Maximum> maxima)
{
    for (const Maximum &m : maxima) {
        appendFloat(words, m.value);
        for (int i = 0; i < 6; i += 2)
            words.push_back(std::uint16_t(m.stamp[i] << 8 | m.stamp[i + 1]));
    }
}

} // namespace

void loadOrvex5100(RegisterMap &map, const ModelRow &model, const Identity &identity)
{
    std::string version(identity.version.substr(0, 4));
    version.resize(4, '\0');
    const std::string text = std::string{'H', 'E', '5', model.digit} +
                             std::string(HardwareVersion) + version + std::string(ReleaseDate);
    load(map, IdentificationStart, textBlock(IdentificationStart, text, IdentificationChars).words);

    // Directions positive, sliding demand, relay on, programming enabled, open.
    load(map, StatusStart, {0, 0, ProgramEnabledBit, 0, 0, 0, 0, 0});
    map.setCoil(RelayCoil, true);
    startClock(map);
    const std::string serial = std::string("OX510") + model.digit + "-20150906-0042";
    load(map, SerialStart, textBlock(SerialStart, serial, SerialChars).words);
    map.setRegister(RatingRegister, 0);
    map.setRegister(PermissionRegister, LowAuthority);

    std::vector<std::uint16_t> words;
    for (const float value : measurements)
        appendFloat(words, value);
    load(map, MeasurementStart, words);
    // The energy months as the Orvex 7100 keeps them in hundredths, with its presetting rules.
    Identity hundredths = identity;
    hundredths.variant = 'D';
    loadEnergy(map, model, hundredths);

    words.clear();
    appendMaxima(words, activeAndReactive);
    if (identity.chineseDisplay)
        appendMaxima(words, chineseTail);
    else
        appendMaxima(words, englishTail);
    load(map, DemandStart, words);
    loadOrvex5100TimeOfUse(map, model, identity);
    loadOrvex5100Settings(map, identity);
}

} // namespace metersim
