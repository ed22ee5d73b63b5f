#include "orvex7200_energy.h"

#include <array>
#include <map>
#include <vector>

namespace metersim {

namespace {

constexpr std::uint16_t SealRegister = 0x0101;
constexpr std::uint16_t PermissionRegister = 0x020A;
constexpr std::uint16_t Sealed = 10;
constexpr std::uint16_t HighestHighLevel = 2;
constexpr int ReadHolding = 0x03;
constexpr int WriteSingle = 0x06;
constexpr int WriteMultiple = 0x10;
constexpr int IllegalDataAddress = 2;

using Tariffs = std::array<std::int64_t, 4>;

// One month of counts (hundredths of kWh and kvarh at the meter's two decimals).
struct Month
{
    Tariffs imported, exported; // active energy by tariff
    Tariffs apparentImported, apparentExported;
    std::array<Tariffs, 4> quadrant; // reactive energy, Q1 to Q4
};

// Tariff 3 (midday) exports more than it imports: its net active value is negative, and Q4
// outweighs Q1 there.
Month recorded(std::int64_t percent)
{
    const auto scaled = [percent](Tariffs t) {
        for (auto &v : t)
            v = v * percent / 100;
        return t;
    };
    return {scaled({5234567, 3123456, 24680, 987654}),
            scaled({12345, 43210, 567890, 0}),
            scaled({5678901, 3456789, 612345, 1098765}),
            scaled({23456, 54321, 601234, 0}),
            {scaled({2123456, 1012345, 13579, 456789}), scaled({34567, 23456, 12345, 5678}),
             scaled({23456, 34567, 123456, 0}), scaled({456789, 234567, 78901, 123456})}};
}

std::int64_t sum(const Tariffs &t)
{
    return t[0] + t[1] + t[2] + t[3];
}

Tariffs combine(const Tariffs &a, const Tariffs &b, int sign)
{
    Tariffs t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = a[i] + sign * b[i];
    return t;
}

// 32-bit counts in the meter's order, two registers each.
class Counts
{
public:
    void phases(std::int64_t total)
    {
        // Phase A takes the rest of the division, so the phases add up to the total.
        const std::int64_t third = total / 3;
        values.insert(values.end(), {total, total - 2 * third, third, third});
    }
    void row(const Tariffs &t, bool withTotal = true)
    {
        if (withTotal)
            values.push_back(sum(t));
        values.insert(values.end(), t.begin(), t.end());
    }
    void gap() { gaps.push_back(values.size()); }

