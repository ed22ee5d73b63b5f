// The register words a queued write carries: the query text "AA,10,SS,SS,NN,NN,BB," followed by
// two hex bytes a word, high byte first.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

inline QList<quint16> writtenWords(const QString &write)
{
    const QStringList fields = write.split(QLatin1Char(','));
    QList<quint16> words;
    for (qsizetype i = 7; i + 1 < fields.size(); i += 2)
        words << quint16(fields[i].toUInt(nullptr, 16) << 8 | fields[i + 1].toUInt(nullptr, 16));
    return words;
}
