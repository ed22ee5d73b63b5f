// The Orvex 7200 alarm-settings page: the wiring method and the block shown in the widgets,
// the block written back as read where nothing was changed (also for what the page cannot
// show and for values beyond the tool tips' ranges), typed values beyond those ranges written,
// only text that the words cannot hold refused, Update only after the block answer, the
// settings file, and a simulated Orvex 7204 end to end, also refusing the block.
#include "alarmlogsettings.h"
#include "comm.h"
#include "connectedwindow.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "pagetesting.h"
#include "pressing.h"
#include "querywatch.h"
#include "rtulinkbinding.h"
#include "utilitytest.h"
#include "writtenwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

constexpr int longWait = patience::eventMs;
constexpr quint16 wiringRegister = 0x0211;
constexpr quint16 blockStart = 0x0700;

template <class W> W *child(const QWidget &page, const QString &name)
{
    auto *widget = page.findChild<W *>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

QComboBox *combo(const QWidget &page, const QString &name)
{
    return child<QComboBox>(page, name);
}
QLineEdit *edit(const QWidget &page, const QString &name)
{
    return child<QLineEdit>(page, name);
}
QString channelName(const char *pattern, int channel)
{
    return QString::fromLatin1(pattern).arg(channel);
}

// A block with every kind of word: channel bits 12 to 15 set, thresholds at both ends of a
// word, a compare mode beyond the list, channel 5 watching "Average Phase Voltage", which a
// 2LL meter does not offer, and a pulse time of 0 and delays of 40000 and 655350 ms, beyond
// the tool tips' ranges.
Words sampleBlock()
{
    Words w = {2, 0x2805, 0xF001, 1, 0};
    const Words channels[12] = {
        {9, 0, 2305, 3000},   {12, 2, quint16(-5000), 4000},
        {25, 1, 950, 1},      {0, 0, 0x8000, 2},
        {4, 0, 1234, 5},      {13, 7, 100, 10},
        {21, 2, 0x7FFF, 100}, {17, 1, quint16(-1), 65535},
        {8, 0, 4000, 7},      {10, 2, 3800, 20},
        {3, 1, 1, 30},        {1, 0, 5536, 2999},
    };
    for (const Words &c : channels)
        w << c;
    return w;
}

QString writeOf(const Words &words)
{
    QString text = QStringLiteral("01,10,07,00,00,35,6A");
    for (const quint16 word : words)
        text += wordToQueryBytes(word);
    return text;
}

QStringList queued()
{
    QStringList texts;
    while (!oneShotQueries.isEmpty())
        texts << oneShotQueries.takeFirst().text;
    return texts;
}

// Clicks Update and answers every box; the boxes' texts.
QStringList clickUpdate(const QWidget &page, QMessageBox::StandardButton answer = QMessageBox::Yes)
{
    BoxAnswers boxes(answer);
    child<QPushButton>(page, "updateDeviceButton")->click();
    return boxes.texts;
}

} // namespace

class TestAlarmSettings : public UtilityTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void shownBlock_data();
    void shownBlock();
    void wiringRebuildsLists();
    void updateOnlyAfterBlock();
    void writeBackUnchanged();
    void editsWritten();
    void thresholdFollowsParameter();
    void hintsAreNoLimits_data();
    void hintsAreNoLimits();
    void refusedFields_data();
    void refusedFields();
    void settingsFileRoundTrip();
    void fileWithoutGroupRefused();
    void fromMeter();
    void unchangedUpdateOnMeter();
    void refusedUpdateOnMeter();

private:
    const QWidget *openOnMeter(MainWindow &window, const QStringList &meterArgs);
    std::unique_ptr<AlarmLogSettings> readPage(int wiring, const Words &block);
};

void TestAlarmSettings::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestAlarmSettings::init()
{
    QVERIFY(openProgramDirectory());
}

void TestAlarmSettings::cleanup()
{
    closeRig();
}

std::unique_ptr<AlarmLogSettings> TestAlarmSettings::readPage(int wiring, const Words &block)
{
    portConnected = true;
    auto page = std::make_unique<AlarmLogSettings>();
    feed(*page, wiringRegister, {quint16(wiring)});
    feed(*page, blockStart, block);
    return page;
}

