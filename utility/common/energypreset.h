// The energy blocks of the meters and their presetting, as data: a block layout (start
// register, registers read, which values are signed, their units, the page's labels and the
// dialog's edits) drives the texts a page shows, the dialog's pre-fill, the range test and the
// words written. What differs between the utilities (decimals, limits, names) is in tables.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// --- resolution --------------------------------------------------------------------------------

// Decimal places of the Orvex 7100's energy counts by meter variant: 1 for "HF" (tenths), 2 for
// "HD" (hundredths), -1 (unknown: nothing can be shown or written) for any other text.
int variantDecimals(const QString &variant);

// Register units per unit typed: 10^decimals; 0 for negative decimals.
qint64 decimalScale(int decimals);

// The same for the meter variant: 10 for "HF", 100 for "HD", 0 for any other text.
int energyScale(const QString &variant);

// --- block layout ------------------------------------------------------------------------------

// One 32-bit value of a block, high word first.
struct EnergyValue
{
    const char *label; // the page's value label
    const char *edit;  // the presetting dialog's edit
    bool isSigned;     // two's complement, else 0 to 2^32 - 1
    const char *unit;  // appended to the shown number as is (" kWh")
    // What the meter must have for the value to be shown (its label, its edit and their
    // captions), in the utility's own code; 0: shown on every meter.
    quint8 shownWhen = 0;
};

// A block as the meter keeps it: value k lies in words 2k and 2k + 1 from start; count may
// cover words after the values that are read but not shown.
struct EnergyBlock
{
    quint16 start;
    quint16 count;
    std::span<const EnergyValue> values;
    // A block a preset writes: what it carries, as the dialog or page calls it (context
    // EnergyPresetDialog), the write report's name of it.
    const char *name = nullptr;
};

// The month block the presetting dialogs of the Orvex 7100 and Orvex 5100 write.
inline constexpr const char *currentMonthBlockName =
    QT_TRANSLATE_NOOP("EnergyPresetDialog", "Current Month energy data");

// The shown text of one value: the 32 bits divided by 10^decimals with that many decimals
// (exact, '.' as the point, '-' for a negative value), then the unit; the unit alone when
// decimals is negative.
QString energyText(quint16 high, quint16 low, bool isSigned, int decimals, const char *unit);

// Bits of value k of a block whose first word is at words[0] (high word first).
inline quint32 energyBits(const quint16 *words, std::size_t k)
{
    return quint32(words[2 * k]) << 16 | words[2 * k + 1];
}

// Texts of all values of the block, in table order, for an answer of count words; empty when
// the answer's count is not the block's.
QStringList decodeEnergyBlock(const EnergyBlock &block, const quint16 *words, quint16 count,
                              int decimals);

// --- presetting ----------------------------------------------------------------------------

// Largest register value that an entry may come to, for either kind (signed entries lie in
// [-signedLimit, signedLimit], unsigned ones in [0, unsignedLimit]).
struct PresetLimits
{
    qint64 signedLimit;
    qint64 unsignedLimit;
};

// The limits that hold for the meter's decimals (kAnyDecimals: whatever they are).
inline constexpr int kAnyDecimals = -2;
struct PresetLimitsRow
{
    int decimals;
    PresetLimits limits;
};

// nullopt when no row holds for these decimals: nothing can be written then.
std::optional<PresetLimits> limitsFor(std::span<const PresetLimitsRow> rows, int decimals);

// One function-03 read of a month that the meter keeps in several blocks.
struct EnergyRead
{
    quint16 start;
    quint16 count;
};

// A month read in several answers: the reads in polling order, and the value blocks, each
// decoded from the answer it lies in.
struct EnergyMonthReads
{
    std::span<const EnergyRead> reads;
    std::span<const EnergyBlock> blocks;
};

// A page's month blocks (index: the month selection; the first, the current month, is the one
// preset, all its values in one write) and the limits of its presetting. A meter that keeps a
// month in several blocks lists them in monthReads instead (index: the month selection).
struct EnergyMonths
{
    std::span<const EnergyBlock> months;
    std::span<const PresetLimitsRow> limits;
    std::span<const EnergyMonthReads> monthReads = {};
};

// The register value an entry stands for: the number (trailing unit dropped) times scale,
// rounded half up. nullopt for an empty text, a text without a number, a value that is not
// finite, or scale 0: such an entry must be refused, never written as 0. The value is kept as
// a double, so an entry of any size can still be compared with the limits.
std::optional<double> presetValue(const QString &text, qint64 scale);

// Signed entries lie in [-limit, limit], unsigned ones in [0, limit].
bool presetInRange(double value, bool isSigned, qint64 limit);

// The 32 bits written for a value that passed presetInRange (two's complement when negative).
quint32 presetBits(double value);

// The two numbers of an edit's range tool tip, lowest and highest as typed ("-99999999.9",
// "99999999.9"), from the limit and the decimals. No range (both empty) for negative
// decimals; more than three decimals leave the unsigned range open at the top and give the
// signed one none.
struct RangeBounds
{
    QString low;
    QString high;
    bool isEmpty() const { return low.isEmpty(); }
};
RangeBounds rangeBounds(bool isSigned, qint64 limit, int decimals);

// The entries of one presetting, tested all at once. An entry with a value in asRead (one the
// user cannot see) is not tested: it goes back as it was read.
struct PresetCheck
{
    QList<int> refused;  // indexes of the entries out of range, empty or not a number
    QList<quint32> bits; // the word pairs to write, one per entry (only when none is refused)
};
PresetCheck checkPreset(const QStringList &texts, const QList<bool> &isSigned, int decimals,
                        const PresetLimits &limits,
                        const QList<std::optional<quint32>> &asRead = {});

// One function-10 write of consecutive 32-bit values from start (address, function, start,
// registers, bytes, then each value high word first).
QString presetWriteQuery(int address, quint16 start, const QList<quint32> &bits);
