// The Orvex 7200 real-time page: values with the meter's exponents (decimals bounded), the
// float block, answers of other reads ignored, the polling rotation, and the wiring groups by
// wiring method and model.
#include "comm.h"
#include "pagetesting.h"
#include "realtimemeter.h"
#include "rtulinkbinding.h"

#include <QTest>

// Drives RealTimeMeter without a meter. Answers go in through feed() as if a read had returned
// them. The page's choices come out through shared comm globals such as pollingQuery,
// oneShotQueries, pollingStep, deviceAddress and modelIndex.
class TestRealTime7200 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyRowFindsItsWidget();
    void scaledValues_data();
    void scaledValues();
    void otherCountsChangeNothing_data();
    void otherCountsChangeNothing();
    void floatBlock_data();
    void floatBlock();
    void pollingAlternates_data();
    void pollingAlternates();
    void initialReadIsTheWiringMethod();
    void wiringGroups_data();
    void wiringGroups();
    void rmsIrFollowsTheModel();
};

void TestRealTime7200::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestRealTime7200::init()
{
    // Each test starts from resetCommState() and model index 2, the index the wiring rows name
    // 7202; a test that needs another model sets modelIndex before building the page.
    resetCommState();
    modelIndex = 2;
}

// The pass condition is an empty missingWidgets() list for the page as built, with its accessible
// description set to the page title.
void TestRealTime7200::everyRowFindsItsWidget()
{
    RealTimeMeter page;
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Real-Time Metering"));
}

// Each row puts one raw word at offset and one exponent at exponentOffset in the answer to the
// read at 0x1047. The text is the value times ten to the exponent: for voltage, +1, 23 x 10 = 230,
// shown as 230.0 V. Powers are then divided by 1000, so -1500 W at exponent 0 reads -1.500 kW.
void TestRealTime7200::scaledValues_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("exponentOffset");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    QTest::newRow("current, -3") << 1 << 1234 << 4 << -3 << "I1Label"
                                 << "1.234 A";
    QTest::newRow("current total, -3") << 0 << 567 << 4 << -3 << "IAverageLabel"
                                       << "0.567 A";
    QTest::newRow("voltage, 0: no point") << 6 << 230 << 13 << 0 << "Volts1NLabel"
                                          << "230 V";
    QTest::newRow("voltage, +1") << 10 << 23 << 13 << 1 << "Volts12Label"
                                 << "230.0 V";
    QTest::newRow("frequency, -2") << 14 << 5000 << 15 << -2 << "frequencyLabel"
                                   << "50.00 Hz";
    // The same 0xFFFF pattern reads as 65535 in a current word, while the power words at 17 and 29
    // read as signed (-1500, -1180).
    QTest::newRow("unsigned current") << 2 << 0xFFFF << 4 << 0 << "I2Label"
                                      << "65535 A";
    QTest::newRow("active power, signed") << 17 << -1500 << 20 << 0 << "Watt1Label"
                                          << "-1.500 kW";
    QTest::newRow("apparent power, +1") << 21 << 345 << 25 << 1 << "VATotalLabel"
                                        << "3.450 kVA";
    QTest::newRow("reactive power, -1") << 29 << -1180 << 30 << -1 << "VAR3Label"
                                        << "-0.118 kvar";
    // Divided by 1000: an exact half rounds as the quotient 3.2615 does (x 0.001 gives 3.262).
    QTest::newRow("active power, exact half") << 16 << 32615 << 20 << -1 << "WattTotalLabel"
                                              << "3.261 kW";
    // Power factors carry no unit and no division by 1000: 985 at exponent -3 is 0.985.
    QTest::newRow("power factor") << 32 << 985 << 35 << -3 << "PwrF1Label"
                                  << "0.985";
    QTest::newRow("power factor, negative") << 31 << -985 << 35 << -3 << "PwrFTotalLabel"
                                            << "-0.985";
    // Exponents beyond 9 either way, down to the 16-bit minimum, still give 9 decimals: 5 x 10^-12
    // rounds to zero, and 1 x 10^12 prints all its digits and 9 zeros.
    QTest::newRow("exponent -12: 9 decimals") << 3 << 5 << 4 << -12 << "I3Label"
                                              << "0.000000000 A";
    QTest::newRow("exponent -32768: 9 decimals")
        << 5 << 2301 << 13 << -32768 << "VoltsLNAverageLabel"
        << "0.000000000 V";
    QTest::newRow("exponent 12: 9 decimals") << 14 << 1 << 15 << 12 << "frequencyLabel"
                                             << "1000000000000.000000000 Hz";
}

