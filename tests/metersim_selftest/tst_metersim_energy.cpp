// The Orvex 7100 energy month blocks of the simulated meter: both display layouts and both
// variants, the current month counting on, a negative net value, and the current-month preset
// taken only unsealed with high authority (past months never).
#include "metersimrig.h"

#include <QtTest>

namespace {

// 82 words form 41 32-bit values, and the answer is 5 + 164 = 169 bytes.
constexpr int blockWords = 82;
constexpr int readAnswerSize = 5 + 2 * blockWords;

// The 41 values of a block answer (signed as two's complement).
QList<qint32> values(const QByteArray &answer)
{
    QList<qint32> list;
    // The size check in the loop condition makes an answer of the wrong size yield an empty list;
    // offset 3 skips slave, function and byte count, and each value is four bytes, high byte
    // first.
    for (int v = 0; v < blockWords / 2 && answer.size() == readAnswerSize; ++v) {
        const auto *at = reinterpret_cast<const uchar *>(answer.constData()) + 3 + 4 * v;
        list << qint32(quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3]);
    }
    return list;
}

QList<qint32> readBlock(Rig &rig, quint16 start)
{
    return values(rig.readAnswer(readRequest(1, start, blockWords), readAnswerSize));
}

qint32 total(const QList<qint32> &v, int first)
{
    // Sums the four values after first; the layouts test compares it with the value at first, e.g.
    // v[5] against v[6] + v[7] + v[8] + v[9].
    return v[first + 1] + v[first + 2] + v[first + 3] + v[first + 4];
}

// A preset of 32-bit values from start, high words first.
QByteArray writeRequest(quint16 start, const QList<qint32> &data)
{
    QList<quint16> words;
    for (qint32 value : data)
        words << quint16(quint32(value) >> 16) << quint16(quint32(value) & 0xFFFF);
    return writeWords(1, start, words);
}

// By default the authority level is 3 and the seal 0; the level goes into 0x0210 and the seal into
// 0x0107.
QStringList args(const char *variant, const char *display, const char *level = "3",
                 const char *seal = "0")
{
    return {"--model",   "7103",
            "--variant", variant,
            "--display", display,
            "--set",     QStringLiteral("hr:0x0210=%1").arg(QLatin1String(level)),
            "--set",     QStringLiteral("hr:0x0107=%1").arg(QLatin1String(seal))};
}

} // namespace

class tst_MeterSimEnergy : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void currentMonthCountsOn();
    void presets_data();
    void presets();
};

void tst_MeterSimEnergy::layouts_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("Chinese display") << true;
    QTest::newRow("English display") << false;
}

void tst_MeterSimEnergy::layouts()
{
    QFETCH(bool, chinese);
    Rig hf, hd;
    // Two meters with the same display, variants F and D, read in tenths and in hundredths.
    QVERIFY(hf.open(args("F", chinese ? "1" : "0")));
    QVERIFY(hd.open(args("D", chinese ? "1" : "0")));
    // The current month, last month and two months ago, as the preset rows name them.
    for (quint16 start : {0x0900, 0x0A00, 0x0B00}) {
        const QList<qint32> tenths = readBlock(hf, start);
        const QList<qint32> hundredths = readBlock(hd, start);
        QCOMPARE(tenths.size(), blockWords / 2);
        QCOMPARE(hundredths.size(), blockWords / 2);
        // Last month's imported tariff 1: the same energy in both resolutions.
        const int importedT1 = chinese ? 6 : 11;
        // Only last month is compared: the current month counts on in each meter on its own, and
        // integer division drops the final digit, e.g. 12345 hundredths against 1234 tenths.
        if (start == 0x0A00)
            QCOMPARE(tenths[importedT1], hundredths[importedT1] / 10);
        for (const QList<qint32> &v : {tenths, hundredths}) {
            if (chinese) {
                // Combined = imported - exported, tariff by tariff; tariff 3 exports more.
                for (int t = 0; t < 5; ++t)
                    QCOMPARE(v[t], v[5 + t] - v[10 + t]);
                QVERIFY(v[3] < 0);
                QCOMPARE(v[5], total(v, 5));
                QCOMPARE(v[31], 0); // past the 31 values
            } else {
                // Total = consumed + generated, net = consumed - generated.
                for (int t = 0; t < 5; ++t) {
                    // In the English layout the totals come first, then the nets, the consumed
                    // values from 10 and the generated values from 15.
                    QCOMPARE(v[t], v[10 + t] + v[15 + t]);
                    QCOMPARE(v[5 + t], v[10 + t] - v[15 + t]);
                }
                QVERIFY(v[8] < 0);
                QCOMPARE(v[20], total(v, 20));
                // The last of the 41 values is filled in the English layout.
                QVERIFY(v[40] > 0);
            }
        }
    }
}

