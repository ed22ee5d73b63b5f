// Small helpers of the Orvex 7200 page tests: answers built from words, label texts and
// visibility by object name.
#pragma once

#include "meterpage.h"

#include <QLabel>
#include <QList>
#include <QString>

#include <bit>

namespace pagetesting {

using Words = QList<quint16>;

inline Words floatWords(float value)
{
    const auto bits = std::bit_cast<quint32>(value);
    return {quint16(bits >> 16), quint16(bits & 0xFFFF)};
}

// An answer of count zero words with the given words placed at offset.
inline Words answer(int count, int offset, const Words &at)
{
    Words words(count, 0);
    for (int i = 0; i < at.size() && offset + i < count; ++i)
        words[offset + i] = at[i];
    return words;
}

inline QString labelText(const QWidget &page, const QString &name)
{
    const auto *label = page.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

inline bool shown(const QWidget &page, const QString &name)
{
    const auto *widget = page.findChild<QWidget *>(name);
    return widget && !widget->isHidden();
}

inline void feed(MeterPage &page, quint16 start, const Words &words)
{
    page.handleF03Response(start, words.constData(), quint16(words.size()));
}

} // namespace pagetesting

using namespace pagetesting;
