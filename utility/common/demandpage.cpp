/*
 * Turns a page's demand layout into decoder rows, polls the layout's reads one at a time, and
 * decodes each matching function-03 answer into the entries' value and time labels. The
 * constructor derives two rows for each entry a read covers: one for the value and one for the
 * time stamp. bindForm builds the decoder from those rows, so it must run after construction and
 * before any answer arrives. setPollingQuery rotates several reads through the shared polling
 * step, and handleF03Response ignores answers that match no read exactly.
 */
#include "demandpage.h"

#include "comm.h"
#include "rtulinkbinding.h"

namespace {

constexpr int StampOffset = 2; // the time stamp follows the two float registers
// Each stamp register packs two bytes, high byte first: year offset and month, day and hour,
// minute and seconds.
constexpr int StampRegisters = 3;

} // namespace

const DemandEntry chineseDisplayMaxima[26] = {
    {"PImpTMaxLabel", "PImpTTimeLabel", " kW", 4},
    {"PImpT1MaxLabel", "PImpT1TimeLabel", " kW", 4},
    {"PImpT2MaxLabel", "PImpT2TimeLabel", " kW", 4},
    {"PImpT3MaxLabel", "PImpT3TimeLabel", " kW", 4},
    {"PImpT4MaxLabel", "PImpT4TimeLabel", " kW", 4},
    {"PExpTMaxLabel", "PExpTTimeLabel", " kW", 4},
    {"PExpT1MaxLabel", "PExpT1TimeLabel", " kW", 4},
    {"PExpT2MaxLabel", "PExpT2TimeLabel", " kW", 4},
    {"PExpT3MaxLabel", "PExpT3TimeLabel", " kW", 4},
    {"PExpT4MaxLabel", "PExpT4TimeLabel", " kW", 4},
    {"QCombi1TMaxLabel", "QCombi1TTimeLabel", " kvar", 4},
    {"QCombi1T1MaxLabel", "QCombi1T1TimeLabel", " kvar", 4},
    {"QCombi1T2MaxLabel", "QCombi1T2TimeLabel", " kvar", 4},
    {"QCombi1T3MaxLabel", "QCombi1T3TimeLabel", " kvar", 4},
    {"QCombi1T4MaxLabel", "QCombi1T4TimeLabel", " kvar", 4},
    {"QCombi2TMaxLabel", "QCombi2TTimeLabel", " kvar", 4},
    {"QCombi2T1MaxLabel", "QCombi2T1TimeLabel", " kvar", 4},
    {"QCombi2T2MaxLabel", "QCombi2T2TimeLabel", " kvar", 4},
    {"QCombi2T3MaxLabel", "QCombi2T3TimeLabel", " kvar", 4},
    {"QCombi2T4MaxLabel", "QCombi2T4TimeLabel", " kvar", 4},
    {"QQ1TMaxLabel", "QQ1TTimeLabel", " kvar", 4},
    {"QQ2TMaxLabel", "QQ2TTimeLabel", " kvar", 4},
    {"QQ3TMaxLabel", "QQ3TTimeLabel", " kvar", 4},
    {"QQ4TMaxLabel", "QQ4TTimeLabel", " kvar", 4},
    {"SImpTMaxLabel", "SImpTTimeLabel", " kVA", 4},
    {"SExpTMaxLabel", "SExpTTimeLabel", " kVA", 4},
};

const DemandEntry englishDisplayMaxima[21] = {
    {"Ep_impTMaxLabel", "Ep_impTTSLabel", " kW", 4},
    {"Ep_impT1MaxLabel", "Ep_impT1TSLabel", " kW", 4},
    {"Ep_impT2MaxLabel", "Ep_impT2TSLabel", " kW", 4},
    {"Ep_impT3MaxLabel", "Ep_impT3TSLabel", " kW", 4},
    {"Ep_impT4MaxLabel", "Ep_impT4TSLabel", " kW", 4},
    {"Ep_expTMaxLabel", "Ep_expTTSLabel", " kW", 4},
    {"Ep_expT1MaxLabel", "Ep_expT1TSLabel", " kW", 4},
    {"Ep_expT2MaxLabel", "Ep_expT2TSLabel", " kW", 4},
    {"Ep_expT3MaxLabel", "Ep_expT3TSLabel", " kW", 4},
    {"Ep_expT4MaxLabel", "Ep_expT4TSLabel", " kW", 4},
    {"Eq_impTMaxLabel", "Eq_impTTSLabel", " kvar", 4},
    {"Eq_impT1MaxLabel", "Eq_impT1TSLabel", " kvar", 4},
    {"Eq_impT2MaxLabel", "Eq_impT2TSLabel", " kvar", 4},
    {"Eq_impT3MaxLabel", "Eq_impT3TSLabel", " kvar", 4},
    {"Eq_impT4MaxLabel", "Eq_impT4TSLabel", " kvar", 4},
    {"Eq_expTMaxLabel", "Eq_expTTSLabel", " kvar", 4},
    {"Eq_expT1MaxLabel", "Eq_expT1TSLabel", " kvar", 4},
    {"Eq_expT2MaxLabel", "Eq_expT2TSLabel", " kvar", 4},
    {"Eq_expT3MaxLabel", "Eq_expT3TSLabel", " kvar", 4},
    {"Eq_expT4MaxLabel", "Eq_expT4TSLabel", " kvar", 4},
    {"EsTMaxLabel", "EsTTSLabel", " kVA", 4},
};