    std::vector<std::uint16_t> words() const
    {
        std::vector<std::uint16_t> out;
        for (std::size_t i = 0; i <= values.size(); ++i) {
            for (std::size_t g : gaps) {
                if (g == i)
                    out.push_back(0);
            }
            if (i == values.size())
                break;
            const auto bits = std::uint32_t(values[i]);
            out.push_back(std::uint16_t(bits >> 16));
            out.push_back(std::uint16_t(bits & 0xFFFF));
        }
        return out;
    }

private:
    std::vector<std::int64_t> values;
    std::vector<std::size_t> gaps; // a register no page shows, before value i
};

struct Layout
{
    std::uint16_t start;
    std::vector<std::uint16_t> words;
};

// The current month's four blocks.
std::vector<Layout> currentBlocks(const Month &m)
{
    const Tariffs consumed = combine(m.quadrant[0], m.quadrant[1], 1);
    const Tariffs generated = combine(m.quadrant[2], m.quadrant[3], 1);
    Counts phases; // 0x106B
    phases.phases(sum(m.exported));
    phases.phases(sum(m.imported));
    phases.gap();
    phases.phases(sum(m.apparentExported));
    phases.phases(sum(m.apparentImported));
    phases.gap();
    Counts tariffs; // 0x1300
    tariffs.row(combine(m.imported, m.exported, 1));
    tariffs.row(combine(m.imported, m.exported, -1));
    tariffs.row(m.imported, false);
    tariffs.row(m.exported, false);
    Counts quadrants; // 0x108D
    for (const Tariffs &q : m.quadrant)
        quadrants.phases(sum(q));
    quadrants.gap();
    Counts rows; // 0x1324
    rows.row(consumed);
    rows.row(generated);
    rows.row(combine(consumed, generated, 1));
    rows.row(combine(consumed, generated, -1));
    for (const Tariffs &q : m.quadrant)
        rows.row(q, false);
    return {{0x106B, phases.words()},
            {0x1300, tariffs.words()},
            {0x108D, quadrants.words()},
            {0x1324, rows.words()}};
}

// A past month's three blocks at base (0x1400 or 0x1500), reactive at base + 0x34.
std::vector<Layout> pastBlocks(const Month &m, std::uint16_t base)
{
    const Tariffs consumed = combine(m.quadrant[0], m.quadrant[1], 1);
    const Tariffs generated = combine(m.quadrant[2], m.quadrant[3], 1);
    Counts active;
    active.phases(sum(m.imported));
    active.row(m.imported, false);
    active.phases(sum(m.exported));
    active.row(m.exported, false);
    active.row(combine(m.imported, m.exported, 1));
    active.row(combine(m.imported, m.exported, -1));
    Counts apparent;
    apparent.phases(sum(m.apparentExported));
    apparent.phases(sum(m.apparentImported));
    Counts reactive;
    for (const Tariffs &q : m.quadrant) {
        reactive.phases(sum(q));
        reactive.row(q, false);
    }
    reactive.row(consumed);
    reactive.row(generated);
    reactive.row(combine(consumed, generated, 1));
    reactive.row(combine(consumed, generated, -1));
    return {{base, active.words()},
            {std::uint16_t(base + 0x9C), apparent.words()},
            {std::uint16_t(base + 0x34), reactive.words()}};
}

// The current month's registers a preset may write, whole.
struct Area
{
    std::uint16_t start;
    std::uint16_t count;
};
constexpr Area writable[] = {{0x106B, 16}, {0x107C, 16}, {0x1300, 36}, {0x108D, 32}, {0x1324, 72}};
// Every register of the energy blocks (current and past months).
constexpr Area energyAreas[] = {
    {0x106B, 0x22}, {0x108D, 0x21}, {0x1300, 0x6C}, {0x1400, 0x9C + 0x10}, {0x1500, 0x9C + 0x10}};
// Read by the current month's polling: its values count on.
constexpr Area currentAreas[] = {{0x106B, 0x43}, {0x1300, 0x6C}};

// Values that count on at every read of the current month (value index in its block).
struct Growing
{
    std::uint16_t start;
    std::size_t value;
};
constexpr Growing growing[] = {
    {0x106B, 4},  {0x106B, 5},                              // Ep consumed total, A
    {0x1300, 0},  {0x1300, 1},  {0x1300, 5},  {0x1300, 6},  // total and net, tariff 1
    {0x1300, 10},                                           // consumed, tariff 1
    {0x108D, 0},  {0x108D, 1},                              // Q1 total, A
    {0x1324, 0},  {0x1324, 1},  {0x1324, 10}, {0x1324, 11}, // consumed and total, tariff 1
    {0x1324, 15}, {0x1324, 16}, {0x1324, 20},               // net, Q1 tariff 1
};

std::map<const RegisterMap *, std::vector<bool>> heldRegisters; // written since loading

bool overlaps(std::uint32_t start, std::uint32_t count, const Area &area)
{
    return start < std::uint32_t(area.start) + area.count && start + count > area.start;
}

bool inside(std::uint32_t start, std::uint32_t count, const Area &area)
{
    return start >= area.start && start + count <= std::uint32_t(area.start) + area.count;
}

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

void countOn(RegisterMap &map, std::vector<bool> &held)
{
    for (const Growing &g : growing) {
        const auto at = std::uint16_t(g.start + 2 * g.value);
        if (held[at] || held[at + 1])
            continue;
        const std::uint32_t next = (std::uint32_t(map.reg(at)) << 16 | map.reg(at + 1)) + 1;
        map.setRegister(at, std::uint16_t(next >> 16));
        map.setRegister(std::uint16_t(at + 1), std::uint16_t(next & 0xFFFF));
    }
}

void load(RegisterMap &map, const std::vector<Layout> &blocks)
{
    for (const Layout &block : blocks) {
        for (std::size_t i = 0; i < block.words.size(); ++i)
            map.setRegister(std::uint16_t(block.start + i), block.words[i]);
    }
}

} // namespace

void loadOrvex7200Energy(RegisterMap &map)
{
    heldRegisters[&map] = std::vector<bool>(RegisterMap::Size, false);
    load(map, currentBlocks(recorded(40)));
    load(map, pastBlocks(recorded(100), 0x1400));
    load(map, pastBlocks(recorded(95), 0x1500));
}

int orvex7200EnergyHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    const auto found = heldRegisters.find(&map);
    if (found == heldRegisters.end() || frame == nullptr || size < 6)
        return 0;
    const std::uint32_t start = frameWord(frame, 2);
    if (frame[1] == ReadHolding) {
        const std::uint32_t count = frameWord(frame, 4);
        for (const Area &area : currentAreas) {
            if (overlaps(start, count, area)) {
                countOn(map, found->second);
                break;
            }
        }
        return 0;
    }
    if (frame[1] != WriteMultiple && frame[1] != WriteSingle)
        return 0;
    const std::uint32_t count = frame[1] == WriteSingle ? 1 : frameWord(frame, 4);
    bool energy = false;
    for (const Area &area : energyAreas)
        energy = energy || overlaps(start, count, area);
    if (!energy)
        return 0;
    bool whole = false;
    for (const Area &area : writable)
        whole = whole || inside(start, count, area);
    if (!whole || map.reg(SealRegister) == Sealed || map.reg(PermissionRegister) > HighestHighLevel)
        return IllegalDataAddress;
    for (std::uint32_t r = start; r < start + count; ++r)
        found->second[r] = true;
    return 0;
}

} // namespace metersim
