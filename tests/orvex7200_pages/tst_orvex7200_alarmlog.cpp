// The Orvex 7200 alarm-log page: the two record blocks polled in turn, each record shown as
// time stamp, parameter, value and state, read-only cells, and the records of a simulated
// Orvex 7204 end to end.
#include "alarmlog.h"
#include "connectedwindow.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "pagetesting.h"
#include "rtulinkbinding.h"
#include "utilitytest.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Time allowed for a connection, a page change or an answer that involves the simulated meter.
constexpr int longWait = patience::eventMs;

QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *item = table->item(row, column);
        texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// A block of ten records: the record given at index k, all-zero records elsewhere.
Words block(int k, const Words &record)
{
    // Each record takes six words, so ten records make a 60-word answer and record k starts at
    // word 6k; k = 3 places it at words 18 to 23.
    return answer(60, 6 * k, record);
}

} // namespace

class TestAlarmLog : public UtilityTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void records_data();
    void records();
    void otherAnswersIgnored();
    void blocksInTurn();
    void fromMeter();
};

void TestAlarmLog::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestAlarmLog::init()
{
    QVERIFY(openProgramDirectory());
}

void TestAlarmLog::cleanup()
{
    closeRig();
}

void TestAlarmLog::form()
{
    AlarmLog page;
    const auto *table = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QVERIFY(table);
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Alarm Log"));
    // Twenty rows hold two blocks of ten records, one row per record.
    QCOMPARE(table->rowCount(), 20);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers,
             (QStringList{"Time Stamp", "Parameter", "Value of Breakover/Recovery", "Status"}));
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestAlarmLog::records_data()
{
    QTest::addColumn<Words>("record");
    QTest::addColumn<QStringList>("texts");
    // Six words per record: the fourth is the parameter number, the fifth the value scaled as in
    // the alarm catalogue, and the sixth the state, where 1 shows Breakover, 0 shows Recovery and
    // other values such as 2 show an empty cell.
    QTest::newRow("all zero") << Words{0, 0, 0, 0, 0, 0}
                              << QStringList{"0001-01-01\n  00:00:00", "Current Total", "0.000",
                                             "Recovery"};
    // With every word 0xFFFF the date shows as 0001-01-01, the unknown parameter and state show
    // empty, and the value, read as signed -1, is scaled like a current to -0.001.
    QTest::newRow("all ones") << Words{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}
                              << QStringList{"0001-01-01\n  00:00:00", "", "-0.001", ""};
    QTest::newRow("voltage breakover")
        << Words{0x1A03, 0x0E08, 0x0F00, 5, 2300, 1}
        << QStringList{"2026-03-14\n  08:15:00", "Phase Voltage A", "230.0", "Breakover"};
    QTest::newRow("negative current")
        << Words{0x1A03, 0x0E08, 0x0F00, 1, 0xFFFF, 0}
        << QStringList{"2026-03-14\n  08:15:00", "Phase Current A", "-0.001", "Recovery"};
    QTest::newRow("frequency") << Words{0x1A03, 0x0E08, 0x0F00, 12, 5000, 1}
                               << QStringList{"2026-03-14\n  08:15:00", "Frequency", "50.00",
                                              "Breakover"};
    QTest::newRow("power factor") << Words{0x1A02, 0x1E0A, 0x0000, 25, 1000, 2}
                                  << QStringList{"0001-01-01\n  10:00:00", "Total Power Factor",
                                                 "1.000", ""};
}

