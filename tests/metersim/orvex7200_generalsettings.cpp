/*
 * Sets up the general settings block at its factory values and judges each function-16 write into
 * it before the map stores it, refusing by returning an exception code. The hook reads the frame's
 * start and count, handles a lone write to the address register on its own, refuses writes that
 * cross the block's edges, and passes the rest to judgeBlockWrite. judgeBlockWrite lays the new
 * values over the current ones, so checks that span words (PT1, permission with password) see the
 * result. After each answer the link function zeroes the command words and reports the address and
 * speed the meter now uses. The per-map entry in states, made by loading, is what lets both the
 * hook and the link act.
 */
#include "orvex7200_generalsettings.h"

#include "orvex7200.h"

#include <array>
#include <initializer_list>
#include <map>

namespace metersim {

namespace {

constexpr std::uint16_t BlockStart = 0x0200;
constexpr std::size_t BlockWords = 29;
constexpr std::uint16_t AddressRegister = 0x1044;
constexpr std::uint16_t CtInputRegister = 0xF201;
constexpr std::uint16_t SealRegister = 0x0101;
constexpr std::uint16_t Sealed = 10;

// Indices of the words the code names; word n is register 0x0200 + n.
enum Word : std::size_t {
    Address = 0,
    BaudRate = 1,
    Permission = 10,
    Password = 11,
    NewPassword = 12,
    Clear = 13,
    Pt1High = 22,
    Pt1Low = 23,
};

constexpr std::uint16_t HighAuthority = 2;
constexpr std::uint16_t ClearAll = 0x100;
constexpr std::uint16_t ClearBits = 0xFF;
constexpr std::uint16_t CtInput5A = 5;

constexpr int WriteMultiple = 0x10;
constexpr int OverLimit = 4;

// With oneOf empty, a value passes when it lies within low..high; otherwise only a listed value
// passes and the range is ignored. For example, 9600 passes the baud-rate limit and 9601 does not.
struct Limit
{
    std::uint16_t low = 0;
    std::uint16_t high = 0xFFFF;
    std::initializer_list<std::uint16_t> oneOf = {};

