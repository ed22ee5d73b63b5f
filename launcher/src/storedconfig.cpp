#include "storedconfig.h"

#include "initext.h"
#include "savedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace storedconfig {

namespace {

const QByteArray lastSelectedKey = "LastSelectedApp";
const QString lastSelectedPath = QStringLiteral("App/LastSelectedApp");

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

QByteArray lineText(const QByteArray &bytes, const IniText::Line &line)
{
    return bytes.mid(line.start, line.textEnd - line.start);
}

// A quote left open or a trailing backslash carries a line over its line end.
bool runsOn(const QByteArray &bytes, const IniText::Line &line)
{
    const QByteArrayView text = QByteArrayView(bytes).sliced(line.start, line.textEnd - line.start);
    return text.contains('\n') || text.contains('\r');
}

bool opensApp(const IniText::Line &line)
{
    return line.kind == IniText::Line::Kind::Group && line.name.trimmed() == "App";
}

QByteArray lineEndOf(const QByteArray &bytes)
{
    return bytes.contains("\r\n")                          ? "\r\n"
           : bytes.contains('\r') && !bytes.contains('\n') ? "\r"
                                                           : "\n";
}

// Every key the file gives and its value, read as Startdeck reads the file. A key is taken as
// QSettings looks it up, without repeated or outer slashes: "[App]\\\\LastSelectedApp=1" is
// asked for as the choice too.
QVariantMap readAll(const QString &path, QLocale::Language language)
{
    const Reader reader(path, language);
    QVariantMap values;
    for (const QString &key : reader.settings().allKeys()) {
        // "=x" gives an empty key, which no one can ask for (QSettings warns).
        if (const QString name = key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join('/');
            !name.isEmpty())
            values.insert(name, reader.settings().value(key));
    }
    return values;
}

} // namespace

QList<QByteArray> lastSelectedCandidates(const QByteArray &bytes, const QString &value)
{
    const QList<IniText::Line> lines = IniText::split(bytes);
    const QByteArray eol = lineEndOf(bytes);
    const QByteArray keyLine = lastSelectedKey + '=' + value.toUtf8();
    const QByteArray group = "[App]" + eol + keyLine + eol;
    QList<QByteArray> candidates;

    // Where it stands: every key line of the choice under [App] gets the new value, its key
    // and spacing kept; without one the key goes first under the first [App].
    {
        QByteArray edited;
        bool inApp = false, found = false, spoilt = false;
        qsizetype insertAt = -1;
        for (const IniText::Line &line : lines) {
            QByteArray text = lineText(bytes, line);
            const bool firstApp = opensApp(line) && insertAt < 0 && !runsOn(bytes, line);
            if (line.kind == IniText::Line::Kind::Group) {
                inApp = opensApp(line);
            } else if (inApp && line.kind == IniText::Line::Kind::Key &&
                       line.name == lastSelectedKey) {
                // A value that runs over its line end holds the lines after it: replacing it
                // would drop them.
                spoilt = spoilt || runsOn(bytes, line);
                qsizetype valueStart = text.indexOf('=') + 1;
                while (valueStart < text.size() && text.at(valueStart) == ' ')
                    ++valueStart;
                text = text.left(valueStart) + value.toUtf8();
                found = true;
            }
            edited += text + bytes.mid(line.textEnd, line.next - line.textEnd);
            if (firstApp) {
                if (line.next == line.textEnd)
                    edited += eol;
                insertAt = edited.size();
            }
        }
        if (!found && insertAt >= 0)
            edited.insert(insertAt, keyLine + eol);
        if (!spoilt && (found || insertAt >= 0))
            candidates.append(edited);
    }

    // A fresh [App] at the end, read last: on a line of its own after as many line ends as
    // the last line needs to end (a trailing backslash takes one more).
    bool appended = false;
    for (QByteArray gap; !appended && gap.size() <= 3 * eol.size(); gap += eol) {
        if (bytes.isEmpty() && !gap.isEmpty())
            break;
        const QByteArray candidate = bytes + gap + group;
        const QList<IniText::Line> after = IniText::split(candidate);
        const bool own = std::any_of(after.begin(), after.end(), [&](const IniText::Line &l) {
            return l.start == bytes.size() + gap.size() && opensApp(l);
        });
        if (own)
            candidates.append(candidate);
        appended = own;
    }

    // A last line that runs to the end of the file (a quote left open) takes in whatever
    // follows it: a fresh [App] goes before it, and the group that line belongs to is opened
    // again after.
    if (!appended && !lines.isEmpty()) {
        QByteArray block = group;
        if (lines.back().kind != IniText::Line::Kind::Group) {
            const auto header =
                std::find_if(lines.rbegin() + 1, lines.rend(), [](const IniText::Line &line) {
                    return line.kind == IniText::Line::Kind::Group;
                });
            // The group's name as written, without what its line holds after the ']'.
            block +=
                (header == lines.rend() ? QByteArray("[General]") : '[' + header->name + ']') + eol;
        }
        qsizetype at = lines.back().start;
        if (at == 0 && bytes.startsWith("\xEF\xBB\xBF")) // the byte-order mark stays first
            at = 3;
        // Only when every line of the block ends where it should: a name with a backslash at its
        // end would carry the line on into the file's own.
        const QList<IniText::Line> added = IniText::split(block);
        if (std::none_of(added.begin(), added.end(),
                         [&](const IniText::Line &line) { return runsOn(block, line); }) &&
            added.back().next == block.size())
            candidates.append(bytes.left(at) + block + bytes.mid(at));
    }
    return candidates;
}

QByteArray asUtf8(const QByteArray &bytes, QLocale::Language language)
{
    if (isUtf8(bytes))
        return bytes;
    QByteArray result;
    result.reserve(bytes.size() * 3 / 2);
    for (const IniText::Line &line : IniText::split(bytes)) {
        const QByteArray text = lineText(bytes, line);
        if (isUtf8(text)) {
            result += text;
        } else {
            QStringDecoder decoder = systemDecoder(language);
            result += QString(decoder.decode(text)).toUtf8();
        }
        result += bytes.mid(line.textEnd, line.next - line.textEnd);
    }
    return result;
}

bool recordLastSelected(const QString &path, const QString &value, QLocale::Language language,
                        QString *error)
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

    // Each way of writing the key is read back as Startdeck reads the file before it is
    // taken: the choice must come back, and every other key must read as it did. Read from
    // copies, each under a name of its own: QSettings keeps what it read of a file and takes a
    // later file of the same name, size and time for it.
    const QTemporaryDir trial;
    int copies = 0;
    std::optional<QVariantMap> expected;
    const auto reading = [&](const QByteArray &bytes) -> std::optional<QVariantMap> {
        const QString copy = trial.filePath(QString::number(++copies));
        if (const QString reason = SavedFile::write(copy, bytes); !reason.isEmpty()) {
            fail(trial.isValid() ? reason : trial.errorString());
            return std::nullopt;
        }
        return readAll(copy, language);
    };
    if (!(expected = reading(before)))
        return false;
    expected->insert(lastSelectedPath, value);
    for (const QByteArray &after : lastSelectedCandidates(before, value)) {
        const std::optional<QVariantMap> values = reading(after);
        if (!values)
            return false;
        if (*values != *expected)
            continue;
        if (after == before)
            return true;
        const QString reason = SavedFile::write(path, after);
        return reason.isEmpty() || fail(reason);
    }
    return fail(QStringLiteral("the file's other lines keep the choice from being read back"));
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
