// Appconfig.ini as Startdeck reads it and Appconfig.user as a utility reads its connection.
//
// Input layout:
//   byte 0   bit 0: the rest is Appconfig.user (else Appconfig.ini); bit 1: Appconfig.ini is
//            read on a Chinese system
//   rest     the file
#include "connectsetting.h"
#include "fuzzsupport.h"
#include "initext.h"
#include "inputfile.h"
#include "launchconfig.h"
#include "storedconfig.h"
#include "storedconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QVariantMap>

#include <algorithm>
#include <cstdint>

namespace {

// Every value comes out as one the connection dialog could have set, or no port at all (the
// dialog then selects none and asks for one).
void readUser(const QString &path)
{
    const QSettings settings(path, QSettings::IniFormat);
    const StoredConnection c = readStoredConnection(settings);
    using namespace ConnectionRange;
    FUZZ_REQUIRE(c.portNum == noPort || (c.portNum >= 1 && c.portNum <= portCount));
    FUZZ_REQUIRE(std::find(baudRates.begin(), baudRates.end(), c.baudrate) != baudRates.end());
    const SerialFraming framing{c.parity, c.stopBits};
    FUZZ_REQUIRE(framingOfParityItem(parityItemOfFraming(c.parity, c.stopBits)) == framing);
    FUZZ_REQUIRE(c.queryInterval >= 0 && c.queryInterval <= maxScanInterval);
    FUZZ_REQUIRE(c.deviceAddress >= minAddress && c.deviceAddress <= maxAddress);
}

QVariantMap allValues(const QSettings &settings)
{
    QVariantMap values;
    for (const QString &key : settings.allKeys()) {
        // As QSettings looks a key up: "App//LastSelectedApp" is the choice too.
        if (const QString name = key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join('/');
            !name.isEmpty())
            values.insert(name, settings.value(key));
    }
    return values;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

// Whether the file's last line takes in whatever follows it (a quote left open).
bool endSwallows(const QByteArray &bytes)
{
    const QByteArray probe = bytes + "\n\n\n";
    const QList<IniText::Line> lines = IniText::split(probe + "[x]");
    return std::none_of(lines.begin(), lines.end(),
                        [&](const IniText::Line &line) { return line.start == probe.size(); });
}

// The text of every line but the choice's key lines; a byte-order mark stays first, before
// whatever is written at the start.
QList<QByteArrayView> otherLines(const QByteArray &bytes)
{
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QList<QByteArrayView> texts;
    for (const IniText::Line &line : IniText::split(bytes)) {
        const qsizetype start = std::max(line.start, std::min(mark, line.textEnd));
        if (line.kind != IniText::Line::Kind::Key || line.name != "LastSelectedApp")
            texts.append(QByteArrayView(bytes).sliced(start, line.textEnd - start));
    }
    return texts;
}

// The last line may gain line ends (a trailing backslash takes one of them).
bool keptInOrder(const QList<QByteArrayView> &old, const QList<QByteArrayView> &now)
{
    auto at = now.begin();
    for (qsizetype i = 0; i < old.size(); ++i) {
        const bool last = i == old.size() - 1;
        at = std::find_if(at, now.end(), [&](QByteArrayView text) {
            return last ? text.startsWith(old.at(i)) : text == old.at(i);
        });
        if (at == now.end())
            return false;
        ++at;
    }
    return true;
}

QString entryText(const QSettings &settings, const char *name, int n, const char *separator)
{
    return launchconfig::text(
        settings, QStringLiteral("App.Params/") + QLatin1String(name) + QString::number(n),
        QLatin1String(separator));
}

// What Startdeck reads to build its window and to start an entry: whatever the file holds
// gives bounded counts and, for every command, either a program or a reason. The recorded
// choice then reads back as written, whatever else the file holds.
void readLauncher(const QString &dir, const QString &path, const QByteArray &bytes,
                  QLocale::Language language)
{
    inputfile::write(path, bytes);
    QVariantMap expected;
    {
        const storedconfig::Reader reader(path, language);
        const QSettings &settings = reader.settings();
        launchconfig::text(settings, QStringLiteral("App.Resources/WindowTitle.zh_CN"),
                           QStringLiteral(" "));
        const int count = launchconfig::entryCount(settings);
        FUZZ_REQUIRE(count >= 0 && count <= launchconfig::maxEntries);
        FUZZ_REQUIRE(launchconfig::columns(settings) >= 1);
        for (int n = 1; n <= count; ++n) {
            entryText(settings, "Label", n, " ");
            entryText(settings, "ToolTip", n, " ");
            launchconfig::iconPath(dir, entryText(settings, "Image", n, " "));
            const launchconfig::Command command =
                launchconfig::resolveCommand(dir, entryText(settings, "Open", n, ","));
            FUZZ_REQUIRE(command.program.isEmpty() != command.problem.isEmpty());
        }
        expected = allValues(settings);
    }
    const QString choice = QStringLiteral("3");
    expected.insert(QStringLiteral("App/LastSelectedApp"), choice);
    QString reason;
    const bool recorded = storedconfig::recordLastSelected(path, choice, language, &reason);
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    if (!recorded) {
        // Refused only where nothing written can be read last: after a line that runs to the
        // end of the file, or in a file read through its code page, and then untouched.
        FUZZ_REQUIRE(!reason.isEmpty());
        FUZZ_REQUIRE(written == bytes);
        FUZZ_REQUIRE(!isUtf8(bytes) || endSwallows(bytes));
        return;
    }
    // Stamped again: QSettings would take a same-sized file rewritten within the same
    // millisecond for the one it has read.
    inputfile::write(path, written);
    // The choice reads back, every other key reads as before, and every line of the file
    // that is no line of the choice is still there, in its order.
    FUZZ_REQUIRE(allValues(storedconfig::Reader(path, language).settings()) == expected);
    FUZZ_REQUIRE(keptInOrder(otherLines(bytes), otherLines(written)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &root = inputfile::scratchDir();
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString path = root.filePath(QStringLiteral("Appconfig"));
    if (data[0] & 1) {
        inputfile::write(path, bytes);
        readUser(path);
    } else {
        readLauncher(root.path(), path, bytes, (data[0] & 2) ? QLocale::Chinese : QLocale::English);
    }
    return 0;
}
