/*
 * Converts between the meter's time-of-use register words and what the time-of-use pages show and
 * send. It turns rows of three words into table texts, parses those texts back into words, maps
 * the weekend word to seven check boxes and the error-flag words to messages, and builds the read
 * and write query texts for a block. writtenBlocks fixes the order of the seven written blocks,
 * and callers pair their data with it by index. encodeRows carries unused rows through as read, so
 * rows the meter ignores are written back unchanged.
 */
#include "toublocks.h"

#include "comm.h"
#include "wholenumber.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace TouBlocks {

namespace {

// Row 0 holds the messages for bits 0 to 7 of the setting-error word, and row 1 those of the
// schedule-error word. errorText indexes it as [word][bit]. QT_TRANSLATE_NOOP only marks the
// texts, so they are translated when errorText uses them.
const char *const errorMessages[2][8] = {
    {
        QT_TRANSLATE_NOOP("TOUSettings", "Tariff number out of range!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Segment number out of range!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Schedule number out of range!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Season number out of range!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Season setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Holiday number out of range!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Holiday setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "Weekend setting error!\n"),
    },
    {
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 1 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 2 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 3 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 4 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 5 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 6 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 7 setting error!\n"),
        QT_TRANSLATE_NOOP("TOUSettings", "TOU schedule # 8 setting error!"),
    },
};

QChar separatorOf(RowKind kind)
{
    // Must agree with the separators in parseRow's two patterns, or a row that rowText writes
    // would not parse back.
    return kind == RowKind::Segment ? QLatin1Char(':') : QLatin1Char('-');
}

QString padded(quint16 value)
{
    // Field width 2 is a minimum: 5 gives "05", while 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QList<Block> writtenBlocks()
{
    // The order is parameters, seasons, the four schedule blocks, then holidays. The page pairs
    // blocks[i] with the i-th list that blockWords builds, so both must keep this order.
    QList<Block> blocks{parameters, seasons};
    for (const Block &block : schedules)
        blocks.append(block);
    blocks.append(holidays);
    return blocks;
}

QString rowText(RowKind kind, const quint16 *words)
{
    // For a segment, words {8, 5, 2} give "08:05,2". For a date, {3, 21, 2} give "03-21,2".
    return padded(words[0]) + separatorOf(kind) + padded(words[1]) + QLatin1Char(',') +
           QString::number(words[2]);
}

std::optional<RowWords> parseRow(RowKind kind, const QString &text)
{
    const QString row = text.trimmed();
    // The text is trimmed first, so a row of blanks also counts as the unused row.
    if (row.isEmpty())
        return RowWords{0, 0, 0};
    // The form's separators; each number between them is read as any whole-number field.
    static const QRegularExpression segment(QStringLiteral("^([^:,]*):([^:,]*),([^:,]*)$"));
    // Each capture excludes both the separator and the comma, so a text with a second separator or
    // comma, such as "08:05:00,2", does not match.
    static const QRegularExpression date(QStringLiteral("^([^-,]*)-([^-,]*),([^-,]*)$"));
    const QRegularExpressionMatch match = (kind == RowKind::Segment ? segment : date).match(row);
    if (!match.hasMatch())
        return std::nullopt;
    RowWords words{};
    for (int i = 0; i < rowWords; ++i) {
        // 0xFFFF is passed as the largest value, so the quint16 cast below keeps every value that
        // is accepted.
        const std::optional<quint32> value = parseWholeNumber(match.capturedView(i + 1), 0xFFFF);
        if (!value)
            return std::nullopt;
        words[i] = quint16(*value);
    }
    return words;
}

QStringList rowTexts(RowKind kind, const quint16 *words, int rows)
{
    QStringList texts;
    // Row r starts at word 3r, so words must hold at least 3 × rows words.
    for (int r = 0; r < rows; ++r)
        texts.append(rowText(kind, words + rowWords * r));
    return texts;
}

EncodedRows encodeRows(RowKind kind, const QStringList &texts, int inUse,
                       std::span<const quint16> read)
{
    EncodedRows encoded;
    for (int r = 0; r < texts.size(); ++r) {
        const auto first = std::size_t(rowWords * r);
        // A row at or past inUse is copied from read only when read covers all three of its words.
        // For example, with inUse 3 and 42 words read, rows 3 to 13 go back as read and their
        // texts are never parsed, even if they are malformed. With read empty, every row is
        // parsed.
        if (r >= inUse && first + rowWords <= read.size()) {
            encoded.words.append(
                QList<quint16>(read.begin() + first, read.begin() + first + rowWords));
            continue;
        }
        const std::optional<RowWords> row = parseRow(kind, texts.at(r));
        if (!row) {
            // On failure no partial words are returned. badRow counts from 0.
            encoded.words.clear();
            encoded.badRow = r;
            return encoded;
        }
        encoded.words.append(QList<quint16>(row->begin(), row->end()));
    }
    return encoded;
}

quint16 weekendWord(const std::array<bool, 7> &checked)
{
    quint16 word = 0;
    // A bit is set for each unchecked day. With only Sunday and Saturday checked, bits 0 and 6
    // stay clear, giving 0x3E. With every box checked, the word is 0.
    for (int day = 0; day < 7; ++day) {
        if (!checked[day])
            word |= quint16(1u << day);
    }
    return word;
}

std::array<bool, 7> weekendChecked(quint16 word)
{
    std::array<bool, 7> checked{};
    // This is the inverse of weekendWord. Bits 7 to 15 are ignored.
    for (int day = 0; day < 7; ++day)
        checked[day] = (word & (1u << day)) == 0;
    return checked;
}

QString errorText(quint16 settingErrors, quint16 scheduleErrors)
{
    QString text;
    const quint16 words[2] = {settingErrors, scheduleErrors};
    // Setting errors come before schedule errors, and within each word bit 0 comes first.
    for (int w = 0; w < 2; ++w) {
        for (int bit = 0; bit < 8; ++bit) {
            if (words[w] & (1u << bit))
                text += QCoreApplication::translate("TOUSettings", errorMessages[w][bit]);
        }
    }
    return text;
}

QString readQuery(const Block &block)
{
    return QStringLiteral(",03,") + wordToQueryBytes(block.start).mid(1) + QLatin1Char(',') +
           wordToQueryBytes(block.count).mid(1);
}

QString writeQuery(quint16 start, const QList<quint16> &words)
{
    // Function 10 with the start, the word count and the byte count, which is twice the word count
    // (12 words give 24), followed by each word's field.
    QString text = QStringLiteral(",10,") + wordToQueryBytes(start).mid(1) + QLatin1Char(',') +
                   wordToQueryBytes(quint16(words.size())).mid(1) + QLatin1Char(',') +
                   toHexField(2 * words.size(), 2);
    for (quint16 word : words)
        text += wordToQueryBytes(word);
    return text;
}

} // namespace TouBlocks