void TestRealTime7200::scaledValues()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, exponentOffset);
    QFETCH(int, exponent);
    QFETCH(QString, label);
    QFETCH(QString, text);
    RealTimeMeter page;
    // 36 words, the count the integer polling read asks for (0x24 in 01,03,10,47,00,24);
    // otherCountsChangeNothing shows that other counts are ignored.
    Words words(36, 0);
    words[offset] = quint16(value);
    // The other words stay zero, and the exponent goes in as its 16-bit two's complement, so -3
    // becomes 0xFFFD.
    words[exponentOffset] = quint16(qint16(exponent));
    feed(page, 0x1047, words);
    QCOMPARE(labelText(page, label), text);
}

// Answers whose start or word count differ from the two polled reads (36 words at 0x1047, 34 at
// 0x1200) are ignored: every decoder label stays empty even though every word is 1.
void TestRealTime7200::otherCountsChangeNothing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::newRow("0x1047 x35") << 0x1047 << 35;
    QTest::newRow("0x1047 x37") << 0x1047 << 37;
    QTest::newRow("0x1200 x33") << 0x1200 << 33;
    QTest::newRow("0x1046 x36") << 0x1046 << 36;
}

void TestRealTime7200::otherCountsChangeNothing()
{
    QFETCH(int, start);
    QFETCH(int, count);
    RealTimeMeter page;
    Words words(count, 1);
    feed(page, quint16(start), words);
    for (const DecoderRow &row : RealTimeMeter::decoderRows())
        QCOMPARE(labelText(page, row.widget), QString());
}

// Offsets count 16-bit words into the 34-word block at 0x1200, two per float. Demand powers are
// divided by 1000 (3150 W gives 3.150 kW) but current demand is not. The load type shows a letter
// only for the values the rows pair with one; 67.5 and 0 leave it empty.
void TestRealTime7200::floatBlock_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    QTest::newRow("In_rms") << 0 << 0.125f << "rmsInLabel"
                            << "0.125 A";
    QTest::newRow("temperature") << 4 << 36.5f << "rmsTempLabel"
                                 << QString::fromUtf8("36.5 \u00B0 C");
    QTest::newRow("load type C") << 6 << 67.0f << "loadTypeLabel"
                                 << "C";
    QTest::newRow("load type R") << 6 << 82.0f << "loadTypeLabel"
                                 << "R";
    QTest::newRow("load type 67.5") << 6 << 67.5f << "loadTypeLabel"
                                    << "";
    QTest::newRow("load type 0") << 6 << 0.0f << "loadTypeLabel"
                                 << "";
    QTest::newRow("demand in kW") << 8 << 3150.0f << "dmdWattTLabel"
                                  << "3.150 kW";
    QTest::newRow("demand, exact half") << 8 << 3261.5f << "dmdWattTLabel"
                                        << "3.261 kW";
    QTest::newRow("reactive demand") << 10 << -250.0f << "dmdVARTLabel"
                                     << "-0.250 kvar";
    QTest::newRow("current demand, no division") << 18 << 5.25f << "dmdI3Label"
                                                 << "5.250 A";
    QTest::newRow("predicted apparent") << 24 << 1500.0f << "preSDemandLabel"
                                        << "1.500 kVA";
    QTest::newRow("Ir_rms") << 32 << 0.05f << "rmsIrLabel"
                            << "0.050 A";
}

void TestRealTime7200::floatBlock()
{
    QFETCH(int, offset);
    QFETCH(float, value);
    QFETCH(QString, label);
    QFETCH(QString, text);
    RealTimeMeter page;
    feed(page, 0x1200, answer(34, offset, floatWords(value)));
    QCOMPARE(labelText(page, label), text);
}

