// The simulated Orvex 5100's general settings block and event logs, driven through a serial
// port on its pty: the 22-word block with its limits, and what each clear command clears.

#include "metersimrig.h"

#include <QtTest>

namespace {

using Words = QList<quint16>;

// Builds the exception reply to function 0x10 with code 4 and its CRC appended; limits expects it
// for every refused setting.
QByteArray exception4()
{
    return withCrc(hex("019004"));
}

// Builds the normal answer to a write of several registers from slave 1: function 0x10, start high
// byte first, and a count whose high byte is always zero.
QByteArray writeEcho(quint16 start, int count)
{
    return withCrc(QByteArray()
                       .append('\x01')
                       .append('\x10')
                       .append(char(start >> 8))
                       .append(char(start & 0xFF))
                       .append('\0')
                       .append(char(count)));
}

// Checks only the length and the function byte, not the CRC. The slave argument lets limits read
// from a meter whose address has just been moved.
Words readWords(Rig &rig, quint16 start, int count, int slave = 1)
{
    const QByteArray answer = rig.readAnswer(readRequest(slave, start, count), 5 + 2 * count);
    Words words;
    if (answer.size() != 5 + 2 * count || answer.at(1) != 0x03)
        return words;
    for (int i = 0; i < count; ++i)
        words << quint16(quint8(answer.at(3 + 2 * i)) << 8 | quint8(answer.at(4 + 2 * i)));
    return words;
}

// An empty list, which readWords returns on a failed read, does not count as zero, so a lost
// answer cannot pass as a cleared block.
bool allZero(const Words &words)
{
    return !words.isEmpty() &&
           std::all_of(words.begin(), words.end(), [](quint16 w) { return w == 0; });
}

// The blocks a clear command may empty: energy, demand, and the five event logs.
struct Area
{
    const char *name;
    quint16 start;
    int count;
};
// clears matches these names against the strings in clears_data, so each name must be spelled
// identically in both places.
const Area areas[] = {{"energy", 0x0900, 32},         {"demand", 0x1600, 20},
                      {"program events", 0x1A00, 14}, {"demand clearings", 0x1B00, 11},
                      {"cover openings", 0x1C00, 20}, {"event-log clearings", 0x1D00, 14},
                      {"meter clearings", 0x1E00, 11}};

} // namespace

class tst_MeterSim5100Settings : public QObject
{
    Q_OBJECT
private slots:
    void block();
    void limits_data();
    void limits();
    void clears_data();
    void clears();
};

void tst_MeterSim5100Settings::block()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "5102"}));
    QCOMPARE(readWords(rig, 0x0200, 22).size(), 22);
    // The baud rate spans two words at 0x0203, read here as 9600 and 0.
    QCOMPARE(readWords(rig, 0x0203, 2), (Words{9600, 0}));
    QCOMPARE(readWords(rig, 0x0210, 1), Words{3});
}

void tst_MeterSim5100Settings::limits_data()
{
    QTest::addColumn<quint16>("start");
    QTest::addColumn<Words>("words");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("address 247") << quint16(0x0200) << Words{247} << true;
    QTest::newRow("address 0") << quint16(0x0200) << Words{0} << false;
    QTest::newRow("line side 0xAA") << quint16(0x0201) << Words{0xAA} << true;
    QTest::newRow("line side 1") << quint16(0x0201) << Words{1} << false;
    QTest::newRow("baud 14400") << quint16(0x0203) << Words{14400, 0} << false;
    QTest::newRow("period 31") << quint16(0x020B) << Words{31} << false;
    QTest::newRow("combination above 0x0A") << quint16(0x0206) << Words{0x0B} << false;
    QTest::newRow("display items") << quint16(0x0214) << Words{0xFFFF, 0xFFFF} << true;
}

void tst_MeterSim5100Settings::limits()
{
    QFETCH(quint16, start);
    QFETCH(Words, words);
    QFETCH(bool, accepted);
    Rig rig;
    QVERIFY(rig.open({"--model", "5103"}));
    const Words before = readWords(rig, 0x0200, 22);
    // Passing the expected size as the read length also makes an exception reply arrive in full,
    // not truncated.
    const QByteArray expected = accepted ? writeEcho(start, int(words.size())) : exception4();
    QCOMPARE(rig.exchange(writeWords(1, start, words), expected.size()), expected);
    // An accepted address moves the meter.
    const int slave = start == 0x0200 && accepted ? words.first() : 1;
    const Words after = readWords(rig, 0x0200, 22, slave);
    // A refused write must leave its span as it was before. For example, the "period 31" row
    // compares word 11 of the block with its earlier value.
    QCOMPARE(after.mid(start - 0x0200, words.size()),
             accepted ? words : before.mid(start - 0x0200, words.size()));
}

void tst_MeterSim5100Settings::clears_data()
{
    QTest::addColumn<quint16>("command");
    QTest::addColumn<QStringList>("cleared");
    QTest::newRow("demand data") << quint16(0x01) << QStringList{"demand"};
    QTest::newRow("energy data") << quint16(0x02) << QStringList{"energy"};
    QTest::newRow("program events") << quint16(0x04) << QStringList{"program events"};
    QTest::newRow("cover openings") << quint16(0x08) << QStringList{"cover openings"};
    QTest::newRow("demand clearings") << quint16(0x10) << QStringList{"demand clearings"};
    QStringList all;
    for (const Area &area : areas)
        all << QLatin1String(area.name);
    // Command 0x100 must empty all seven areas, while each single-bit row empties exactly one. The
    // event-log and meter clearing logs are emptied only by this command.
    QTest::newRow("all data") << quint16(0x100) << all;
}

void tst_MeterSim5100Settings::clears()
{
    QFETCH(quint16, command);
    QFETCH(QStringList, cleared);
    Rig rig;
    // Permission 2 is preset at 0x0210 before the clear command is written.
    QVERIFY(rig.open({"--model", "5104", "--set", "hr:0x0210=2"}));
    // Each area must hold data first, so that an all-zero reading afterwards shows the command
    // emptied it rather than it starting empty.
    for (const Area &area : areas)
        QVERIFY2(!allZero(readWords(rig, area.start, area.count)), area.name);
    const QByteArray echo = writeEcho(0x0213, 1);
    QCOMPARE(rig.exchange(writeWords(1, 0x0213, {command}), echo.size()), echo);
    for (const Area &area : areas) {
        QVERIFY2(allZero(readWords(rig, area.start, area.count)) ==
                     cleared.contains(QLatin1String(area.name)),
                 area.name);
    }
    // The command register reads back as 0 after the clear has run.
    QCOMPARE(readWords(rig, 0x0213, 1), Words{0});
}

QTEST_MAIN(tst_MeterSim5100Settings)
#include "tst_metersim5100_settings.moc"
