// The energy engine without widgets: the texts a value shows, the range test with the limits
// of both displays, the words written, the range tool tips by decimals, and the gate that
// decides when presetting may be offered.
#include "comm.h"
#include "energypreset.h"
#include "energytables.h"
#include "presetgate.h"

#include <QTest>

using Orvex7100::chineseDisplayEnergy;
using Orvex7100::englishDisplayEnergy;

class TestEnergyPreset : public QObject
{
    Q_OBJECT
private slots:
    void valueText_data();
    void valueText();
    void blockCountMustMatch();
    void rangeTest_data();
    void rangeTest();
    void refusalsAreCollected();
    void writeQuery();
    void rangeToolTips_data();
    void rangeToolTips();
    void tablesMatchTheirBlocks();
    void gate();
};

void TestEnergyPreset::valueText_data()
{
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    const quint32 minus123 = quint32(-123);
    QTest::newRow("HF signed -123") << minus123 << true << 1 << "-12.3 kWh";
    QTest::newRow("HF unsigned -123") << minus123 << false << 1 << "429496717.3 kWh";
    QTest::newRow("HD signed -123") << minus123 << true << 2 << "-1.23 kWh";
    QTest::newRow("HD unsigned -123") << minus123 << false << 2 << "42949671.73 kWh";
    QTest::newRow("HF all bits unsigned") << 0xFFFFFFFFu << false << 1 << "429496729.5 kWh";
    QTest::newRow("HD all bits unsigned") << 0xFFFFFFFFu << false << 2 << "42949672.95 kWh";
    // Read as signed, 0xFFFFFFFF is -1 and shows -0.1 at one decimal. 0x80000000 is -2147483648,
    // the most negative value, and shows -214748364.8 at one decimal or -21474836.48 at two.
    QTest::newRow("HF all bits signed") << 0xFFFFFFFFu << true << 1 << "-0.1 kWh";
    QTest::newRow("HF top bit signed") << 0x80000000u << true << 1 << "-214748364.8 kWh";
    QTest::newRow("HD top bit signed") << 0x80000000u << true << 2 << "-21474836.48 kWh";
    QTest::newRow("HD top bit unsigned") << 0x80000000u << false << 2 << "21474836.48 kWh";
    QTest::newRow("HF zero") << 0u << false << 1 << "0.0 kWh";
    QTest::newRow("HD 1234") << 1234u << false << 2 << "12.34 kWh";
    // With zero decimals no point is written. Three decimals pad with leading zeros, so 5 becomes
    // 0.005. A negative decimal count gives no number, only the unit text passed in.
    QTest::newRow("no decimals") << 5u << false << 0 << "5 kWh";
    QTest::newRow("three decimals") << 5u << true << 3 << "0.005 kWh";
    QTest::newRow("unknown resolution: unit alone") << 1234u << false << -1 << " kWh";
}

void TestEnergyPreset::valueText()
{
    QFETCH(quint32, bits);
    QFETCH(bool, isSigned);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    // energyText takes the high word first and the low word second, so the test passes the top 16
    // bits as the first argument.
    QCOMPARE(energyText(quint16(bits >> 16), quint16(bits), isSigned, decimals, " kWh"), text);
}

// decodeEnergyBlock accepts only a word count equal to the block's register count. Month 1 of the
// Chinese table holds 62 registers, so 82 and 61 both give an empty list, and 62 gives 31 texts,
// one for each two-word value.
void TestEnergyPreset::blockCountMustMatch()
{
    const EnergyBlock &block = chineseDisplayEnergy.months[1];
    QList<quint16> words(82, 0);
    // words[0] stays 0 and words[1] is 7, so the first value is 7. With one decimal it reads 0.7
    // kWh.
    words[1] = 7;
    QVERIFY(decodeEnergyBlock(block, words.constData(), 82, 1).isEmpty());
    QVERIFY(decodeEnergyBlock(block, words.constData(), 61, 1).isEmpty());
    const QStringList texts = decodeEnergyBlock(block, words.constData(), 62, 1);
    QCOMPARE(texts.size(), 31);
    QCOMPARE(texts.first(), QStringLiteral("0.7 kWh"));
    // The last value of this block carries its own unit, kVAh, not the kWh of the first.
    QCOMPARE(texts.last(), QStringLiteral("0.0 kVAh"));
}

