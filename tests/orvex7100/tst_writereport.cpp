// The box of the writes of one Update or preset: each write the meter did not acknowledge is
// named by what it carries and its registers, and worded for what is known of it (refused,
// unanswered: the meter may have taken it, never sent); an acknowledged write is left out.
#include "writereport.h"

#include <QTest>

namespace {

// How a write ended, as its follow-up hears it.
enum class Fate { Acknowledged, Refused, Unanswered, Dropped };

void settle(const std::shared_ptr<const QueryFollowUp> &followUp, Fate fate)
{
    switch (fate) {
    case Fate::Acknowledged:
        followUp->acknowledged();
        break;
    case Fate::Refused:
        followUp->failed(true);
        break;
    case Fate::Unanswered:
        followUp->failed(false);
        break;
    case Fate::Dropped: // never answered: the follow-up goes with the cleared list
        break;
    }
}

const QString heading = QStringLiteral("The meter did not acknowledge these writes:");

} // namespace

Q_DECLARE_METATYPE(Fate)

class TestWriteReport : public QObject
{
    Q_OBJECT
private slots:
    void lineOfOneWrite_data();
    void lineOfOneWrite();
    void writesInTheOrderTheyWent();
    void noticeFirst_data();
    void noticeFirst();
};

void TestWriteReport::lineOfOneWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<Fate>("fate");
    QTest::addColumn<QString>("line"); // empty: the box has nothing to say

    const QString demand = QStringLiteral("01,10,02,0A,00,03,06,00,01,00,0F,00,01");
    const QString address = QStringLiteral("01,10,10,44,00,01,02,00,05");
    QTest::newRow("refused, registers") << "Demand" << demand << Fate::Refused
                                        << "Demand (registers 0x020A-0x020C): refused by the meter";
    QTest::newRow("refused, one register")
        << "Meter Address" << address << Fate::Refused
        << "Meter Address (register 0x1044): refused by the meter";
    QTest::newRow("unanswered")
        << "Meter Address" << address << Fate::Unanswered
        << "Meter Address (register 0x1044): no answer, the meter may have taken it";
    QTest::newRow("not sent") << "TOU Schedule #1, TOU Schedule #2"
                              << "01,10,04,4A,00,54,A8,00,00" << Fate::Dropped
                              << "TOU Schedule #1, TOU Schedule #2 (registers 0x044A-0x049D): "
                                 "not sent";
    QTest::newRow("acknowledged") << "Demand" << demand << Fate::Acknowledged << "";
    QTest::newRow("without a name")
        << "" << demand << Fate::Refused << "registers 0x020A-0x020C: refused by the meter";
}

void TestWriteReport::lineOfOneWrite()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(Fate, fate);
    QFETCH(QString, line);
    const auto report = std::make_shared<WriteReport>(QStringLiteral("Error"));
    settle(WriteReport::track(report, name, query), fate);
    QCOMPARE(report->message(), line.isEmpty() ? QString() : heading + QLatin1Char('\n') + line);
}

// One line per write the meter did not acknowledge, in the order the writes were tracked,
// whatever the order of their outcomes.
void TestWriteReport::writesInTheOrderTheyWent()
{
    const auto report = std::make_shared<WriteReport>(QStringLiteral("Error"));
    const auto address = WriteReport::track(report, "Meter Address", "05,10,02,00,00,01,02,00,05");
    const auto port =
        WriteReport::track(report, "Meter Baud Rate, Meter Parity", "05,10,02,03,00,02,04,4B,00");
    const auto lineSide =
        WriteReport::track(report, "Choice of Line Side", "05,10,02,01,00,01,02,00,AA");
    const auto seal = WriteReport::track(report, "Seal Component", "05,10,02,1F,00,01,02,00,01");
    settle(seal, Fate::Refused);
    settle(port, Fate::Unanswered);
    settle(address, Fate::Acknowledged);
    QCOMPARE(report->message(),
             heading + QStringLiteral("\n"
                                      "Meter Baud Rate, Meter Parity (registers 0x0203-0x0204): "
                                      "no answer, the meter may have taken it\n"
                                      "Choice of Line Side (register 0x0201): not sent\n"
                                      "Seal Component (register 0x021F): refused by the meter"));
    QCOMPARE(report->boxTitle(), QStringLiteral("Error"));
}

void TestWriteReport::noticeFirst_data()
{
    QTest::addColumn<Fate>("fate");
    QTest::addColumn<QString>("message");
    const QString notice = QStringLiteral("The meter did not acknowledge the address.");
    QTest::newRow("with a line") << Fate::Refused
                                 << notice + "\n\n" + heading +
                                        "\nMeter Address (register 0x0200): refused by the meter";
    QTest::newRow("alone") << Fate::Acknowledged << notice;
}

// A notice (what the failure means for the connection) stands before the list, or alone.
void TestWriteReport::noticeFirst()
{
    QFETCH(Fate, fate);
    QFETCH(QString, message);
    const auto report = std::make_shared<WriteReport>(QStringLiteral("Error"));
    report->setNotice(QStringLiteral("The meter did not acknowledge the address."));
    settle(WriteReport::track(report, "Meter Address", "01,10,02,00,00,01,02,00,05"), fate);
    QCOMPARE(report->message(), message);
}

QTEST_GUILESS_MAIN(TestWriteReport)
#include "tst_writereport.moc"
