// The simulated Orvex 5100 meters: "HE" identification, the display flag and the registers of
// the utility's real-time, device, energy and maximum-demand pages, the relay, the sealed clock
// and the energy presets taken only unsealed with high authority.

#include "metersimrig.h"

#include <QtTest>

namespace {

// The words of a function-03 answer for count registers from start; empty when the answer is
// not a sound one.
QList<quint16> registers(Rig &rig, quint16 start, quint16 count)
{
    // Builds a read-holding-registers request for slave 1 as text: "01", "03", then start and
    // count each as four lowercase hex digits. For example, start 0xF000 and count 9 give
    // "0103f0000009", which hex() turns into bytes.
    const QByteArray request = hex(QStringLiteral("0103%1%2")
                                       .arg(start, 4, 16, QLatin1Char('0'))
                                       .arg(count, 4, 16, QLatin1Char('0'))
                                       .toLatin1());
    // The expected answer length is 5 + 2 * count: address, function and byte count, two bytes per
    // register, then two CRC bytes. For count 9 that is 23 bytes.
    const QByteArray answer = rig.readAnswer(request, 5 + 2 * count);
    QList<quint16> words;
    // A wrong length, a CRC that withCrc does not reproduce over all but the last two bytes, or a
    // function byte other than 0x03 (such as an exception reply) yields an empty list. Callers
    // detect the failure by comparing the size with count.
    if (answer.size() != 5 + 2 * count || withCrc(answer.chopped(2)) != answer ||
        answer.at(1) != 0x03)
        return words;
    // Data words begin after the three header bytes and stop before the CRC, each read high byte
    // first.
    for (int i = 3; i + 1 < answer.size() - 2; i += 2)
        words.append(quint16(quint8(answer.at(i)) << 8 | quint8(answer.at(i + 1))));
    return words;
}

} // namespace

class tst_MeterSim5100 : public QObject
{
    Q_OBJECT

private slots:
    void identification_data();
    void identification();
    void pageBlocks_data();
    void pageBlocks();
    void relaySwitch();
    void sealedClock_data();
    void sealedClock();
    void energyPresets_data();
    void energyPresets();
};

void tst_MeterSim5100::identification_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("typeCode"); // characters 1, 2 and 4
    QTest::addColumn<int>("display");

    QTest::newRow("5101") << QStringList{"--model", "5101"} << QByteArray("HE1") << 1;
    QTest::newRow("5102 English") << QStringList{"--model", "5102", "--display", "0"}
                                  << QByteArray("HE2") << 0;
    QTest::newRow("5103") << QStringList{"--model", "5103"} << QByteArray("HE3") << 1;
    QTest::newRow("5104 English") << QStringList{"--model", "5104", "--display", "0"}
                                  << QByteArray("HE4") << 0;
}

void tst_MeterSim5100::identification()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, typeCode);
    QFETCH(int, display);
    Rig rig;
    QVERIFY(rig.open(args));
    const QList<quint16> words = registers(rig, 0xF000, 9);
    QCOMPARE(words.size(), 9);
    // Characters 1 and 2 are the two bytes of word 0 and character 4 is the low byte of word 1, so
    // the three-letter code skips character 3.
    QCOMPARE(QByteArray() + char(words[0] >> 8) + char(words[0] & 0xFF) + char(words[1] & 0xFF),
             typeCode);
    // Release date YYMMDD in characters 12 to 17.
    QCOMPARE(words[6], quint16('1' << 8 | '5'));
    // The display flag at 0xF200 equals the --display argument, and is 1 in the rows that pass
    // none.
    QCOMPARE(registers(rig, 0xF200, 1), QList<quint16>{quint16(display)});
}

void tst_MeterSim5100::pageBlocks_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("word"); // one word checked, -1: none
    QTest::addColumn<int>("value");

    QTest::newRow("status: program enabled") << "1" << 0x0100 << 8 << 2 << 8;
    QTest::newRow("status: open") << "1" << 0x0100 << 8 << 7 << 0;
    // Rows with word -1 check only that a read of the full count is answered, here the seven-word
    // clock block.
    QTest::newRow("clock") << "1" << 0x0300 << 7 << -1 << 0;
    QTest::newRow("serial number") << "1" << 0xF040 << 16 << 0 << ('O' << 8 | 'X');
    QTest::newRow("rated current") << "1" << 0xF204 << 1 << 0 << 0;
    QTest::newRow("permission: low") << "1" << 0x0210 << 1 << 0 << 3;
    QTest::newRow("5102 measurements") << "1" << 0x0800 << 8 << 0 << 0x4248;
    QTest::newRow("load type L") << "1" << 0x0800 << 24 << 14 << 0x4298; // 76.0f
    // Exports do not count on: 40 % of the month's 1234, 4321, 56789 and 0 hundredths.
    QTest::newRow("energy Chinese: exported") << "1" << 0x0900 << 32 << 21 << 24936;
    QTest::newRow("energy English: generated") << "0" << 0x0900 << 32 << 31 << 24936;
    QTest::newRow("energy Chinese: current month") << "1" << 0x0900 << 62 << -1 << 0;
    QTest::newRow("energy Chinese: last month") << "1" << 0x0A00 << 62 << -1 << 0;
    QTest::newRow("energy English: two months ago") << "0" << 0x0B00 << 82 << -1 << 0;
    QTest::newRow("maxima Chinese: 27 in two") << "1" << 0x1632 << 85 << 80 << 0x418C; // 17.5f
    QTest::newRow("maxima English: 22") << "0" << 0x1600 << 110 << 105 << 0x418C;
    // The expected stamp word keeps the month byte 13 in its low half as given, 25 << 8 | 13 =
    // 0x190D.
    QTest::newRow("stamp with month 13") << "0" << 0x1600 << 50 << 37 << (25 << 8 | 13);
    QTest::newRow("stamp with hour 24") << "0" << 0x1600 << 110 << 93 << (4 << 8 | 24);
}

