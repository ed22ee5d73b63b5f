// The shared register decoder: each register type joined and formatted, the variant's energy
// resolution, rows that do not fit an answer left alone, texts set only after all are
// formatted, and the check for rows without a widget.
#include "comm.h"
#include "formbinding.h"
#include "registerdecoder.h"
#include "rtulinkbinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <bit>

namespace {

using Words = QList<quint16>;

// A formatter for Custom rows. It reads words[0] and words[1] with no count check, so any row that
// uses it declares a word count of 2. With {7, 0xAB} it gives "7/AB", in upper case with no zero
// padding.
QString upperHex(const quint16 *words)
{
    return QString::number(words[0], 16).toUpper() + QLatin1Char('/') +
           QString::number(words[1], 16).toUpper();
}

} // namespace

class TestRegisterDecoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formatted_data();
    void formatted();
    void rowsOutsideTheAnswerAreSkipped();
    void widgetsByName();
    void bindingStandsInForMissingWidgets();
};

void TestRegisterDecoder::initTestCase()
{
    // A failed load stops the whole run here, before any row is formatted or decoded.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestRegisterDecoder::formatted_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("text");
    // std::bit_cast gives the IEEE-754 bits of the float. The high half goes first, so the Float
    // rows expect the decoder to join two words with the first word as the high half.
    const auto bits = std::bit_cast<quint32>(-2.5f);
    const Words minusTwoAndHalf{quint16(bits >> 16), quint16(bits & 0xFFFF)};
    // The rows hold the type as an int because the column is an int. formatted() casts it back to
    // RegisterType.
    const int F = int(RegisterType::Float), L = int(RegisterType::Long),
              U = int(RegisterType::ULong), W = int(RegisterType::Word),
              S = int(RegisterType::SWord);
    // The value is divided by the divisor and printed with the given decimals, then the unit
    // follows. For example, -2.5 / 0.001 = -2500 with 0 decimals, and 65535 / 10 = 6553.5 with 1
    // decimal.
    QTest::newRow("float") << F << 1.0 << 2 << " V"
                           << "HF" << minusTwoAndHalf << "-2.50 V";
    QTest::newRow("float scaled") << F << 0.001 << 0 << " W"
                                  << "HF" << minusTwoAndHalf << "-2500 W";
    // The same two words 0xFFFF, 0xFFFE read as a signed Long give -2, and as a ULong give
    // 4294967294.
    QTest::newRow("long negative") << L << 1.0 << 0 << ""
                                   << "HF" << Words{0xFFFF, 0xFFFE} << "-2";
    QTest::newRow("ulong high") << U << 1.0 << 0 << ""
                                << "HF" << Words{0xFFFF, 0xFFFE} << "4294967294";
    QTest::newRow("word") << W << 10.0 << 1 << " %"
                          << "HF" << Words{0xFFFF} << "6553.5 %";
    QTest::newRow("signed word") << S << 1.0 << 0 << ""
                                 << "HF" << Words{0xFFFF} << "-1";
    // kByVariant takes the decimals from meterVariant. With 12345: "HF" gives 1234.5 and "HD"
    // gives 123.45. Lower-case "hf" matches neither, so only the unit text is left.
    QTest::newRow("by variant HF") << L << 1.0 << kByVariant << " kWh"
                                   << "HF" << Words{0, 12345} << "1234.5 kWh";
    QTest::newRow("by variant HD") << U << 1.0 << kByVariant << " kWh"
                                   << "HD" << Words{0, 12345} << "123.45 kWh";
    QTest::newRow("by variant, other") << U << 1.0 << kByVariant << " kWh"
                                       << "hf" << Words{0, 12345} << " kWh";
}

void TestRegisterDecoder::formatted()
{
    QFETCH(int, type);
    QFETCH(double, divisor);
    QFETCH(int, decimals);
    QFETCH(QString, unit);
    QFETCH(QString, variant);
    QFETCH(Words, words);
    QFETCH(QString, text);
    // meterVariant is shared state. Each row sets it, so no row depends on the one before it.
    meterVariant = variant;
    // DecoderRow keeps a const char* to the unit. unitText must stay alive until formatRow has
    // returned.
    const QByteArray unitText = unit.toLatin1();
    // The row points at offset 1 of the answer. The leading 0x1234 word fills offset 0, so reading
    // from the wrong place would show in the text.
    const DecoderRow row{
        0x0100, 1, RegisterType(type), divisor, decimals, unitText.constData(), "valueLabel"};
    const Words answer = Words{0x1234} + words;
    QCOMPARE(formatRow(row, answer.constData(), quint16(answer.size())), text);
}

