// The meter's time-of-use registers as data: the blocks the time-of-use page reads and writes,
// the text forms of a table row ("08:05,2" for a segment, "03-21,2" for a season or holiday),
// the parse of those texts back into words (their form only: the meter judges the values and
// reports what it refuses in its error flags), the weekend word and the error-flag texts.
// Plain functions without widgets, shared by the three utilities' time-of-use pages.
//
// Texts are translated in the context "TOUSettings", the pages' class name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <climits>
#include <optional>
#include <span>

namespace TouBlocks {

struct Block
{
    quint16 start;
    quint16 count;
    // A block the page writes: what it carries, as the form calls it; the write report's name
    // of it.
    const char *name = nullptr;
};

inline constexpr Block errorFlags{0x0400, 2};
inline constexpr Block parameters{
    0x0402, 12,
    QT_TRANSLATE_NOOP("TOUSettings", "TOU Enabled, Current Tariff, Monthly Billing Time, Weekend "
                                     "Setting, Season Number, Schedule Number, Segment Number, "
                                     "Tariff Number, Holiday Number")};
inline constexpr Block seasons{0x0420, 42, QT_TRANSLATE_NOOP("TOUSettings", "TOU Seasons Setting")};
inline constexpr std::array<Block, 4> schedules{
    {{0x044A, 84, QT_TRANSLATE_NOOP("TOUSettings", "TOU Schedule #1, TOU Schedule #2")},
     {0x049E, 84, QT_TRANSLATE_NOOP("TOUSettings", "TOU Schedule #3, TOU Schedule #4")},
     {0x04F2, 84, QT_TRANSLATE_NOOP("TOUSettings", "TOU Schedule #5, TOU Schedule #6")},
     {0x0546, 84, QT_TRANSLATE_NOOP("TOUSettings", "TOU Schedule #7, TOU Schedule #8")}}};
inline constexpr Block holidays{0x059A, 90, QT_TRANSLATE_NOOP("TOUSettings", "Holidays Setting")};
inline constexpr quint16 restoreRegister = 0x040E;
inline constexpr quint16 restoreValue = 10;
inline constexpr const char *restoreName = QT_TRANSLATE_NOOP("TOUSettings", "Restore to Defaults");

inline constexpr int seasonRows = 14;
inline constexpr int scheduleCount = 8;
inline constexpr int segmentRows = 14;
inline constexpr int holidayRows = 30;
inline constexpr int rowWords = 3;

// Words of the parameter block.
enum ParameterWord {
    SeasonCount,
    ScheduleCount,
    SegmentCount,
    TariffCount,
    WeekendDays,
    WeekendSchedule,
    HolidayCount,
    BillingDay,
    BillingHour,
    TouEnabled,
    TariffSource,
    FixedTariff
};

// The seven blocks the page writes (parameters, seasons, four schedule blocks, holidays) in the
// order of writing; the error flags come before them in every read list.
QList<Block> writtenBlocks();

// Segment rows are hour, minute, tariff; date rows (seasons, holidays) month, day, schedule.
enum class RowKind { Segment, Date };
using RowWords = std::array<quint16, rowWords>;

// "HH:MM,T" / "MM-DD,S": the first two numbers padded to two digits (never cut), the third
// as it is. Three zero words give "00:00,0" / "00-00,0".
QString rowText(RowKind kind, const quint16 *words);

// The row's words, or nothing when the text is not exactly the row form: two numbers with the
// separator, a comma, one number; each a whole number that fits a register (0-65535), also
// with a fraction of zeros ("1.0"); blanks only around the text. An empty text is the unused
// row, three zeros.
std::optional<RowWords> parseRow(RowKind kind, const QString &text);

// The texts of rows consecutive rows from words (3 words a row).
QStringList rowTexts(RowKind kind, const quint16 *words, int rows);

// The words of all rows in order, or the index of the first row that does not parse. The first
// inUse rows come from their texts; the others, which the meter does not use, go back as read
// (3 words a row in read) or, when nothing was read, from their texts too.
struct EncodedRows
{
    QList<quint16> words;
    int badRow = -1;
};
EncodedRows encodeRows(RowKind kind, const QStringList &texts, int inUse = INT_MAX,
                       std::span<const quint16> read = {});

// Weekend day d (0 Sunday .. 6 Saturday) is a checked box when its bit is clear.
quint16 weekendWord(const std::array<bool, 7> &checked);
std::array<bool, 7> weekendChecked(quint16 word);

// The messages of the set bits 0 to 7 of both words, translated, joined as they are (each
// carries its own line feed but the last); empty when no such bit is set.
QString errorText(quint16 settingErrors, quint16 scheduleErrors);

// Query texts behind the address field.
QString readQuery(const Block &block);
QString writeQuery(quint16 start, const QList<quint16> &words);

} // namespace TouBlocks
