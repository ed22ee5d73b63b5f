// The simulated Orvex 7100's general settings block, driven through a serial port on its pty:
// limits, password, seal, clear word, and the address and speed that follow an acknowledged
// write.

#include "metersimrig.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QtTest>

namespace {

QByteArray writeEcho(int slave, quint16 start, int count)
{
    QByteArray frame;
    frame.append(char(slave)).append('\x10');
    frame.append(char(start >> 8)).append(char(start & 0xFF)).append('\0').append(char(count));
    return withCrc(frame);
}

QByteArray exception4(int slave)
{
    return withCrc(QByteArray().append(char(slave)).append('\x90').append('\x04'));
}

class Meter
{
public:
    bool open(const QStringList &args)
    {
        if (!sim.start(QStringList{"--model", "7103"} + args))
            return false;
        port.setPortName(sim.ptyPath());
        port.setBaudRate(9600);
        return port.open(QIODevice::ReadWrite);
    }

    // Writes the request out (the port buffers what it is given until its events run).
    void send(const QByteArray &request)
    {
        port.write(withCrc(request));
        port.waitForBytesWritten(patience::eventMs);
        ++sent;
    }

    // The answer: answerSize bytes, or an exception answer (five bytes, the function's top bit
    // set) in their place.
    QByteArray exchange(const QByteArray &request, qsizetype answerSize)
    {
        send(request);
        QByteArray data;
        QDeadlineTimer deadline(patience::eventMs);
        const auto exception = [&data] {
            return data.size() >= 5 && (quint8(data.at(1)) & 0x80) != 0;
        };
        while (data.size() < answerSize && !exception() && !deadline.hasExpired()) {
            port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            data += port.readAll();
        }
        return data;
    }

    // The registers' values, empty when there is no proper answer.
    QList<quint16> read(int slave, quint16 start, int count)
    {
        const QByteArray answer = exchange(readRequest(slave, start, count), 5 + 2 * count);
        QList<quint16> words;
        if (answer.size() != 5 + 2 * count || answer.at(1) != 0x03)
            return words;
        for (int i = 0; i < count; ++i)
            words << quint16(quint8(answer.at(3 + 2 * i)) << 8 | quint8(answer.at(4 + 2 * i)));
        return words;
    }

    // The line the simulator logged for the request sent last, once it has logged it (every
    // request sent before it is logged first).
    QString lastRequestLine()
    {
        if (!sim.waitForRequests(sent))
            return QStringLiteral("(not logged)");
        return sim.requests().at(sent - 1);
    }

    // Sends a request the meter must not answer: waits until the simulator has logged this very
    // request with the note, then shows that nothing came back before the answer to a read that
    // the meter does answer.
    bool ignored(const QByteArray &request, const QString &note, int answeringSlave)
    {
        send(request);
        const QString line = lastRequestLine();
        if (line != requestText(withCrc(request)) + QLatin1Char(' ') + note) {
            qWarning("logged: %s", qPrintable(line));
            return false;
        }
        return read(answeringSlave, 0x0200, 1).size() == 1;
    }

    MeterSimProcess sim;
    QSerialPort port;
    qsizetype sent = 0; // requests written to the port
};

} // namespace

class tst_MeterSimGeneralSettings : public QObject
{
    Q_OBJECT
private slots:
    void factoryBlock();
    void limits_data();
    void limits();
    void password();
    void sealKeepsItsPart();
    void clearWord();
    void addressMovesAfterTheAnswer();
    void baudFollowsAfterTheAnswer();
};

void tst_MeterSimGeneralSettings::factoryBlock()
{
    Meter meter;
    QVERIFY(meter.open({"--slave", "7"}));
    const QList<quint16> block = meter.read(7, 0x0200, 32);
    QCOMPARE(block.size(), 32);
    QCOMPARE(block[0], quint16(7));
    QCOMPARE(block[3], quint16(9600));
    QCOMPARE(block[16], quint16(3)); // low authority
    QCOMPARE(block[17], quint16(0)); // password words read as 0
    QCOMPARE(meter.read(7, 0x0107, 1), QList<quint16>{0});
}