// A block of two words at 0x0200. Row "a" (offset 0) and the Custom row "c" (words 0 and 1) fit.
// The Long at offset 1 would need word 2. The 0x0300 row belongs to another block. decode returns
// the number of widgets it wrote, here 2.
void TestRegisterDecoder::rowsOutsideTheAnswerAreSkipped()
{
    QWidget page;
    auto *a = new QLabel(&page);
    a->setObjectName("a");
    auto *b = new QLabel(&page);
    b->setObjectName("b");
    auto *c = new QLineEdit(&page);
    c->setObjectName("c");
    const DecoderRow rows[] = {
        {0x0200, 0, RegisterType::Word, 1.0, 0, " x", "a"},
        {0x0200, 1, RegisterType::Long, 1.0, 0, "", "b"}, // needs words 1 and 2
        {0x0200, 0, RegisterType::Custom, 1.0, 0, "", "c", &upperHex, 2},
        {0x0300, 0, RegisterType::Word, 1.0, 0, "", "a"}, // another block
    };
    FormBinding binding(&page);
    const RegisterDecoder decoder(binding, rows);
    const Words two{7, 0xAB};
    QCOMPARE(decoder.decode(0x0200, two.constData(), 2), 2);
    QCOMPARE(a->text(), QStringLiteral("7 x"));
    // The row that does not fit leaves its label as it was: still a null QString.
    QCOMPARE(b->text(), QString());
    QCOMPARE(c->text(), QStringLiteral("7/AB"));
    // formatRow itself returns a null QString for a row that runs past the count. This is how
    // decode knows to skip the row.
    QVERIFY(formatRow(rows[1], two.constData(), 2).isNull());
    // A null pointer or a zero count writes nothing and returns 0.
    QCOMPARE(decoder.decode(0x0200, nullptr, 2), 0);
    QCOMPARE(decoder.decode(0x0200, two.constData(), 0), 0);
}

// The page's own "value" label wins over the same-named label inside the child widget. Yet "deep",
// which exists only inside the child, is still found.
void TestRegisterDecoder::widgetsByName()
{
    QWidget page;
    auto *own = new QLabel(&page);
    own->setObjectName("value");
    // A child dialog with a caption of the same name must not take the page's text.
    auto *child = new QWidget(&page);
    auto *sameName = new QLabel(child);
    sameName->setObjectName("value");
    auto *deep = new QLabel(child);
    deep->setObjectName("deep");
    const DecoderRow rows[] = {
        {0x0100, 0, RegisterType::Word, 1.0, 0, "", "value"},
        {0x0100, 0, RegisterType::Word, 1.0, 0, "", "deep"},
        {0x0100, 0, RegisterType::Word, 1.0, 0, "", "absent"},
        {0x0100, 0, RegisterType::Word, 1.0, 0, "", ""},
    };
    FormBinding binding(&page);
    const RegisterDecoder decoder(binding, rows);
    // Lookups happen when the decoder is constructed. Names with no widget, the empty name
    // included, are recorded in row order.
    QCOMPARE(binding.missing(), (QStringList{"absent", ""}));
    const Words one{42};
    QCOMPARE(decoder.decode(0x0100, one.constData(), 1), 2);
    QCOMPARE(own->text(), QStringLiteral("42"));
    QCOMPARE(sameName->text(), QString());
    QCOMPARE(deep->text(), QStringLiteral("42"));
}

void TestRegisterDecoder::bindingStandsInForMissingWidgets()
{
    QWidget form;
    auto *present = new QLabel(&form);
    present->setObjectName("present");
    FormBinding binding(&form);
    QCOMPARE(binding.get<QLabel>("present"), present);
    QVERIFY(!binding.optional<QLineEdit>("present")); // another class is not a match
    QVERIFY(!binding.optional<QLabel>("elsewhere"));  // optional names are not recorded
    QLabel *standIn = binding.get<QLabel>("absent");
    QVERIFY(standIn && standIn != present);
    QVERIFY(standIn->isHidden());
    standIn->setText("ignored"); // the page's code runs on without null checks
    QCOMPARE(binding.missing(), QStringList{"absent"});
}

// QTEST_MAIN builds the application object that the QWidget pages need.
QTEST_MAIN(TestRegisterDecoder)
#include "tst_registerdecoder.moc"
