#include "orvex7200.h"

#include "orvex7100_logs.h"

#include "meterclock.h"
#include "orvex7100_demand.h"
#include "orvex7100_logs.h"
#include "orvex7200_alarms.h"
#include "orvex7200_energy.h"
#include "orvex7200_generalsettings.h"
#include "orvex7200_tou.h"

#include <bit>
#include <map>
#include <string>
#include <vector>

namespace metersim {

namespace {

constexpr std::uint16_t StatusStart = 0x0100; // wiring check, seal, cover
constexpr std::uint16_t SealRegister = 0x0101;
constexpr std::uint16_t CoverClosed = 10;
constexpr std::uint16_t RunLoadStart = 0x0310;
constexpr std::uint16_t PermissionRegister = 0x020A;
constexpr std::uint16_t PasswordRegister = 0x020B; // current, then the new one at 0x020C
constexpr std::uint16_t WiringRegister = 0x0211;
constexpr std::uint16_t EnergyDecimalsRegister = 0x021A;
constexpr std::uint16_t SerialStart = 0xF040;
constexpr std::size_t SerialChars = 32;
constexpr std::uint16_t RatingRegister = 0xF204;
constexpr std::uint16_t UndecodedStart = 0x1002;
constexpr std::size_t UndecodedWords = 65;
constexpr std::uint16_t IntegerStart = 0x1047;
constexpr std::uint16_t FloatStart = 0x1200;
constexpr std::uint16_t RelayCoil = 0;

constexpr std::uint16_t LowAuthority = 3;
constexpr std::uint16_t FactoryPassword = 0;

constexpr int WriteMultiple = 0x10;
constexpr int IllegalDataValue = 3;

constexpr std::uint16_t exponent(int e)
{
    return std::uint16_t(std::int16_t(e));
}

constexpr std::uint16_t signedWord(int value)
{
    return std::uint16_t(std::int16_t(value));
}

// 0x1047, 36 registers: values with their decimal exponents (currents 10^-3 A, voltages
// 10^-1 V, frequency 10^-2 Hz, powers in W, var, VA, power factors 10^-3).
const std::vector<std::uint16_t> integerBlock = {
    15144,
    5123,
    4987,
    5034,
    exponent(-3), // currents
    2301,
    2301,
    2298,
    2305,
    3986,
    3985,
    3981,
    3992,
    exponent(-1), // voltages
    5000,
    exponent(-2), // frequency
    3266,
    1085,
    1050,
    1131,
    exponent(0), // active power
    3485,
    1179,
    1146,
    1160,
    exponent(0), // apparent power
    signedWord(870),
    458,
    530,
    signedWord(-118),
    exponent(0), // reactive power
    938,
    920,
    916,
    signedWord(-975),
    exponent(-3), // power factors
};

// 0x1200, 17 floats: In, Un, temperature, load type ('L'), demands, predicted demands, Ir.
const float floatBlock[] = {0.125f,  1.5f,  36.5f, 76.0f, 3150.0f, 1020.0f,
                            3390.0f, 4.95f, 4.88f, 5.01f, 3200.0f, 1040.0f,
                            3420.0f, 5.02f, 4.9f,  5.05f, 0.05f};

std::vector<std::uint16_t> floatWords()
{
    std::vector<std::uint16_t> words;
    for (const float value : floatBlock) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        words.push_back(std::uint16_t(bits >> 16));
        words.push_back(std::uint16_t(bits & 0xFFFF));
    }
    return words;
}

// Register time stamp: (year - 2000) << 8 | month, day << 8 | hour, minute << 8 | second.
struct Stamp
{
    std::uint8_t year, month, day, hour, minute, second;
};

void putStamp(std::vector<std::uint16_t> &words, const Stamp &s)
{
    words.push_back(std::uint16_t(s.year << 8 | s.month));
    words.push_back(std::uint16_t(s.day << 8 | s.hour));
    words.push_back(std::uint16_t(s.minute << 8 | s.second));
}

constexpr Stamp never = {0, 0, 0, 0, 0, 0}; // a record the meter has not written

// A log block: the total as two words, then per record a stamp (two for the cover log) and,
// for the program and clear-events logs, an event code.
struct EventRecord
{
    Stamp stamp;
    Stamp end;          // cover log only
    std::uint16_t code; // program and clear-events logs only
};

struct EventLog
{
    std::uint16_t start;
    std::uint32_t total;
    bool hasEnd;
    bool hasCode;
    EventRecord records[3];
};

const EventLog eventLogs[] = {
    {0x1A00,
     12,
     false,
     true,
     {{{26, 3, 15, 14, 45, 7}, never, 7},
      {{26, 2, 1, 9, 0, 30}, never, 104},
      {{25, 12, 24, 18, 5, 0}, never, 15}}}, // a code without a text
    {0x1B00,
     2,
     false,
     false,
     {{{26, 1, 31, 23, 59, 59}, never, 0}, {{25, 11, 30, 0, 0, 0}, never, 0}, {never, never, 0}}},
    {0x1C00,
     65536,
     true,
     false,
     {{{26, 3, 1, 8, 0, 0}, {26, 3, 1, 8, 12, 30}, 0},
      {{26, 2, 30, 10, 0, 0}, {26, 2, 30, 10, 5, 0}, 0}, // 30 February: no such date
      {{25, 7, 4, 25, 0, 0}, {25, 7, 4, 6, 0, 0}, 0}}},  // hour 25
    {0x1D00,
     3,
     false,
     true,
     {{{26, 3, 2, 11, 11, 11}, never, 1},
      {{26, 1, 5, 7, 30, 0}, never, 5},
      {{25, 9, 9, 9, 9, 9}, never, 7}}}, // a code without a text
    {0x1E00,
     1,
     false,
     false,
     {{{25, 6, 1, 12, 0, 0}, never, 0}, {never, never, 0}, {never, never, 0}}},
};

std::vector<std::uint16_t> eventWords(const EventLog &log)
{
    std::vector<std::uint16_t> words = {std::uint16_t(log.total >> 16),
                                        std::uint16_t(log.total & 0xFFFF)};
    for (const EventRecord &record : log.records) {
        putStamp(words, record.stamp);
        if (log.hasEnd)
            putStamp(words, record.end);
        if (log.hasCode)
            words.push_back(record.code);
    }
    return words;
}

// 0x1600: 24 maxima, powers in W, var and VA, currents in A; tariff 4 never reached, one stamp
// with a month of 13.
constexpr Maximum maxima[] = {
    {38512.5f, 26, 2, 14, 18, 45, 12}, // active consumed, total, tariffs 1 to 4
    {21075.0f, 26, 1, 2, 9, 30, 5},    {38512.5f, 26, 2, 14, 18, 45, 12},
    {17250.0f, 26, 1, 8, 14, 15, 40},  {0.0f, 0, 0, 0, 0, 0, 0},
    {4825.0f, 25, 10, 21, 12, 0, 33}, // active generated
    {4825.0f, 25, 10, 21, 12, 0, 33},  {2150.0f, 25, 9, 30, 13, 15, 0},
    {1062.5f, 25, 8, 17, 11, 30, 59},  {0.0f, 0, 0, 0, 0, 0, 0},
    {12750.0f, 26, 2, 14, 18, 45, 12}, // reactive consumed
    {8312.5f, 26, 1, 2, 9, 30, 5},     {12750.0f, 26, 2, 14, 18, 45, 12},
    {6500.0f, 26, 1, 8, 14, 15, 40},   {0.0f, 0, 0, 0, 0, 0, 0},
    {-3250.0f, 25, 6, 3, 4, 10, 0},                                       // reactive generated
    {-3250.0f, 25, 6, 3, 4, 10, 0},    {-1750.0f, 25, 13, 28, 22, 5, 17}, // month 13
    {-625.0f, 25, 7, 4, 20, 40, 0},    {0.0f, 0, 0, 0, 0, 0, 0},
    {40375.0f, 26, 2, 14, 18, 45, 12}, // apparent
    {58.375f, 26, 2, 14, 18, 45, 12},  // line currents A, B, C
    {61.125f, 26, 2, 14, 18, 50, 0},   {55.75f, 26, 2, 14, 18, 40, 30},
};

std::map<const RegisterMap *, std::uint16_t> passwords;

void load(RegisterMap &map, std::uint16_t start, const std::vector<std::uint16_t> &words)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        map.setRegister(std::uint16_t(start + i), words[i]);
}

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