void TestAlarmSettings::form()
{
    AlarmLogSettings page;
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Alarm Settings"));
    // The group boxes of channels 7 to 10 keep their names out of order.
    QCOMPARE(child<QGroupBox>(page, "alarm1GroupBox_7")->title(),
             QStringLiteral("Alarm Channel 9"));
    QVERIFY(child<QGroupBox>(page, "alarm1GroupBox_9")
                ->findChild<QComboBox *>("alarm7NumParaComboBox"));
    for (int n = 1; n <= 12; ++n) {
        QCOMPARE(combo(page, channelName("alarm%1NumParaComboBox", n))->count(), 29);
        QCOMPARE(combo(page, channelName("alarm%1NumParaComboBox", n))->currentText(),
                 QStringLiteral("Current Total"));
        QCOMPARE(child<QLabel>(page, channelName("value%1", n))->text(), QStringLiteral("A"));
        QCOMPARE(edit(page, channelName("alarm%1DelayTimeLineEdit", n))->toolTip(),
                 QStringLiteral("Range: 0~30000"));
    }
    QCOMPARE(combo(page, "alarm3ModeCompareComboBox")->itemText(2), QStringLiteral("Less Than"));
    QCOMPARE(combo(page, "outputModeComboBox")->currentText(), QStringLiteral("Level"));
}

void TestAlarmSettings::shownBlock_data()
{
    QTest::addColumn<int>("wiring");
    QTest::addColumn<Words>("channel");     // parameter, compare, threshold, delay of channel 2
    QTest::addColumn<QStringList>("shown"); // parameter, unit, compare, value, delay

    QTest::newRow("line voltage under 2LL")
        << 1 << Words{9, 0, 2300, 3000}
        << QStringList{"Line Voltage AB", "V", "More Than", "230.0", "30000"};
    QTest::newRow("negative voltage")
        << 1 << Words{9, 2, 0xFFFF, 65535}
        << QStringList{"Line Voltage AB", "V", "Less Than", "-0.1", "655350"};
    QTest::newRow("frequency") << 0 << Words{12, 1, 5000, 0}
                               << QStringList{"Frequency", "Hz", "Equal To", "50.00", "0"};
    QTest::newRow("power factor") << 0 << Words{25, 0, 950, 1}
                                  << QStringList{"Total Power Factor", "", "More Than", "0.950",
                                                 "10"};
    QTest::newRow("current not offered under 1LN")
        << 3 << Words{0, 7, 1500, 2} << QStringList{"", "", "", "1.500", "20"};
    QTest::newRow("no parameter") << 0 << Words{255, 0, 0xFFFF, 0}
                                  << QStringList{"", "", "More Than", "-0.001", "0"};
}

void TestAlarmSettings::shownBlock()
{
    QFETCH(int, wiring);
    QFETCH(Words, channel);
    QFETCH(QStringList, shown);
    Words block = answer(53, 9, channel);
    block[0] = 2;
    block[1] = 0x0801;
    block[2] = 0xF000;
    block[4] = 65535;
    const auto page = readPage(wiring, block);
    QCOMPARE((QStringList{combo(*page, "alarm2NumParaComboBox")->currentText(),
                          child<QLabel>(*page, "value2")->text(),
                          combo(*page, "alarm2ModeCompareComboBox")->currentText(),
                          edit(*page, "alarm2ValueLineEdit")->text(),
                          edit(*page, "alarm2DelayTimeLineEdit")->text()}),
             shown);
    QVERIFY(child<QCheckBox>(*page, "alarmEnableCheckBox")->isChecked());
    QList<bool> alarmEnables, outputEnables;
    for (int n = 1; n <= 12; ++n) {
        alarmEnables
            << child<QCheckBox>(*page, channelName("alarm%1AlarmEnableCheckBox", n))->isChecked();
        outputEnables
            << child<QCheckBox>(*page, channelName("alarm%1OutputEnableCheckBox", n))->isChecked();
    }
    QCOMPARE(alarmEnables, (QList<bool>{true, false, false, false, false, false, false, false,
                                        false, false, false, true}));
    QCOMPARE(outputEnables, QList<bool>(12, false));
    QCOMPARE(edit(*page, "outputTimePulseLineEdit")->text(), QStringLiteral("65535"));
}

