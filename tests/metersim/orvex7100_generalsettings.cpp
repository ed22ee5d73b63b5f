#include "orvex7100_generalsettings.h"

#include <algorithm>
#include <array>
#include <map>

namespace metersim {

namespace {

constexpr std::uint16_t BlockStart = 0x0200;
constexpr std::size_t BlockWords = 32;
constexpr std::uint16_t SealRegister = 0x0107;
constexpr std::uint16_t EnergyStart = 0x0900;
constexpr std::size_t EnergyWords = 32;
constexpr std::uint16_t Sealed = 10;

// Words of the block (register BlockStart + word).
enum Word : std::size_t {
    Address = 0,
    BaudRate = 3,
    SealedFrom = 5, // words 5 to 15 stay as they are while the meter is sealed
    SealedTo = 15,
    Permission = 16,
    Password = 17,
    NewPassword = 18,
    Clear = 19,
};

constexpr std::uint16_t LowAuthority = 3;
constexpr std::uint16_t HighAuthority = 2;
constexpr std::uint16_t DefaultPassword = 1234;
constexpr std::uint16_t ClearAll = 0x100;
constexpr std::uint16_t ClearBits = 0x1F;
constexpr std::uint16_t ClearEnergy = 0x02;

constexpr int WriteMultiple = 0x10;
constexpr int WriteSingle = 0x06;
constexpr int OverLimit = 4;

// What the meter accepts in a word: a range, or one of a few values.
struct Limit
{
    std::uint16_t low = 0;
    std::uint16_t high = 0xFFFF;
    std::array<std::uint16_t, 6> oneOf{}; // used when oneOfCount > 0
    std::size_t oneOfCount = 0;