void tst_MeterSim5100::pageBlocks()
{
    QFETCH(QString, display);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, word);
    QFETCH(int, value);
    Rig rig;
    // Every row opens a 5104; only the display flag changes between rows.
    QVERIFY(rig.open({"--model", "5104", "--display", display}));
    const QList<quint16> words = registers(rig, quint16(start), quint16(count));
    // A size mismatch, including the empty list that registers returns on a bad answer, fails the
    // row before words[word] is indexed.
    QCOMPARE(words.size(), count);
    if (word >= 0)
        QCOMPARE(int(words[word]), value);
}

void tst_MeterSim5100::relaySwitch()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "5103"}));
    // Coil 0 first reads as 1. A function-05 write of 0x0000 to coil 0 is echoed unchanged, and
    // the next read reports 0.
    QCOMPARE(rig.exchange(hex("010100000001"), 6), withCrc(hex("01010101"))); // on
    QCOMPARE(rig.exchange(hex("010500000000"), 8), withCrc(hex("010500000000")));
    QCOMPARE(rig.exchange(hex("010100000001"), 6), withCrc(hex("01010100")));
    // The status block shows the relay off (bit 4 of word 2).
    QCOMPARE(registers(rig, 0x0102, 1), QList<quint16>{quint16(0x18)});
}

void tst_MeterSim5100::sealedClock_data()
{
    QTest::addColumn<int>("seal");
    QTest::addColumn<QByteArray>("answer");

    // The answer column holds the reply without its CRC: the open meter echoes start 0x0300 and
    // count 7, while the sealed one answers function 0x90 with code 2.
    QTest::newRow("open: set") << 0 << hex("011003000007");
    QTest::newRow("sealed: exception 2") << 10 << hex("019002");
}

void tst_MeterSim5100::sealedClock()
{
    QFETCH(int, seal);
    QFETCH(QByteArray, answer);
    Rig rig;
    // The seal word 0x0107 is preset from the command line before the first request; 0 leaves the
    // meter open and 10 seals it.
    QVERIFY(rig.open({"--model", "5104", "--set", QStringLiteral("hr:0x0107=%1").arg(seal)}));
    // 2015-09-06 14:30:05, a Sunday.
    const QByteArray write = hex("0110030000070E07DF00090006000E001E00050000");
    // Two bytes are added to the read length so the CRC is received and compared too.
    QCOMPARE(rig.exchange(write, answer.size() + 2), withCrc(answer));
    const QList<quint16> clock = registers(rig, 0x0300, 3);
    QCOMPARE(clock.size(), 3);
    // Only year, month and day are read back. They must equal the written date exactly when the
    // meter is open, so the sealed row checks that the refused write left the date different.
    QCOMPARE(clock == QList<quint16>({2015, 9, 6}), seal == 0);
}

void tst_MeterSim5100::energyPresets_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("seal");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("taken");

    QTest::newRow("5102 open, high authority") << "5102" << 0 << 2 << 0x0914 << true;
    QTest::newRow("5104 open, level 0") << "5104" << 0 << 0 << 0x0900 << true;
    QTest::newRow("5103 sealed") << "5103" << 10 << 1 << 0x0900 << false;
    // Permission 3 is the level pageBlocks finds at 0x0210 by default and is refused here; levels
    // 0 and 2 are taken on an open meter.
    QTest::newRow("5104 low authority") << "5104" << 0 << 3 << 0x090A << false;
    // A preset into the last-month page at 0x0A00 is refused even on an open meter at level 2.
    QTest::newRow("5104 last month") << "5104" << 0 << 2 << 0x0A00 << false;
}

void tst_MeterSim5100::energyPresets()
{
    QFETCH(QString, model);
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(int, start);
    QFETCH(bool, taken);
    Rig rig;
    QVERIFY(rig.open({"--model", model, "--set", QStringLiteral("hr:0x0107=%1").arg(seal), "--set",
                      QStringLiteral("hr:0x0210=%1").arg(level)}));
    // The pair is a signed 32-bit value with the high word first: 0xFFFFFF6A is -150, that is
    // -1.50 in hundredths.
    const QList<quint16> value{0xFFFF, 0xFF6A}; // -1.50
    const QByteArray write = writeWords(1, quint16(start), value);
    // An accepted write is answered by its own first six bytes: address, function, start and
    // count.
    const QByteArray answer = taken ? write.left(6) : hex("019002");
    QCOMPARE(rig.exchange(write, answer.size() + 2), withCrc(answer));
    // A refused preset must leave the two registers different from the written value.
    QCOMPARE(registers(rig, quint16(start), 2) == value, taken);
}

QTEST_GUILESS_MAIN(tst_MeterSim5100)
#include "tst_metersim5100.moc"