// Record 3 of the second block lands in row 13; the other rows of that block are all-zero
// records and the first block's rows stay empty.
void TestAlarmLog::records()
{
    QFETCH(Words, record);
    QFETCH(QStringList, texts);
    AlarmLog page;
    const auto *table = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    // 0x173C is the second block's start, 60 words after 0x1700, so its ten records fill rows 10
    // to 19 and record 3 lands in row 13.
    feed(page, 0x173C, block(3, record));
    QCOMPARE(rowTexts(table, 13), texts);
    // Row 10 holds the block's all-zero record 0, whose parameter 0 is Current Total.
    QCOMPARE(rowTexts(table, 10).at(1), QStringLiteral("Current Total"));
    // Row 9 belongs to the first block, which got no answer, so it has no items.
    QCOMPARE(rowTexts(table, 9).at(0), QStringLiteral("<none>"));
    // A repeated answer replaces the items.
    feed(page, 0x173C, block(3, record));
    QCOMPARE(rowTexts(table, 13), texts);
}

void TestAlarmLog::otherAnswersIgnored()
{
    AlarmLog page;
    const auto *table = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    // An answer at the first block's start with only 30 words, and a full 60 words starting one
    // word off, both leave every row without items.
    feed(page, 0x1700, answer(30, 0, {}));
    feed(page, 0x1701, answer(60, 0, {}));
    for (int row = 0; row < table->rowCount(); ++row)
        QCOMPARE(rowTexts(table, row).at(0), QStringLiteral("<none>"));
}

void TestAlarmLog::blocksInTurn()
{
    AlarmLog page;
    deviceAddress = 0x12;
    pollingStep = 5; // left there by another page
    QStringList queries;
    for (int i = 0; i < 3; ++i) {
        // Each call builds the next query for device 0x12, function 03, start 0x1700 or 0x173C and
        // count 0x3C, so the page alternates between the two blocks and begins at the first even
        // though pollingStep holds another page's value.
        page.setPollingQuery();
        queries << pollingQuery;
    }
    QCOMPARE(queries, (QStringList{"12,03,17,00,00,3C", "12,03,17,3C,00,3C", "12,03,17,00,00,3C"}));
    // After the third query, which asked for the first block, pollingStep is 1.
    QCOMPARE(pollingStep, 1);
}

// The simulated meter's eight records, then all-zero records.
void TestAlarmLog::fromMeter()
{
    // The simulated meter is started as a 7204, which the window reports as model index 4.
    QVERIFY(startMeter({"--model", "7204"}));
    MainWindow window;
    QVERIFY(connectWindow(window, 4, longWait));
    window.findChild<QAction *>(QStringLiteral("actionAlarm_Log"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window.shownPageKind(), int(Orvex7200::AlarmLog), patience::eventMs);
    QCOMPARE(window.pageLabel->text(), QStringLiteral("Orvex 7204: Alarm Log"));
    const auto *table = window.shownPage()->findChild<QTableWidget *>("tableWidget");
    QVERIFY(table);
    // Both the first and the last row must hold items, so both blocks have been answered at least
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(table->item(0, 0) && table->item(19, 0), patience::eventMs);
    QCOMPARE(rowTexts(table, 0),
             (QStringList{"2026-03-14\n  08:15:00", "Phase Voltage A", "254.1", "Breakover"}));
    QCOMPARE(rowTexts(table, 1).at(3), QStringLiteral("Recovery"));
    QCOMPARE(rowTexts(table, 5),
             (QStringList{"2026-02-20\n  12:30:00", "Total Active Power", "-2.250", "Breakover"}));
    // This record shows the fallback date 0001-01-01 with a time of 10:00:00.
    QCOMPARE(rowTexts(table, 6).at(0), QStringLiteral("0001-01-01\n  10:00:00"));
    QCOMPARE(rowTexts(table, 7), (QStringList{"2025-12-31\n  23:59:59", "", "1.000", ""}));
    // Rows after the meter's eight records hold all-zero records, shown as in the all-zero case of
    // records.
    QCOMPARE(rowTexts(table, 19),
             (QStringList{"0001-01-01\n  00:00:00", "Current Total", "0.000", "Recovery"}));
    // The test waits for the port to close, so it ends with no open connection.
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
}

QTEST_MAIN(TestAlarmLog)
#include "tst_orvex7200_alarmlog.moc"