void tst_MeterSimGeneralSettings::limits_data()
{
    QTest::addColumn<quint16>("start");
    QTest::addColumn<QList<quint16>>("words");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("address 0") << quint16(0x0200) << QList<quint16>{0} << false;
    QTest::newRow("address 247") << quint16(0x0200) << QList<quint16>{247} << true;
    QTest::newRow("address 248") << quint16(0x0200) << QList<quint16>{248} << false;
    QTest::newRow("line side 1") << quint16(0x0201) << QList<quint16>{1} << false;
    QTest::newRow("line side AA") << quint16(0x0201) << QList<quint16>{0xAA} << true;
    QTest::newRow("baud 600") << quint16(0x0203) << QList<quint16>{600, 0} << false;
    QTest::newRow("parity 4") << quint16(0x0203) << QList<quint16>{9600, 4} << false;
    QTest::newRow("period 31") << quint16(0x020B) << QList<quint16>{31} << false;
    QTest::newRow("CT2 2") << quint16(0x0219) << QList<quint16>{2} << false;
    QTest::newRow("PT1 4.9 V") << quint16(0x021A) << QList<quint16>{0, 49} << false;
    QTest::newRow("PT1 1000000 V") << quint16(0x021A) << QList<quint16>{0x0098, 0x9680} << true;
    QTest::newRow("PT2 400.1 V") << quint16(0x021C) << QList<quint16>{4001} << false;
    QTest::newRow("past the block") << quint16(0x021F) << QList<quint16>{0, 0} << false;
}

void tst_MeterSimGeneralSettings::limits()
{
    QFETCH(quint16, start);
    QFETCH(QList<quint16>, words);
    QFETCH(bool, accepted);
    Meter meter;
    QVERIFY(meter.open({}));
    const QList<quint16> before = meter.read(1, 0x0200, 32);
    const QByteArray expected = accepted ? writeEcho(1, start, int(words.size())) : exception4(1);
    QCOMPARE(meter.exchange(writeWords(1, start, words), expected.size()), expected);
    if (!accepted)
        QCOMPARE(meter.read(1, 0x0200, 32), before);
}

void tst_MeterSimGeneralSettings::password()
{
    Meter meter;
    QVERIFY(meter.open({}));
    const QByteArray refused = exception4(1);
    // The wrong password leaves the level low; the right one raises it to 2.
    QCOMPARE(meter.exchange(writeWords(1, 0x0210, {2, 1111}), refused.size()), refused);
    QCOMPARE(meter.read(1, 0x0210, 1), QList<quint16>{3});
    const QByteArray echo = writeEcho(1, 0x0210, 2);
    QCOMPARE(meter.exchange(writeWords(1, 0x0210, {2, 1234}), echo.size()), echo);
    QCOMPARE(meter.read(1, 0x0210, 3), (QList<quint16>{2, 0, 0}));

    // A change needs the current password; then only the new one counts.
    QCOMPARE(meter.exchange(writeWords(1, 0x0211, {1111, 4321}), refused.size()), refused);
    const QByteArray changed = writeEcho(1, 0x0211, 2);
    QCOMPARE(meter.exchange(writeWords(1, 0x0211, {1234, 4321}), changed.size()), changed);
    QCOMPARE(meter.read(1, 0x0211, 2), (QList<quint16>{0, 0}));
    QCOMPARE(meter.exchange(writeWords(1, 0x0210, {2, 1234}), refused.size()), refused);
    QCOMPARE(meter.exchange(writeWords(1, 0x0210, {2, 4321}), echo.size()), echo);
}

