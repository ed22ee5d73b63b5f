#include "storedconfig.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace storedconfig {

namespace {

const QByteArray lastSelectedKey = "LastSelectedApp";

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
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

// One line of the file: its text and its line end, kept apart so the end survives an edit.
struct Line
{
    QByteArray text;
    QByteArray end;
};

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', from);
        const qsizetype stop = newline < 0 ? bytes.size() : newline + 1;
        Line line{bytes.mid(from, stop - from), {}};
        while (!line.text.isEmpty() && (line.text.endsWith('\n') || line.text.endsWith('\r'))) {
            line.end.prepend(line.text.back());
            line.text.chop(1);
        }
        lines.append(line);
        from = stop;
    }
    return lines;
}

// The group a line opens ("App" for "[App]"), or a null array when it opens none.
QByteArray groupOf(QByteArray text)
{
    if (text.startsWith("\xEF\xBB\xBF")) // a byte-order mark before the first group
        text.remove(0, 3);
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith('[') || !trimmed.contains(']'))
        return {};
    return trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
}

bool isKey(const QByteArray &text, const QByteArray &key)
{
    const qsizetype equals = text.indexOf('=');
    return equals >= 0 && text.left(equals).trimmed() == key;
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
    QByteArray eol = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray group;
    qsizetype firstAppHeader = -1;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        const QByteArray opened = groupOf(line.text);
        if (!opened.isNull()) {
            group = opened;
            if (group == "App" && firstAppHeader < 0)
                firstAppHeader = i;
            continue;
        }
        if (group == "App" && isKey(line.text, lastSelectedKey)) {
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
        const Line added{lastSelectedKey + '=' + value.toUtf8(), eol};
        if (firstAppHeader >= 0) {
            if (lines[firstAppHeader].end.isEmpty())
                lines[firstAppHeader].end = eol;
            lines.insert(firstAppHeader + 1, added);
        } else {
            if (!lines.isEmpty() && lines.back().end.isEmpty())
                lines.back().end = eol;
            lines.append(Line{"[App]", eol});
            lines.append(added);
        }
    }
    QByteArray result;
    result.reserve(bytes.size() + 32);
    for (const Line &line : std::as_const(lines))
        result += line.text + line.end;
    return result;
}

bool recordLastSelected(const QString &path, const QString &value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray before = file.readAll();
    file.close();
    const QByteArray after = withLastSelected(before, value);
    if (after == before)
        return true;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(after) == after.size() && out.commit();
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