void TestEnergyPreset::rangeTest_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("bits");

    // Limits are in register units: 999999999 at one decimal is 99999999.9. A text is rounded to
    // the decimals before it is tested, so 99999999.96 becomes 1000000000 and is refused, while
    // 99999999.94 becomes 999999999 and passes.
    QTest::newRow("HF unsigned top") << false << 1 << false << "99999999.9" << true << 999999999u;
    QTest::newRow("HF unsigned rounds above")
        << false << 1 << false << "99999999.96" << false << 0u;
    QTest::newRow("HF unsigned rounds down")
        << true << 1 << false << "99999999.94" << true << 999999999u;
    QTest::newRow("HF signed bottom")
        << true << 1 << true << "-99999999.9" << true << quint32(-999999999);
    QTest::newRow("HF page text") << false << 1 << false << "12.3 kWh" << true << 123u;
    QTest::newRow("HF negative unsigned") << false << 1 << false << "-0.1" << false << 0u;
    // -0.04 rounds to 0 and is accepted even for an unsigned value. 1.25 is 12.5 tenths and rounds
    // up to 13. -1.25 is -12.5 tenths and also rounds upward, to -12, stored as 0xFFFFFFF4.
    QTest::newRow("HF rounds to zero") << false << 1 << false << "-0.04" << true << 0u;
    QTest::newRow("HF half up") << true << 1 << false << "1.25" << true << 13u;
    QTest::newRow("HF negative half up") << true << 1 << true << "-1.25" << true << 0xFFFFFFF4u;
    // The Chinese HD limit is 79999999. So -799999.99, which is -79999999 or 0xFB3B4C01 in two's
    // complement, passes, while -800000.00 lies one hundredth beyond it.
    QTest::newRow("HD Chinese signed bottom")
        << false << 2 << true << "-799999.99" << true << 0xFB3B4C01u;
    QTest::newRow("HD Chinese signed below") << false << 2 << true << "-800000" << false << 0u;
    QTest::newRow("HD Chinese one hundredth below")
        << false << 2 << true << "-800000.00" << false << 0u;
    // The English HD limit is larger: -999999.99 is -99999999, stored as 0xFA0A1F01, and only
    // -1000000 falls outside.
    QTest::newRow("HD English signed bottom")
        << true << 2 << true << "-999999.99" << true << 0xFA0A1F01u;
    QTest::newRow("HD English signed below") << true << 2 << true << "-1000000" << false << 0u;
    // A unit after the number, as in "12.3 kWh" or "999999.99 kVAh", is accepted. These are
    // refused: a unit alone, empty text, letters, a second point, a decimal comma, and exponents
    // or digit strings far beyond the limit.
    QTest::newRow("HD unsigned top") << true << 2 << false << "999999.99 kVAh" << true << 99999999u;
    QTest::newRow("HD unsigned above") << false << 2 << false << "1000000" << false << 0u;
    QTest::newRow("far beyond") << true << 1 << true << "99999999999999999999999" << false << 0u;
    QTest::newRow("far below") << true << 1 << true << "-1e30" << false << 0u;
    QTest::newRow("empty") << true << 1 << false << "" << false << 0u;
    QTest::newRow("unit alone") << true << 1 << false << " kWh" << false << 0u;
    QTest::newRow("not a number") << false << 2 << true << "abc" << false << 0u;
    QTest::newRow("two points") << false << 2 << true << "1.2.3 kWh" << false << 0u;
    QTest::newRow("decimal comma") << false << 2 << false << "1,5" << false << 0u;
    QTest::newRow("unknown variant") << false << -1 << false << "1" << false << 0u;
}

