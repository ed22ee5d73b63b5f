#include "generalsettingsblock.h"

#include "comm.h"

#include <algorithm>
#include <cmath>

QString blockWriteQuery(int address, quint16 start, std::span<const quint16> words)
{
    const auto count = quint32(words.size());
    QString text = toHexField(address, 2) + QStringLiteral(",10") + wordToQueryBytes(start) +
                   wordToQueryBytes(count) + QLatin1Char(',') + toHexField(2 * count, 2);
    for (quint16 word : words)
        text += wordToQueryBytes(word);
    return text;
}

QString blockReadQuery(int address, const GeneralSettingsLayout &layout)
{
    return toHexField(address, 2) + QStringLiteral(",03") + wordToQueryBytes(layout.blockStart) +
           wordToQueryBytes(quint32(layout.blockWords));
}

std::optional<quint32> parseFieldText(const BlockField &field, const QString &text)
{
    QString trimmed = text.trimmed();
    if (field.unit) {
        while (!trimmed.isEmpty() && !trimmed.back().isDigit())
            trimmed.chop(1);
        trimmed = trimmed.trimmed();
    }
    if (trimmed.isEmpty())
        return std::nullopt;
    // Digits with at most one point: no sign, no exponent, no unit.
    int points = 0;
    for (QChar c : trimmed) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const bool tenths =
        field.kind == BlockFieldKind::Tenths16 || field.kind == BlockFieldKind::Tenths32;
    if (points > (tenths ? 1 : 0) || trimmed == QLatin1String("."))
        return std::nullopt;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Half a tenth rounds up.
    const double units = std::floor((tenths ? number * 10.0 : number) + 0.5);
    if (units < double(field.low) || units > double(field.high))
        return std::nullopt;
    const auto value = quint32(units);
    if (!field.codes.empty() &&
        std::find(field.codes.begin(), field.codes.end(), value) == field.codes.end())
        return std::nullopt;
    return value;
}

quint16 addressWriteRegister(const GeneralSettingsLayout &layout)
{
    if (layout.addressRegister != 0)
        return layout.addressRegister;
    return quint16(layout.blockStart + layout.writes.front().firstWord);
}

bool writeApplies(const BlockWrite &write, bool sealed)
{
    return write.when == WriteWhen::Always || (write.when == WriteWhen::Sealed) == sealed;
}

QStringList updateQueries(const GeneralSettingsLayout &layout, std::span<const quint16> image,
                          bool sealed, int oldAddress, int newAddress)
{
    QStringList queries;
    bool first = true;
    for (const BlockWrite &write : layout.writes) {
        if (!writeApplies(write, sealed))
            continue;
        const auto words = image.subspan(std::size_t(write.firstWord), std::size_t(write.count));
        const quint16 start =
            first ? addressWriteRegister(layout) : quint16(layout.blockStart + write.firstWord);
        queries << blockWriteQuery(first ? oldAddress : newAddress, start, words);
        first = false;
    }
    queries << blockReadQuery(newAddress, layout);
    return queries;
}

std::array<quint16, 2> packScanItems(const ScanSet &set, bool allowSplitPhase, int wiringMethod,
                                     const std::function<bool(const char *)> &checked)
{
    std::array<quint16, 2> words{};
    for (const ScanItem &item : set.items) {
        if (item.splitPhase && !allowSplitPhase)
            continue;
        if (item.wiring && wiringIn(item.wiring->clearedFor, wiringMethod))
            continue;
        if (checked(item.widget))
            words[std::size_t(item.word)] |= quint16(1u << item.bit);
    }
    return words;
}
