// The simulated Orvex 7200's general settings, driven through a serial port on its pty: the
// block's limits, the seal and its settable refusal, the password, and the address and speed
// that follow an acknowledged write.
#include "metersimrig.h"
#include "patience.h"

#include <QtTest>

namespace {

// The acknowledgement of a multiple-register write: slave, function 0x10, start high byte first,
// then a two-byte count whose high byte is always 0, so a count above 255 would not fit.
QByteArray writeEcho(int slave, quint16 start, int count)
{
    return withCrc(QByteArray()
                       .append(char(slave))
                       .append('\x10')
                       .append(char(start >> 8))
                       .append(char(start & 0xFF))
                       .append('\0')
                       .append(char(count)));
}

// An exception answer to function 0x10 carries 0x90, the function with its top bit set, followed
// by the code.
QByteArray exception(int slave, int code)
{
    return withCrc(QByteArray().append(char(slave)).append('\x90').append(char(code)));
}

// A wrong size, or any function byte other than 3 (such as an exception), gives an empty list; 29
// words are awaited as 5 + 58 = 63 bytes: slave, function, byte count, data and CRC.
QList<quint16> readWords(Rig &rig, int slave, quint16 start, int count)
{
    const QByteArray answer = rig.readAnswer(readRequest(slave, start, count), 5 + 2 * count);
    QList<quint16> words;
    if (answer.size() != 5 + 2 * count || answer.at(1) != 0x03)
        return words;
    for (int i = 0; i < count; ++i)
        words << quint16(quint8(answer.at(3 + 2 * i)) << 8 | quint8(answer.at(4 + 2 * i)));
    return words;
}

// The answer a write gets: its echo, or the exception code.
QByteArray expectedAnswer(int slave, quint16 start, int count, int code)
{
    // Code 0 marks an accepted write, answered with its echo.
    return code == 0 ? writeEcho(slave, start, count) : exception(slave, code);
}

} // namespace

class tst_MeterSim7200GeneralSettings : public QObject
{
    Q_OBJECT
private slots:
    void factorySettings();
    void writes_data();
    void writes();
    void addressMovesAfterTheAnswer();
    void baudFollowsAfterTheAnswer();
};

void tst_MeterSim7200GeneralSettings::factorySettings()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7205", "--slave", "9"}));
    // The meter answers at 9600 here, the speed it reports in the second word of its block.
    rig.port.setBaudRate(9600);
    const QList<quint16> block = readWords(rig, 9, 0x0200, 29);
    QCOMPARE(block.size(), 29);
    QCOMPARE(block.mid(0, 2), (QList<quint16>{9, 9600}));
    QCOMPARE(block[10], quint16(3)); // low authority
    // The address can also be read at 0x1044, with the same value as word 0 of the block.
    QCOMPARE(readWords(rig, 9, 0x1044, 1), QList<quint16>{9});
    QCOMPARE(readWords(rig, 9, 0xF201, 1), QList<quint16>{5});
    // Seal register 0x0101 reads 0: the meter starts unsealed.
    QCOMPARE(readWords(rig, 9, 0x0101, 1), QList<quint16>{0});
}

void tst_MeterSim7200GeneralSettings::writes_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<quint16>("start");
    QTest::addColumn<QList<quint16>>("words");
    QTest::addColumn<int>("code"); // 0: accepted

    // Eleven words written from 0x0210; they are accepted unsealed and refused once sealed.
    const QList<quint16> measurement = {0, 0, 5, 100, 100, 4000, 0, 4000, 5000, 80, 2};
    QTest::newRow("address 248") << QStringList{} << quint16(0x1044) << QList<quint16>{248} << 4;
    QTest::newRow("baud 57600") << QStringList{} << quint16(0x0201) << QList<quint16>{57600, 0}
                                << 4;
    QTest::newRow("CT2 333") << QStringList{} << quint16(0x0212) << QList<quint16>{333} << 0;
    QTest::newRow("CT2 2") << QStringList{} << quint16(0x0212) << QList<quint16>{2} << 4;
    QTest::newRow("pulse width 19") << QStringList{} << quint16(0x0219) << QList<quint16>{19} << 4;
    QTest::newRow("PT1 4.9 V") << QStringList{} << quint16(0x0216) << QList<quint16>{0, 49} << 4;
    QTest::newRow("clear at low authority")
        << QStringList{} << quint16(0x020D) << QList<quint16>{0x40} << 4;
    QTest::newRow("wrong password")
        << QStringList{} << quint16(0x020A) << QList<quint16>{2, 1} << 4;
    QTest::newRow("factory password")
        << QStringList{} << quint16(0x020A) << QList<quint16>{2, 0} << 0;
    QTest::newRow("unsealed measurement") << QStringList{} << quint16(0x0210) << measurement << 0;
    QTest::newRow("sealed measurement")
        << QStringList{"set hr 0x0101 10"} << quint16(0x0210) << measurement << 4;
    // With 0xFFF0 set to 3, a sealed write is refused with code 3 instead of 4.
    QTest::newRow("sealed, refusal 3") << QStringList{"set hr 0x0101 10", "set hr 0xFFF0 3"}
                                       << quint16(0x0210) << measurement << 3;
    // Sealed, the port settings and display items are still writable, so the seal holds back only
    // part of the block.
    QTest::newRow("sealed port settings")
        << QStringList{"set hr 0x0101 10"} << quint16(0x0201) << QList<quint16>{9600, 1} << 0;
    QTest::newRow("sealed display items")
        << QStringList{"set hr 0x0101 10"} << quint16(0x020D) << QList<quint16>{0, 1, 1} << 0;
}

