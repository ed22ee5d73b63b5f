/*
 * Simulates the real-time measurement block: loadRealTime gives each register map one Line and
 * writes 37 floats at 0x0800, plus the In_rms flag and, where no other page file set them, the
 * permission, seal and wiring words. realTimeHook runs before each request and moves that map's
 * line one tick on whenever a holding-register read touches the block. update compares the
 * registers with what it last wrote; a value that differs was changed from outside and is never
 * overwritten again. State lives per map address in a file-level table, so the hook does nothing
 * for a map that loadRealTime skipped.
 */
#include "orvex7100_realtime.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace metersim {

namespace {

constexpr std::uint16_t MeasurementStart = 0x0800;
constexpr std::size_t MeasurementValues = 37; // 36 of the block, then In_rms at 0x0848
// 74 words, so the block spans 0x0800 to 0x0849.
constexpr std::size_t MeasurementWords = 2 * MeasurementValues;
constexpr std::uint16_t RmsInFlagRegister = 0xF21D;
constexpr std::uint16_t PermissionRegister = 0x0210;
constexpr std::uint16_t SealRegister = 0x0107;
constexpr std::uint16_t WiringRegister = 0x0217;

constexpr std::uint16_t LowAuthority = 3; // a meter starts without the password's authority
constexpr int ReadHolding = 0x03;

constexpr float LoadInductive = 76.0f; // 'L'

using Words = std::array<std::uint16_t, MeasurementWords>;

// One meter's line: a tick per read of the block drives slow swings of voltage, current and
// power factor; what the registers held after the last update is kept, so values that a
// control command changed since are left alone.
struct Line
{
    unsigned tick = 0;
    Words published{};
    std::array<bool, MeasurementValues> held{}; // set by a control command: stays as set
    bool started = false;
};

std::map<const RegisterMap *, Line> lines;

// Stores the float's bits high word first; value 1 goes to words 2 and 3.
void putFloat(Words &words, std::size_t value, float number)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    words[2 * value] = std::uint16_t(bits >> 16);
    words[2 * value + 1] = std::uint16_t(bits & 0xFFFF);
}

// The 37 values at one moment.
Words measurements(unsigned tick)
{
    const double t = tick;
    constexpr double third = 2.0943951023931953; // 120 degrees
    std::array<double, 3> volts{}, amps{}, watts{}, vars{}, vas{}, pf{};
    for (int p = 0; p < 3; ++p) {
        volts[p] = 230.0 + 1.6 * std::sin(0.21 * t + p * third) + 0.3 * std::sin(1.7 * t + p);
        amps[p] = 5.0 + 0.9 * std::sin(0.13 * t + p * third) + 0.1 * std::sin(2.3 * t + p);
        pf[p] = 0.92 + 0.03 * std::sin(0.07 * t + p);
        vas[p] = volts[p] * amps[p] / 1000.0;
        watts[p] = vas[p] * pf[p];
        // Taken from the power triangle; pf stays between 0.89 and 0.95, so the root is always
        // real.
        vars[p] = std::sqrt(vas[p] * vas[p] - watts[p] * watts[p]);
    }
    const auto lineVolts = [&volts](int a, int b) {
        // Distance between two phasors 120 degrees apart: two phases at 230 V give about 398.4 V.
        return std::sqrt(volts[a] * volts[a] + volts[b] * volts[b] + volts[a] * volts[b]);
    };
    const double avgV = (volts[0] + volts[1] + volts[2]) / 3.0;
    const double ab = lineVolts(0, 1), bc = lineVolts(1, 2), ca = lineVolts(2, 0);
    const double avgI = (amps[0] + amps[1] + amps[2]) / 3.0;
    const double p = watts[0] + watts[1] + watts[2];
    const double q = vars[0] + vars[1] + vars[2];
    const double s = vas[0] + vas[1] + vas[2];
    // Demands follow the powers slowly (a sliding window).
    const double lag = 0.97;

    // Listed in register order: value i sits at 0x0800 + 2i, so In_rms (i = 36) lands at 0x0848.
    const std::array<double, MeasurementValues> values = {
        50.0 + 0.02 * std::sin(0.05 * t),
        volts[0],
        volts[1],
        volts[2],
        avgV,
        ab,
        bc,
        ca,
        (ab + bc + ca) / 3.0,
        amps[0],
        amps[1],
        amps[2],
        avgI,
        p,
        watts[0],
        watts[1],
        watts[2],
        q,
        vars[0],
        vars[1],
        vars[2],
        s,
        vas[0],
        vas[1],
        vas[2],
        p / s,
        pf[0],
        pf[1],
        pf[2],
        LoadInductive,
        p * lag,
        q * lag,
        s * lag,
        amps[0] * lag,
        amps[1] * lag,
        amps[2] * lag,
        0.25 + 0.05 * std::sin(0.11 * t), // In_rms
    };
    Words words{};
    for (std::size_t i = 0; i < MeasurementValues; ++i)
        putFloat(words, i, float(values[i]));
    return words;
}

void update(RegisterMap &map, Line &line)
{
    const Words next = measurements(line.tick++);
    for (std::size_t value = 0; value < MeasurementValues; ++value) {
        const std::size_t i = 2 * value;
        const auto high = std::uint16_t(MeasurementStart + i);
        const auto low = std::uint16_t(high + 1);
        // Skipped on the first update after a reset, because published is still all zero and would
        // mark every value held.
        if (line.started &&
            (map.reg(high) != line.published[i] || map.reg(low) != line.published[i + 1]))
            line.held[value] = true;
        if (!line.held[value]) {
            map.setRegister(high, next[i]);
            map.setRegister(low, next[i + 1]);
        }
        // Recorded for held values too, so a later outside change of a held value is not mistaken
        // for a fresh one.
        line.published[i] = map.reg(high);
        line.published[i + 1] = map.reg(low);
    }
    line.started = true;
}

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

bool overlaps(std::uint32_t start, std::uint32_t count, std::uint32_t first, std::size_t words)
{
    // Half-open ranges: a read of 2 words at 0x0848 overlaps [0x0800, 0x084A), one at 0x084A does
    // not.
    return start < first + words && start + count > first;
}

void setIfMissing(RegisterMap &map, std::uint16_t address, std::uint16_t value)
{
    if (!map.registersDefined(address, 1))
        map.setRegister(address, value);
}

} // namespace

void loadRealTime(RegisterMap &map, const ModelRow &model, const Identity &)
{
    // A model without a digit gets no line, so realTimeHook leaves its registers alone.
    if (model.digit == '\0')
        return;
    Line &line = lines[&map];
    // A reload drops the tick and every held flag.
    line = Line{};
    update(map, line);
    map.setRegister(RmsInFlagRegister, 1);
    // Shared with other pages' registers: set only when no other page file did.
    setIfMissing(map, PermissionRegister, LowAuthority);
    setIfMissing(map, SealRegister, 0);
    setIfMissing(map, WiringRegister, 0);
}

int realTimeHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    const auto found = lines.find(&map);
    // Six bytes are needed for the function code, start and count read below.
    if (found == lines.end() || frame == nullptr || size < 6)
        return 0;
    const std::uint32_t start = frameWord(frame, 2);
    if (frame[1] == ReadHolding &&
        overlaps(start, frameWord(frame, 4), MeasurementStart, MeasurementWords))
        update(map, found->second);
    // Always 0: the map itself answers the request with the values just written.
    return 0;
}

} // namespace metersim
