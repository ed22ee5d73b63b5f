// Appconfig.ini as Startdeck reads it and Appconfig.user as a utility reads its connection.
//
// Input layout:
//   byte 0   bit 0: the rest is Appconfig.user (else Appconfig.ini); bit 1: Appconfig.ini is
//            read on a Chinese system
//   rest     the file
#include "connectsetting.h"
#include "fuzzsupport.h"
#include "inputfile.h"
#include "launchconfig.h"
#include "storedconfig.h"
#include "storedconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cstdint>

namespace {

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
    inputfile::write(path, bytes);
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
    // Stamped again: QSettings would take a same-sized file rewritten within the same
    // millisecond for the one it has read.
    QFile recorded(path);
    FUZZ_REQUIRE(recorded.open(QIODevice::ReadOnly));
    const QByteArray written = recorded.readAll();
    recorded.close();
    inputfile::write(path, written);
    // Checked on plain text only: for QSettings a double quote left open or a backslash at a
    // line's end runs on into the lines after it, and control characters end or bend a line,
    // so a key added after them is not seen however it is written.
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c != '"' && c != '\\' && (uint8_t(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n');
    });
    const storedconfig::Reader reader(path, language);
    if (plain && reader.settings().status() == QSettings::NoError)
        FUZZ_REQUIRE(reader.settings().value(QStringLiteral("App/LastSelectedApp")) == choice);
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