    bool accepts(std::uint16_t value) const
    {
        if (oneOfCount == 0)
            return value >= low && value <= high;
        for (std::size_t i = 0; i < oneOfCount; ++i) {
            if (oneOf[i] == value)
                return true;
        }
        return false;
    }
};

constexpr Limit range(std::uint16_t low, std::uint16_t high)
{
    return {low, high, {}, 0};
}

constexpr Limit any = range(0, 0xFFFF);
constexpr Limit flag = range(0, 1);
// Two-bit fields of 0 (inaction), 1 (plus) or 2 (minus) in the low bits.
constexpr Limit combi2 = range(0, 0x0A);
constexpr Limit combi4 = range(0, 0xAA);

const std::array<Limit, BlockWords> limits = {
    range(1, 247),                                     // 0 address
    {0, 0, {0, 0xAA}, 2},                              // 1 line side
    any,                                               // 2
    {0, 0, {1200, 2400, 4800, 9600, 19200, 38400}, 6}, // 3 baud rate
    range(0, 3),                                       // 4 parity and stop bits
    any,                                               // 5
    combi2,                                            // 6 Ep_combi
    combi4,                                            // 7 Eq_Combi1
    combi4,                                            // 8 Eq_Combi2
    flag,                                              // 9 pulse output
    range(0, 3),                                       // 10 demand mode
    range(1, 30),                                      // 11 demand period
    range(1, 30),                                      // 12 sub-intervals
    flag,                                              // 13 VAR method
    flag,                                              // 14 convention
    flag,                                              // 15 seal options
    any,                                               // 16 permission (checked apart)
    any,                                               // 17 password
    any,                                               // 18 new password
    any,                                               // 19 clear word (checked apart)
    any,                                               // 20 display items
    any,                                               // 21 display items
    flag,                                              // 22 measurement side
    flag,                                              // 23 wiring
    range(1, 50000),                                   // 24 CT1
    {0, 0, {1, 5}, 2},                                 // 25 CT2
    any,                                               // 26 PT1 high word (checked apart)
    any,                                               // 27 PT1 low word
    range(500, 4000),                                  // 28 PT2, tenths of a volt
    any,                                               // 29
    any,                                               // 30
    flag,                                              // 31 seal component
};

constexpr std::uint32_t Pt1Low = 500, Pt1High = 10000000; // tenths of a volt

// A meter as delivered: 9600 Bd even parity, three-phase four-wire, CT 100/5, PT 400/400.
std::array<std::uint16_t, BlockWords> factoryBlock(int address)
{
    std::array<std::uint16_t, BlockWords> words{};
    words[Address] = std::uint16_t(address);
    words[BaudRate] = 9600;
    words[6] = 0x0009; // +Ep_imp -Ep_exp
    words[7] = 0x0041; // +Q1 +Q4
    words[8] = 0x0014; // +Q2 +Q3
    words[11] = 15;    // minutes
    words[12] = 1;
    words[Permission] = LowAuthority;
    words[20] = 0x3803; // Ep_combi_T1-T4, Ep_imp, Volts, I, Watt Total
    words[21] = 0x0022;
    words[24] = 100;
    words[25] = 5;
    words[27] = 4000;
    words[28] = 4000;
    return words;
}

// Per meter: its password, the baud rate it had when the simulator started, how many words of
// the block it has and what its clear command clears.
struct Secrets
{
    std::uint16_t password = DefaultPassword;
    std::uint16_t startBaud = 9600;
    std::size_t words = BlockWords;
    ClearAction clear = nullptr;
};

// The Orvex 7100 clears its energy counters.
void clearEnergy(RegisterMap &map, std::uint16_t command)
{
    if (command == ClearAll || (command & ClearEnergy) != 0) {
        for (std::size_t i = 0; i < EnergyWords; ++i)
            map.setRegister(std::uint16_t(EnergyStart + i), 0);
    }
}

std::map<const RegisterMap *, Secrets> secrets;

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

// Checks a write against the meter's limits, seal and password and carries it out; the
// exception code when it is refused.
int apply(RegisterMap &map, Secrets &meter, std::size_t first, const std::uint16_t *values,
          std::size_t count)
{
    std::array<std::uint16_t, BlockWords> next{};
    for (std::size_t i = 0; i < meter.words; ++i)
        next[i] = map.reg(std::uint16_t(BlockStart + i));
    std::array<bool, BlockWords> written{};
    for (std::size_t i = 0; i < count; ++i) {
        next[first + i] = values[i];
        written[first + i] = true;
    }
    const bool sealed = map.reg(SealRegister) == Sealed;
    for (std::size_t i = 0; i < meter.words; ++i) {
        if (written[i] && !limits[i].accepts(next[i]))
            return OverLimit;
        if (written[i] && sealed && i >= SealedFrom && i <= SealedTo)
            return OverLimit;
    }
    if (written[26] || written[27]) {
        const std::uint32_t pt1 = std::uint32_t(next[26]) << 16 | next[27];
        if (pt1 < Pt1Low || pt1 > Pt1High)
            return OverLimit;
    }
    // The password request: level 2 together with the right password.
    if (written[Permission]) {
        if (!written[Password] || next[Permission] != HighAuthority ||
            next[Password] != meter.password)
            return OverLimit;
    } else if (written[Password]) {
        // The password change: the current password, then the new one.
        if (!written[NewPassword] || next[Password] != meter.password)
            return OverLimit;
        meter.password = next[NewPassword];
    } else if (written[NewPassword]) {
        return OverLimit;
    }
    const std::uint16_t clear = written[Clear] ? next[Clear] : 0;
    if (clear != 0) {
        if (clear != ClearAll && (clear & ~ClearBits) != 0)
            return OverLimit;
        if (map.reg(BlockStart + Permission) > HighAuthority)
            return OverLimit;
        if (meter.clear != nullptr)
            meter.clear(map, clear);
    }
    for (std::size_t i = 0; i < meter.words; ++i)
        map.setRegister(std::uint16_t(BlockStart + i), next[i]);
    return 0;
}

} // namespace

void loadGeneralSettings(RegisterMap &map, const ModelRow &model, const Identity &identity)
{
    if (model.digit == '\0')
        return;
    loadSettingsBlock(map, factoryBlock(identity.address), clearEnergy);
}

void loadSettingsBlock(RegisterMap &map, std::span<const std::uint16_t> words, ClearAction clear)
{
    const std::size_t count = std::min(words.size(), BlockWords);
    for (std::size_t i = 0; i < count; ++i)
        map.setRegister(std::uint16_t(BlockStart + i), words[i]);
    if (!map.registersDefined(SealRegister, 1))
        map.setRegister(SealRegister, 0);
    secrets[&map] = Secrets{DefaultPassword, words[BaudRate], count, clear};
}

int generalSettingsHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    const auto found = secrets.find(&map);
    if (found == secrets.end() || frame == nullptr || size < 6)
        return 0;
    std::size_t count = 0;
    std::uint16_t values[BlockWords];
    const std::uint32_t start = frameWord(frame, 2);
    if (frame[1] == WriteSingle) {
        count = 1;
        values[0] = frameWord(frame, 4);
    } else if (frame[1] == WriteMultiple && size >= 7) {
        count = frameWord(frame, 4);
        if (count == 0 || count > BlockWords || size < 7 + 2 * count)
            return 0; // left to the map's own answer
        for (std::size_t i = 0; i < count; ++i)
            values[i] = frameWord(frame, 7 + 2 * i);
    } else {
        return 0;
    }
    const std::size_t words = found->second.words;
    if (start < BlockStart || start + count > BlockStart + words)
        return start < BlockStart + words && start + count > BlockStart ? OverLimit : 0;
    // The map's own write then answers with the echo and stores the same words again; the
    // command words are cleared once the answer is out.
    return apply(map, found->second, start - BlockStart, values, count);
}

void generalSettingsLink(RegisterMap &map, LinkSettings &link)
{
    const auto found = secrets.find(&map);
    if (found == secrets.end())
        return;
    for (const Word command : {Password, NewPassword, Clear})
        map.setRegister(std::uint16_t(BlockStart + command), 0);
    link.address = map.reg(BlockStart + Address);
    const std::uint16_t baud = map.reg(BlockStart + BaudRate);
    if (link.baud != 0 || baud != found->second.startBaud)
        link.baud = baud;
}

} // namespace metersim
