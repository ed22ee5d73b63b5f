// The Orvex 7200 maximum-demand page: the 24 maxima with their time stamps, answers of other
// reads ignored, one read polled every time, and the line-current rows by wiring method.
#include "comm.h"
#include "demandenglish.h"
#include "pagetesting.h"
#include "rtulinkbinding.h"

#include <QTest>

namespace {

// The entry k of a maximum-demand answer set to value and time stamp words.
Words withEntry(int k, float value, const Words &stamp)
{
    // The answer has 120 words, laid out as 24 entries of five words: two float words for the
    // value, then three time-stamp words. Entry k starts at word 5k, so entry 21 fills words 105
    // to 109 and every other word stays 0.
    Words words(120, 0);
    const Words f = floatWords(value);
    words[5 * k] = f[0];
    words[5 * k + 1] = f[1];
    for (int i = 0; i < 3; ++i)
        words[5 * k + 2 + i] = stamp[i];
    return words;
}

// The line-current rows A, B and C, each given as its name widget, maximum label and time-stamp
// label. They are listed in the order of the bools in currentRowsByWiring_data.
const char *const currentRows[3][3] = {{"currnet1", "currnet1MaxLabel", "currnet1TSLabel"},
                                       {"currnet2", "currnet2MaxLabel", "currnet2TSLabel"},
                                       {"currnet3", "currnet3MaxLabel", "currnet3TSLabel"}};

} // namespace

// Unlike UtilityTest fixtures, this test needs no program directory; init only resets the shared
// comm state.
class TestDemand7200 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyRowFindsItsWidget();
    void maxima_data();
    void maxima();
    void otherCountsChangeNothing_data();
    void otherCountsChangeNothing();
    void pollsTheBlockEveryTime();
    void initialReadIsTheWiringMethod();
    void currentRowsByWiring_data();
    void currentRowsByWiring();
};

void TestDemand7200::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDemand7200::init()
{
    resetCommState();
}

void TestDemand7200::everyRowFindsItsWidget()
{
    DemandEnglish page;
    QCOMPARE(page.missingWidgets(), QStringList());
    // 48 is twice the 24 entries of the 120-word block.
    QCOMPARE(page.decoderRows().size(), size_t(48));
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Demand"));
}

void TestDemand7200::maxima_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<float>("value");
    QTest::addColumn<Words>("stamp");
    QTest::addColumn<QString>("valueLabel");
    QTest::addColumn<QString>("value_text");
    QTest::addColumn<QString>("stampLabel");
    QTest::addColumn<QString>("stamp_text");

    // Every row but the last shares this stamp, so only the value label and its scaling differ
    // between those rows.
    const Words stamp{0x1003, 0x0F0E, 0x2D07};
    QTest::newRow("power in kW") << 0 << 1500.0f << stamp << "Ep_impTMaxLabel"
                                 << "1.500 kW"
                                 << "Ep_impTTSLabel"
                                 << "2016-03-15\n  14:45:00";
    // 3261.5 / 1000 = 3.2615, which is shown with three decimals as 3.261.
    QTest::newRow("exact half: divided by 1000") << 1 << 3261.5f << stamp << "Ep_impT1MaxLabel"
                                                 << "3.261 kW"
                                                 << "Ep_impT1TSLabel"
                                                 << "2016-03-15\n  14:45:00";
    QTest::newRow("zero") << 5 << 0.0f << stamp << "Ep_expTMaxLabel"
                          << "0.000 kW"
                          << "Ep_expTTSLabel"
                          << "2016-03-15\n  14:45:00";
    QTest::newRow("negative reactive") << 19 << -250.0f << stamp << "Eq_expT4MaxLabel"
                                       << "-0.250 kvar"
                                       << "Eq_expT4TSLabel"
                                       << "2016-03-15\n  14:45:00";
    QTest::newRow("apparent") << 20 << 40375.0f << stamp << "EsTMaxLabel"
                              << "40.375 kVA"
                              << "EsTTSLabel"
                              << "2016-03-15\n  14:45:00";
    // Entries 21 to 23 are currents and are shown as read: 5.25 becomes "5.250 A", with no
    // division by 1000.
    QTest::newRow("current, no division") << 21 << 5.25f << stamp << "currnet1MaxLabel"
                                          << "5.250 A"
                                          << "currnet1TSLabel"
                                          << "2016-03-15\n  14:45:00";
    // A stamp whose month is 13 is no valid date, so the label falls back to 0001-01-01 00:00:00.
    QTest::newRow("month 13") << 23 << 1.0f << Words{0x000D, 0x0100, 0x0000} << "currnet3MaxLabel"
                              << "1.000 A"
                              << "currnet3TSLabel"
                              << "0001-01-01\n  00:00:00";
}