void tst_MeterSimEnergy::currentMonthCountsOn()
{
    Rig rig;
    QVERIFY(rig.open(args("F", "0")));
    const QList<qint32> first = readBlock(rig, 0x0900);
    const QList<qint32> later = readBlock(rig, 0x0900);
    QVERIFY(later[10] > first[10]); // consumed grows
    QCOMPARE(later[15], first[15]); // generated does not in tariff 1
    // Last month gives equal answers to two reads: only the current month counts on.
    QCOMPARE(readBlock(rig, 0x0A00), readBlock(rig, 0x0A00));
}

void tst_MeterSimEnergy::presets_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("seal");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("taken");
    QTest::newRow("unsealed, high authority") << "2"
                                              << "0" << 0x0900 << true;
    // Level 0 is accepted even with the seal register at 9; the sealed row uses 10.
    QTest::newRow("level 0") << "0"
                             << "9" << 0x0900 << true;
    QTest::newRow("low authority") << "3"
                                   << "0" << 0x0900 << false;
    QTest::newRow("sealed") << "2"
                            << "10" << 0x0900 << false;
    QTest::newRow("last month") << "2"
                                << "0" << 0x0A00 << false;
    QTest::newRow("two months ago") << "2"
                                    << "0" << 0x0B00 << false;
}

void tst_MeterSimEnergy::presets()
{
    QFETCH(QString, level);
    QFETCH(QString, seal);
    QFETCH(int, start);
    QFETCH(bool, taken);
    Rig rig;
    QVERIFY(rig.open(args("D", "0", qPrintable(level), qPrintable(seal))));
    const QList<qint32> before = readBlock(rig, quint16(start));
    // Apart from 123 in value 0 and -150 in value 5 (so a negative value round-trips), every value
    // is zero.
    QList<qint32> written(blockWords / 2, 0);
    written[0] = 123;
    written[5] = -150;
    // The acknowledgement is the request's first six bytes, slave, function, start and count, with
    // the CRC.
    const QByteArray acknowledged = withCrc(writeRequest(quint16(start), written).left(6));
    const QByteArray refused = withCrc(hex("019002"));
    // The exchange waits for the size of whichever answer the row expects, the echo or the
    // five-byte exception 2.
    const QByteArray answer = rig.exchange(writeRequest(quint16(start), written),
                                           taken ? acknowledged.size() : refused.size());
    QCOMPARE(answer, taken ? acknowledged : refused);
    if (taken) {
        QCOMPARE(readBlock(rig, quint16(start)), written);
        QCOMPARE(readBlock(rig, quint16(start)), written); // a preset value stays as written
    } else if (start != 0x0900) {
        QCOMPARE(readBlock(rig, quint16(start)), before);
    } else {
        // A refused current month cannot be compared with its earlier read because it counts on,
        // so only the absence of the preset 123 is checked.
        QVERIFY(readBlock(rig, quint16(start))[0] != 123);
    }
}

QTEST_GUILESS_MAIN(tst_MeterSimEnergy)
#include "tst_metersim_energy.moc"