    bool accepts(std::uint16_t value) const
    {
        if (oneOf.size() == 0)
            return value >= low && value <= high;
        for (const std::uint16_t allowed : oneOf) {
            if (allowed == value)
                return true;
        }
        return false;
    }
};

// any passes every 16-bit value; flag passes only 0 and 1.
constexpr Limit any{};
constexpr Limit flag{0, 1};

// Words 3 to 9 and 16 to 26 are the sealed settings.
constexpr bool sealedWord(std::size_t word)
{
    return (word >= 3 && word <= 9) || (word >= 16 && word <= 26);
}

// One limit per block word, in word order. The words marked "checked apart" pass here and are
// judged after the loop in judgeBlockWrite.
const std::array<Limit, BlockWords> limits = {{
    {1, 247},                                       // 0 address
    {0, 0, {1200, 2400, 4800, 9600, 19200, 38400}}, // 1 baud rate
    {0, 3},                                         // 2 parity and stop bits
    flag,                                           // 3 pulse output
    {0, 3},                                         // 4 demand mode
    {1, 30},                                        // 5 demand period
    {1, 30},                                        // 6 sub-intervals
    flag,                                           // 7 VAR method
    flag,                                           // 8 convention
    {0, 7},                                         // 9 seal options
    any,                                            // 10 permission (checked apart)
    any,                                            // 11 password
    any,                                            // 12 new password
    any,                                            // 13 clear word (checked apart)
    any,                                            // 14 display items A
    {0, 0x1F},                                      // 15 display items B
    flag,                                           // 16 measurement side
    {0, 3},                                         // 17 wiring
    {0, 0, {1, 5, 80, 100, 200, 333}},              // 18 CT2
    {1, 50000},                                     // 19 CT1
    {1, 50000},                                     // 20 CTN
    {500, 4000},                                    // 21 PT2, tenths of a volt
    any,                                            // 22 PT1 high word (checked apart)
    any,                                            // 23 PT1 low word
    {1, 60000},                                     // 24 pulse constant
    {20, 100},                                      // 25 pulse width, ms
    {0, 3},                                         // 26 energy decimals
    flag,                                           // 27 output mode
    flag,                                           // 28 wiring check
}};

// PT1 is the 32-bit value of word 22 (high) and word 23 (low). The factory pair 0:4000 gives 4000,
// inside 500..10,000,000.
constexpr std::uint32_t Pt1Min = 500, Pt1Max = 10000000;

// As delivered: 9600 Bd even parity, 3LN, CT 100/5, PT 400.0/400.0, 5000 pulses of 80 ms.
std::array<std::uint16_t, BlockWords> factoryBlock(int address)
{
    // Words not set below stay 0.
    std::array<std::uint16_t, BlockWords> words{};
    words[Address] = std::uint16_t(address);
    words[BaudRate] = 9600;
    words[5] = 15;
    words[6] = 1;
    // Level 3 is above HighAuthority, so a freshly loaded meter refuses a nonzero clear word until
    // the password write lowers it to 2.
    words[Permission] = 3;
    words[14] = 0x8F81; // per-phase energy, voltages, currents, In, power, frequency
    words[15] = 0x0019; // temperature, run-time, load-time
    words[18] = 5;
    words[19] = 100;
    words[20] = 100;
    words[21] = 4000;
    words[Pt1Low] = 4000;
    words[24] = 5000;
    words[25] = 80;
    words[26] = 2;
    words[28] = 1;
    return words;
}

// startBaud is the block's speed at load time, which the link compares against.
struct State
{
    std::uint16_t startBaud = 9600;
};

// One entry per loaded map, keyed by its address. Maps without one are passed over by the hook and
// the link.
std::map<const RegisterMap *, State> states;

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

std::uint16_t sealRefusal(const RegisterMap &map)
{
    // Loading stores 4 here; a 0 stored later also falls back to 4.
    const std::uint16_t code = map.reg(SealRefusalRegister);
    return code != 0 ? code : OverLimit;
}

// Checks a write of count block words from first; the exception code when it is refused.
int judgeBlockWrite(RegisterMap &map, std::size_t first, const std::uint16_t *values,
                    std::size_t count)
{
    // next starts as the stored block, so the words a partial write leaves alone are checked at
    // their current values. The hook guarantees first + count <= BlockWords.
    std::array<std::uint16_t, BlockWords> next{};
    for (std::size_t i = 0; i < BlockWords; ++i)
        next[i] = map.reg(std::uint16_t(BlockStart + i));
    std::array<bool, BlockWords> written{};
    for (std::size_t i = 0; i < count; ++i) {
        next[first + i] = values[i];
        written[first + i] = true;
    }
    const bool sealed = map.reg(SealRegister) == Sealed;
    // Words are judged in block order and the first refusal decides. On a sealed meter the seal
    // check comes first, so a sealed word that is also over its limit gets the seal code.
    for (std::size_t i = 0; i < BlockWords; ++i) {
        if (written[i] && sealed && sealedWord(i))
            return sealRefusal(map);
        if (written[i] && !limits[i].accepts(next[i]))
            return OverLimit;
    }
    // Either half of PT1 triggers the check, with the other half taken from the map. For example,
    // writing only word 23 = 100 while word 22 is 0 gives 100, below 500, and is refused.
    if (written[Pt1High] || written[Pt1Low]) {
        const std::uint32_t pt1 = std::uint32_t(next[Pt1High]) << 16 | next[Pt1Low];
        if (pt1 < Pt1Min || pt1 > Pt1Max)
            return OverLimit;
    }
    // The permission upgrade: level 2 with the right password. The password change itself
    // is judged with the other Orvex 7200 registers.
    if (written[Permission] && (!written[Password] || next[Permission] != HighAuthority ||
                                next[Password] != orvex7200Password(map)))
        return OverLimit;
    // A nonzero clear word must be exactly 0x100 or use only the low 8 bits: 0x0003 passes and
    // 0x0200 is refused.
    if (written[Clear] && next[Clear] != 0) {
        if (next[Clear] != ClearAll && (next[Clear] & ~ClearBits) != 0)
            return OverLimit;
        // This reads the level stored in the map, not one written in the same frame.
        if (map.reg(BlockStart + Permission) > HighAuthority)
            return OverLimit;
    }
    return 0;
}

} // namespace

// setRegister also marks each of these addresses as defined, so reads of them are answered.
void loadOrvex7200GeneralSettings(RegisterMap &map, const Identity &identity)
{
    const auto words = factoryBlock(identity.address);
    for (std::size_t i = 0; i < BlockWords; ++i)
        map.setRegister(std::uint16_t(BlockStart + i), words[i]);
    map.setRegister(AddressRegister, std::uint16_t(identity.address));
    map.setRegister(CtInputRegister, CtInput5A);
    map.setRegister(SealRefusalRegister, OverLimit);
    states[&map] = State{words[BaudRate]};
}

int orvex7200GeneralSettingsHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    // Only function 16 frames are judged; a frame shorter than nine bytes cannot hold a one-word
    // write with its header.
    if (states.find(&map) == states.end() || frame == nullptr || size < 9 ||
        frame[1] != WriteMultiple)
        return 0;
    const std::uint32_t start = frameWord(frame, 2);
    const std::size_t count = frameWord(frame, 4);
    // Values start at byte 7, after the byte-count byte.
    if (count == 0 || size < 7 + 2 * count)
        return 0; // left to the map's own answer
    // A write starting at 0x1044 must be a single word of 1 to 247; for example, value 0 or a
    // two-word write gets exception 4.
    if (start == AddressRegister)
        return count == 1 && limits[Address].accepts(frameWord(frame, 7)) ? 0 : OverLimit;
    // Writes entirely outside 0x0200..0x021C pass with 0. Ones that only partly overlap are
    // refused: start 0x01FF with count 2 gets 4.
    if (start + count <= BlockStart || start >= BlockStart + BlockWords)
        return 0;
    if (start < BlockStart || start + count > BlockStart + BlockWords)
        return OverLimit;
    // count is at most BlockWords here, because the write lies inside the block.
    std::uint16_t values[BlockWords];
    for (std::size_t i = 0; i < count; ++i)
        values[i] = frameWord(frame, 7 + 2 * i);
    return judgeBlockWrite(map, start - BlockStart, values, count);
}

void orvex7200GeneralSettingsLink(RegisterMap &map, LinkSettings &link)
{
    const auto found = states.find(&map);
    if (found == states.end())
        return;
    for (const Word command : {Password, NewPassword, Clear})
        map.setRegister(std::uint16_t(BlockStart + command), 0);
    // The address register and block word 0 are one setting.
    std::uint16_t address = map.reg(AddressRegister);
    // If the address register still holds the link's address, it was not written, so word 0
    // decides. For example, with link address 1, writing 0x1044 = 5 moves both to 5, while writing
    // word 0 = 7 moves both to 7.
    if (address == link.address)
        address = map.reg(BlockStart + Address);
    map.setRegister(AddressRegister, address);
    map.setRegister(BlockStart + Address, address);
    link.address = address;
    const std::uint16_t baud = map.reg(BlockStart + BaudRate);
    // While the link speed is 0 and word 1 still holds the load-time speed, the link speed stays
    // 0; once either differs, it follows word 1.
    if (link.baud != 0 || baud != found->second.startBaud)
        link.baud = baud;
}

} // namespace metersim
