// The Orvex 7200 event codes: every code with a text, the codes without one.
#include "eventlogcodes.h"

#include <QTest>

using namespace Orvex7200;

// Checks the two event code tables by lookup: each data row picks the program or the clear table,
// a code, and the text eventCodeText must return for that code. codes() builds the chosen table
// with programEventCodes() or clearEventCodes() and compares one lookup per row. The rows cover
// codes that have a text and codes around and past them (0, 15, 99, 105 and 65535 for the program
// table; 0 and 7 for the clear table), each of which gives an empty string. The texts carry their
// own line breaks. No widgets are made, so a GUI-less main runs it.
class TestEventLogCodes7200 : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
};

void TestEventLogCodes7200::codes_data()
{
    QTest::addColumn<bool>("program"); // else the clear-events table
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("program 0") << true << 0 << "";
    QTest::newRow("program 1") << true << 1 << "Modify Address";
    QTest::newRow("program 2") << true << 2 << "Modify Comm.\nParameters";
    QTest::newRow("program 12") << true << 12 << "Modify Number of\nEnergy's Decimal Places";
    QTest::newRow("program 14") << true << 14 << "Modify Wiring Check";
    QTest::newRow("program 15") << true << 15 << "";
    QTest::newRow("program 99") << true << 99 << "";
    QTest::newRow("program 100") << true << 100 << "Init. Energy Data";
    QTest::newRow("program 102") << true << 102 << "Modify Daylight Saving\nTime Settings";
    QTest::newRow("program 104") << true << 104 << "Modify Alarm Settings";
    QTest::newRow("program 105") << true << 105 << "";
    QTest::newRow("program 65535") << true << 65535 << "";
    QTest::newRow("clear 0") << false << 0 << "";
    QTest::newRow("clear 1") << false << 1 << "Clear Event Log of\nProgram";
    QTest::newRow("clear 3") << false << 3 << "Clear Event Log of\nOpening Meter Cover";
    QTest::newRow("clear 4") << false << 4 << "Clear Event Log of\nAlarm";
    QTest::newRow("clear 6") << false << 6 << "Clear Load-time";
    QTest::newRow("clear 7") << false << 7 << "";
}

void TestEventLogCodes7200::codes()
{
    QFETCH(bool, program);
    QFETCH(int, code);
    QFETCH(QString, text);
    const auto table = program ? programEventCodes() : clearEventCodes();
    QCOMPARE(eventCodeText(table, quint16(code)), text);
}

QTEST_GUILESS_MAIN(TestEventLogCodes7200)
#include "tst_orvex7200_eventlogcodes.moc"
