// What the data-log page makes of the meter's words: the register titles and cell texts of a
// record, the record time stamp, the window header, the remaining time and the export file.
// Plain functions, so tests and the benchmark use them without a page.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTableWidget;

namespace DataLogRecords {

inline constexpr int WindowWords = 124;
inline constexpr int WindowHeaderWords = 4;
inline constexpr int StampWords = 3;
inline constexpr int ListWords = 118;
inline constexpr int ListSlots = 117; // slots behind the used-slot count
inline constexpr int MaxRecordsPerWindow = 252;

// Special record counts of a window.
inline constexpr int NoMoreRecords = 0;
inline constexpr int InvalidStart = 253;
inline constexpr int BeingErased = 254;
inline constexpr int UnreadableRecord = 255;

// Title of a logged register with its unit, e.g. "Frequency (Hz)"; empty for an unknown code.
// Translated in the data-log page's context.
QString registerTitle(int code);
// Cell text of the two recorded words (first word the high half); empty for an unknown code.
QString registerValueText(int code, const quint16 *words);
// "yyyy-MM-dd hh:mm:ss" from a record's three stamp words, no field checked.
QString timeStampText(const quint16 *words);
// "hh:mm:ss" of a duration; hours are never cut.
QString durationText(qint64 ms);

struct WindowHeader
{
    int log;       // high byte of word 0
    qint32 first;  // record number of the first record
    int records;   // low byte of word 3: a count or a special code
    int perWindow; // high byte of word 3
};
WindowHeader windowHeader(const quint16 *words);

// Record numbers are signed 32-bit on the meter; the arithmetic on them never wraps.
// The start of "read the newest count records": count records up to last, not before first.
qint32 newestStart(qint32 first, qint32 last, int count);
// The record step numbers after record; none when that is past the highest record number.
std::optional<qint32> recordAfter(qint32 record, qint64 step);

// Register codes of a register-list answer (118 words): the first word of each pair below the
// used-slot count, which is bounded to the 117 slots of the block.
QList<int> listCodes(const quint16 *words, int count);

// Words of one record with this many value columns.
inline int recordWords(int columns)
{
    return StampWords + 2 * columns;
}
// Records of a window that lie inside its 120 data words.
inline int recordsThatFit(int columns)
{
    return (WindowWords - WindowHeaderWords) / recordWords(columns);
}

// The export file's separator by the name's last three characters: "," for csv, TAB for txt,
// an empty text for anything else.
QString separatorOf(const QString &fileName);
// The chosen name, with the chosen filter's suffix added when it ends in neither txt nor csv.
QString exportFileName(const QString &chosen, const QString &selectedFilter);

// Writes the description, an empty line, the header texts and every row of the table,
// fields joined by the separator, atomically: the file is replaced only when all of it was
// written. False with the reason when it could not be.
bool writeExport(const QString &fileName, const QString &description, const QTableWidget &table,
                 QString *error);

} // namespace DataLogRecords
