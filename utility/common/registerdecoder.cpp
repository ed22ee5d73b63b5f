#include "registerdecoder.h"

#include "comm.h"
#include "rtulinkbinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QWidget>

#include <utility>

namespace {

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

QWidget *findValueWidget(const QWidget *page, const char *name)
{
    // An empty name would match any child.
    if (!name || !*name)
        return nullptr;
    const QString objectName = QString::fromLatin1(name);
    if (auto *label = page->findChild<QLabel *>(objectName))
        return label;
    return page->findChild<QLineEdit *>(objectName);
}

void setWidgetText(QWidget *widget, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
}

} // namespace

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

QString loadTypeText(const quint16 *words)
{
    const float value = modToFloat(words);
    for (const char letter : {'C', 'L', 'R'}) {
        if (value == float(letter))
            return QString(QLatin1Char(letter));
    }
    return QString();
}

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
    if (!words || width <= 0 || int(row.offset) + width > int(count))
        return {};
    const quint16 *at = words + row.offset;
    const QString unit = QString::fromLatin1(row.unit ? row.unit : "");
    if (row.type == RegisterType::Custom)
        return row.format ? row.format(at) : QString();

    double value = joinedValue(row, at);
    int decimals = row.decimals;
    if (row.exponent >= 0) {
        if (row.exponent >= int(count))
            return {};
        const int exponent = qint16(words[row.exponent]);
        value *= powerOfTen(exponent);
        if (decimals == kByExponent)
            decimals = boundedDecimals(qAbs(exponent));
    }
    if (decimals == kByVariant) {
        if (meterVariant == QLatin1String("HF")) {
            value /= 10.0;
            decimals = 1;
        } else if (meterVariant == QLatin1String("HD")) {
            value /= 100.0;
            decimals = 2;
        } else {
            return unit;
        }
    } else {
        value *= row.scale;
    }
    return QString::number(value, 'f', boundedDecimals(decimals)) + unit;
}

int decodeAnswer(QWidget *page, std::span<const DecoderRow> rows, quint16 start,
                 const quint16 *words, quint16 count)
{
    if (!page || !words)
        return 0;
    QList<std::pair<QWidget *, QString>> texts;
    for (const DecoderRow &row : rows) {
        if (row.start != start || int(row.offset) + rowWidth(row) > int(count) ||
            rowWidth(row) <= 0)
            continue;
        const QString text = formatRow(row, words, count);
        if (QWidget *widget = findValueWidget(page, row.widget))
            texts.append({widget, text});
    }
    for (const auto &[widget, text] : std::as_const(texts))
        setWidgetText(widget, text);
    return int(texts.size());
}

QStringList missingWidgets(const QWidget *page, std::span<const DecoderRow> rows)
{
    QStringList missing;
    for (const DecoderRow &row : rows) {
        if (!page || !findValueWidget(page, row.widget))
            missing.append(QString::fromLatin1(row.widget ? row.widget : ""));
    }
    return missing;
}