// The page alternates between the integer read (0x24 words at 0x1047) and the float read (0x22 at
// 0x1200) by pollingStep; a step of 7, left by another page, gives the integer read first and then
// alternates.
void TestRealTime7200::pollingAlternates_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("queries");
    const QString integers = "01,03,10,47,00,24", floats = "01,03,12,00,00,22";
    QTest::newRow("from 0") << 0 << QStringList{integers, floats, integers};
    QTest::newRow("from 1") << 1 << QStringList{floats, integers, floats};
    QTest::newRow("left at 7 by another page") << 7 << QStringList{integers, floats};
}

void TestRealTime7200::pollingAlternates()
{
    QFETCH(int, step);
    QFETCH(QStringList, queries);
    RealTimeMeter page;
    pollingStep = step;
    QStringList sent;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        // Cleared before each call so that each entry holds only what that call set.
        pollingQuery.clear();
        page.setPollingQuery();
        sent << pollingQuery;
    }
    QCOMPARE(sent, queries);
}

void TestRealTime7200::initialReadIsTheWiringMethod()
{
    // The address appears as the first field of the one-time query, which reads one word at
    // 0x0211, the register wiringGroups feeds.
    deviceAddress = 0x11;
    RealTimeMeter page;
    page.sendInitialQuery();
    QCOMPARE(oneShotQueries.texts(), QStringList{"11,03,02,11,00,01"});
}

// Wiring values 0 to 3 are 3LN, 2LL, 1LL and 1LN, and 9 is shown as 1LN. rmsIr appears only on
// models 4 and 5, and not there with 2LL.
void TestRealTime7200::wiringGroups_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QString>("shownLabels"); // of the probed value labels, in their order

    // Probed: one value label of each group A to F, and phase current A (always shown).
    QTest::newRow("3LN, 7202") << 2 << 0 << "Volts2N Volts3N Volts12 I3 Volts1N I1";
    QTest::newRow("3LN, 7204") << 4 << 0 << "Volts2N Volts3N Volts12 I3 Volts1N rmsIr I1";
    QTest::newRow("2LL, 7205") << 5 << 1 << "Volts12 I3 I1";
    QTest::newRow("1LL, 7203") << 3 << 2 << "Volts2N Volts12 Volts1N I1";
    QTest::newRow("1LL, 7205") << 5 << 2 << "Volts2N Volts12 Volts1N rmsIr I1";
    QTest::newRow("1LN, 7204") << 4 << 3 << "Volts1N rmsIr I1";
    QTest::newRow("above 3 as 1LN") << 4 << 9 << "Volts1N rmsIr I1";
}

void TestRealTime7200::wiringGroups()
{
    QFETCH(int, model);
    QFETCH(int, wiring);
    QFETCH(QString, shownLabels);
    modelIndex = model;
    RealTimeMeter page;
    feed(page, 0x0211, {quint16(3)}); // another state first: every group is set anew
    feed(page, 0x0211, {quint16(wiring)});
    QStringList seen;
    for (const char *name : {"Volts2N", "Volts3N", "Volts12", "I3", "Volts1N", "rmsIr", "I1"}) {
        const QString caption = QString::fromLatin1(name);
        // A caption and its value label must show or hide together; the captions shown are
        // recorded in the fixed probe order, so the joined string is compared word for word.
        QCOMPARE(shown(page, caption), shown(page, caption + "Label"));
        if (shown(page, caption))
            seen << caption;
    }
    QCOMPARE(seen.join(' '), shownLabels);
    // Totals, frequency, load type never change.
    for (const char *name : {"WattTotalLabel", "frequencyLabel", "loadTypeLabel", "rmsUnLabel"})
        QVERIFY(shown(page, name));
}

// modelIndex is read when the page is built and again by updateFieldVisibility(): 3 hides rmsIr,
// and after switching to 5 both the caption and its label show.
void TestRealTime7200::rmsIrFollowsTheModel()
{
    modelIndex = 3;
    RealTimeMeter page;
    QVERIFY(!shown(page, "rmsIrLabel"));
    modelIndex = 5;
    page.updateFieldVisibility();
    QVERIFY(shown(page, "rmsIr"));
    QVERIFY(shown(page, "rmsIrLabel"));
}

QTEST_MAIN(TestRealTime7200)
#include "tst_orvex7200_realtime.moc"
