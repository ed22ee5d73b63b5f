// The simulated meter's request log as tests read it: whether an exchange is over, and the
// writes an update sent, word by word.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Whether a request beginning with prefix is among requests with another one after it, so that
// its exchange (answer or time-out) is over.
bool requestFollowed(const QStringList &requests, const QString &prefix);

// A function-16 request as the simulator logs it: "01 10 02 03 00 0D 1A ..." with its check
// bytes.
struct LoggedWrite
{
    int address = 0;
    quint16 start = 0;
    QList<quint16> words;
};

// Nothing for another function or a request cut short.
std::optional<LoggedWrite> parseLoggedWrite(const QString &request);

// The writes among requests that reach into the block of blockWords words from blockStart, in
// the order sent.
QList<LoggedWrite> blockWrites(const QStringList &requests, quint16 blockStart,
                               qsizetype blockWords);

// Each block word the writes carry other than expected (the whole block from blockStart), as
// "word 5 written 0, expected 1"; a word outside the block counts too.
QStringList wordsNotAsExpected(const QList<LoggedWrite> &writes, quint16 blockStart,
                               const QList<quint16> &expected);

// The block held, with each word the writes carry as they carry it.
QList<quint16> blockAfterWrites(QList<quint16> held, const QList<LoggedWrite> &writes,
                                quint16 blockStart);
