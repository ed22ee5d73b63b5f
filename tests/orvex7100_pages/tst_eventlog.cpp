// The event-log page: the rotation over the five blocks, the decoding of each block into its
// labels with the Orvex 7100 code tables, and the page end to end against the simulated meter.
#include "eventlog.h"
#include "logpagerig.h"
#include "patience.h"
#include "rtulinkbinding.h"

#include <QLabel>

namespace {

using Words = QList<quint16>;
using Texts = QMap<QString, QString>; // label name -> text

// A missing label gives a marker text naming it. A wrong object name then fails the comparison and
// shows the name, instead of dereferencing null.
QString labelText(const QWidget *page, const QString &name)
{
    const auto *label = page->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

} // namespace

class TestEventLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void formBindsEveryWidget();
    void rotation();
    void blocks_data();
    void blocks();
    void otherTables();
    void fromMeter();
};

void TestEventLog::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestEventLog::init()
{
    resetCommState();
}

// missingWidgets lists the form widgets the page could not bind, so an empty list means all were
// found. At the start every value label, the 29 named ...Num or ...Label, is empty.
void TestEventLog::formBindsEveryWidget()
{
    EventLog page;
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Event Log"));
    const auto labels = page.findChildren<QLabel *>();
    int values = 0;
    for (const QLabel *label : labels) {
        if (label->objectName().endsWith(QLatin1String("Num")) ||
            label->objectName().endsWith(QLatin1String("Label"))) {
            QCOMPARE(label->text(), QString());
            ++values;
        }
    }
    QCOMPARE(values, 29);
}

// setPollingQuery walks five blocks, 0x1A00 to 0x1E00, reading 14, 11, 20, 14 and 11 registers,
// then wraps. An out-of-range step starts again at 0x1A00, and after six calls the step stands at
// 1.
void TestEventLog::rotation()
{
    EventLog page;
    // Each query begins with deviceAddress in hex, here 12, then function 03.
    deviceAddress = 0x12;
    pollingStep = 7; // left by another page
    QStringList reads;
    for (int i = 0; i < 6; ++i) {
        page.setPollingQuery();
        reads << pollingQuery;
    }
    QCOMPARE(reads, (QStringList{"12,03,1A,00,00,0E", "12,03,1B,00,00,0B", "12,03,1C,00,00,14",
                                 "12,03,1D,00,00,0E", "12,03,1E,00,00,0B", "12,03,1A,00,00,0E"}));
    QCOMPARE(pollingStep, 1);
}

