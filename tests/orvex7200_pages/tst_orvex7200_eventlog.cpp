// The Orvex 7200 event-log page: its form binds, the blocks are decoded with this utility's
// code tables, and the page reads a simulated Orvex 7204's five event logs end to end.
#include "connectedwindow.h"
#include "eventlog.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "pagetesting.h"
#include "rtulinkbinding.h"
#include "utilitytest.h"

#include <QPushButton>
#include <QTest>

namespace {

// Checks the event-log page three ways: the form finds all its widgets, register words fed to a
// bare page decode into label texts through the program and clear code tables, and a full run
// against a simulated meter fills every log's labels. The data-driven test hands the page words at
// a start register through feed() and reads labels back by object name, while fromMeter drives a
// MainWindow over the link instead. init opens the program directory before each test and cleanup
// closes the rig after it; the link library is loaded once for the whole run, and longWait is the
// connection timeout given to connectWindow.
constexpr int longWait = patience::eventMs;

using Texts = QMap<QString, QString>; // label name -> text

} // namespace

// The slots lean on helpers inherited from UtilityTest (loadRtulink, openProgramDirectory, feed,
// labelText, startMeter, connectWindow, closeRig).
class TestEventLog7200 : public UtilityTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formBindsEveryWidget();
    void codesOfThisUtility_data();
    void codesOfThisUtility();
    void fromMeter();
};

void TestEventLog7200::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestEventLog7200::init()
{
    QVERIFY(openProgramDirectory());
}

void TestEventLog7200::cleanup()
{
    closeRig();
}

void TestEventLog7200::formBindsEveryWidget()
{
    // A page built without a window or a meter: only the form bindings and the accessible
    // description are judged.
    EventLog page;
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Event Log"));
}

void TestEventLog7200::codesOfThisUtility_data()
{
    // Each row holds the register the words start at, the words, and the expected label texts
    // keyed by object name.
    QTest::addColumn<int>("start");
    QTest::addColumn<Words>("words");
    QTest::addColumn<Texts>("texts");

    // Fourteen words: a two-word total, high word first (0, 3 reads as 3), then three records of
    // three time words and one code word; the codes 14, 104 and 15 give the L, O and T summaries
    // from the program table, where 15 has no text, and the all-zero time words of the third
    // record show as 0001-01-01 00:00:00.
    QTest::newRow("program events")
        << 0x1A00 << Words{0, 3, 0x1003, 0x0F0E, 0x2D07, 14, 0x1003, 0x0209, 0, 104, 0, 0, 0, 15}
        << Texts{{"progTotalNum", "3"},
                 {"programLTimeLabel", "2016-03-15\n  14:45:07"},
                 {"programLSumLabel", "Modify Wiring Check"},
                 {"programOSumLabel", "Modify Alarm Settings"},
                 {"programTTimeLabel", "0001-01-01\n  00:00:00"},
                 {"programTSumLabel", ""}};
    // Same layout with the clear table: code 4 gives the alarm text, 6 gives Load-time and 7 has
    // no text; the L record's date is the leap day 2016-02-29.
    QTest::newRow("clear events") << 0x1D00
                                  << Words{0, 2, 0x1002, 0x1D17, 0x3B3B, 4, 0, 0, 0, 6, 0, 0, 0, 7}
                                  << Texts{{"clearEventsTotalNum", "2"},
                                           {"clearLTimeLabel", "2016-02-29\n  23:59:59"},
                                           {"clearLSumLabel", "Clear Event Log of\nAlarm"},
                                           {"clearOSumLabel", "Clear Load-time"},
                                           {"clearTSumLabel", ""}};
}

void TestEventLog7200::codesOfThisUtility()
{
    QFETCH(int, start);
    QFETCH(Words, words);
    QFETCH(Texts, texts);
    EventLog page;
    // feed hands the page these words as the answer to a read beginning at start.
    feed(page, quint16(start), words);
    // Only the labels named in the row are compared; the other labels on the page are not judged.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QCOMPARE(labelText(page, it.key()), it.value());
}

// The simulated meter's records: never-written records, codes without a text, impossible
// dates and times, a total above 16 bits.
void TestEventLog7200::fromMeter()
{
    // The list covers the program, demand, open-cover, clear-events and clear-meter logs; labels
    // not listed are not judged. The open total of 65536 needs both total words, and the
    // open-cover O times keep their hours under a 0001-01-01 date.
    const Texts expected = {
        {"progTotalNum", "12"},
        {"programLTimeLabel", "2026-03-15\n  14:45:07"},
        {"programLSumLabel", "Set Device Clock"},
        {"programOTimeLabel", "2026-02-01\n  09:00:30"},
        {"programOSumLabel", "Modify Alarm Settings"},
        {"programTSumLabel", ""},
        {"demandTotalNum", "2"},
        {"demandLTimeLabel", "2026-01-31\n  23:59:59"},
        {"demandTTimeLabel", "0001-01-01\n  00:00:00"},
        {"openTotalNum", "65536"},
        {"openLEndLabel", "2026-03-01\n  08:12:30"},
        {"openOStartLabel", "0001-01-01\n  10:00:00"},
        {"openOEndLabel", "0001-01-01\n  10:05:00"},
        {"openTStartLabel", "2025-07-04\n  00:00:00"},
        {"clearEventsTotalNum", "3"},
        {"clearLSumLabel", "Clear Event Log of\nProgram"},
        {"clearOSumLabel", "Clear Run-time"},
        {"clearTSumLabel", ""},
        {"clearMeterTotalNum", "1"},
        {"clearMeterLTimeLabel", "2025-06-01\n  12:00:00"},
        {"clearMeterOTimeLabel", "0001-01-01\n  00:00:00"},
    };

    QVERIFY(startMeter({"--model", "7204"}));
    MainWindow window;
    // Model index 4 matches the simulated 7204.
    QVERIFY(connectWindow(window, 4, longWait));
    window.requestPage(Orvex7200::EventLog);
    // The page appears only once the window shows it, so its kind is retried rather than read at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(window.shownPageKind(), int(Orvex7200::EventLog), patience::eventMs);
    QCOMPARE(window.pageLabel->text(), QStringLiteral("Orvex 7204: Event Log"));
    const QWidget &page = *window.shownPage();
    // Every block is read before any label is judged: the never-written texts are empty too.
    QTRY_VERIFY_WITH_TIMEOUT(!labelText(page, "clearMeterTotalNum").isEmpty(), patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(!labelText(page, "progTotalNum").isEmpty(), patience::eventMs);
    // Each label is retried until it matches or the timeout ends, because blocks keep arriving
    // while the loop runs.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QTRY_COMPARE_WITH_TIMEOUT(labelText(page, it.key()), it.value(), patience::eventMs);
    // The port must be reported closed before the test returns and cleanup closes the rig.
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
}

QTEST_MAIN(TestEventLog7200)
#include "tst_orvex7200_eventlog.moc"