// Each wiring answer offers its own list and starts every channel at its first name; the
// block answer selects the stored parameters again.
void TestAlarmSettings::wiringRebuildsLists()
{
    AlarmLogSettings page;
    QComboBox *parameter = combo(page, "alarm1NumParaComboBox");
    feed(page, wiringRegister, {3});
    QCOMPARE(parameter->count(), 7);
    QCOMPARE(parameter->currentText(), QStringLiteral("Phase Current A"));
    QCOMPARE(child<QLabel>(page, "value1")->text(), QStringLiteral("A"));
    feed(page, blockStart, answer(53, 5, {5, 0, 2300, 0}));
    QCOMPARE(parameter->currentText(), QStringLiteral("Phase Voltage A"));
    QCOMPARE(child<QLabel>(page, "value1")->text(), QStringLiteral("V"));
    feed(page, wiringRegister, {9});
    QCOMPARE(parameter->count(), 1);
    QCOMPARE(parameter->currentText(), QString());
    // Answers of other lengths are not these registers.
    feed(page, wiringRegister, {0, 0});
    feed(page, blockStart, answer(52, 5, {5, 0, 2300, 0}));
    QCOMPARE(parameter->count(), 1);
}

// Before the block answer the page holds its start state, which must never reach the meter.
void TestAlarmSettings::updateOnlyAfterBlock()
{
    portConnected = true;
    AlarmLogSettings page;
    auto *update = child<QPushButton>(page, "updateDeviceButton");
    page.sendInitialQuery();
    QCOMPARE(queued(), (QStringList{"01,03,02,11,00,01", "01,03,07,00,00,35"}));
    QVERIFY(!update->isEnabled());
    feed(page, wiringRegister, {0});
    QVERIFY(!update->isEnabled());
    feed(page, blockStart, sampleBlock());
    QVERIFY(update->isEnabled());
    disconnectPending = true;
    page.updateButtonState();
    QVERIFY(!update->isEnabled());
    disconnectPending = false;
    // A new connection waits for its own block.
    page.sendInitialQuery();
    QVERIFY(!update->isEnabled());
    queued();
    clickUpdate(page);
    QVERIFY(oneShotQueries.isEmpty());
}

// Every word goes back as it was read: also the channel bits 12 to 15, the compare mode the
// list lacks, the parameter of channel 5, which the 2LL list does not offer, and the pulse time
// and delays beyond the tool tips' ranges.
void TestAlarmSettings::writeBackUnchanged()
{
    const auto page = readPage(1, sampleBlock());
    QCOMPARE(edit(*page, "outputTimePulseLineEdit")->text(), QStringLiteral("0"));
    QCOMPARE(edit(*page, "alarm2DelayTimeLineEdit")->text(), QStringLiteral("40000"));
    QCOMPARE(edit(*page, "alarm8DelayTimeLineEdit")->text(), QStringLiteral("655350"));
    QCOMPARE(combo(*page, "alarm5NumParaComboBox")->currentIndex(), -1);
    QCOMPARE(edit(*page, "alarm5ValueLineEdit")->text(), QStringLiteral("1.234"));
    QCOMPARE(combo(*page, "alarm6ModeCompareComboBox")->currentIndex(), -1);
    QCOMPARE(clickUpdate(*page),
             QStringList{"Are you sure you want to send these parameters to the device?"});
    QCOMPARE(queued(), (QStringList{writeOf(sampleBlock()), "01,03,07,00,00,35"}));

    clickUpdate(*page, QMessageBox::No);
    QVERIFY(oneShotQueries.isEmpty());
}