void TestEnergyPreset::rangeTest()
{
    QFETCH(bool, english);
    QFETCH(int, decimals);
    QFETCH(bool, isSigned);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(quint32, bits);
    const EnergyMonths &table = english ? englishDisplayEnergy : chineseDisplayEnergy;
    // limitsFor gives no limits for a negative decimal count, as the next check ties has_value to
    // decimals >= 0. value_or then passes zero limits, and the text is refused.
    const std::optional<PresetLimits> limits = limitsFor(table.limits, decimals);
    QCOMPARE(limits.has_value(), decimals >= 0);
    const PresetCheck check =
        checkPreset({text}, {isSigned}, decimals, limits.value_or(PresetLimits{0, 0}));
    // Acceptance is all or nothing: whenever refused holds an index, bits is empty.
    QCOMPARE(check.refused.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(check.bits, QList<quint32>{bits});
    else
        QVERIFY(check.bits.isEmpty());
}

// checkPreset judges each text with its own sign flag and collects the index of every refusal, not
// just the first. Here it refuses the empty text (0), -1e12 beyond the limit (1) and "x" (3). "1"
// and "5 kWh" pass, yet no bits come back because one refusal withholds them all.
void TestEnergyPreset::refusalsAreCollected()
{
    const PresetCheck check =
        checkPreset({"", "-1e12", "1", "x", "5 kWh"}, {false, true, false, false, false}, 1,
                    {999999999, 999999999});
    QCOMPARE(check.refused, (QList<int>{0, 1, 3}));
    QVERIFY(check.bits.isEmpty());
}

// presetWriteQuery builds a function 10 request as comma-separated hex bytes with no checksum. The
// header is address, 10, start, register count and byte count; then each value follows as four
// bytes, high word first. 41 values are 82 (0x52) registers and 164 (0xA4) bytes. The 171 bytes at
// three characters each, less the final comma, make 512 characters.
void TestEnergyPreset::writeQuery()
{
    QList<quint32> bits(41, 0);
    bits[0] = 123;
    bits[5] = quint32(-150);
    const QString text = presetWriteQuery(1, 0x0900, bits);
    QCOMPARE(text.size(), 512);
    QCOMPARE(text.left(44), QStringLiteral("01,10,09,00,00,52,A4,00,00,00,7B,00,00,00,00"));
    // The header "01,10,09,00,00,52,A4" takes 20 characters and each value 12 more with its
    // leading comma. So value 5, which is -150 or 0xFFFFFF6A, starts at 20 + 5 * 12.
    QCOMPARE(text.mid(20 + 5 * 12, 12), QStringLiteral(",FF,FF,FF,6A"));
    QCOMPARE(presetWriteQuery(0xF7, 0x0900, QList<quint32>(31, 0)).left(20),
             QStringLiteral("F7,10,09,00,00,3E,7C"));
    // 31 values are 62 (0x3E) registers and 124 (0x7C) bytes, 131 bytes or 392 characters in all.
    // 18 values at 0x1300 give 0x24 and 0x48.
    QCOMPARE(presetWriteQuery(1, 0x0900, QList<quint32>(31, 0)).size(), 392);
    QCOMPARE(presetWriteQuery(1, 0x1300, QList<quint32>(18, 0)).left(20),
             QStringLiteral("01,10,13,00,00,24,48"));
}

// rangeBounds turns a limit in register units into bound texts at the given decimals. 79999999 at
// two decimals is 799999.99. In these rows an unsigned low bound is "0", and a signed low bound is
// the negated high bound.
void TestEnergyPreset::rangeToolTips_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::newRow("HF signed") << true << 999999999LL << 1 << "-99999999.9"
                               << "99999999.9";
    QTest::newRow("HF unsigned") << false << 999999999LL << 1 << "0"
                                 << "99999999.9";
    QTest::newRow("HD Chinese signed") << true << 79999999LL << 2 << "-799999.99"
                                       << "799999.99";
    QTest::newRow("HD unsigned") << false << 99999999LL << 2 << "0"
                                 << "999999.99";
    QTest::newRow("no decimals") << false << 999999999LL << 0 << "0"
                                 << "999999999";
    QTest::newRow("three decimals") << true << 999999999LL << 3 << "-999999.999"
                                    << "999999.999";
    // At four decimals these rows expect an empty high bound, and for a signed value an empty low
    // bound too. Decimals -1 gives two empty texts.
    QTest::newRow("four decimals, unsigned") << false << 999999999LL << 4 << "0"
                                             << "";
    QTest::newRow("four decimals, signed") << true << 999999999LL << 4 << ""
                                           << "";
    QTest::newRow("unknown variant") << false << 999999999LL << -1 << ""
                                     << "";
}

