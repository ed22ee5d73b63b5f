// The alarm parameter catalogue: names and numbers, units, the lists each wiring method
// offers, and the scaling of threshold words both ways.
#include "alarmcatalogue.h"

#include <QTest>

using namespace AlarmCatalogue;

// Table-driven tests of the free functions in AlarmCatalogue; each slot with a _data twin runs
// once for every row added there.
class TestAlarmCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void numbersOfNames_data();
    void numbersOfNames();
    void unitsAndScales_data();
    void unitsAndScales();
    void listsByWiring_data();
    void listsByWiring();
    void thresholdWords_data();
    void thresholdWords();
    void thresholdTexts_data();
    void thresholdTexts();
    void textThatIsNoNumber();
};

void TestAlarmCatalogue::numbersOfNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    // Rows 0 and 28 bound the named numbers; the last three rows show that lookup neither folds
    // case nor trims blanks, and that an empty name gives noParameter.
    QTest::newRow("first") << "Current Total" << 0;
    QTest::newRow("frequency") << "Frequency" << 12;
    QTest::newRow("last") << "Power Factor Phase C" << 28;
    QTest::newRow("lower case") << "current total" << noParameter;
    QTest::newRow("leading blank") << " Current Total" << noParameter;
    QTest::newRow("empty") << "" << noParameter;
}

// Names map to numbers by exact comparison; every named number maps back to its name.
void TestAlarmCatalogue::numbersOfNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(parameterNumber(name), number);
    // The reverse lookup is checked only for names that were found, since noParameter has no name
    // to map back to.
    if (number != noParameter)
        QCOMPARE(parameterName(number), name);
}

void TestAlarmCatalogue::unitsAndScales_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::newRow("current") << 3 << "Phase Current C"
                             << "A" << 0.001 << 3;
    QTest::newRow("first voltage") << 4 << "Average Phase Voltage"
                                   << "V" << 0.1 << 1;
    QTest::newRow("last voltage") << 11 << "Line Voltage CA"
                                  << "V" << 0.1 << 1;
    QTest::newRow("frequency") << 12 << "Frequency"
                               << "Hz" << 0.01 << 2;
    QTest::newRow("active power") << 16 << "Active Power Phase C"
                                  << "kW" << 0.001 << 3;
    QTest::newRow("apparent power") << 17 << "Total Apparent Power"
                                    << "kVA" << 0.001 << 3;
    QTest::newRow("reactive power") << 24 << "Reactive Power Phase C"
                                    << "kvar" << 0.001 << 3;
    // Power factors have no unit but share the 0.001 step and three decimals of currents and
    // powers.
    QTest::newRow("power factor") << 25 << "Total Power Factor"
                                  << "" << 0.001 << 3;
    // Numbers past 28, such as 29 or 255, have an empty name and unit yet still get a step of
    // 0.001 and three decimals, so they scale as a current does.
    QTest::newRow("no name") << 29 << ""
                             << "" << 0.001 << 3;
    QTest::newRow("none") << 255 << ""
                          << "" << 0.001 << 3;
}

void TestAlarmCatalogue::unitsAndScales()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, step);
    QFETCH(int, decimals);
    QCOMPARE(parameterName(number), name);
    QCOMPARE(parameterUnit(number), unit);
    QCOMPARE(stepOf(number), step);
    QCOMPARE(decimalsOf(number), decimals);
    // The name-based lookups must agree with the number-based ones on every row, including the
    // unnamed rows, which pass an empty name.
    QCOMPARE(valueStep(name), step);
    QCOMPARE(valueDecimals(name), decimals);
    // The write factor is the reciprocal of the step: 0.001 gives 1000 and 0.1 gives 10, so their
    // product compares equal to 1.0.
    QCOMPARE(writeFactor(name) * step, 1.0);
}

namespace {

QStringList namesOf(const QList<int> &numbers)
{
    QStringList names;
    for (const int n : numbers)
        names << parameterName(n);
    return names;
}

} // namespace

