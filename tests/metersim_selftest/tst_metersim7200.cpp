// The simulated Orvex 7200 meters: identification, the registers of the utility's reading
// pages, the sealed clock and the password change.

#include "metersimrig.h"

#include <QtTest>

namespace {

// Function 10 of the seven clock words.
QByteArray clockWriteRequest(quint16 year, quint16 month, quint16 day)
{
    // The header asks to write seven words at the clock's first register, with fourteen data bytes
    // to follow, and the loop appends exactly seven words, so a longer or shorter list needs the
    // count and byte count changed with it.
    QByteArray pdu = hex("0110030000070E");
    // Only year, month and day vary; the remaining four words are the same in every request.
    for (quint16 word : {year, month, day, quint16(12), quint16(30), quint16(0), quint16(2)}) {
        // Each word goes out high byte first, as Modbus registers are sent.
        pdu += char(word >> 8);
        pdu += char(word & 0xFF);
    }
    return pdu;
}

} // namespace

// Every slot with a _data partner runs once per row of that table, and QFETCH picks the row's
// values by column name.
class tst_MeterSim7200 : public QObject
{
    Q_OBJECT

private slots:
    void identification_data();
    void identification();
    void pageBlocks_data();
    void pageBlocks();
    void dataLogsOnThe7205_data();
    void dataLogsOnThe7205();
    void clockWrite_data();
    void clockWrite();
    void passwordChange();
};

void tst_MeterSim7200::identification_data()
{
    QTest::addColumn<QStringList>("args");
    // For "HF2", word 0 must hold 'H' high and 'F' low, and the low byte of word 1 must be '2';
    // the high byte of word 1 is never compared.
    QTest::addColumn<QByteArray>("typeCode"); // characters 1, 2 and 4

    QTest::newRow("7202") << QStringList{"--model", "7202"} << QByteArray("HF2");
    // The variant takes the place of the second character, so D gives "HD3" where the other models
    // give 'F'.
    QTest::newRow("7203 D") << QStringList{"--model", "7203", "--variant", "D"}
                            << QByteArray("HD3");
    QTest::newRow("7204") << QStringList{"--model", "7204"} << QByteArray("HF4");
    QTest::newRow("7205") << QStringList{"--model", "7205"} << QByteArray("HF5");
}

void tst_MeterSim7200::identification()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, typeCode);
    Rig rig;
    QVERIFY(rig.open(args));
    // A refused or short answer gives a list of the wrong size; checking the size first keeps
    // words[0] and words[1] from indexing past its end.
    const QList<quint16> words = readWords(rig, 0xF000, 9);
    QCOMPARE(words.size(), 9);
    QCOMPARE(QByteArray() + char(words[0] >> 8) + char(words[0] & 0xFF) + char(words[1] & 0xFF),
             typeCode);
}

void tst_MeterSim7200::pageBlocks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // The value is compared as an int of the unsigned word, so a negative register reads as
    // 0x10000 minus its magnitude, as in the power factor row: 65536 - 975 = 64561.
    QTest::addColumn<int>("word"); // one word checked, -1: none
    QTest::addColumn<int>("value");

    QTest::newRow("device status: cover closed") << 0x0100 << 3 << 2 << 10;
    QTest::newRow("clock") << 0x0300 << 7 << -1 << 0;
    QTest::newRow("run and load time") << 0x0310 << 4 << 1 << 0xE240;
    // Two characters packed into one word, the first in the high byte.
    QTest::newRow("serial number") << 0xF040 << 16 << 0 << ('O' << 8 | 'X');
    QTest::newRow("rated current") << 0xF204 << 1 << 0 << 0;
    // Rows with -1 only prove that the whole block of count words is served.
    QTest::newRow("not decoded") << 0x1002 << 65 << -1 << 0;
    QTest::newRow("permission, passwords") << 0x020A << 3 << 0 << 3;
    QTest::newRow("wiring 3LN") << 0x0211 << 1 << 0 << 0;
    QTest::newRow("energy decimals") << 0x021A << 1 << 0 << 2;
    // Word 4 reads 0xFFFD, which is -3 in two's complement.
    QTest::newRow("integers: current exponent") << 0x1047 << 36 << 4 << 0xFFFD;
    QTest::newRow("integers: negative power factor") << 0x1047 << 36 << 34 << 0x10000 - 975;
    // Only the high half of the float is checked, so its low half is not tested.
    QTest::newRow("floats: load type L") << 0x1200 << 34 << 6 << 0x4298; // 76.0f
    QTest::newRow("maxima") << 0x1600 << 120 << -1 << 0;
    QTest::newRow("program events: total") << 0x1A00 << 14 << 1 << 12;
    QTest::newRow("program events: code") << 0x1A00 << 14 << 5 << 7;
    QTest::newRow("demand clears") << 0x1B00 << 11 << 1 << 2;
    // A total of 65536 does not fit in one word; word 0, the high word of the 32-bit count, reads
    // 1.
    QTest::newRow("cover openings: total 65536") << 0x1C00 << 20 << 0 << 1;
    QTest::newRow("event clears: code") << 0x1D00 << 14 << 9 << 5;
    QTest::newRow("meter clears") << 0x1E00 << 11 << 1 << 1;
}