// The shared entries keep indices 0 to n-1 and the series' entries follow them, so the result can
// serve as a layout's entry list with entry i at base + 5 i.
std::vector<DemandEntry> joinEntries(std::span<const DemandEntry> shared,
                                     std::span<const DemandEntry> series)
{
    std::vector<DemandEntry> entries(shared.begin(), shared.end());
    entries.insert(entries.end(), series.begin(), series.end());
    return entries;
}

// Every entry's four decimals are replaced by the argument, but only the first 21 get the divisor.
// For example, englishDemandEntries(2, 1000.0) gives 24 entries: entries 0 to 20 are divided by
// 1000, and the three currents keep divisor 1.0, all shown with 2 decimals.
std::vector<DemandEntry> englishDemandEntries(int decimals, double powerDivisor)
{
    static const DemandEntry lineCurrents[] = {
        {"currnet1MaxLabel", "currnet1TSLabel", " A", 4},
        {"currnet2MaxLabel", "currnet2TSLabel", " A", 4},
        {"currnet3MaxLabel", "currnet3TSLabel", " A", 4},
    };
    std::vector<DemandEntry> entries = joinEntries(englishDisplayMaxima, lineCurrents);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].decimals = decimals;
        if (i < std::size(englishDisplayMaxima))
            entries[i].divisor = powerDivisor; // the powers; the currents stay in A
    }
    return entries;
}

// Worked example: stamp {0x1A0C, 0x0509, 0x1E2D} gives year 2000 + 0x1A = 2026, month 12, day 5,
// hour 9 and minute 30, and the 0x2D byte is dropped. A null stamp gives an empty text.
QString demandTimeText(const quint16 *stamp)
{
    if (!stamp)
        return {};
    // The seconds byte (low byte of the third register) is left out on purpose.
    return dateTimeText(2000 + (stamp[0] >> 8), stamp[0] & 0xFF, stamp[1] >> 8, stamp[1] & 0xFF,
                        stamp[2] >> 8, 0, QStringLiteral("\n  "));
}

// Each read is mapped to entry indices. With base 0x1600 and a read at 0x1632 of 50 registers,
// first is 10 and count is 10, so entries 10 to 19 get value rows at offsets 0, 5 … 45 and stamp
// rows at 2, 7 … 47, all relative to the read's start. A read whose first index comes out negative
// is skipped, and entries past the table are cut off.
DemandPage::DemandPage(const DemandLayout &layout, QWidget *parent)
    : MeterPage(parent), pageLayout(layout)
{
    const auto entryCount = qsizetype(layout.entries.size());
    for (const DemandRead &read : layout.reads) {
        const int first = (int(read.start) - int(layout.base)) / DemandEntryRegisters;
        const int count = read.count / DemandEntryRegisters;
        if (first < 0)
            continue;
        // All values of a read are set before its first time stamp.
        for (int i = first; i < first + count && i < entryCount; ++i) {
            const DemandEntry &entry = layout.entries[size_t(i)];
            rows.push_back({read.start, quint16((i - first) * DemandEntryRegisters),
                            RegisterType::Float, entry.divisor, entry.decimals, entry.unit,
                            entry.valueLabel});
        }
        for (int i = first; i < first + count && i < entryCount; ++i) {
            const DemandEntry &entry = layout.entries[size_t(i)];
            rows.push_back({read.start, quint16((i - first) * DemandEntryRegisters + StampOffset),
                            RegisterType::Custom, 1.0, 0, "", entry.timeLabel, demandTimeText,
                            StampRegisters});
        }
    }
}

// The decoder copies its rows from this binding, so the rows must already be complete, which means
// the constructor has finished.
void DemandPage::bindForm()
{
    FormBinding binding(this);
    decoder = RegisterDecoder(binding, rows);
    recordBinding(binding);
}

// Both start and count must match a read exactly; a shorter or shifted answer gives nullptr and is
// ignored.
const DemandRead *DemandPage::readOf(quint16 start, quint16 count) const
{
    for (const DemandRead &read : pageLayout.reads) {
        if (read.start == start && read.count == count)
            return &read;
    }
    return nullptr;
}

void DemandPage::setPollingQuery()
{
    const auto reads = pageLayout.reads;
    if (reads.empty())
        return;
    // A single read is the same text every time and leaves the shared step alone; several
    // take turns on it, starting over when another page left it out of their range.
    size_t index = 0;
    if (reads.size() > 1) {
        // The step is shared with other pages and may hold any value. For example, with three
        // reads, steps 0, 1 and 2 pick reads 0 to 2, and step 3 is out of range, so it starts over
        // at 0.
        if (pollingStep < 0 || size_t(pollingStep) >= reads.size())
            pollingStep = 0;
        index = size_t(pollingStep);
        ++pollingStep;
    }
    // The query consists of the address, function 03, then the start and count as query words.
    pollingQuery = addressField() + QStringLiteral(",03") + wordToQueryBytes(reads[index].start) +
                   wordToQueryBytes(reads[index].count);
}

void DemandPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    // Without the library the floats cannot be joined: keep the last texts rather than zeros.
    if (!rtulinkApi() || !words || !readOf(start, count))
        return;
    decoder.decode(start, words, count);
}
