#include "storedconfig.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace storedconfig {

namespace {

const QByteArray lastSelectedKey = "LastSelectedApp";

bool isUtf8(QByteArrayView bytes)
{
    // Stateless: a sequence cut at the end of the line is an error, not a wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // the decoding happens here, not at the call
    return !utf8.hasError();
}

QStringDecoder systemDecoder(QLocale::Language language)
{
    // A Chinese Windows writes GBK (code page 936); GB18030 reads it and more.
    if (language == QLocale::Chinese) {
        QStringDecoder gb18030("GB18030");
        if (gb18030.isValid())
            return gb18030;
    }
    return QStringDecoder(QStringDecoder::System);
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// One line of the file as QSettings reads it: a lone CR ends a line too, and a quoted value
// or a trailing backslash carries the line over its line end. The text and the line end are
// kept apart so the end survives an edit.
struct Line
{
    QByteArray text;
    QByteArray end;
    QByteArray group; // the group this line opens, null when it opens none
    QByteArray key;   // the key this line sets, null when it sets none
};

Line readLine(const QByteArray &b, qsizetype &from)
{
    const qsizetype n = b.size();
    qsizetype p = from;
    if (p == 0 && b.startsWith("\xEF\xBB\xBF")) // a byte-order mark before the first group
        p = 3;
    while (p < n && (b.at(p) == ' ' || b.at(p) == '\t'))
        ++p;
    bool inQuotes = false;
    bool comment = p < n && b.at(p) == ';';
    qsizetype equals = -1;
    qsizetype j = p;
    while (j < n && (!isLineEnd(b.at(j)) || (inQuotes && !comment))) {
        const char c = b.at(j);
        if (comment || isLineEnd(c)) {
            ++j;
            continue;
        }
        if (c == '\\') {
            j += 2;
            if (j < n && isLineEnd(b.at(j - 1)) && isLineEnd(b.at(j)) && b.at(j) != b.at(j - 1))
                ++j;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '=' && !inQuotes && equals < 0)
            equals = j;
        else if (c == ';' && !inQuotes)
            comment = true;
        ++j;
    }
    const qsizetype textEnd = std::min(j, n);
    j = textEnd;
    if (j < n && b.at(j) == '\r')
        ++j;
    if (j < n && b.at(j) == '\n' && (j == textEnd || b.at(j - 1) == '\r'))
        ++j;
    Line line{b.mid(from, textEnd - from), b.mid(textEnd, j - textEnd), {}, {}};
    if (p < textEnd && b.at(p) == '[') {
        const qsizetype close = b.indexOf(']', p);
        if (close >= 0 && close < textEnd)
            line.group = b.mid(p + 1, close - p - 1).trimmed();
    } else if (equals >= 0 && b.at(p) != ';') {
        line.key = b.mid(p, equals - p).trimmed();
    }
    from = j;
    return line;
}

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype from = 0;
    while (from < bytes.size())
        lines.append(readLine(bytes, from));
    return lines;
}

} // namespace

QByteArray asUtf8(const QByteArray &bytes, QLocale::Language language)
{
    if (isUtf8(bytes))
        return bytes;
    QByteArray result;
    result.reserve(bytes.size() * 3 / 2);
    for (const Line &line : splitLines(bytes)) {
        if (isUtf8(line.text)) {
            result += line.text;
        } else {
            QStringDecoder decoder = systemDecoder(language);
            result += QString(decoder.decode(line.text)).toUtf8();
        }
        result += line.end;
    }
    return result;
}

QByteArray withLastSelected(const QByteArray &bytes, const QString &value)
{
    QList<Line> lines = splitLines(bytes);
    const QByteArray eol = bytes.contains("\r\n")                          ? "\r\n"
                           : bytes.contains('\r') && !bytes.contains('\n') ? "\r"
                                                                           : "\n";
    QByteArray group;
    qsizetype firstAppHeader = -1;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        if (!line.group.isNull()) {
            group = line.group;
            if (group == "App" && firstAppHeader < 0)
                firstAppHeader = i;
            continue;
        }
        if (group == "App" && line.key == lastSelectedKey) {
            // The key and its spacing stay; only the value after '=' changes.
            const qsizetype equals = line.text.indexOf('=');
            qsizetype valueStart = equals + 1;
            while (valueStart < line.text.size() && line.text.at(valueStart) == ' ')
                ++valueStart;
            line.text = line.text.left(valueStart) + value.toUtf8();
            replaced = true;
        }
    }
    if (!replaced) {
        const Line added{lastSelectedKey + '=' + value.toUtf8(), eol, {}, {}};
        if (firstAppHeader >= 0) {
            if (lines[firstAppHeader].end.isEmpty())
                lines[firstAppHeader].end = eol;
            lines.insert(firstAppHeader + 1, added);
        } else {
            if (!lines.isEmpty() && lines.back().end.isEmpty())
                lines.back().end = eol;
            lines.append(Line{"[App]", eol, {}, {}});
            lines.append(added);
        }
    }
    QByteArray result;
    result.reserve(bytes.size() + 32);
    for (const Line &line : std::as_const(lines))
        result += line.text + line.end;
    return result;
}

bool recordLastSelected(const QString &path, const QString &value, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray before = file.readAll();
    file.close();
    const QByteArray after = withLastSelected(before, value);
    if (after == before)
        return true;
    // With Qt 6.4 commit() succeeds after a failed flush and puts the cut file in place: the
    // write and the flush are checked first, and a failure leaves the old file whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    errno = 0;
    if (out.write(after) != after.size() || !out.flush()) {
        const int reason = errno;
        out.cancelWriting();
        return fail(reason != 0 ? qt_error_string(reason) : out.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

Reader::Reader(const QString &path, QLocale::Language language)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QByteArray readable = asUtf8(bytes, language);
    if (readable == bytes || !copy_.open() || copy_.write(readable) != readable.size() ||
        !copy_.flush()) {
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    settings_ = std::make_unique<QSettings>(copy_.fileName(), QSettings::IniFormat);
}

} // namespace storedconfig