void TestAlarmSettings::editsWritten()
{
    const auto page = readPage(0, sampleBlock());
    Words expected = sampleBlock();
    child<QCheckBox>(*page, "alarmEnableCheckBox")->setChecked(false);
    expected[0] = 0;
    child<QCheckBox>(*page, "alarm12AlarmEnableCheckBox")->setChecked(false);
    expected[1] = 0x2005;
    combo(*page, "outputModeComboBox")->setCurrentIndex(0);
    expected[3] = 0;
    edit(*page, "outputTimePulseLineEdit")->setText("50");
    expected[4] = 50;
    // Channel 5 is offered under 3LN: its parameter can be chosen now.
    combo(*page, "alarm5NumParaComboBox")->setCurrentText("Phase Voltage B");
    edit(*page, "alarm5ValueLineEdit")->setText("-0.25");
    expected[21] = 6;
    expected[23] = quint16(-2);
    combo(*page, "alarm6ModeCompareComboBox")->setCurrentIndex(1);
    expected[26] = 1;
    edit(*page, "alarm7ValueLineEdit")->setText("40");
    expected[31] = 32767;
    edit(*page, "alarm7DelayTimeLineEdit")->setText("25");
    expected[32] = 2;
    clickUpdate(*page);
    const QStringList texts = queued();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(writtenWords(texts[0]), expected);
}

// The threshold is shown in its parameter's scale: another parameter writes the shown value in
// the new scale, though the text itself was not touched.
void TestAlarmSettings::thresholdFollowsParameter()
{
    const auto page = readPage(0, sampleBlock());
    QCOMPARE(edit(*page, "alarm1ValueLineEdit")->text(), QStringLiteral("230.5"));
    combo(*page, "alarm1NumParaComboBox")->setCurrentText("Frequency");
    Words expected = sampleBlock();
    expected[5] = 12;
    expected[7] = 23050;
    clickUpdate(*page);
    const QStringList texts = queued();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(writtenWords(texts[0]), expected);
}

// Typed values: the words take what they can hold, whatever the tool tips say; a delay is cut
// to the meter's 10 ms.
void TestAlarmSettings::hintsAreNoLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("written");
    QTest::newRow("pulse below the hint") << "outputTimePulseLineEdit"
                                          << "49" << 4 << 49;
    QTest::newRow("pulse 0") << "outputTimePulseLineEdit"
                             << "0" << 4 << 0;
    QTest::newRow("pulse filling the word") << "outputTimePulseLineEdit"
                                            << "65535" << 4 << 65535;
    QTest::newRow("delay above the hint") << "alarm3DelayTimeLineEdit"
                                          << "30010" << 16 << 3001;
    QTest::newRow("delay filling the word") << "alarm12DelayTimeLineEdit"
                                            << "655359" << 52 << 65535;
    QTest::newRow("delay under one unit") << "alarm1DelayTimeLineEdit"
                                          << "9" << 8 << 0;
    QTest::newRow("pulse with a zero fraction") << "outputTimePulseLineEdit"
                                                << "50.0" << 4 << 50;
    QTest::newRow("delay with zeros in the fraction") << "alarm7DelayTimeLineEdit"
                                                      << "25.00" << 32 << 2;
}

void TestAlarmSettings::hintsAreNoLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, word);
    QFETCH(int, written);
    const auto page = readPage(0, sampleBlock());
    edit(*page, field)->setText(text);
    Words expected = sampleBlock();
    expected[word] = quint16(written);
    clickUpdate(*page);
    const QStringList texts = queued();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(writtenWords(texts[0]), expected);
}

void TestAlarmSettings::refusedFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("negative delay") << "alarm3DelayTimeLineEdit"
                                    << "-15"
                                    << "Alarm Channel 3:";
    QTest::newRow("delay beyond the word") << "alarm10DelayTimeLineEdit"
                                           << "655360"
                                           << "Alarm Channel 10:";
    QTest::newRow("delay no number") << "alarm1DelayTimeLineEdit"
                                     << "1 s"
                                     << "Alarm Channel 1:";
    QTest::newRow("empty delay") << "alarm12DelayTimeLineEdit"
                                 << ""
                                 << "Alarm Channel 12:";
    QTest::newRow("value no number") << "alarm4ValueLineEdit"
                                     << "abc"
                                     << "Alarm Channel 4:";
    QTest::newRow("pulse beyond the word") << "outputTimePulseLineEdit"
                                           << "70000"
                                           << "Output Time of Pulse";
    QTest::newRow("negative pulse") << "outputTimePulseLineEdit"
                                    << "-1"
                                    << "Output Time of Pulse";
    QTest::newRow("pulse with decimals") << "outputTimePulseLineEdit"
                                         << "50.5"
                                         << "Output Time of Pulse";
    QTest::newRow("delay with decimals") << "alarm2DelayTimeLineEdit"
                                         << "25.5"
                                         << "Alarm Channel 2: enter the delay time in whole "
                                            "milliseconds from 0 to 655359.";
}

