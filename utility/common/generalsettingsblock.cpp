/*
 * Turns the general settings layout tables into query texts and register values: block reads and
 * writes as query strings, line-edit text as register units, and scan-item check states as the two
 * display-item words. updateQueries() keeps the writes that apply to the seal status. It sends the
 * first of them to the old address at the address register and the rest to the new address. It
 * ends with a read of the whole block at the new address.
 */
#include "generalsettingsblock.h"

#include "comm.h"
#include "wholenumber.h"

#include <algorithm>
#include <cmath>

QString blockWriteQuery(int address, quint16 start, std::span<const quint16> words)
{
    // The byte count is twice the word count; for example, two words from 0x0200 give start
    // 0x0200, count 2, byte count 4, then the two words.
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
    // For a field with a unit, characters are chopped from the end until a digit shows, so "50 V"
    // becomes "50" and "50." becomes "50". Whole-number kinds then go to parseWholeNumber with the
    // field's capacity.
    QString trimmed = text.trimmed();
    if (field.unit) {
        while (!trimmed.isEmpty() && !trimmed.back().isDigit())
            trimmed.chop(1);
        trimmed = trimmed.trimmed();
    }
    if (field.kind != BlockFieldKind::Tenths16 && field.kind != BlockFieldKind::Tenths32)
        return parseWholeNumber(trimmed, fieldCapacity(field));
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
    // A lone point holds no digit.
    if (points > 1 || trimmed == QLatin1String("."))
        return std::nullopt;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Half a tenth rounds up.
    const double units = std::floor(number * 10.0 + 0.5);
    // Tenths16 takes at most 65535 tenths: "6553.5" passes, while "6553.6" gives 65536 and is
    // refused.
    if (units > double(fieldCapacity(field)))
        return std::nullopt;
    return quint32(units);
}

quint32 fieldCapacity(const BlockField &field)
{
    // Tenths32 spans two words; every other line-edit kind fits one word.
    return field.kind == BlockFieldKind::Tenths32 ? 0xFFFFFFFFu : 0xFFFFu;
}

bool holdsValue(BlockFieldKind kind)
{
    switch (kind) {
    case BlockFieldKind::Spin:
    case BlockFieldKind::Index:
    case BlockFieldKind::NumberText:
    case BlockFieldKind::Coded:
    case BlockFieldKind::Combi:
    case BlockFieldKind::Radios:
    case BlockFieldKind::RadioPair:
    case BlockFieldKind::Integer:
    case BlockFieldKind::Tenths16:
    case BlockFieldKind::Tenths32:
        return true;
    case BlockFieldKind::Bit0:
    case BlockFieldKind::Bits:
    case BlockFieldKind::Flag:
    case BlockFieldKind::Permission:
    case BlockFieldKind::ScanItems:
    case BlockFieldKind::Zero:
        return false;
    }
    return false;
}

quint16 addressWriteRegister(const GeneralSettingsLayout &layout)
{
    // With no explicit address register, the address goes to the block word where the first write
    // starts. The layout must then hold at least one write.
    if (layout.addressRegister != 0)
        return layout.addressRegister;
    return quint16(layout.blockStart + layout.writes.front().firstWord);
}

bool writeApplies(const BlockWrite &write, bool sealed)
{
    // Always matches both statuses; otherwise Sealed matches only a sealed meter and Unsealed only
    // an unsealed one.
    return write.when == WriteWhen::Always || (write.when == WriteWhen::Sealed) == sealed;
}

bool wordWritten(const GeneralSettingsLayout &layout, int word, bool sealed)
{
    return std::any_of(layout.writes.begin(), layout.writes.end(), [&](const BlockWrite &write) {
        // Half-open range: a write of count 3 from word 4 covers words 4, 5 and 6.
        return writeApplies(write, sealed) && word >= write.firstWord &&
               word < write.firstWord + write.count;
    });
}

QStringList updateQueries(const GeneralSettingsLayout &layout, std::span<const quint16> image,
                          bool sealed, int oldAddress, int newAddress)
{
    QStringList queries;
    bool first = true;
    for (const BlockWrite &write : layout.writes) {
        if (!writeApplies(write, sealed))
            continue;
        // The image must hold at least firstWord + count words for every write that applies.
        const auto words = image.subspan(std::size_t(write.firstWord), std::size_t(write.count));
        // The first write that applies goes to the old address, where the meter still answers.
        // Every later write, and the closing block read, use the new address.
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
    // Both words start at zero, so a skipped or unchecked item leaves its bit 0. Example: item
    // word 1, bit 3, checked, sets words[1] to 0x0008.
    std::array<quint16, 2> words{};
    for (const ScanItem &item : set.items) {
        if (item.splitPhase && !allowSplitPhase)
            continue;
        // An item whose rule clears it for this wiring method is never set, whatever its box
        // shows.
        if (item.wiring && wiringIn(item.wiring->clearedFor, wiringMethod))
            continue;
        if (checked(item.widget))
            words[std::size_t(item.word)] |= quint16(1u << item.bit);
    }
    return words;
}
