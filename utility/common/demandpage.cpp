#include "demandpage.h"

#include "comm.h"
#include "rtulinkbinding.h"

namespace {

constexpr int StampOffset = 2; // the time stamp follows the two float registers
constexpr int StampRegisters = 3;

} // namespace

QString demandTimeText(const quint16 *stamp)
{
    if (!stamp)
        return {};
    // The seconds byte (low byte of the third register) is left out on purpose.
    return dateTimeText(2000 + (stamp[0] >> 8), stamp[0] & 0xFF, stamp[1] >> 8, stamp[1] & 0xFF,
                        stamp[2] >> 8, 0, QStringLiteral("\n  "));
}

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
                            RegisterType::Float, entry.scale, entry.decimals, entry.unit,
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

void DemandPage::bindForm()
{
    FormBinding binding(this);
    decoder = RegisterDecoder(binding, rows);
    recordBinding(binding);
}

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
        if (pollingStep < 0 || size_t(pollingStep) >= reads.size())
            pollingStep = 0;
        index = size_t(pollingStep);
        ++pollingStep;
    }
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
