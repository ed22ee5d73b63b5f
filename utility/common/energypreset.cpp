/*
 * Turns the meter's 32-bit energy registers into fixed-point text and back. A decimal count
 * selects a power-of-ten scale, and decoding splits a register value into integer and fraction
 * digits. Presetting parses typed text into a scaled double, tests it against a limits row and
 * packs it into two's-complement bits. checkPreset ties parsing, range test and packing together
 * for a whole block, and presetWriteQuery turns its bits into a function-10 query text.
 */
#include "energypreset.h"

#include "comm.h"

#include <cmath>

namespace {

constexpr int maxTipDecimals = 3; // beyond it the meter's ranges have no text

// |value| / 10^decimals with that many decimals, exactly.
QString fixedText(quint64 magnitude, int decimals)
{
    // Integer division and remainder keep the text exact: magnitude 12345 with 2 decimals gives
    // 123 and 45, so "123.45"; magnitude 5 gives "0.05", the remainder padded with zeros to the
    // width of decimals.
    const quint64 scale = quint64(decimalScale(decimals));
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text += QLatin1Char('.') +
                QStringLiteral("%1").arg(magnitude % scale, decimals, 10, QLatin1Char('0'));
    return text;
}

QString signedFixedText(qint64 value, int decimals)
{
    // The sign is split off so fixedText only ever sees a magnitude: -2 with 1 decimal becomes
    // "-0.2".
    const QString digits = fixedText(value < 0 ? quint64(-value) : quint64(value), decimals);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

int variantDecimals(const QString &variant)
{
    if (variant == QLatin1String("HF"))
        return 1;
    if (variant == QLatin1String("HD"))
        return 2;
    return -1;
}

qint64 decimalScale(int decimals)
{
    if (decimals < 0)
        return 0;
    qint64 scale = 1;
    // Multiplying stops once scale reaches 2^53, so 16 or more decimals all give 10^16 and the
    // loop cannot overflow qint64.
    for (int i = 0; i < decimals && scale < (qint64(1) << 53); ++i)
        scale *= 10;
    return scale;
}

int energyScale(const QString &variant)
{
    return int(decimalScale(variantDecimals(variant)));
}

QString energyText(quint16 high, quint16 low, bool isSigned, int decimals, const char *unit)
{
    const QString suffix = QString::fromLatin1(unit ? unit : "");
    if (decimals < 0)
        return suffix;
    const quint32 bits = quint32(high) << 16 | low;
    // A signed value takes the 32 bits as two's complement first: high 0xFFFF and low 0xFFFE give
    // -2 signed but 4294967294 unsigned.
    const qint64 value = isSigned ? qint64(qint32(bits)) : qint64(bits);
    return signedFixedText(value, decimals) + suffix;
}

QStringList decodeEnergyBlock(const EnergyBlock &block, const quint16 *words, quint16 count,
                              int decimals)
{
    QStringList texts;
    // The answer must be exactly the block's length and hold two words per value, else no text is
    // decoded.
    if (!words || count != block.count || block.values.size() * 2 > count)
        return texts;
    for (std::size_t k = 0; k < block.values.size(); ++k) {
        const EnergyValue &value = block.values[k];
        texts << energyText(words[2 * k], words[2 * k + 1], value.isSigned, decimals, value.unit);
    }
    return texts;
}

std::optional<PresetLimits> limitsFor(std::span<const PresetLimitsRow> rows, int decimals)
{
    if (decimals < 0)
        return std::nullopt;
    for (const PresetLimitsRow &row : rows) {
        // Rows are tried in table order and the first match wins, so a kAnyDecimals row placed
        // first hides any exact row after it.
        if (row.decimals == decimals || row.decimals == kAnyDecimals)
            return row.limits;
    }
    return std::nullopt;
}

std::optional<double> presetValue(const QString &text, qint64 scale)
{
    if (scale <= 0)
        return std::nullopt;
    bool ok = false;
    const double number = textToNumber(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // Adding 0.5 before floor rounds halves toward plus infinity: "-1.25" with scale 10 gives
    // -12.5, then -12.
    const double value = std::floor(number * double(scale) + 0.5);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool presetInRange(double value, bool isSigned, qint64 limit)
{
    const double low = isSigned ? -double(limit) : 0.0;
    return value >= low && value <= double(limit);
}

// A value of -1 passes through qint64 and qint32 to 0xFFFFFFFF.
quint32 presetBits(double value)
{
    // Callers pass values inside a 32-bit range only.
    return quint32(qint32(qint64(value)));
}

RangeBounds rangeBounds(bool isSigned, qint64 limit, int decimals)
{
    if (decimals < 0)
        return {};
    // Above maxTipDecimals the unsigned range shows only its low end and the signed one nothing.
    if (decimals > maxTipDecimals)
        return isSigned ? RangeBounds{} : RangeBounds{QStringLiteral("0"), QString()};
    // A limit of 999999999 with 1 decimal gives "99999999.9", and the signed low end is the same
    // with a leading '-'.
    const QString high = signedFixedText(limit, decimals);
    return {isSigned ? QLatin1Char('-') + high : QStringLiteral("0"), high};
}

PresetCheck checkPreset(const QStringList &texts, const QList<bool> &isSigned, int decimals,
                        const PresetLimits &limits, const QList<std::optional<quint32>> &asRead)
{
    PresetCheck check;
    const qint64 scale = decimalScale(decimals);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // A value kept from the read is passed through untested, so such an entry is rewritten as
        // it was read.
        if (const std::optional<quint32> kept = asRead.value(i)) {
            check.bits << *kept;
            continue;
        }
        const bool signedEntry = isSigned.value(i);
        const std::optional<double> value = presetValue(texts[i], scale);
        const qint64 limit = signedEntry ? limits.signedLimit : limits.unsignedLimit;
        if (value && presetInRange(*value, signedEntry, limit))
            check.bits << presetBits(*value);
        else
            check.refused << int(i);
    }
    // One refused entry empties all bits, so a caller that writes bits never writes part of a
    // block.
    if (!check.refused.isEmpty())
        check.bits.clear();
    return check;
}

QString presetWriteQuery(int address, quint16 start, const QList<quint32> &bits)
{
    // Each value takes two registers: two values give a register count of 4 and a byte count of 8,
    // the byte count masked to one byte.
    const auto registers = quint32(bits.size() * 2);
    QString text = toHexField(address, 2) + QStringLiteral(",10") + wordToQueryBytes(start) +
                   wordToQueryBytes(registers) + QLatin1Char(',') +
                   toHexField(qint64(registers * 2) & 0xFF, 2);
    for (quint32 value : bits)
        text += dwordToQueryBytes(value);
    return text;
}
