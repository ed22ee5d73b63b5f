/*
 * Shows the meter's event records: five register blocks, one polled per cycle in turn, each
 * holding a total and its latest records. bindForm pairs each block row with its labels and sets
 * from the start register how its records are decoded. handleF03Response matches an answer to a
 * block by start and count, turns the records into stamp and event texts and sets them on the
 * block's labels.
 */
#include "eventlogpage.h"

#include "comm.h"
#include "rtulinkbinding.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr int StampWords = 3;

struct BlockRow
{
    quint16 start;
    quint16 count;
    const char *total;
    std::array<const char *, 6> labels; // time labels, then event labels (or start, end)
};

// The rotation order; the label order of each block is the order its texts are built in.
constexpr BlockRow blockRows[] = {
    {0x1A00,
     14,
     "progTotalNum",
     {"programLTimeLabel", "programOTimeLabel", "programTTimeLabel", "programLSumLabel",
      "programOSumLabel", "programTSumLabel"}},
    {0x1B00, 11, "demandTotalNum", {"demandLTimeLabel", "demandOTimeLabel", "demandTTimeLabel"}},
    {0x1C00,
     20,
     "openTotalNum",
     {"openLStartLabel", "openLEndLabel", "openOStartLabel", "openOEndLabel", "openTStartLabel",
      "openTEndLabel"}},
    {0x1D00,
     14,
     "clearEventsTotalNum",
     {"clearLTimeLabel", "clearOTimeLabel", "clearTTimeLabel", "clearLSumLabel", "clearOSumLabel",
      "clearTSumLabel"}},
    {0x1E00,
     11,
     "clearMeterTotalNum",
     {"clearMeterLTimeLabel", "clearMeterOTimeLabel", "clearMeterTTimeLabel"}},
};

} // namespace

QString eventCodeText(std::span<const EventCodeText> table, quint16 code)
{
    for (const EventCodeText &entry : table) {
        if (entry.code == code)
            return QCoreApplication::translate("EventLog", entry.text);
    }
    return {};
}

QString eventStampText(const quint16 *w)
{
    // Each word carries two byte fields, high byte first, and the first byte is offset by 2000: a
    // first word of 0x1803 gives 2024 and 3.
    return dateTimeText((w[0] >> 8) + 2000, w[0] & 0xFF, w[1] >> 8, w[1] & 0xFF, w[2] >> 8,
                        w[2] & 0xFF, QStringLiteral("\n  "));
}

EventLogPage::EventLogPage(const EventCodeTables &tables, QWidget *parent)
    : MeterPage(parent), codeTables(tables)
{
}

void EventLogPage::bindForm()
{
    for (size_t b = 0; b < blocks.size(); ++b) {
        const BlockRow &row = blockRows[b];
        Block &block = blocks[b];
        block.start = row.start;
        block.count = row.count;
        // The record layout follows the start register: 0x1C00 holds start and end stamps, 0x1A00
        // and 0x1D00 a stamp and a code per record, and the others stamps only.
        block.kind = row.start == 0x1C00                          ? Kind::StartEnd
                     : row.start == 0x1A00 || row.start == 0x1D00 ? Kind::Coded
                                                                  : Kind::Stamps;
        block.codes = row.start == 0x1A00   ? codeTables.program
                      : row.start == 0x1D00 ? codeTables.clear
                                            : std::span<const EventCodeText>();
        block.total = form.get<QLabel>(row.total);
        for (size_t i = 0; i < row.labels.size(); ++i)
            block.labels[i] = row.labels[i] ? form.get<QLabel>(row.labels[i]) : nullptr;
    }
    recordBinding(form);
}

void EventLogPage::setPollingQuery()
{
    // pollingStep names the block to read next and wraps to 0 past the last, so the reads rotate
    // through all blocks.
    if (pollingStep < 0 || pollingStep >= int(blocks.size()))
        pollingStep = 0;
    const BlockRow &row = blockRows[pollingStep];
    pollingQuery = addressField() + QStringLiteral(",03") + wordToQueryBytes(row.start) +
                   wordToQueryBytes(row.count);
    ++pollingStep;
}

void EventLogPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    for (const Block &block : blocks) {
        if (block.start != start || block.count != count)
            continue;
        std::array<QString, 6> texts;
        // The records begin after the first two words, which hold the total.
        const quint16 *records = words + 2;
        switch (block.kind) {
        case Kind::Coded: // stamp and code per record
            // Coded records take four words, three of stamp and one of code: 2 + 3 × 4 = 14, the
            // count of 0x1A00 and 0x1D00.
            for (int r = 0; r < 3; ++r) {
                texts[size_t(r)] = eventStampText(records + 4 * r);
                texts[size_t(r + 3)] = eventCodeText(block.codes, records[4 * r + StampWords]);
            }
            break;
        case Kind::Stamps:
            // Three stamps of three words each after the total: 2 + 3 × 3 = 11 words.
            for (int r = 0; r < 3; ++r)
                texts[size_t(r)] = eventStampText(records + StampWords * r);
            break;
        case Kind::StartEnd:
            // Six stamps, a start and an end for each of three events: 2 + 6 × 3 = 20 words.
            for (int i = 0; i < 6; ++i)
                texts[size_t(i)] = eventStampText(records + StampWords * i);
            break;
        }
        // The total is taken from the start of the answer through modToLong.
        block.total->setText(QString::number(quint32(modToLong(words))));
        for (size_t i = 0; i < texts.size(); ++i) {
            if (block.labels[i])
                block.labels[i]->setText(texts[i]);
        }
        // Only the first matching block is shown; an answer that matches no block is ignored.
        return;
    }
}
