// The Orvex 7200 device information page: the blocks decoded into its labels, answers of
// other reads ignored, the polling rotation with a PC-time clock write taking one turn, the
// initial reads, and the commands offered only while connected.
#include "comm.h"
#include "deviceinformation.h"
#include "pagetesting.h"
#include "rtulinkbinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Two characters per word, the first in the high byte.
Words textWords(const QByteArray &text, int count)
{
    // Starts from zeroed words, so a text shorter than 2 * count leaves the remaining bytes 0, and
    // any characters past 2 * count are dropped. For example, "ABC" with count 2 gives word 0 =
    // 'A' << 8 | 'B', word 1 = 'C' << 8, and a zero low byte.
    Words words(count, 0);
    for (int i = 0; i < text.size() && i < 2 * count; ++i)
        words[i / 2] |= quint16(quint8(text[i])) << (i % 2 == 0 ? 8 : 0);
    return words;
}

} // namespace

// Each test builds its own page and drives it through the shared comm globals (portConnected,
// pollingStep, pollingQuery, oneShotQueries, deviceAddress, disconnectPending), which the tests
// change freely.
class TestDeviceInformation7200 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyRowFindsItsWidget();
    void startState();
    void decoded_data();
    void decoded();
    void sealColour_data();
    void sealColour();
    void otherCountsChangeNothing();
    void pollingRotation();
    void pcTimeWriteTakesOneTurn();
    void initialReads();
    void commandsOnlyWhileConnected();
};

