// Appconfig.ini as Startdeck reads it and Appconfig.user as a utility reads its connection.
//
// Input layout:
//   byte 0   bit 0: the rest is Appconfig.user (else Appconfig.ini); bit 1: Appconfig.ini is
//            read on a Chinese system
//   rest     the file
#include "connectsetting.h"
#include "fuzzsupport.h"
#include "launchconfig.h"
#include "storedconfig.h"
#include "storedconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly));
    FUZZ_REQUIRE(file.write(bytes) == bytes.size());
}

// Every value comes out as one the connection dialog could have set.
void readUser(const QString &path)
{
    const QSettings settings(path, QSettings::IniFormat);
    const StoredConnection c = readStoredConnection(settings);
    using namespace ConnectionRange;
    FUZZ_REQUIRE(c.portNum >= 1 && c.portNum <= portCount);
    FUZZ_REQUIRE(std::find(baudRates.begin(), baudRates.end(), c.baudrate) != baudRates.end());
    const SerialFraming framing{c.parity, c.stopBits};
    FUZZ_REQUIRE(framingOfParityItem(parityItemOfFraming(c.parity, c.stopBits)) == framing);
    FUZZ_REQUIRE(c.queryInterval >= 0 && c.queryInterval <= maxScanInterval);
    FUZZ_REQUIRE(c.deviceAddress >= minAddress && c.deviceAddress <= maxAddress);
}

QString entryText(const QSettings &settings, const char *name, int n, const char *separator)
{
    return launchconfig::text(
        settings, QStringLiteral("App.Params/") + QLatin1String(name) + QString::number(n),
        QLatin1String(separator));
}

// What Startdeck reads to build its window and to start an entry: whatever the file holds
// gives bounded counts and, for every command, either a program or a reason. The recorded
// choice then reads back as written.
void readLauncher(const QString &dir, const QString &path, const QByteArray &bytes,
                  QLocale::Language language)
{
    writeFile(path, bytes);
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
    }
    const QString choice = QStringLiteral("3");
    FUZZ_REQUIRE(storedconfig::recordLastSelected(path, choice));
    // Read under another name: QSettings would take a same-sized file rewritten within the
    // same millisecond for the one it has cached.
    QFile recorded(path);
    FUZZ_REQUIRE(recorded.open(QIODevice::ReadOnly));
    const QString copy = path + QStringLiteral(".recorded");
    writeFile(copy, recorded.readAll());
    {
        const storedconfig::Reader reader(copy, language);
        if (reader.settings().status() == QSettings::NoError)
            FUZZ_REQUIRE(reader.settings().value(QStringLiteral("App/LastSelectedApp")) == choice);
    }
    QFile::remove(copy);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    static quint64 count = 0;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // A fresh name for every input: QSettings caches a file by name, size and time.
    const QString path = root.filePath(QString::number(++count));
    if (data[0] & 1) {
        writeFile(path, bytes);
        readUser(path);
    } else {
        readLauncher(root.path(), path, bytes, (data[0] & 2) ? QLocale::Chinese : QLocale::English);
    }
    QFile::remove(path);
    return 0;
}