// Nothing is sent, not even after the question, and the message names the field.
void TestAlarmSettings::refusedFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, named);
    const auto page = readPage(0, sampleBlock());
    edit(*page, field)->setText(text);
    const QStringList boxes = clickUpdate(*page);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith(named), qPrintable(boxes[0]));
    QVERIFY(oneShotQueries.isEmpty());
}

void TestAlarmSettings::settingsFileRoundTrip()
{
    const auto page = readPage(0, sampleBlock());
    combo(*page, "alarm2NumParaComboBox")->setCurrentIndex(-1);
    edit(*page, "alarm3ValueLineEdit")->setText("not checked in a file");
    const QString path = dir->filePath("alarms.conf");
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue("GeneralSettings/Baudrate", 1);
    }
    QCOMPARE(page->settingsFile().save(path), QString());

    QSettings stored(path, QSettings::IniFormat);
    QCOMPARE(stored.value("GeneralSettings/Baudrate").toInt(), 1);
    stored.beginGroup("AlarmSettings");
    QCOMPARE(stored.childKeys().size(), 75);
    QCOMPARE(stored.value("AlarmEnable").toString(), QStringLiteral("true"));
    QCOMPARE(stored.value("OutputMode").toInt(), 1);
    QCOMPARE(stored.value("Alarm1NumofPara").toString(), QStringLiteral("Line Voltage AB"));
    QCOMPARE(stored.value("Alarm1Value").toString(), QStringLiteral("230.5"));
    QCOMPARE(stored.value("Alarm2NumofPara").toString(), QString());
    QCOMPARE(stored.value("Alarm12DelayTime").toString(), QStringLiteral("29990"));

    AlarmLogSettings loaded;
    QCOMPARE(loaded.settingsFile().load(path), QString());
    QCOMPARE(loaded.settingsFile().values(), page->settingsFile().values());
    QCOMPARE(child<QLabel>(loaded, "value2")->text(), QString());
    QCOMPARE(child<QLabel>(loaded, "value1")->text(), QStringLiteral("V"));
    QVERIFY(oneShotQueries.isEmpty());
}

// Another page's file leaves the widgets as they are, so the next Update cannot send defaults.
void TestAlarmSettings::fileWithoutGroupRefused()
{
    const auto page = readPage(0, sampleBlock());
    const QString path = dir->filePath("general.conf");
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue("GeneralSettings/Baudrate", 1);
    }
    const SettingValues before = page->settingsFile().values();
    QVERIFY(!page->settingsFile().load(path).isEmpty());
    QCOMPARE(page->settingsFile().values(), before);
}

// Read from the meter, one channel changed, written and read back: the meter holds the change
// and every other word as before.
void TestAlarmSettings::fromMeter()
{
    MainWindow window;
    const QWidget *shown = openOnMeter(window, {"--model", "7204"});
    QVERIFY(shown);
    const QWidget &page = *shown;
    QCOMPARE(window.pageLabel->text(), QStringLiteral("Orvex 7204: Alarm Settings"));
    const QString before = meter->command("get hr 0x0700 53");
    QVERIFY(before.startsWith("VALUE "));
    QCOMPARE(combo(page, "alarm1NumParaComboBox")->currentText(),
             QStringLiteral("Phase Voltage A"));
    QCOMPARE(edit(page, "alarm1ValueLineEdit")->text(), QStringLiteral("253.0"));
    QCOMPARE(edit(page, "alarm1DelayTimeLineEdit")->text(), QStringLiteral("1000"));
    QCOMPARE(child<QLabel>(page, "value4")->text(), QStringLiteral("Hz"));
    QCOMPARE(edit(page, "alarm6ValueLineEdit")->text(), QStringLiteral("-1.500"));
    QCOMPARE(edit(page, "outputTimePulseLineEdit")->text(), QStringLiteral("500"));

    edit(page, "alarm1ValueLineEdit")->setText("240.5");
    edit(page, "alarm12DelayTimeLineEdit")->setText("25");
    clickUpdate(page);
    QStringList expected = before.split(' ');
    expected[1 + 7] = "2405";
    expected[1 + 52] = "2";
    QTRY_COMPARE_WITH_TIMEOUT(meter->command("get hr 0x0700 53"), expected.join(' '),
                              patience::eventMs);
    // The read-back shows what the meter now holds.
    QTRY_COMPARE_WITH_TIMEOUT(edit(page, "alarm12DelayTimeLineEdit")->text(), QStringLiteral("20"),
                              patience::eventMs);
    QCOMPARE(edit(page, "alarm1ValueLineEdit")->text(), QStringLiteral("240.5"));
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
}