void TestDeviceInformation7200::initTestCase()
{
    // Fails the whole run up front, because every test needs the loaded library.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDeviceInformation7200::init()
{
    // Runs before every test function, so a global set by one test (deviceAddress 0xF7,
    // portConnected) is not still set when the next test starts.
    resetCommState();
}

void TestDeviceInformation7200::everyRowFindsItsWidget()
{
    DeviceInformation page;
    // An empty list means every decoder row names a widget that the page actually holds.
    QCOMPARE(page.missingWidgets(), QStringList());
}

void TestDeviceInformation7200::startState()
{
    DeviceInformation page;
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Device Information"));
    // The rating row and its caption start hidden; only a rating answer can show anything there.
    QVERIFY(!shown(page, "CTType"));
    QVERIFY(!shown(page, "CTTypeLabel"));
    QCOMPARE(page.findChild<QComboBox *>("relayStatusComboBox")->currentText(), "ON");
    QVERIFY(page.findChild<QCheckBox *>("usePCTimeCheckBox")->isChecked());
    auto *date = page.findChild<QDateEdit *>("dateEdit");
    QVERIFY(date->isEnabled());
    // The date edit accepts only this century, which matches the two-digit years that a release
    // date carries.
    QCOMPARE(date->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(date->maximumDate(), QDate(2099, 12, 31));
}

void TestDeviceInformation7200::decoded_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    // Each row feeds the words at start as one answer and checks one label. Rows that share a
    // start are the same read looked at through different labels.
    QTest::newRow("wiring normal") << 0x0100 << Words{0, 0, 10} << "resultsofWiringLabel"
                                   << "Normal";
    // Two set bits give two lines, each ending in a newline, while a zero word gives "Normal".
    QTest::newRow("wiring bits 0 and 4")
        << 0x0100 << Words{0x0011, 0, 10} << "resultsofWiringLabel"
        << "Phase current C wired error\nPhase current C reversed\n";
    // A set bit with no text of its own gives an empty label, not "Normal".
    QTest::newRow("wiring bit 3 only") << 0x0100 << Words{0x0008, 0, 10} << "resultsofWiringLabel"
                                       << "";
    QTest::newRow("wiring bit 14") << 0x0100 << Words{0x4000, 0, 10} << "resultsofWiringLabel"
                                   << "Phase voltage A lacked phase\n";
    QTest::newRow("sealed") << 0x0100 << Words{0, 10, 10} << "sealsStatusLabel"
                            << "Sealed";
    // Only 10 counts as sealed: 11 reads as open, just as any other value does.
    QTest::newRow("seal 11 is open") << 0x0100 << Words{0, 11, 10} << "sealsStatusLabel"
                                     << "Open";
    QTest::newRow("cover closed") << 0x0100 << Words{0, 0, 10} << "meterCoverStatusLabel"
                                  << "Closed";
    // The cover word works the same way: 10 is closed and 9 is open.
    QTest::newRow("cover 9 open") << 0x0100 << Words{0, 0, 9} << "meterCoverStatusLabel"
                                  << "Open";
    QTest::newRow("clock") << 0x0300 << Words{2016, 3, 1, 8, 5, 9, 2} << "dateLabel"
                           << "2016-03-01 08:05:09";
    // The year is shown as it is read, with no century added, so 16 stays "16".
    QTest::newRow("year 16") << 0x0300 << Words{16, 3, 1, 8, 5, 9, 2} << "dateLabel"
                             << "16-03-01 08:05:09";
    QTest::newRow("weekday") << 0x0300 << Words{2016, 3, 1, 8, 5, 9, 2} << "weekLabel"
                             << "Tuesday";
    // Weekday 2 is Tuesday and 7 gives no text, so the weekday word is not taken modulo 7.
    QTest::newRow("weekday 7") << 0x0300 << Words{2016, 3, 1, 8, 5, 9, 7} << "weekLabel"
                               << "";
    // Words 0 and 1 are one 32-bit count, high word first, in hundredths of an hour: 987 gives
    // 9.87h.
    QTest::newRow("run time") << 0x0310 << Words{0, 987, 0, 0} << "runTimeLabel"
                              << "9.87h";
    // All 32 bits set: 4294967295 / 100 gives 42949672.95h, with no overflow or sign.
    QTest::newRow("run time, largest") << 0x0310 << Words{0xFFFF, 0xFFFF, 0, 0} << "runTimeLabel"
                                       << "42949672.95h";
    // Load time is words 2 and 3: {1, 0} is 65536, and 65536 / 100 gives 655.36h.
    QTest::newRow("load time") << 0x0310 << Words{0, 0, 1, 0} << "loadTimeLabel"
                               << "655.36h";
    // The model text is read as two characters per word, and the first four characters are shown
    // together with the model name.
    QTest::newRow("model HF?3") << 0xF000 << textWords("HF73", 9) << "deviseTypeLabel"
                                << "HF73 (Orvex 7203)";
    QTest::newRow("model HD?1") << 0xF000 << textWords("HD71", 9) << "deviseTypeLabel"
                                << "HD71 (Orvex 7201)";
    // Changing the second letter to E, the first to X or the fourth character to 5 each turns the
    // name into "Unknown", while the four characters are still shown.
    QTest::newRow("model HE") << 0xF000 << textWords("HE73", 9) << "deviseTypeLabel"
                              << "HE73 (Unknown)";
    QTest::newRow("model XD") << 0xF000 << textWords("XD73", 9) << "deviseTypeLabel"
                              << "XD73 (Unknown)";
    QTest::newRow("model digit 5") << 0xF000 << textWords("HF75", 9) << "deviseTypeLabel"
                                   << "HF75 (Unknown)";
    // In "HF731.002.01160301", characters 4-7 give the hardware version, 8-11 the software version
    // and the last six the release date as yymmdd.
    QTest::newRow("hardware") << 0xF000 << textWords("HF731.002.01160301", 9)
                              << "hardwareVersionLabel"
                              << "1.00";
    QTest::newRow("software") << 0xF000 << textWords("HF731.002.01160301", 9)
                              << "softWareVersionLabel"
                              << "2.01";
    QTest::newRow("release") << 0xF000 << textWords("HF731.002.01160301", 9) << "releaseDataLabel"
                             << "2016-03-01";
    // yymmdd 991231 gives 2099-12-31, so a two-digit year always lands in 20xx.
    QTest::newRow("release 991231")
        << 0xF000 << textWords("HF731.002.01991231", 9) << "releaseDataLabel"
        << "2099-12-31";
    QTest::newRow("serial, 32 characters")
        << 0xF040 << textWords("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 16) << "serialNumberLabel"
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // A NUL byte ends the serial text, and whatever follows it is not shown.
    QTest::newRow("serial, NUL fifth")
        << 0xF040 << textWords(QByteArray("ABCD\0FGH", 8), 16) << "serialNumberLabel"
        << "ABCD";
    QTest::newRow("rating 1") << 0xF204 << Words{1} << "CTTypeLabel"
                              << "10(80) A";
    // Rating 2 leaves the label empty instead of writing some other text.
    QTest::newRow("rating 2 keeps the label") << 0xF204 << Words{2} << "CTTypeLabel"
                                              << "";
}

void TestDeviceInformation7200::decoded()
{
    QFETCH(int, start);
    QFETCH(Words, words);
    QFETCH(QString, label);
    QFETCH(QString, text);
    DeviceInformation page;
    feed(page, quint16(start), words);
    QCOMPARE(labelText(page, label), text);
}

void TestDeviceInformation7200::sealColour_data()
{
    QTest::addColumn<int>("seal");
    QTest::addColumn<QRgb>("colour");
    // Seal value 10 turns the text red; 0 and 9 show the blue of an unsealed meter.
    QTest::newRow("10 red") << 10 << DeviceText::redText;
    QTest::newRow("0 blue") << 0 << DeviceText::blueText;
    QTest::newRow("9 blue") << 9 << DeviceText::blueText;
}

void TestDeviceInformation7200::sealColour()
{
    QFETCH(int, seal);
    QFETCH(QRgb, colour);
    DeviceInformation page;
    feed(page, 0x0100, {0, quint16(seal), 10});
    const auto *label = page.findChild<QLabel *>("sealsStatusLabel");
    // Every palette group is checked, so the colour stays the same when the window is inactive or
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(label->palette().color(group, QPalette::WindowText).rgb(), colour);
}

void TestDeviceInformation7200::otherCountsChangeNothing()
{
    DeviceInformation page;
    // Each answer has one word fewer than the read it looks like (3 and 7 words are read at 0x0100
    // and 0x0300). 65 words at 0x1002 has the shape of an initial read that no decoder row takes.
    // So nothing may be shown.
    feed(page, 0x0100, Words(9, 10));
    feed(page, 0x0300, {2016, 3, 1, 8, 5, 9});
    feed(page, 0x1002, Words(65, 1));
    for (const DecoderRow &row : DeviceInformation::decoderRows())
        QCOMPARE(labelText(page, row.widget), QString());
}

void TestDeviceInformation7200::pollingRotation()
{
    DeviceInformation page;
    // Any step past the rotation's end starts it over at the first read.
    pollingStep = 5; // left by another page: starts over
    QStringList sent;
    for (int i = 0; i < 4; ++i) {
        pollingQuery.clear();
        page.setPollingQuery();
        sent << pollingQuery;
    }
    // Each query text is hex bytes: address, function, first register high and low, count high and
    // low. The rotation is three reads (0x0100 x3, 0x0300 x7, 0x0310 x4) and then the first one
    // again.
    QCOMPARE(sent, (QStringList{"01,03,01,00,00,03", "01,03,03,00,00,07", "01,03,03,10,00,04",
                                "01,03,01,00,00,03"}));
}

void TestDeviceInformation7200::pcTimeWriteTakesOneTurn()
{
    portConnected = true;
    DeviceInformation page;
    page.updateButtonState();
    // Confirmed "Use Computer Time": the write waits for the next request.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    // Confirming with "Use Computer Time" checked does not send the write yet; it only marks it
    // pending.
    page.on_okButton_clicked();
    QVERIFY(page.isPcTimeWritePending());
    // A one-shot read waits: the write goes ahead of it rather than being lost behind it.
    oneShotQueries << "01,03,F0,00,00,09";
    // The write's turn must leave pollingStep where it found it, so the rotation goes on from the
    // same read afterwards.
    pollingStep = 1;
    page.setPollingQuery();
    QCOMPARE(oneShotQueries.size(), 2);
    // Function 10 writes 7 registers at 0x0300 (the clock block that is decoded above) with a byte
    // count of 0x0E = 14, and it is placed ahead of the one-shot read that was already waiting.
    QVERIFY(oneShotQueries.first().startsWith("01,10,03,00,00,07,0E,"));
    QCOMPARE(pollingStep, 1);
    QVERIFY(!page.isPcTimeWritePending());
}

void TestDeviceInformation7200::initialReads()
{
    // The device address becomes the first byte of every query.
    deviceAddress = 0xF7;
    DeviceInformation page;
    page.sendInitialQuery();
    // In order: model and version text (9 words), serial (16), rating (1), 65 words at 0x1002, and
    // a function-01 read of one item at 0.
    QCOMPARE(oneShotQueries.texts(),
             (QStringList{"F7,03,F0,00,00,09", "F7,03,F0,40,00,10", "F7,03,F2,04,00,01",
                          "F7,03,10,02,00,41", "F7,01,00,00,00,01"}));
}

void TestDeviceInformation7200::commandsOnlyWhileConnected()
{
    DeviceInformation page;
    auto *clock = page.findChild<QPushButton *>("okButton");
    auto *relay = page.findChild<QPushButton *>("relayStatusButton");
    QVERIFY(!clock->isEnabled());
    // Both command buttons start disabled, because portConnected is false after resetCommState.
    QVERIFY(!relay->isEnabled()); // a relay switch confirmed offline would go out later
    portConnected = true;
    page.updateButtonState();
    QVERIFY(clock->isEnabled());
    QVERIFY(relay->isEnabled());
    disconnectPending = true;
    // A pending disconnect disables the relay button even though the port is still connected.
    page.updateButtonState();
    QVERIFY(!relay->isEnabled());
}

QTEST_MAIN(TestDeviceInformation7200)
#include "tst_orvex7200_deviceinformation.moc"
