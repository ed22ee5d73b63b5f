/*
 * Simulates three months of energy counters at 0x0900 (the current month), 0x0A00 and 0x0B00, each
 * 41 values laid out for the Chinese or English display. loadEnergy scales one recorded profile to
 * 40, 100 and 95 percent and converts it to counts. It also keeps a Counter per map, found by the
 * map's address. energyHook runs before each request: it advances the current month on reads
 * touching its block and refuses writes to past months. It also refuses writes to the current
 * month under seal or without high authority.
 */
#include "orvex7100_energy.h"

#include <array>
#include <map>

namespace metersim {

namespace {

constexpr std::uint16_t MonthStarts[] = {0x0900, 0x0A00, 0x0B00};
// 82 registers hold 41 two-register values. The English layout fills all 41 (8 groups of 5 plus
// one total); the Chinese one fills 31 and leaves the rest zero.
constexpr std::size_t BlockWords = 82;
constexpr std::size_t BlockValues = BlockWords / 2;
constexpr std::uint16_t PermissionRegister = 0x0210;
constexpr std::uint16_t SealRegister = 0x0107;
constexpr std::uint16_t Sealed = 10;
constexpr std::uint16_t LowAuthority = 3; // a meter starts without the password's authority
// Permission levels 0 to 2 may write the current month; LowAuthority (3) may not.
constexpr std::uint16_t HighestHighLevel = 2;
constexpr int ReadHolding = 0x03;
constexpr int WriteMultiple = 0x10;
constexpr int WriteSingle = 0x06;
constexpr int IllegalDataAddress = 2;
constexpr std::size_t Tariffs = 4;

using Tariff = std::array<std::int64_t, Tariffs>;
using Block = std::array<std::uint32_t, BlockValues>;

// What the meter has counted in one month, in hundredths, by tariff.
struct Month
{
    Tariff imported, exported;      // active energy
    std::array<Tariff, 4> quadrant; // reactive energy, Q1 to Q4
    Tariff apparentImported, apparentExported;
};

// Tariff 3 (midday) exports more than it imports: its net and combined values are negative.
Month recorded(std::int64_t percent)
{
    // Integer division truncates: 523456 * 40 / 100 gives 209382.
    const auto scaled = [percent](Tariff t) {
        for (auto &v : t)
            v = v * percent / 100;
        return t;
    };
    return {scaled({523456, 312345, 2468, 98765}),
            scaled({1234, 4321, 56789, 0}),
            {scaled({212345, 101234, 1357, 45678}), scaled({3456, 2345, 1234, 567}),
             scaled({2345, 3456, 12345, 0}), scaled({45678, 23456, 7890, 12345})},
            scaled({567890, 345678, 61234, 109876}),
            scaled({2345, 5432, 60123, 0})};
}

std::int64_t sum(const Tariff &t)
{
    return t[0] + t[1] + t[2] + t[3];
}

// Total first, then tariffs 1 to 4.
void put(Block &block, std::size_t &at, const Tariff &t, bool withTariffs = true)
{
    // A negative total wraps through uint32, so -1 is stored as 0xFFFFFFFF. This happens to tariff
    // 3's net energy (2468 - 56789).
    block[at++] = std::uint32_t(sum(t));
    for (std::size_t i = 0; withTariffs && i < Tariffs; ++i)
        block[at++] = std::uint32_t(t[i]);
}

Tariff combine(const Tariff &a, const Tariff &b, int sign)
{
    Tariff t{};
    for (std::size_t i = 0; i < Tariffs; ++i)
        t[i] = a[i] + sign * b[i];
    return t;
}

// The month in the meter's counts, every tariff rounded down first so that totals and
// combinations add up in the counts shown.
Month inCounts(Month m, int perCount)
{
    // Each tariff is divided before layout sums them, so a total always equals the sum of its
    // shown tariffs. With perCount 10, 209382 becomes 20938.
    for (Tariff *t : {&m.imported, &m.exported, &m.quadrant[0], &m.quadrant[1], &m.quadrant[2],
                      &m.quadrant[3], &m.apparentImported, &m.apparentExported}) {
        for (auto &v : *t)
            v /= perCount;
    }
    return m;
}

// The month's counts laid out for the display.
Block layout(const Month &m, bool chineseDisplay)
{
    Block block{};
    std::size_t at = 0;
    // Consumed reactive is Q1+Q2 and generated is Q3+Q4. Net and combined values are built from
    // these.
    const Tariff consumedQ = combine(m.quadrant[0], m.quadrant[1], 1);
    const Tariff generatedQ = combine(m.quadrant[2], m.quadrant[3], 1);
    if (chineseDisplay) {
        put(block, at, combine(m.imported, m.exported, -1));
        put(block, at, m.imported);
        put(block, at, m.exported);
        put(block, at, consumedQ);
        put(block, at, combine(consumedQ, generatedQ, -1));
        for (const Tariff &q : m.quadrant)
            put(block, at, q, false);
        put(block, at, m.apparentImported, false);
        put(block, at, m.apparentExported, false);
    } else {
        put(block, at, combine(m.imported, m.exported, 1));
        put(block, at, combine(m.imported, m.exported, -1));
        put(block, at, m.imported);
        put(block, at, m.exported);
        put(block, at, combine(consumedQ, generatedQ, 1));
        put(block, at, combine(consumedQ, generatedQ, -1));
        put(block, at, consumedQ);
        put(block, at, generatedQ);
        put(block, at, combine(m.apparentImported, m.apparentExported, 1), false);
    }
    return block;
}

// The current month of one meter: it counts on at every read of its block; a value that was
// written or set since the last count stays as it is.
struct Counter
{
    Month month{};
    bool chineseDisplay = true;
    int perCount = 10; // hundredths per count of the meter's resolution
    Block published{};
    std::array<bool, BlockValues> held{};
};

// Holds one Counter per map, keyed by the map's address. loadEnergy resets the entry.
std::map<const RegisterMap *, Counter> counters;

void write(RegisterMap &map, std::uint16_t start, std::size_t value, std::uint32_t count)
{
    const auto at = std::uint16_t(start + 2 * value);
    map.setRegister(at, std::uint16_t(count >> 16));
    map.setRegister(std::uint16_t(at + 1), std::uint16_t(count & 0xFFFF));
}

std::uint32_t read(const RegisterMap &map, std::uint16_t start, std::size_t value)
{
    const auto at = std::uint16_t(start + 2 * value);
    return std::uint32_t(map.reg(at)) << 16 | map.reg(std::uint16_t(at + 1));
}

void loadBlock(RegisterMap &map, std::uint16_t start, const Block &counts)
{
    for (std::size_t v = 0; v < BlockValues; ++v)
        write(map, start, v, counts[v]);
}

// Each counted read adds 3 counts of import, 1 of Q1 and 3 of apparent import, all to tariff 1. A
// value the map holds that differs from the last published one was written by a client. It is held
// from then on, until loadEnergy resets the counter, and published tracks what the map now shows.
void count(RegisterMap &map, Counter &counter)
{
    // Tariff 1 runs: imports, a little reactive and apparent energy.
    counter.month.imported[0] += 3 * counter.perCount;
    counter.month.quadrant[0][0] += counter.perCount;
    counter.month.apparentImported[0] += 3 * counter.perCount;
    const Block next = layout(inCounts(counter.month, counter.perCount), counter.chineseDisplay);
    for (std::size_t v = 0; v < BlockValues; ++v) {
        if (read(map, MonthStarts[0], v) != counter.published[v])
            counter.held[v] = true;
        if (!counter.held[v])
            write(map, MonthStarts[0], v, next[v]);
        counter.published[v] = read(map, MonthStarts[0], v);
    }
}

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    // Reads a big-endian word: index 2 is the start address and index 4 the register count, or the
    // value for a single write.
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

bool overlaps(std::uint32_t start, std::uint32_t count, std::uint32_t first)
{
    // Tests half-open ranges for overlap. A two-register read from 0x08FF overlaps 0x0900, since
    // 0x08FF < 0x0952 and 0x0901 > 0x0900.
    return start < first + BlockWords && start + count > first;
}

void setIfMissing(RegisterMap &map, std::uint16_t address, std::uint16_t value)
{
    if (!map.registersDefined(address, 1))
        map.setRegister(address, value);
}

} // namespace

void loadEnergy(RegisterMap &map, const ModelRow &model, const Identity &identity)
{
    if (model.digit == '\0')
        return;
    Counter &counter = counters[&map];
    counter = Counter{};
    counter.chineseDisplay = identity.chineseDisplay;
    // Variant 'D' counts in single hundredths; others count in tenths of a unit.
    counter.perCount = identity.variant == 'D' ? 1 : 10;
    // The running month starts from the same 40 percent profile that is loaded at 0x0900.
    counter.month = recorded(40);
    const std::int64_t percents[] = {40, 100, 95};
    for (std::size_t m = 0; m < std::size(MonthStarts); ++m)
        loadBlock(
            map, MonthStarts[m],
            layout(inCounts(recorded(percents[m]), counter.perCount), identity.chineseDisplay));
    // The snapshot makes the first count treat every value as unchanged.
    for (std::size_t v = 0; v < BlockValues; ++v)
        counter.published[v] = read(map, MonthStarts[0], v);
    // Shared with other pages' registers: set only when no other page file did.
    setIfMissing(map, PermissionRegister, LowAuthority);
    setIfMissing(map, SealRegister, 0);
}

int energyHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    const auto found = counters.find(&map);
    // A frame needs at least the address, the function and two words. An unknown map or a null
    // frame is let through.
    if (found == counters.end() || frame == nullptr || size < 6)
        return 0;
    const std::uint32_t start = frameWord(frame, 2);
    // A read always proceeds; the count runs first, so the reply already carries the new values.
    if (frame[1] == ReadHolding) {
        if (overlaps(start, frameWord(frame, 4), MonthStarts[0]))
            count(map, found->second);
        return 0;
    }
    if (frame[1] != WriteMultiple && frame[1] != WriteSingle)
        return 0;
    const std::uint32_t registers = frame[1] == WriteSingle ? 1 : frameWord(frame, 4);
    // Writes touching either past month always get exception 2, sealed or not.
    if (overlaps(start, registers, MonthStarts[1]) || overlaps(start, registers, MonthStarts[2]))
        return IllegalDataAddress;
    if (!overlaps(start, registers, MonthStarts[0]))
        return 0;
    // Returning 0 lets the write through. The written values then differ from published and are
    // held at the next count.
    if (map.reg(SealRegister) == Sealed || map.reg(PermissionRegister) > HighestHighLevel)
        return IllegalDataAddress;
    return 0;
}

} // namespace metersim
