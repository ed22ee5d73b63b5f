// The simulated Orvex 7200 energy blocks: every block the pages read, the counts that grow,
// the negative net values, and presets taken only whole into the current month's blocks of an
// unsealed meter with high authority.

#include "metersimrig.h"

#include <QtTest>

namespace {

// The two words are joined high word first and cast to qint32, so 0xFFFF, 0xFFFE reads as -2;
// QList::value gives 0 past the end, so a short list yields 0 rather than a crash.
qint32 valueAt(const QList<quint16> &words, int word)
{
    return qint32(quint32(words.value(word)) << 16 | words.value(word + 1));
}

} // namespace

class tst_MeterSim7200Energy : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void countsGrowUntilWritten();
    void presets_data();
    void presets();
};

void tst_MeterSim7200Energy::blocks_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // The index of the high word of a 32-bit value that must read below zero.
    QTest::addColumn<int>("netWord"); // a signed value read as negative, -1: none
    // Four rows per model; addRow formats each row's name with the model.
    for (const char *model : {"7202", "7203", "7204", "7205"}) {
        QTest::addRow("%s active current", model) << model << 0x106B << 34 << -1;
        QTest::addRow("%s active tariffs, net tariff 3", model) << model << 0x1300 << 36 << 16;
        QTest::addRow("%s reactive current", model) << model << 0x108D << 33 << -1;
        QTest::addRow("%s reactive rows, net tariff 3", model) << model << 0x1324 << 72 << 36;
    }
    QTest::newRow("last month active, net tariff 3") << "7204" << 0x1400 << 52 << 48;
    QTest::newRow("last month apparent") << "7204" << 0x149C << 16 << -1;
    QTest::newRow("two months ago reactive, net tariff 3") << "7204" << 0x1534 << 104 << 100;
    QTest::newRow("two months ago apparent") << "7203" << 0x159C << 16 << -1;
}

void tst_MeterSim7200Energy::blocks()
{
    QFETCH(QString, model);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, netWord);
    Rig rig;
    QVERIFY(rig.open({"--model", model}));
    const QList<quint16> words = readWords(rig, quint16(start), quint16(count));
    QCOMPARE(words.size(), count);
    // The first 32-bit value of every block must be positive.
    QVERIFY(valueAt(words, 0) > 0);
    if (netWord >= 0)
        QVERIFY(valueAt(words, netWord) < 0);
    // After each block read, the energy decimals register still reads 2.
    QCOMPARE(readWords(rig, 0x021A, 1), QList<quint16>{2});
}

void tst_MeterSim7200Energy::countsGrowUntilWritten()
{
    Rig rig;
    // Authority level 2 makes the later preset acceptable; at the default level it would be
    // refused.
    QVERIFY(rig.open({"--model", "7203", "--set", "hr:0x020A=2"}));
    const qint32 first = valueAt(readWords(rig, 0x106B, 34), 8); // Ep consumed total
    const qint32 second = valueAt(readWords(rig, 0x106B, 34), 8);
    // Two successive reads differ, so the consumed total counts on between requests.
    QVERIFY(second > first);
    QList<quint16> preset(16, 0);
    // Word 9 is the low half of the 32-bit value at word 8, so with word 8 at zero the total reads
    // exactly 500; every other value in the 16 words is preset to zero.
    preset[9] = 500; // Ep consumed total
    // The echo repeats start 0x106B and count 0x10, the sixteen words written.
    QCOMPARE(rig.exchange(writeWords(1, 0x106B, preset), 8), withCrc(hex("0110106B0010")));
    QCOMPARE(valueAt(readWords(rig, 0x106B, 34), 8), 500);
    // Two equal reads after the preset show that a written value stops growing.
    QCOMPARE(valueAt(readWords(rig, 0x106B, 34), 8), 500);
}

void tst_MeterSim7200Energy::presets_data()
{
    QTest::addColumn<int>("seal");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("registers");
    QTest::addColumn<bool>("taken");
    QTest::newRow("Ep, open, level 2") << 0 << 2 << 0x106B << 16 << true;
    // Level 0 is accepted just as levels 1 and 2 are; only level 3 is refused.
    QTest::newRow("Es, level 0") << 0 << 0 << 0x107C << 16 << true;
    QTest::newRow("active tariffs") << 0 << 1 << 0x1300 << 36 << true;
    QTest::newRow("reactive quadrants") << 0 << 2 << 0x108D << 32 << true;
    QTest::newRow("reactive rows") << 0 << 2 << 0x1324 << 72 << true;
    QTest::newRow("sealed") << 10 << 2 << 0x106B << 16 << false;
    QTest::newRow("level 3") << 0 << 3 << 0x1300 << 36 << false;
    QTest::newRow("sealed, level 3") << 10 << 3 << 0x1324 << 72 << false;
    // Past months refuse even an unsealed meter at level 2.
    QTest::newRow("last month") << 0 << 2 << 0x1400 << 52 << false;
    QTest::newRow("two months ago, reactive") << 0 << 2 << 0x1534 << 104 << false;
    // Ranges that only partly cover a block are refused, even when open and at level 2.
    QTest::newRow("across the unshown register") << 0 << 2 << 0x1079 << 4 << false;
    QTest::newRow("past the quadrants") << 0 << 2 << 0x10AB << 3 << false;
}

void tst_MeterSim7200Energy::presets()
{
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(int, start);
    QFETCH(int, registers);
    QFETCH(bool, taken);
    Rig rig;
    // The seal goes into 0x0101 and the authority level into 0x020A before the meter starts.
    QVERIFY(rig.open({"--model", "7204", "--set", QStringLiteral("hr:0x0101=%1").arg(seal), "--set",
                      QStringLiteral("hr:0x020A=%1").arg(level)}));
    const QList<quint16> before = readWords(rig, quint16(start), quint16(registers));
    QCOMPARE(before.size(), registers);
    // Every word is 7, so each 32-bit value becomes 0x00070007.
    const QList<quint16> written(registers, 0x0007);
    QByteArray ack = hex("0110");
    ack += char(start >> 8);
    ack += char(start & 0xFF);
    ack += char(0);
    // The count fits in its low byte, since no row writes more than 104 registers; the high byte
    // stays 0.
    ack += char(registers);
    // A refusal is exception 2 to function 0x10, whose top bit is then set.
    const QByteArray expected = withCrc(taken ? ack : hex("019002"));
    QCOMPARE(rig.exchange(writeWords(1, quint16(start), written), expected.size()), expected);
    const QList<quint16> after = readWords(rig, quint16(start), quint16(registers));
    if (taken)
        QCOMPARE(after, written);
    else
        QCOMPARE(after.mid(registers - 2), before.mid(registers - 2)); // the last value stays
}

QTEST_GUILESS_MAIN(tst_MeterSim7200Energy)
#include "tst_metersim7200_energy.moc"
