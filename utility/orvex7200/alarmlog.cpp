/*
 * Alarm-log page that polls the 20 alarm records in two 60-word blocks, alternately, and writes
 * each answer's ten records into their table rows. The free functions turn a record's parameter,
 * value and state words into column texts, using the alarm catalogue's names and scales.
 */
#include "alarmlog.h"

#include "alarmcatalogue.h"
#include "comm.h"
#include "eventlogpage.h"
#include "shellwindow.h"
#include "ui_alarmlog.h"

#include <QCoreApplication>
#include <QTableWidgetItem>

#include <array>

namespace {

constexpr int recordWords = 6;
constexpr int recordsPerBlock = 10;

struct LogBlock
{
    quint16 start;
    int firstRow;
};
// 0x173C is 0x1700 plus 60 words, so the second block follows the first, and its records fill rows
// 10 to 19.
constexpr LogBlock logBlocks[] = {{0x1700, 0}, {0x173C, recordsPerBlock}};
constexpr quint16 blockWords = recordWords * recordsPerBlock;

} // namespace

QString alarmParameterName(quint16 number)
{
    return AlarmCatalogue::parameterName(number);
}

QString alarmStateText(quint16 state)
{
    // State 1 shows "Breakover", 0 shows "Recovery", and any other value leaves the cell empty.
    switch (state) {
    case 1:
        return QCoreApplication::translate("AlarmLog", "Breakover");
    case 0:
        return QCoreApplication::translate("AlarmLog", "Recovery");
    default:
        return {};
    }
}

QString alarmValueText(quint16 number, quint16 value)
{
    // The scale comes from the record's own parameter. For example, number 12 with word 5000 gives
    // "50.00".
    return QString::number(AlarmCatalogue::stepOf(number) * qint16(value), 'f',
                           AlarmCatalogue::decimalsOf(number));
}

AlarmLog::AlarmLog(QWidget *parent) : MeterPage(parent), ui(std::make_unique<Ui::AlarmLog>())
{
    ui->setupUi(this);
    // The cells show what the meter holds; an edit would only be overwritten.
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (mainWindow)
        mainWindow->updatePageLabel();
}

AlarmLog::~AlarmLog() = default;

void AlarmLog::setPollingQuery()
{
    // Alternates 0, 1, 0, and any other value restarts at 0.
    if (pollingStep < 0 || pollingStep >= int(std::size(logBlocks)))
        pollingStep = 0;
    pollingQuery = addressField() + QStringLiteral(",03") +
                   wordToQueryBytes(logBlocks[pollingStep].start) + wordToQueryBytes(blockWords);
    ++pollingStep;
}

void AlarmLog::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    // Only full 60-word blocks are used. A start that matches neither block leaves the table
    // unchanged.
    if (!words || count != blockWords)
        return;
    for (const LogBlock &block : logBlocks) {
        if (block.start != start)
            continue;
        for (int k = 0; k < recordsPerBlock; ++k) {
            const quint16 *record = words + recordWords * k;
            // Words 3, 4 and 5 are the parameter, the value and the state, and eventStampText
            // reads the stamp from the record's start.
            const std::array<QString, 4> texts = {
                eventStampText(record), alarmParameterName(record[3]),
                alarmValueText(record[3], record[4]), alarmStateText(record[5])};
            for (int column = 0; column < int(texts.size()); ++column)
                ui->tableWidget->setItem(block.firstRow + k, column,
                                         new QTableWidgetItem(texts[size_t(column)]));
        }
        return;
    }
}
