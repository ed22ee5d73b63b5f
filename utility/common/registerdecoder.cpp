/*
 * Turns the words of a register answer into the texts of a page's labels and line edits, driven by
 * a table of DecoderRow entries. The free functions handle one row: rowWidth gives how many words
 * it reads, formatRow checks that they fit in the answer, joins them by type, applies an optional
 * decimal exponent, then the divisor or the variant scaling, and formats with bounded decimals.
 * RegisterDecoder looks up each row's widget once at construction. decode then formats every
 * matching row of one answer before it sets any text, and shownText reads a widget's current text
 * back.
 */
#include "registerdecoder.h"

#include <algorithm>

#include "comm.h"
#include "formbinding.h"
#include "rtulinkbinding.h"

#include "labelholder.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QWidget>

#include <utility>

namespace {

// Called only for non-Custom rows, since formatRow returns early for Custom. ULong reinterprets
// the signed join, so words 0xFFFF 0xFFFF give 4294967295 rather than -1.
double joinedValue(const DecoderRow &row, const quint16 *at)
{
    switch (row.type) {
    case RegisterType::Float:
        return double(modToFloat(at));
    case RegisterType::Long:
        return double(modToLong(at));
    case RegisterType::ULong:
        return double(quint32(modToLong(at)));
    case RegisterType::Word:
        return double(at[0]);
    case RegisterType::SWord:
        return double(qint16(at[0]));
    case RegisterType::Custom:
        break;
    }
    return 0.0;
}

} // namespace

// For exponent -2 the loop runs twice with 0.1 and gives 0.01; for 0 it does not run and gives
// 1.0.
double powerOfTen(int exponent)
{
    // Past 400 steps the product no longer changes (0 or infinity).
    const int steps = qMin(qAbs(exponent), 400);
    const double factor = exponent > 0 ? 10.0 : 0.1;
    double value = 1.0;
    for (int i = 0; i < steps; ++i)
        value *= factor;
    return value;
}

int boundedDecimals(int decimals)
{
    return qBound(0, decimals, kMaxDecimals);
}

// The comparison is exact, so a float a fraction away from a letter's code gives an empty text.
QString loadTypeText(const quint16 *words)
{
    const float value = modToFloat(words);
    for (const char letter : {'C', 'L', 'R'}) {
        if (value == float(letter))
            return QString(QLatin1Char(letter));
    }
    return QString();
}

// Both start and count must match; the same start with a different count is not found.
bool containsBlock(std::span<const RegisterBlock> blocks, quint16 start, quint16 count)
{
    return std::any_of(blocks.begin(), blocks.end(), [start, count](const RegisterBlock &block) {
        return block.start == start && block.count == count;
    });
}

std::vector<DecoderRow> joinRows(std::initializer_list<std::span<const DecoderRow>> parts)
{
    std::vector<DecoderRow> rows;
    for (std::span<const DecoderRow> part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// A Custom row left with width 0 is never shown, because formatRow and decode both skip widths of
// 0 or less.
int rowWidth(const DecoderRow &row)
{
    switch (row.type) {
    case RegisterType::Float:
    case RegisterType::Long:
    case RegisterType::ULong:
        return 2;
    case RegisterType::Word:
    case RegisterType::SWord:
        return 1;
    case RegisterType::Custom:
        return row.width;
    }
    return 0;
}

QString formatRow(const DecoderRow &row, const quint16 *words, quint16 count)
{
    const int width = rowWidth(row);
    // Example: offset 3 and width 2 in a 4-word answer need words 3 and 4, and 5 > 4 gives a null
    // text.
    if (!words || width <= 0 || int(row.offset) + width > int(count))
        return {};
    const quint16 *at = words + row.offset;
    const QString unit = QString::fromLatin1(row.unit ? row.unit : "");
    if (row.type == RegisterType::Custom)
        return row.format ? row.format(at) : QString();

    double value = joinedValue(row, at);
    int decimals = row.decimals;
    // The exponent word must also lie inside the answer. Example: it holds 0xFFFD, read as -3, and
    // 12345 becomes 12.345; with kByExponent the decimals become 3.
    if (row.exponent >= 0) {
        if (row.exponent >= int(count))
            return {};
        const int exponent = qint16(words[row.exponent]);
        value *= powerOfTen(exponent);
        if (decimals == kByExponent)
            decimals = boundedDecimals(qAbs(exponent));
    }
    // Variant scaling replaces the divisor. With "HF", 1234 gives "123.4" followed by the unit.
    if (decimals == kByVariant) {
        if (meterVariant == QLatin1String("HF")) {
            value /= 10.0;
            decimals = 1;
        } else if (meterVariant == QLatin1String("HD")) {
            value /= 100.0;
            decimals = 2;
        } else {
            // With an unknown variant the result is the unit alone, not a null text.
            return unit;
        }
    } else {
        value /= row.divisor;
    }
    // Bounded again because table decimals pass through unchecked. kByExponent on a row without an
    // exponent stays -2 and becomes 0 here.
    return QString::number(value, 'f', boundedDecimals(decimals)) + unit;
}

RegisterDecoder::RegisterDecoder(FormBinding &binding, std::span<const DecoderRow> rows)
{
    targets.reserve(rows.size());
    for (const DecoderRow &row : rows) {
        const QByteArray name(row.widget ? row.widget : "");
        auto *label = binding.optional<QLabel>(name);
        // The label is tried first; a line edit is looked up only when no label has the name.
        auto *edit = label ? nullptr : binding.optional<QLineEdit>(name);
        if (!label && !edit) {
            binding.noteMissing(name);
            continue;
        }
        // A new value that fits where the old one was repaints its label and lays out nothing.
        if (label)
            LabelHolder::hold(label);
        // The row is copied into the target, but its unit, widget and format still point into the
        // table's data.
        targets.push_back({row, label, edit});
    }
}

int RegisterDecoder::decode(quint16 start, const quint16 *words, quint16 count) const
{
    if (!words)
        return 0;
    // Texts are collected first, so no widget changes until every row of the answer has been
    // formatted.
    QList<std::pair<const Target *, QString>> texts;
    for (const Target &target : targets) {
        const DecoderRow &row = target.row;
        // This is the same fit test formatRow makes. A row whose exponent word lies outside the
        // answer still passes here, so its widget is set to an empty text and counted.
        if (row.start != start || rowWidth(row) <= 0 ||
            int(row.offset) + rowWidth(row) > int(count))
            continue;
        texts.append({&target, formatRow(row, words, count)});
    }
    for (const auto &[target, text] : std::as_const(texts)) {
        if (target->label)
            target->label->setText(text);
        else
            target->edit->setText(text);
    }
    return int(texts.size());
}

QString RegisterDecoder::shownText(const char *widget) const
{
    // The first bound row with a matching name wins.
    for (const Target &target : targets) {
        if (qstrcmp(target.row.widget, widget) == 0)
            return target.label ? target.label->text() : target.edit->text();
    }
    return {};
}