// A total is two words, high word first. A stamp is three words: year and month, day and hour,
// minute and second, each in the high and low byte, with the year counted from 2000. For example
// 0x1003, 0x0F0E, 0x2D07 is 2016-03-15 14:45:07.
void TestEventLog::blocks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Words>("words");
    QTest::addColumn<Texts>("texts");

    // The program block is a total followed by three records, L, O and T, each a stamp and a code
    // word. Codes 9 and 103 have texts; 15 has none, so that label is empty.
    QTest::newRow("program events, an unknown code")
        << 0x1A00 << Words{0,      23, 0x1003, 0x0F0E, 0x2D07, 9,      0x1003,
                           0x0209, 0,  103,    0x1002, 0x1C11, 0x1E0C, 15}
        << Texts{{"progTotalNum", "23"},
                 {"programLTimeLabel", "2016-03-15\n  14:45:07"},
                 {"programLSumLabel", "Set Device Clock"},
                 {"programOSumLabel", "Modify Data Log\nSettings"},
                 {"programTTimeLabel", "2016-02-28\n  17:30:12"},
                 {"programTSumLabel", ""}};
    // 0xFFFF, 0xFFFF is 4294967295, the full 32 bits unsigned. The clear-meter block has stamps
    // without codes, and an all-zero stamp shows 0001-01-01 00:00:00.
    QTest::newRow("all 32 bits of a total, stamps never written")
        << 0x1E00 << Words{0xFFFF, 0xFFFF, 0x1001, 0x0100, 0, 0, 0, 0, 0, 0, 0}
        << Texts{{"clearMeterTotalNum", "4294967295"},
                 {"clearMeterLTimeLabel", "2016-01-01\n  00:00:00"},
                 {"clearMeterOTimeLabel", "0001-01-01\n  00:00:00"}};
    // 1, 0 is 65536 because the high word comes first. Month 13 spoils only the date, and hour 24
    // only the time; each half falls back to its zero form on its own.
    QTest::newRow("impossible date and time judged apart")
        << 0x1B00 << Words{1, 0, 0x100D, 0x0F0E, 0x2D07, 0x1003, 0x0F18, 0, 0, 0, 0}
        << Texts{{"demandTotalNum", "65536"},
                 {"demandLTimeLabel", "0001-01-01\n  14:45:07"},
                 {"demandOTimeLabel", "2016-03-15\n  00:00:00"}};
    // The cover block holds a start stamp and an end stamp per record: 2 + 3 * 6 = 20 words.
    // Record O starts at 10:00:00 and ends at 10:02:00.
    QTest::newRow("cover openings: start and end of record 2")
        << 0x1C00 << Words{0, 2,      0,      0,      0, 0, 0, 0, 0x1001, 0x050A,
                           0, 0x1001, 0x050A, 0x0200, 0, 0, 0, 0, 0,      0}
        << Texts{{"openTotalNum", "2"},
                 {"openOStartLabel", "2016-01-05\n  10:00:00"},
                 {"openOEndLabel", "2016-01-05\n  10:02:00"}};
    // 0x1002, 0x1D17, 0x3B3B is 2016-02-29 23:59:59. The clear table has code 3 but lacks 4.
    QTest::newRow("clear events") << 0x1D00
                                  << Words{0, 1, 0x1002, 0x1D17, 0x3B3B, 3, 0, 0, 0, 4, 0, 0, 0, 0}
                                  << Texts{{"clearEventsTotalNum", "1"},
                                           {"clearLTimeLabel", "2016-02-29\n  23:59:59"},
                                           {"clearLSumLabel",
                                            "Clear Event Log of\nOpening Meter Cover"},
                                           {"clearOSumLabel", ""}};
    // A block is decoded only when both start and count match. So 13 words at 0x1A00, or a start
    // of 0x1F00, leave every label empty.
    QTest::newRow("13 registers change nothing")
        << 0x1A00 << Words{0, 23, 0x1003, 0x0F0E, 0x2D07, 9, 0, 0, 0, 0, 0, 0, 0}
        << Texts{{"progTotalNum", ""}, {"programLSumLabel", ""}};
    QTest::newRow("another block changes nothing")
        << 0x1F00 << Words{0, 23, 0x1003, 0x0F0E, 0x2D07, 9, 0, 0, 0, 0, 0}
        << Texts{{"clearMeterTotalNum", ""}, {"demandTotalNum", ""}};
}

void TestEventLog::blocks()
{
    QFETCH(int, start);
    QFETCH(Words, words);
    QFETCH(Texts, texts);
    EventLog page;
    page.handleF03Response(quint16(start), words.constData(), quint16(words.size()));
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QCOMPARE(labelText(&page, it.key()), it.value());
}

void TestEventLog::otherTables()
{
    // Another utility's table names other codes; a code the table lacks has no text.
    const EventCodeText table[] = {{14, "Modify Wiring Check"}, {104, "Modify Alarm Settings"}};
    QCOMPARE(eventCodeText(table, 104), QStringLiteral("Modify Alarm Settings"));
    QCOMPARE(eventCodeText(table, 1), QString());
    // The page's own tables come from EventLog::codeTables(): code 14 has a text in the program
    // table, and code 4 has none in the clear table.
    QCOMPARE(eventCodeText(EventLog::codeTables().program, 14),
             QStringLiteral("Select Seal Component"));
    QCOMPARE(eventCodeText(EventLog::codeTables().clear, 4), QString());
}

// LogPageRig opens the page against the simulated meter. The texts awaited here match those of the
// block rows above.
void TestEventLog::fromMeter()
{
    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::EventLog));
    QWidget *page = rig.page();
    QCOMPARE(rig.window->pageLabel->text(), QStringLiteral("Orvex 7104: Event Log"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "programLSumLabel"),
                              QStringLiteral("Set Device Clock"), patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "demandTTimeLabel"),
                              QStringLiteral("0001-01-01\n  00:00:00"), patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "openOEndLabel"),
                              QStringLiteral("2016-01-05\n  10:02:00"), patience::eventMs);
    QCOMPARE(rig.meter.command("set hr 0x1E00 65535 65535"), QStringLiteral("OK"));
    // 0x1A0D is word 13 of the program block, the code of record T. Code 15 has no text, so that
    // label empties while the stamp before it stays.
    QCOMPARE(rig.meter.command("set hr 0x1A0D 15"), QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "clearMeterTotalNum"), QStringLiteral("4294967295"),
                              patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "programTSumLabel"), QString(), patience::eventMs);
    QCOMPARE(labelText(page, "programTTimeLabel"), QStringLiteral("2016-02-28\n  17:30:12"));
}

QTEST_MAIN(TestEventLog)
#include "tst_eventlog.moc"
