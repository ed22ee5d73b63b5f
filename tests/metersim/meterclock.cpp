#include "meterclock.h"

#include <array>
#include <chrono>
#include <ctime>
#include <map>

namespace metersim {

namespace {

using namespace std::chrono;

constexpr std::uint16_t ClockStart = 0x0300;
constexpr std::size_t ClockWords = 7;
constexpr std::uint16_t Sealed = 10;

constexpr int WriteMultiple = 0x10;
constexpr int WriteSingle = 0x06;
constexpr int IllegalDataAddress = 2; // what a sealed meter answers to a clock write
constexpr int IllegalDataValue = 3;

using ClockWordsArray = std::array<std::uint16_t, ClockWords>;

// The meter's clock runs on its own: a civil time set at some moment of the PC's steady
// clock. Civil times are kept as seconds of a calendar without time zones.
struct MeterClock
{
    sys_seconds setTo;
    steady_clock::time_point setAt;
    ClockWordsArray published{}; // what the registers held after the last refresh
};

std::map<const RegisterMap *, MeterClock> clocks;

sys_seconds localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    const sys_days day = year{parts.tm_year + 1900} / month(unsigned(parts.tm_mon + 1)) /
                         std::chrono::day(unsigned(parts.tm_mday));
    return day + hours{parts.tm_hour} + minutes{parts.tm_min} + seconds{parts.tm_sec};
}

ClockWordsArray toWords(sys_seconds time)
{
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return {std::uint16_t(int(date.year())),         std::uint16_t(unsigned(date.month())),
            std::uint16_t(unsigned(date.day())),     std::uint16_t(clock.hours().count()),
            std::uint16_t(clock.minutes().count()),  std::uint16_t(clock.seconds().count()),
            std::uint16_t(weekday{day}.c_encoding())};
}

// The time the words name, false when there is no such date or time of day. The weekday
// word is not looked at: the meter works it out from the date.
bool fromWords(const ClockWordsArray &words, sys_seconds &time)
{
    const year_month_day date{year{words[0]}, month{words[1]}, day{words[2]}};
    if (!date.ok() || words[3] > 23 || words[4] > 59 || words[5] > 59)
        return false;
    time = sys_days{date} + hours{words[3]} + minutes{words[4]} + seconds{words[5]};
    return true;
}

ClockWordsArray readClock(const RegisterMap &map)
{
    ClockWordsArray words{};
    for (std::size_t i = 0; i < ClockWords; ++i)
        words[i] = map.reg(std::uint16_t(ClockStart + i));
    return words;
}

void publish(RegisterMap &map, MeterClock &clock, const ClockWordsArray &words)
{
    for (std::size_t i = 0; i < ClockWords; ++i)
        map.setRegister(std::uint16_t(ClockStart + i), words[i]);
    clock.published = words;
}

void setClock(MeterClock &clock, sys_seconds time)
{
    clock.setTo = time;
    clock.setAt = steady_clock::now();
}

void refreshClock(RegisterMap &map, MeterClock &clock)
{
    // A control command may have set the registers since: the clock goes on from there.
    const ClockWordsArray held = readClock(map);
    sys_seconds time;
    if (held != clock.published && fromWords(held, time))
        setClock(clock, time);
    const auto elapsed = duration_cast<seconds>(steady_clock::now() - clock.setAt);
    publish(map, clock, toWords(clock.setTo + elapsed));
}

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

bool touchesClock(std::uint32_t start, std::uint32_t count)
{
    return start < ClockStart + ClockWords && start + count > ClockStart;
}

// Exception code for a write to the clock, 0 to let it through. A whole-block write sets the
// clock from that moment on.
int judgeClockWrite(RegisterMap &map, MeterClock &clock, const std::uint8_t *frame,
                    std::size_t size, std::uint16_t sealRegister)
{
    if (size < 6 || (frame[1] != WriteMultiple && frame[1] != WriteSingle))
        return 0;
    const std::uint32_t start = frameWord(frame, 2);
    const std::uint32_t count = frame[1] == WriteSingle ? 1 : frameWord(frame, 4);
    if (!touchesClock(start, count))
        return 0;
    if (map.reg(sealRegister) == Sealed)
        return IllegalDataAddress;
    // Partial writes land in the registers and are picked up by the next refresh.
    if (frame[1] != WriteMultiple || start != ClockStart || count != ClockWords ||
        size < 7 + 2 * ClockWords)
        return 0;
    ClockWordsArray words{};
    for (std::size_t i = 0; i < ClockWords; ++i)
        words[i] = frameWord(frame, 7 + 2 * i);
    sys_seconds time;
    if (!fromWords(words, time))
        return IllegalDataValue;
    setClock(clock, time);
    clock.published = words; // the registers will hold exactly what was written
    return 0;
}

} // namespace

void startClock(RegisterMap &map)
{
    MeterClock &clock = clocks[&map];
    setClock(clock, localNow());
    publish(map, clock, toWords(clock.setTo));
}

int clockHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size,
              std::uint16_t sealRegister)
{
    const auto found = clocks.find(&map);
    if (found == clocks.end() || frame == nullptr)
        return 0;
    refreshClock(map, found->second);
    return judgeClockWrite(map, found->second, frame, size, sealRegister);
}

} // namespace metersim