void tst_MeterSim7200::pageBlocks()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, word);
    QFETCH(int, value);
    Rig rig;
    QVERIFY(rig.open({"--model", "7204"}));
    const QList<quint16> words = readWords(rig, quint16(start), quint16(count));
    QCOMPARE(words.size(), count);
    if (word >= 0)
        QCOMPARE(int(words[word]), value);
    // After each block read, a one-coil read at address 0 must still report the relay on, so no
    // block read disturbs it; the six bytes awaited are slave, function, byte count, one data byte
    // and two CRC bytes.
    QCOMPARE(rig.exchange(hex("010100000001"), 6), withCrc(hex("01010101"))); // relay on
}

void tst_MeterSim7200::dataLogsOnThe7205_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("served");
    QTest::newRow("7205") << "7205" << true;
    QTest::newRow("7204") << "7204" << false;
}

// The data-log status block and log 1's settings answer on the 7205 alone.
void tst_MeterSim7200::dataLogsOnThe7205()
{
    QFETCH(QString, model);
    QFETCH(bool, served);
    Rig rig;
    QVERIFY(rig.open({"--model", model}));
    // A model that does not serve a block yields an empty list, so the sizes are either in full or
    // 0.
    QCOMPARE(readWords(rig, 0x2500, 48).size(), served ? 48 : 0);
    QCOMPARE(readWords(rig, 0x2100, 10).size(), served ? 10 : 0);
}

void tst_MeterSim7200::clockWrite_data()
{
    QTest::addColumn<int>("seal");
    QTest::addColumn<QByteArray>("answer");

    // Answers are written without their CRC; clockWrite adds two bytes to the size it waits for
    // and appends the CRC before comparing.
    QTest::newRow("open: set") << 0 << hex("011003000007");
    QTest::newRow("sealed: exception 2") << 10 << hex("019002");
}

void tst_MeterSim7200::clockWrite()
{
    QFETCH(int, seal);
    QFETCH(QByteArray, answer);
    Rig rig;
    // The seal goes into holding register 0x0101 before the meter starts; 0 leaves it open and 10
    // seals it.
    QVERIFY(rig.open({"--model", "7202", "--set", QStringLiteral("hr:0x0101=%1").arg(seal)}));
    QCOMPARE(rig.exchange(clockWriteRequest(2031, 5, 6), answer.size() + 2), withCrc(answer));
    const QList<quint16> clock = readWords(rig, 0x0300, 3);
    QCOMPARE(clock.size(), 3);
    // Open, the clock must read back 2031-05-06; sealed, it must differ, so the meter's starting
    // clock can never be exactly that date.
    QCOMPARE(clock == QList<quint16>({2031, 5, 6}), seal == 0);
}

void tst_MeterSim7200::passwordChange()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7203"}));
    // Each frame writes two words at 0x020B, the current password and then the new one, as their
    // trailing words show: 0x0001 and 0x162E, 0x0000 and 0x04D2.
    const QByteArray wrongCurrent = hex("0110020B0002040001162E"); // 1 -> 5678
    const QByteArray rightCurrent = hex("0110020B000204000004D2"); // 0 -> 1234
    const QByteArray ack = withCrc(hex("0110020B0002"));
    // The refusal is five bytes, exception code 3, so the exchange waits for 5.
    QCOMPARE(rig.exchange(wrongCurrent, 5), withCrc(hex("019003")));
    // The factory value 0 is accepted and replaced by 1234, and the echo of start and count is
    // eight bytes.
    QCOMPARE(rig.exchange(rightCurrent, 8), ack);
    QCOMPARE(rig.exchange(rightCurrent, 5), withCrc(hex("019003"))); // 0 no longer holds
}

QTEST_GUILESS_MAIN(tst_MeterSim7200)
#include "tst_metersim7200.moc"
