#include "energypreset.h"

#include "comm.h"

#include <cmath>

int energyScale(const QString &variant)
{
    if (variant == QLatin1String("HF"))
        return 10;
    if (variant == QLatin1String("HD"))
        return 100;
    return 0;
}

std::optional<double> presetValue(const QString &text, int scale)
{
    if (scale <= 0)
        return std::nullopt;
    bool ok = false;
    const double number = textToNumber(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const double value = std::floor(number * scale + 0.5);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool presetInRange(double value, bool isSigned, qint64 limit)
{
    const double low = isSigned ? -double(limit) : 0.0;
    return value >= low && value <= double(limit);
}

quint32 presetBits(double value)
{
    // Callers pass values inside a 32-bit range only.
    return quint32(qint32(qint64(value)));
}