// A meter holding a pulse time of 0 and a delay of 40000 ms, both beyond the tool tips: Update
// with nothing edited sends the block exactly as read.
void TestAlarmSettings::unchangedUpdateOnMeter()
{
    MainWindow window;
    const QWidget *shown =
        openOnMeter(window, {"--model", "7204", "--set", "hr:0x0704=0", "--set", "hr:0x070C=4000"});
    QVERIFY(shown);
    const QWidget &page = *shown;
    const QString before = meter->command("get hr 0x0700 53");
    QVERIFY(before.startsWith("VALUE "));
    QCOMPARE(edit(page, "outputTimePulseLineEdit")->text(), QStringLiteral("0"));
    QCOMPARE(edit(page, "alarm2DelayTimeLineEdit")->text(), QStringLiteral("40000"));

    QCOMPARE(clickUpdate(page),
             QStringList{"Are you sure you want to send these parameters to the device?"});
    Words read;
    for (const QString &number : before.split(' ').mid(1))
        read << quint16(number.toUInt());
    const QString request = writeOf(read).split(',').join(' ');
    QTRY_VERIFY_WITH_TIMEOUT(!meter->requests().filter(request).isEmpty(), longWait);
    QCOMPARE(meter->command("get hr 0x0700 53"), before);
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
}

// The meter refuses the block: the box names it, and the read-back shows what the meter holds.
void TestAlarmSettings::refusedUpdateOnMeter()
{
    MainWindow window;
    const QWidget *page = openOnMeter(window, {"--model", "7204"});
    QVERIFY(page);
    edit(*page, "alarm1ValueLineEdit")->setText("240.5");
    bool commandFailed = false;
    QueryWatch watch([&](const QString &text) {
        if (text.startsWith(QLatin1String("01,10,07,00,")))
            commandFailed = meter->command(QStringLiteral("fault exception:2 1")) != "OK";
    });
    BoxAnswers boxes;
    child<QPushButton>(*page, "updateDeviceButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 2, longWait);
    QVERIFY(!commandFailed);
    QCOMPARE(boxes.texts,
             (QStringList{"Are you sure you want to send these parameters to the device?",
                          "The meter did not acknowledge these writes:\n"
                          "Alarm Settings (registers 0x0700-0x0734): refused by the meter"}));
    QCOMPARE(boxes.titles.at(1), QStringLiteral("Error"));
    QTRY_COMPARE_WITH_TIMEOUT(edit(*page, "alarm1ValueLineEdit")->text(), QStringLiteral("253.0"),
                              longWait);
    QCOMPARE(meter->command("get hr 0x0707"), QStringLiteral("VALUE 2530"));
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    QCOMPARE(boxes.texts.size(), 2);
}

// The window connected to a simulated meter started with these arguments, showing the alarm
// settings page once its block has been read.
const QWidget *TestAlarmSettings::openOnMeter(MainWindow &window, const QStringList &meterArgs)
{
    if (!startMeter(meterArgs) || !connectWindow(window, 4, longWait))
        return nullptr;
    window.findChild<QAction *>(QStringLiteral("actionAlarm_Settings"))->trigger();
    if (!QTest::qWaitFor(
            [&window] { return window.shownPageKind() == int(Orvex7200::AlarmLogSettings); },
            longWait))
        return nullptr;
    const QWidget *page = window.shownPage();
    auto *update = child<QPushButton>(*page, "updateDeviceButton");
    if (!waitUntilEnabled(update))
        return nullptr;
    return page;
}

QTEST_MAIN(TestAlarmSettings)
#include "tst_orvex7200_alarmsettings.moc"