void TestAlarmCatalogue::listsByWiring_data()
{
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QStringList>("names");
    QList<int> all;
    // Wiring method 0 offers every parameter from 0 to 28, in order.
    for (int n = 0; n <= 28; ++n)
        all << n;
    QTest::newRow("3LN") << 0 << namesOf(all);
    QTest::newRow("2LL") << 1 << namesOf({0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 17, 21, 25});
    QTest::newRow("1LL") << 2 << namesOf({0,  1,  2,  4,  5,  6,  9,  12, 13, 14,
                                          15, 17, 18, 19, 21, 22, 23, 25, 26, 27});
    QTest::newRow("1LN") << 3 << namesOf({1, 5, 12, 13, 17, 21, 25});
    // A method outside 0 to 3 yields a list holding one empty name rather than an empty list.
    QTest::newRow("unknown method") << 4 << QStringList{QString()};
    QTest::newRow("negative method") << -1 << QStringList{QString()};
}

void TestAlarmCatalogue::listsByWiring()
{
    QFETCH(int, wiring);
    QFETCH(QStringList, names);
    // The names are compared in order, so reordering a wiring's parameters fails the row.
    QCOMPARE(parameterList(wiring), names);
}

void TestAlarmCatalogue::thresholdWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("word"); // as signed 16-bit
    QTest::newRow("voltage") << "Phase Voltage A"
                             << "230.5" << 2305;
    // A half rounds toward the greater value: 0.25 V times 10 is 2.5 and becomes 3, while -0.25 V
    // gives -2.5 and becomes -2.
    QTest::newRow("half rounds up") << "Phase Voltage A"
                                    << "0.25" << 3;
    QTest::newRow("negative half rounds up") << "Phase Voltage A"
                                             << "-0.25" << -2;
    // 40 A times 1000 is 40000, beyond the signed 16-bit range, so the word is held at 32767; -40
    // A is held at -32768 and 1e12 at 32767.
    QTest::newRow("current held at the top") << "Phase Current A"
                                             << "40" << 32767;
    QTest::newRow("current held at the bottom") << "Phase Current A"
                                                << "-40" << -32768;
    QTest::newRow("huge value held") << "Phase Current A"
                                     << "1e12" << 32767;
    QTest::newRow("frequency") << "Frequency"
                               << "50" << 5000;
    QTest::newRow("power factor") << "Total Power Factor"
                                  << "0.95" << 950;
    // An empty name is scaled by 1000, the factor of a current.
    QTest::newRow("no parameter scales as a current") << ""
                                                      << "1.5" << 1500;
    // Blanks around the number are dropped before parsing, unlike the exact match used for names.
    QTest::newRow("blanks around") << "Frequency"
                                   << " 49.99 " << 4999;
}

void TestAlarmCatalogue::thresholdWords()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, word);
    const auto encoded = thresholdWord(text, name);
    // thresholdWord gives an empty optional when the text is no number, so the result is checked
    // before it is dereferenced.
    QVERIFY(encoded);
    QCOMPARE(int(qint16(*encoded)), word);
}

void TestAlarmCatalogue::thresholdTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("voltage") << "Phase Voltage A" << 2300 << "230.0";
    QTest::newRow("negative frequency") << "Frequency" << -5000 << "-50.00";
    // 0xFFFF read as signed is -1, which at a step of 0.1 shows as -0.1.
    QTest::newRow("word 0xFFFF of a voltage") << "Line Voltage AB" << 0xFFFF << "-0.1";
    // The text carries the decimals of the parameter: 1500 at a step of 0.001 with three decimals
    // is 1.500.
    QTest::newRow("no parameter") << "" << 1500 << "1.500";
}

// A shown threshold is written back as the word it came from.
void TestAlarmCatalogue::thresholdTexts()
{
    QFETCH(QString, name);
    QFETCH(int, word);
    QFETCH(QString, text);
    QCOMPARE(thresholdText(quint16(word), name), text);
    // Parsing the shown text again must give back the same word, negative values included.
    QCOMPARE(thresholdWord(text, name), std::optional<quint16>(quint16(word)));
}

void TestAlarmCatalogue::textThatIsNoNumber()
{
    // Empty text, letters, a number with a unit, a decimal comma, nan and inf each give no word.
    for (const char *text : {"", "abc", "230 V", "1,5", "nan", "inf"})
        QVERIFY2(!thresholdWord(QString::fromLatin1(text), QStringLiteral("Phase Voltage A")),
                 text);
}

QTEST_MAIN(TestAlarmCatalogue)
#include "tst_orvex7200_alarmcatalogue.moc"