void tst_MeterSim7200GeneralSettings::writes()
{
    QFETCH(QStringList, setup);
    QFETCH(quint16, start);
    QFETCH(QList<quint16>, words);
    QFETCH(int, code);
    Rig rig;
    QVERIFY(rig.open({"--model", "7203"}));
    rig.port.setBaudRate(9600);
    for (const QString &command : setup)
        QCOMPARE(rig.sim.command(command), QStringLiteral("OK"));
    // Reading first lets a refused write be shown to change nothing.
    const QList<quint16> before = readWords(rig, 1, start, int(words.size()));
    const QByteArray expected = expectedAnswer(1, start, int(words.size()), code);
    // The exchange waits for the expected size: eight bytes for an echo, five for an exception.
    QCOMPARE(rig.exchange(writeWords(1, start, words), expected.size()), expected);
    QCOMPARE(readWords(rig, 1, start, int(words.size())), code == 0 ? words : before);
}

void tst_MeterSim7200GeneralSettings::addressMovesAfterTheAnswer()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7204"}));
    rig.port.setBaudRate(9600);
    const QByteArray echo = writeEcho(1, 0x1044, 1);
    QCOMPARE(rig.exchange(writeWords(1, 0x1044, {5}), echo.size()), echo);
    // Acknowledged at the old address, the meter moves to the new one and says so.
    QVERIFY(rig.sim.waitForMove("1 ADDRESS 5"));
    const QByteArray old = readRequest(1, 0x1044, 1);
    // Send does not wait for any reply; the log line shows that the old address was treated as
    // someone else's.
    rig.send(old);
    QCOMPARE(rig.lastRequestLine(), requestText(withCrc(old)) + " (foreign)");
    QCOMPARE(readWords(rig, 5, 0x1044, 1), QList<quint16>{5});
    // At the new address, both 0x1044 and word 0 of the block read 5.
    QCOMPARE(readWords(rig, 5, 0x0200, 1), QList<quint16>{5});
    // No other read at address 1 is logged: the write was function 0x10, and no earlier request in
    // this test was a read.
    QCOMPARE(rig.sim.requests().filter(QRegularExpression("^01 03 ")),
             QStringList{requestText(withCrc(old)) + " (foreign)"});
}

void tst_MeterSim7200GeneralSettings::baudFollowsAfterTheAnswer()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7202"}));
    rig.port.setBaudRate(9600);
    const QByteArray echo = writeEcho(1, 0x0201, 2);
    QCOMPARE(rig.exchange(writeWords(1, 0x0201, {19200, 0}), echo.size()), echo);
    // Acknowledged at the old speed, the meter moves to the new one and says so; from then on
    // it hears only the new one.
    QVERIFY(rig.sim.waitForMove("1 BAUD 19200"));
    const QByteArray slow = readRequest(1, 0x0201, 1);
    rig.send(slow);
    // A request still sent at 9600 after the move is logged as coming at another speed.
    QCOMPARE(rig.lastRequestLine(), requestText(withCrc(slow)) + " (other speed)");
    // Only after the port itself moves to 19200 does the read get answered.
    QVERIFY(rig.port.setBaudRate(19200));
    QCOMPARE(readWords(rig, 1, 0x0201, 2), (QList<quint16>{19200, 0}));
}

QTEST_GUILESS_MAIN(tst_MeterSim7200GeneralSettings)
#include "tst_metersim7200_generalsettings.moc"
