/*
 * Reads the simulated meter's logged request lines. parseLoggedWrite turns one function-16 line
 * into its address, start register and words. blockWrites keeps the writes that overlap a register
 * block, and wordsNotAsExpected and blockAfterWrites check or apply them word by word, indexing
 * each word by its offset from blockStart. requestFollowed tells whether an exchange is over by
 * finding a later request.
 */
#include "requestlog.h"

bool requestFollowed(const QStringList &requests, const QString &prefix)
{
    // Stopping one short of the end means a match in the last request never counts, since nothing
    // has been logged after it yet.
    for (qsizetype i = 0; i + 1 < requests.size(); ++i) {
        if (requests.at(i).startsWith(prefix))
            return true;
    }
    return false;
}

std::optional<LoggedWrite> parseLoggedWrite(const QString &request)
{
    const QStringList bytes = request.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Fields are address, function, start high and low, count high and low, byte count, then two
    // per word; the byte count at index 6 is not read.
    if (bytes.size() < 7 || bytes.at(1) != QLatin1String("10"))
        return std::nullopt;
    const auto byte = [&bytes](qsizetype i) { return quint16(bytes.at(i).toUInt(nullptr, 16)); };
    LoggedWrite write{byte(0), quint16(byte(2) << 8 | byte(3)), {}};
    const int count = byte(4) << 8 | byte(5);
    // For "01 10 02 03 00 0D ..." the count is 13, so 33 fields are needed; the check bytes after
    // them are ignored.
    if (bytes.size() < 7 + 2 * count)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        write.words << quint16(byte(7 + 2 * i) << 8 | byte(8 + 2 * i));
    return write;
}

QList<LoggedWrite> blockWrites(const QStringList &requests, quint16 blockStart,
                               qsizetype blockWords)
{
    QList<LoggedWrite> writes;
    for (const QString &request : requests) {
        const std::optional<LoggedWrite> write = parseLoggedWrite(request);
        // Any overlap counts: a two-word write at 0x0400 reaches a block starting at 0x0401, since
        // 0x0402 > 0x0401.
        if (write && write->start + write->words.size() > blockStart &&
            write->start < blockStart + blockWords)
            writes << *write;
    }
    return writes;
}

QStringList wordsNotAsExpected(const QList<LoggedWrite> &writes, quint16 blockStart,
                               const QList<quint16> &expected)
{
    QStringList wrong;
    for (const LoggedWrite &write : writes) {
        for (qsizetype i = 0; i < write.words.size(); ++i) {
            const qsizetype word = write.start - blockStart + i;
            if (word < 0 || word >= expected.size())
                wrong << QStringLiteral("word %1 written %2, outside the block")
                             .arg(word)
                             .arg(write.words.at(i));
            else if (write.words.at(i) != expected.at(word))
                wrong << QStringLiteral("word %1 written %2, expected %3")
                             .arg(word)
                             .arg(write.words.at(i))
                             .arg(expected.at(word));
        }
    }
    return wrong;
}

QList<quint16> blockAfterWrites(QList<quint16> held, const QList<LoggedWrite> &writes,
                                quint16 blockStart)
{
    for (const LoggedWrite &write : writes) {
        for (qsizetype i = 0; i < write.words.size(); ++i) {
            // Writes apply in order, so a later write to a word wins; words outside the block are
            // dropped.
            const qsizetype word = write.start - blockStart + i;
            if (word >= 0 && word < held.size())
                held[word] = write.words.at(i);
        }
    }
    return held;
}