// A write of the current and the new password: the new one holds from now on when the
// current one is right.
int judgePasswordChange(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    if (size < 11 || frame[1] != WriteMultiple || frameWord(frame, 2) != PasswordRegister ||
        frameWord(frame, 4) != 2)
        return 0;
    std::uint16_t &password = passwords.try_emplace(&map, FactoryPassword).first->second;
    if (frameWord(frame, 7) != password)
        return IllegalDataValue;
    password = frameWord(frame, 9);
    return 0;
}

} // namespace

void loadOrvex7200(RegisterMap &map, const ModelRow &model, const Identity &identity)
{
    load(map, StatusStart, {0, 0, CoverClosed}); // wiring normal, open, cover closed
    startClock(map);
    load(map, RunLoadStart, {0x0001, 0xE240, 0x0000, 0x3039}); // 1234.56 h, 123.45 h
    const std::string serial = std::string("OX720") + model.digit + "-20160301-0042";
    load(map, SerialStart, textBlock(SerialStart, serial, SerialChars).words);
    map.setRegister(RatingRegister, 0);
    load(map, UndecodedStart, std::vector<std::uint16_t>(UndecodedWords));
    map.setCoil(RelayCoil, true);
    load(map, PermissionRegister, {LowAuthority, 0, 0});
    map.setRegister(WiringRegister, 0); // 3LN: every group shown
    map.setRegister(EnergyDecimalsRegister, 2);
    load(map, IntegerStart, integerBlock);
    load(map, FloatStart, floatWords());
    fillMaxima(map, DemandStart, maxima);
    for (const EventLog &log : eventLogs)
        load(map, log.start, eventWords(log));
    passwords[&map] = FactoryPassword;
    loadOrvex7200Energy(map);
    loadOrvex7200Alarms(map);
    loadOrvex7200TimeOfUse(map, model, identity);
    loadOrvex7200GeneralSettings(map, identity);
    if (model.digit == '5')
        loadDataLogsOnly(map);
}

std::uint16_t orvex7200Password(const RegisterMap &map)
{
    const auto found = passwords.find(&map);
    return found != passwords.end() ? found->second : FactoryPassword;
}

int orvex7200Hook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    if (frame == nullptr)
        return 0;
    if (const int code = clockHook(map, frame, size, SealRegister))
        return code;
    if (const int code = orvex7200EnergyHook(map, frame, size))
        return code;
    if (const int code = judgePasswordChange(map, frame, size))
        return code;
    return orvex7200GeneralSettingsHook(map, frame, size);
}

} // namespace metersim
