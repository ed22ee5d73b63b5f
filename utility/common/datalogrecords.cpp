/*
 * Turns the meter's raw words into the texts the data-log page shows and exports, and does the
 * record-number arithmetic of a read. Two constant tables map each logged register code to a title
 * and a display format. findRegister picks a table entry from the code, and registerTitle and
 * registerValueText both go through it, so they agree on which codes are known. The window-header
 * and time-stamp decoders read fixed word positions without a length check, so callers must pass
 * enough words. writeExport flattens a finished table into one text before a single
 * SavedFile::write call.
 */
#include "datalogrecords.h"

#include "registerdecoder.h"
#include "rtulinkbinding.h"
#include "savedfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTableWidget>

#include <limits>

namespace DataLogRecords {

namespace {

enum class Format {
    Float,     // float with fixed decimals
    LoadType,  // C, L or R
    SignedE,   // signed 32-bit hundredths, six significant digits
    UnsignedE, // unsigned 32-bit hundredths, six significant digits
};

// One catalogue entry: the untranslated title, translated later in the "DataLog" context; how its
// two words are shown; and the decimals, which only the Float format uses.
struct Register
{
    const char *title;
    Format format;
    int decimals;
};

// Codes 0x0800 + 2k in order.
constexpr Register realTime[] = {
    {QT_TRANSLATE_NOOP("DataLog", "Frequency (Hz)"), Format::Float, 2},
    {QT_TRANSLATE_NOOP("DataLog", "Volts 1N (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts 2N (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts 3N (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts LN Average (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts 12 (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts 23 (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts 31 (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "Volts LL Average (V)"), Format::Float, 1},
    {QT_TRANSLATE_NOOP("DataLog", "I 1 (A)"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "I 2 (A)"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "I 3 (A)"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "I Average (A)"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Watt Total (kW)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Watt 1 (kW)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Watt 2 (kW)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Watt 3 (kW)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VAR Total (kvar)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VAR 1 (kvar)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VAR 2 (kvar)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VAR 3 (kvar)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VA Total (kVA)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VA 1 (kVA)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VA 2 (kVA)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "VA 3 (kVA)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Pwr Factor Total"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Pwr Factor 1"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Pwr Factor 2"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Pwr Factor 3"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Load Type"), Format::LoadType, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Dmd Watt Total (kW)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Dmd VAR Total (kvar)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Dmd VA Total (kVA)"), Format::Float, 4},
    {QT_TRANSLATE_NOOP("DataLog", "Dmd I 1 (A)"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Dmd I 2 (A)"), Format::Float, 3},
    {QT_TRANSLATE_NOOP("DataLog", "Dmd I 3 (A)"), Format::Float, 3},
};

// Codes 0x0900 + 2k in order.
constexpr Register energy[] = {
    {QT_TRANSLATE_NOOP("DataLog", "Ep_combi_total (kWh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_combi_T1 (kWh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_combi_T2 (kWh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_combi_T3 (kWh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_combi_T4 (kWh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_imp_total (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_imp_T1 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_imp_T2 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_imp_T3 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_imp_T4 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_exp_total (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_exp_T1 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_exp_T2 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_exp_T3 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Ep_exp_T4 (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi1_total (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi1_T1 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi1_T2 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi1_T3 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi1_T4 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi2_total (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi2_T1 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi2_T2 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi2_T3 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_combi2_T4 (kvarh)"), Format::SignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_Q1_total (kvarh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_Q2_total (kvarh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_Q3_total (kvarh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Eq_Q4_total (kvarh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Es_imp_total (kWh)"), Format::UnsignedE, 0},
    {QT_TRANSLATE_NOOP("DataLog", "Es_exp_total (kWh)"), Format::UnsignedE, 0},
};

// Maps a code to a table entry by position, two codes per entry: even codes from 0x0800 index
// realTime and even codes from 0x0900 index energy. For example 0x0806 gives index 3, "Volts 3N
// (V)", and 0x0902 gives energy index 1. Odd codes, codes below 0x0800 and codes past either
// table's end, such as 0x0848, give null.
const Register *findRegister(int code)
{
    if (code % 2 != 0)
        return nullptr;
    const int realTimeIndex = (code - 0x0800) / 2;
    if (code >= 0x0800 && realTimeIndex < int(std::size(realTime)))
        return &realTime[realTimeIndex];
    const int energyIndex = (code - 0x0900) / 2;
    if (code >= 0x0900 && energyIndex < int(std::size(energy)))
        return &energy[energyIndex];
    return nullptr;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString registerTitle(int code)
{
    const Register *reg = findRegister(code);
    return reg ? QCoreApplication::translate("DataLog", reg->title) : QString();
}

// Float values are rounded to the entry's decimals, so frequency shows two places and currents
// three. Both energy formats divide the 32-bit value by 100 and keep six significant digits, so
// 12345678 hundredths gives 123457. UnsignedE casts modToLong's result to quint32 before dividing,
// while SignedE keeps its sign.
QString registerValueText(int code, const quint16 *words)
{
    const Register *reg = findRegister(code);
    if (!reg || !words)
        return {};
    switch (reg->format) {
    case Format::Float:
        return QString::number(double(modToFloat(words)), 'f', reg->decimals);
    case Format::LoadType:
        return loadTypeText(words);
    case Format::SignedE:
        return QString::number(double(modToLong(words)) / 100.0, 'g', 6);
    case Format::UnsignedE:
        return QString::number(double(quint32(modToLong(words))) / 100.0, 'g', 6);
    }
    return {};
}

// Each word holds two byte fields. Word 0 gives the year as its high byte plus 2000 and the month
// as its low byte, word 1 gives the day and hour, and word 2 gives the minute and second. A byte
// out of range is printed as it is, so a month byte of 13 gives "13".
QString timeStampText(const quint16 *words)
{
    if (!words)
        return {};
    return QString::number((words[0] >> 8) + 2000) + QLatin1Char('-') + twoDigits(words[0] & 0xFF) +
           QLatin1Char('-') + twoDigits(words[1] >> 8) + QLatin1Char(' ') +
           twoDigits(words[1] & 0xFF) + QLatin1Char(':') + twoDigits(words[2] >> 8) +
           QLatin1Char(':') + twoDigits(words[2] & 0xFF);
}

// Negative durations show as 00:00:00. Example: 3725000 ms is 3725 s, which gives 01:02:05.
QString durationText(qint64 ms)
{
    const qint64 s = qMax<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The first record number joins word 1 as the high half with word 2, then reinterprets the 32 bits
// as signed, so 0xFFFF and 0xFFFF give -1.
WindowHeader windowHeader(const quint16 *words)
{
    return {words[0] >> 8, qint32(quint32(words[1]) << 16 | words[2]), words[3] & 0xFF,
            words[3] >> 8};
}

// The subtraction runs in 64 bits, so a last value near the lowest record number cannot wrap.
// Example: first 1, last 100 and count 50 give max(51, 1) = 51, the 50 records 51 to 100. With
// count 200 the start is raised to first, 1.
qint32 newestStart(qint32 first, qint32 last, int count)
{
    const qint64 start = qMax(qint64(last) - (count - 1), qint64(first));
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), start,
                         qint64(std::numeric_limits<qint32>::max())));
}

// Works in 64 bits and gives none rather than wrapping. Record 2147483647 with step 1 gives none,
// and so does a negative step that goes below the lowest record number.
std::optional<qint32> recordAfter(qint32 record, qint64 step)
{
    const qint64 next = qint64(record) + step;
    if (next > std::numeric_limits<qint32>::max() || next < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(next);
}

// Word 0 is the used-word count. The codes sit at the odd positions 1, 3, 5 and so on, and the
// word after each code is skipped. The loop stops before used, so a count of 4 gives the codes at
// words 1 and 3, and a count of 5 gives the same two. A null pointer or fewer than ListWords words
// give an empty list.
QList<int> listCodes(const quint16 *words, int count)
{
    QList<int> codes;
    if (!words || count < ListWords)
        return codes;
    // At most 58 pairs fit the 117 slots.
    const int used = qMin<int>(words[0], ListSlots - 1);
    for (int i = 1; i < used; i += 2)
        codes.append(words[i]);
    return codes;
}

// Only the last three characters count, compared without regard to case. "Log.CSV" gives ",", and
// even a name with no dot, such as "logtxt", gives a TAB.
QString separatorOf(const QString &fileName)
{
    const QString tail = fileName.right(3).toLower();
    if (tail == QLatin1String("csv"))
        return QStringLiteral(",");
    if (tail == QLatin1String("txt"))
        return QStringLiteral("\t");
    return {};
}

// An empty name stays empty, and a name that already ends in txt or csv is returned as it is.
// Otherwise the suffix follows the filter: "log" with a filter containing "*.csv" gives "log.csv",
// and with any other filter it gives "log.txt".
QString exportFileName(const QString &chosen, const QString &selectedFilter)
{
    if (chosen.isEmpty() || !separatorOf(chosen).isEmpty())
        return chosen;
    const QString suffix = selectedFilter.contains(QLatin1String("*.csv")) ? QStringLiteral(".csv")
                                                                           : QStringLiteral(".txt");
    return chosen + suffix;
}

// The whole text is built in memory first, so nothing is written when the name fails the separator
// check. A header or cell with no item becomes an empty field, so every line has the same field
// count. A non-empty reason from SavedFile::write is passed on as the error.
bool writeExport(const QString &fileName, const QString &description, const QTableWidget &table,
                 QString *error)
{
    const QString separator = separatorOf(fileName);
    if (separator.isEmpty()) {
        if (error)
            *error =
                QCoreApplication::translate("DataLog", "The file name must end in txt or csv.");
        return false;
    }
    QString out;
    out += description + QLatin1Char('\n') + QLatin1Char('\n');
    const int columns = table.columnCount();
    QStringList fields;
    fields.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem *header = table.horizontalHeaderItem(c);
        fields << (header ? header->text() : QString());
    }
    out += fields.join(separator) + QLatin1Char('\n');
    for (int r = 0; r < table.rowCount(); ++r) {
        fields.clear();
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem *cell = table.item(r, c);
            fields << (cell ? cell->text() : QString());
        }
        out += fields.join(separator) + QLatin1Char('\n');
    }
    const QString reason = SavedFile::write(fileName, out.toUtf8(), true);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

} // namespace DataLogRecords