void TestEnergyPreset::rangeToolTips()
{
    QFETCH(bool, isSigned);
    QFETCH(qint64, limit);
    QFETCH(int, decimals);
    QFETCH(QString, low);
    QFETCH(QString, high);
    const RangeBounds bounds = rangeBounds(isSigned, limit, decimals);
    QCOMPARE(bounds.low, low);
    QCOMPARE(bounds.high, high);
}

// Each table has three month blocks. Each block's register count is twice its value count, because
// a value spans two registers. Chinese month 0 has 31 values and English month 0 has 41, the two
// sizes writeQuery builds.
void TestEnergyPreset::tablesMatchTheirBlocks()
{
    for (const EnergyMonths *table : {&chineseDisplayEnergy, &englishDisplayEnergy}) {
        QCOMPARE(table->months.size(), std::size_t(3));
        for (const EnergyBlock &block : table->months)
            QCOMPARE(int(block.count), int(block.values.size() * 2));
    }
    QCOMPARE(chineseDisplayEnergy.months[0].values.size(), std::size_t(31));
    QCOMPARE(englishDisplayEnergy.months[0].values.size(), std::size_t(41));
    QCOMPARE(chineseDisplayEnergy.months[2].start, quint16(0x0B00));
}

// The gate keeps two answers apart. refusal comes from the seal status and the permission level;
// ready comes from whether values were shown for the named variant.
void TestEnergyPreset::gate()
{
    PresetGate gate;
    const QString hf = QStringLiteral("HF");
    QVERIFY(!gate.ready(hf));
    QCOMPARE(gate.refusal(), PresetGate::Refusal::Sealed);
    // The seal test compares the whole word with 10, so 0x010A does not count as sealed. With no
    // permission level known yet, the refusal becomes LowAuthority.
    gate.setSealStatus(0x010A); // 10 in the low byte only
    QCOMPARE(gate.refusal(), PresetGate::Refusal::LowAuthority);
    // Level 3 still refuses and level 2 clears the refusal. Nothing is ready, though, until values
    // are shown.
    gate.setPermissionLevel(3);
    QCOMPARE(gate.refusal(), PresetGate::Refusal::LowAuthority);
    gate.setPermissionLevel(2);
    QCOMPARE(gate.refusal(), PresetGate::Refusal::None);
    QVERIFY(!gate.ready(hf));
    gate.setValuesShown(hf);
    QVERIFY(gate.ready(hf));
    // Readiness belongs to the variant whose values were shown: HF is ready, HD is not.
    QVERIFY(!gate.ready(QStringLiteral("HD")));
    gate.setSealStatus(10);
    QCOMPARE(gate.refusal(), PresetGate::Refusal::Sealed);
    QVERIFY(gate.ready(hf)); // known, though refused
    // clearValues drops only the shown values. forget also drops the seal status and level, so the
    // refusal returns to Sealed as for a new gate.
    gate.clearValues();
    QVERIFY(!gate.ready(hf));
    gate.setValuesShown(hf);
    gate.forget();
    QVERIFY(!gate.ready(hf));
    QCOMPARE(gate.refusal(), PresetGate::Refusal::Sealed);
    // The next connection answers seal status and level first: the values shown on the last
    // one do not count until this connection's values are shown.
    gate.setSealStatus(0);
    gate.setPermissionLevel(2);
    QVERIFY(!gate.ready(hf));
    gate.setValuesShown(hf);
    QVERIFY(gate.ready(hf));
}

QTEST_GUILESS_MAIN(TestEnergyPreset)
#include "tst_energypreset.moc"
