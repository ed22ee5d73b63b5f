/*
 * Parses a whole number by the header's rules: digits before an optional point, only zeros after
 * it, and nothing above largest.
 */
#include "wholenumber.h"

std::optional<quint32> parseWholeNumber(QStringView text, quint32 largest)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QStringView digits = point < 0 ? text : text.first(point);
    if (digits.isEmpty())
        return std::nullopt;
    // A point with nothing after it also passes: "12." gives 12.
    if (point >= 0) {
        for (const QChar c : text.sliced(point + 1)) {
            if (c != QLatin1Char('0'))
                return std::nullopt;
        }
    }
    quint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Checked at every digit, so leading zeros pass and nothing overflows.
        value = value * 10 + quint64(c.unicode() - u'0');
        if (value > largest)
            return std::nullopt;
    }
    return quint32(value);
}