void tst_MeterSimGeneralSettings::sealKeepsItsPart()
{
    Meter meter;
    QVERIFY(meter.open({"--set", "hr:0x0107=10"}));
    const QList<quint16> serial = {19200, 2, 0, 9, 0x41, 0x14, 0, 0, 15, 1, 0, 0, 0};
    const QByteArray refused = exception4(1);
    QCOMPARE(meter.exchange(writeWords(1, 0x0203, serial), refused.size()), refused);
    const QByteArray echo = writeEcho(1, 0x0203, 2);
    QCOMPARE(meter.exchange(writeWords(1, 0x0203, {9600, 2}), echo.size()), echo);
    QCOMPARE(meter.read(1, 0x0203, 2), (QList<quint16>{9600, 2}));
}

void tst_MeterSimGeneralSettings::clearWord()
{
    Meter meter;
    QVERIFY(meter.open({}));
    const QByteArray refused = exception4(1);
    QCOMPARE(meter.exchange(writeWords(1, 0x0213, {2}), refused.size()), refused);
    QVERIFY(meter.read(1, 0x0900, 2) != (QList<quint16>{0, 0}));

    const QByteArray granted = writeEcho(1, 0x0210, 2);
    QCOMPARE(meter.exchange(writeWords(1, 0x0210, {2, 1234}), granted.size()), granted);
    QCOMPARE(meter.exchange(writeWords(1, 0x0213, {0x40}), refused.size()), refused);
    const QByteArray echo = writeEcho(1, 0x0213, 1);
    QCOMPARE(meter.exchange(writeWords(1, 0x0213, {2}), echo.size()), echo);
    QCOMPARE(meter.read(1, 0x0213, 1), QList<quint16>{0});
    QCOMPARE(meter.read(1, 0x0900, 2), (QList<quint16>{0, 0}));
}

void tst_MeterSimGeneralSettings::addressMovesAfterTheAnswer()
{
    Meter meter;
    QVERIFY(meter.open({}));
    const QByteArray echo = writeEcho(1, 0x0200, 1);
    QCOMPARE(meter.exchange(writeWords(1, 0x0200, {5}), echo.size()), echo);
    // Acknowledged at the old address, the meter moves to the new one and says so.
    QVERIFY(meter.sim.waitForMove("1 ADDRESS 5"));
    QVERIFY(meter.ignored(readRequest(1, 0x0200, 1), "(foreign)", 5));
    QCOMPARE(meter.read(5, 0x0200, 1), QList<quint16>{5});
}

void tst_MeterSimGeneralSettings::baudFollowsAfterTheAnswer()
{
    Meter meter;
    QVERIFY(meter.open({}));
    // The same rate again changes nothing: the meter answers at any speed until its rate
    // has been changed.
    const QByteArray echo = writeEcho(1, 0x0203, 2);
    QCOMPARE(meter.exchange(writeWords(1, 0x0203, {9600, 0}), echo.size()), echo);
    QVERIFY(meter.port.setBaudRate(4800));
    QCOMPARE(meter.read(1, 0x0203, 1), QList<quint16>{9600});

    QVERIFY(meter.port.setBaudRate(9600));
    QCOMPARE(meter.exchange(writeWords(1, 0x0203, {19200, 2}), echo.size()), echo);
    // Acknowledged at the old speed, the meter moves to the new one and says so; from then on
    // it hears only the new one.
    QVERIFY(meter.sim.waitForMove("1 BAUD 19200"));
    const QByteArray slow = readRequest(1, 0x0203, 1);
    meter.send(slow);
    QCOMPARE(meter.lastRequestLine(), requestText(withCrc(slow)) + " (other speed)");
    QVERIFY(meter.port.setBaudRate(19200));
    QCOMPARE(meter.read(1, 0x0203, 2), (QList<quint16>{19200, 2}));
}

QTEST_GUILESS_MAIN(tst_MeterSimGeneralSettings)
#include "tst_metersim_generalsettings.moc"