void TestDemand7200::maxima()
{
    QFETCH(int, entry);
    QFETCH(float, value);
    QFETCH(Words, stamp);
    QFETCH(QString, valueLabel);
    QFETCH(QString, value_text);
    QFETCH(QString, stampLabel);
    QFETCH(QString, stamp_text);
    DemandEnglish page;
    feed(page, 0x1600, withEntry(entry, value, stamp));
    QCOMPARE(labelText(page, valueLabel), value_text);
    QCOMPARE(labelText(page, stampLabel), stamp_text);
}

void TestDemand7200::otherCountsChangeNothing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // 119 and 121 are one word off the 120-word block. The third row sends two words to the
    // one-word wiring register.
    QTest::newRow("119") << 0x1600 << 119;
    QTest::newRow("121") << 0x1600 << 121;
    QTest::newRow("wiring x2") << 0x0211 << 2;
}

void TestDemand7200::otherCountsChangeNothing()
{
    QFETCH(int, start);
    QFETCH(int, count);
    DemandEnglish page;
    feed(page, quint16(start), Words(count, 3));
    QCOMPARE(labelText(page, "Ep_impTMaxLabel"), QString());
    // The row for line C stays shown because none of these answers is accepted as a wiring method.
    QVERIFY(shown(page, "currnet3TSLabel"));
}

void TestDemand7200::pollsTheBlockEveryTime()
{
    DemandEnglish page;
    // For each step, the same 120-word read from 0x1600 (0x78 = 120) must be set, and pollingStep
    // must be left as it was.
    for (int step : {0, 1, 7}) {
        pollingStep = step;
        page.setPollingQuery();
        QCOMPARE(pollingQuery, QStringLiteral("01,03,16,00,00,78"));
        QCOMPARE(pollingStep, step);
    }
}

void TestDemand7200::initialReadIsTheWiringMethod()
{
    DemandEnglish page;
    // The first read fetches only the one-word wiring method at 0x0211; the demand block is read
    // by polling.
    page.sendInitialQuery();
    QCOMPARE(oneShotQueries.texts(), QStringList{"01,03,02,11,00,01"});
}

void TestDemand7200::currentRowsByWiring_data()
{
    QTest::addColumn<Words>("wirings"); // answered in this order
    QTest::addColumn<QList<bool>>("rows");
    QTest::newRow("3LN") << Words{0} << QList<bool>{true, true, true};
    QTest::newRow("2LL") << Words{1} << QList<bool>{true, true, true};
    QTest::newRow("1LL hides C") << Words{2} << QList<bool>{true, true, false};
    QTest::newRow("1LN hides B and C") << Words{3} << QList<bool>{true, false, false};
    // A wiring value above 3 hides the same rows as 1LN.
    QTest::newRow("above 3 as 1LN") << Words{12} << QList<bool>{true, false, false};
    // The answers are fed in order: a later 3LN answer shows the rows again that an earlier 1LN
    // answer had hidden.
    QTest::newRow("3LN after 1LN") << Words{3, 0} << QList<bool>{true, true, true};
}

void TestDemand7200::currentRowsByWiring()
{
    QFETCH(Words, wirings);
    QFETCH(QList<bool>, rows);
    DemandEnglish page;
    for (quint16 wiring : wirings)
        feed(page, 0x0211, {wiring});
    for (int row = 0; row < 3; ++row) {
        // All three widgets of a row must share that row's visibility.
        for (const char *name : currentRows[row])
            QCOMPARE(shown(page, name), rows[row]);
    }
}

QTEST_MAIN(TestDemand7200)
#include "tst_orvex7200_demand.moc"
