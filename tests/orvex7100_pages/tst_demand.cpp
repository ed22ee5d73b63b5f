// The maximum-demand pages Demand (Chinese display) and DemandEnglish: entries decoded into
// value and time-stamp labels, answers of other reads ignored, the polling reads, and one read
// end to end against the simulated meter through the real library.
#include "comm.h"
#include "demand.h"
#include "demandenglish.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "programdir.h"
#include "rtulinkbinding.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <memory>
#include <vector>

namespace {

constexpr int longWait = patience::eventMs;

using Words = QList<quint16>;

// Any name other than "Demand" gives the English page.
std::unique_ptr<DemandPage> makePage(const QString &name)
{
    if (name == QLatin1String("Demand"))
        return std::make_unique<Demand>();
    return std::make_unique<DemandEnglish>();
}

// Names in entry order, the value label and then the time label of each entry, converted from the
// layout's Latin-1 strings.
QStringList entryLabels(const DemandPage &page)
{
    QStringList names;
    for (const DemandEntry &entry : page.layout().entries)
        names << QString::fromLatin1(entry.valueLabel) << QString::fromLatin1(entry.timeLabel);
    return names;
}

// A missing label yields a marker text naming it, so a comparison fails and shows the name instead
// of dereferencing null.
QString labelText(const QWidget &page, const QString &name)
{
    const auto *label = page.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

// Five entry words: the float (high half first) and the stamp.
Words entryWords(float value, quint16 stamp0, quint16 stamp1, quint16 stamp2)
{
    // 1.5f has the bits 0x3FC00000, which give the words 0x3FC0 and then 0x0000.
    const auto bits = std::bit_cast<quint32>(value);
    return {quint16(bits >> 16), quint16(bits & 0xFFFF), stamp0, stamp1, stamp2};
}

} // namespace

class TestDemand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void everyRowFindsItsWidget_data();
    void everyRowFindsItsWidget();
    void freshPageIsEmpty_data();
    void freshPageIsEmpty();
    void timeText_data();
    void timeText();
    void entryTexts_data();
    void entryTexts();
    void otherAnswersChangeNothing_data();
    void otherAnswersChangeNothing();
    void withoutLibraryTextsStay();
    void pollingReads_data();
    void pollingReads();

    void readFromMeter_data();
    void readFromMeter();
};

void TestDemand::initTestCase()
{
    // A failure in initTestCase skips every test of the suite.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDemand::init()
{
    resetCommState();
}

void TestDemand::everyRowFindsItsWidget_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("entries");
    // At five words an entry, 29 entries match Demand's reads of 50 + 95 = 145 words, and 24
    // entries match DemandEnglish's single read of 120.
    QTest::newRow("Demand") << "Demand" << 29;
    QTest::newRow("DemandEnglish") << "DemandEnglish" << 24;
}

void TestDemand::everyRowFindsItsWidget()
{
    QFETCH(QString, page);
    QFETCH(int, entries);
    const auto shown = makePage(page);
    QCOMPARE(int(shown->layout().entries.size()), entries);
    QCOMPARE(shown->missingWidgets(), QStringList());
    // The reads cover every entry: one value row and one time row each.
    QStringList rowNames;
    for (const DecoderRow &row : shown->decoderRows())
        rowNames << QString::fromLatin1(row.widget);
    QStringList expected = entryLabels(*shown);
    rowNames.sort();
    expected.sort();
    QCOMPARE(rowNames, expected);
}

void TestDemand::freshPageIsEmpty_data()
{
    everyRowFindsItsWidget_data();
}

void TestDemand::freshPageIsEmpty()
{
    QFETCH(QString, page);
    const auto shown = makePage(page);
    // The object name equals the name given to makePage, and both pages share one accessible
    // description.
    QCOMPARE(shown->objectName(), page);
    QCOMPARE(shown->accessibleDescription(), QStringLiteral("Demand"));
    for (const QString &name : entryLabels(*shown))
        QCOMPARE(labelText(*shown, name), QString());
}

void TestDemand::timeText_data()
{
    QTest::addColumn<Words>("stamp");
    QTest::addColumn<QString>("text");
    // Each stamp word holds two bytes: year after 2000 and month, then day and hour, then minute
    // and seconds. 0x1003, 0x0F0C, 0x1E2D reads as 2016, 3, 15, 12, 30, 45, and the seconds print
    // as 00.
    QTest::newRow("seconds never shown")
        << Words{0x1003, 0x0F0C, 0x1E2D} << QStringLiteral("2016-03-15\n  12:30:00");
    // A stamp with no valid date prints the date as 0001-01-01, while a valid time is still
    // printed, as the rows for month 0 and day 0 show.
    QTest::newRow("all zero") << Words{0, 0, 0} << QStringLiteral("0001-01-01\n  00:00:00");
    QTest::newRow("month 0") << Words{0x1000, 0x0F0E, 0x2D07}
                             << QStringLiteral("0001-01-01\n  14:45:00");
    QTest::newRow("month 13") << Words{0x100D, 0x0100, 0x0000}
                              << QStringLiteral("0001-01-01\n  00:00:00");
    QTest::newRow("day 0") << Words{0x1003, 0x000E, 0x2D00}
                           << QStringLiteral("0001-01-01\n  14:45:00");
    // 0x0F gives 2015, a common year, so 29 February is no date there; 0x10 gives the leap year
    // 2016.
    QTest::newRow("29 February, common year")
        << Words{0x0F02, 0x1D0A, 0x0509} << QStringLiteral("0001-01-01\n  10:05:00");
    QTest::newRow("29 February, leap year")
        << Words{0x1002, 0x1D0A, 0x0509} << QStringLiteral("2016-02-29\n  10:05:00");
    // An invalid time, hour 24 or minute 60, prints 00:00:00 and keeps the valid date.
    QTest::newRow("hour 24") << Words{0x1003, 0x0F18, 0x0000}
                             << QStringLiteral("2016-03-15\n  00:00:00");
    QTest::newRow("minute 60") << Words{0x1003, 0x0F0C, 0x3C00}
                               << QStringLiteral("2016-03-15\n  00:00:00");
    // The year byte 255 gives 2255, and 31 December at 23:59 stays valid.
    QTest::newRow("year byte 255")
        << Words{0xFF0C, 0x1F17, 0x3B3B} << QStringLiteral("2255-12-31\n  23:59:00");
}

void TestDemand::timeText()
{
    QFETCH(Words, stamp);
    QFETCH(QString, text);
    QCOMPARE(demandTimeText(stamp.constData()), text);
}

void TestDemand::entryTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offset"); // word of the entry inside the answer
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("valueLabel");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("timeLabel");
    QTest::addColumn<QString>("time");

    const Words march15 = entryWords(1.5f, 0x1003, 0x0F0C, 0x1E2D);
    // Value texts carry four decimals and the unit; 12.34567 rounds to 12.3457.
    QTest::newRow("Demand active import total")
        << "Demand" << 0x1600 << 50 << 0 << march15 << "PImpTMaxLabel"
        << "1.5000 kW"
        << "PImpTTimeLabel"
        << "2016-03-15\n  12:30:00";
    // Offset 45 is entry 9, the last of the ten entries in the first read, which covers 0x1600 to
    // 0x1631.
    QTest::newRow("Demand active export tariff 4, last of the first read")
        << "Demand" << 0x1600 << 50 << 45 << entryWords(12.34567f, 0x1907, 0x0408, 0x0F00)
        << "PExpT4MaxLabel"
        << "12.3457 kW"
        << "PExpT4TimeLabel"
        << "2025-07-04\n  08:15:00";
    // The second read starts at 0x1632, just after the 50 words of the first.
    QTest::newRow("Demand combination 1 total, first of the second read")
        << "Demand" << 0x1632 << 95 << 0 << entryWords(-1.5f, 0x1003, 0x0F0C, 0x1E2D)
        << "QCombi1TMaxLabel"
        << "-1.5000 kvar"
        << "QCombi1TTimeLabel"
        << "2016-03-15\n  12:30:00";
    // Offset 50 of the second read is 0x1632 + 0x32 = 0x1664.
    QTest::newRow("Demand quadrant 1 at 0x1664")
        << "Demand" << 0x1632 << 95 << 50 << entryWords(2.625f, 0x1003, 0x0F0C, 0x1E2D)
        << "QQ1TMaxLabel"
        << "2.6250 kvar"
        << "QQ1TTimeLabel"
        << "2016-03-15\n  12:30:00";
    QTest::newRow("Demand apparent export")
        << "Demand" << 0x1632 << 95 << 75 << entryWords(40.375f, 0x1003, 0x0F0C, 0x1E2D)
        << "SExpTMaxLabel"
        << "40.3750 kVA"
        << "SExpTTimeLabel"
        << "2016-03-15\n  12:30:00";
    // Demand's currents show three decimals, while DemandEnglish's show four.
    QTest::newRow("Demand current I 1 has 3 decimals")
        << "Demand" << 0x1632 << 95 << 80 << march15 << "I1MaxLabel"
        << "1.500 A"
        << "I1TimeLabel"
        << "2016-03-15\n  12:30:00";
    QTest::newRow("Demand current I 3, last entry, all zero")
        << "Demand" << 0x1632 << 95 << 90 << Words{0, 0, 0, 0, 0} << "I3MaxLabel"
        << "0.000 A"
        << "I3TimeLabel"
        << "0001-01-01\n  00:00:00";
    QTest::newRow("English consumed active total")
        << "DemandEnglish" << 0x1600 << 120 << 0 << march15 << "Ep_impTMaxLabel"
        << "1.5000 kW"
        << "Ep_impTTSLabel"
        << "2016-03-15\n  12:30:00";
    // 0x0F18 is day 15 and hour 24, so the time prints as 00:00:00.
    QTest::newRow("English generated reactive tariff 4")
        << "DemandEnglish" << 0x1600 << 120 << 95 << entryWords(-3.25f, 0x1003, 0x0F18, 0)
        << "Eq_expT4MaxLabel"
        << "-3.2500 kvar"
        << "Eq_expT4TSLabel"
        << "2016-03-15\n  00:00:00";
    QTest::newRow("English apparent total at 0x1664")
        << "DemandEnglish" << 0x1600 << 120 << 100 << march15 << "EsTMaxLabel"
        << "1.5000 kVA"
        << "EsTTSLabel"
        << "2016-03-15\n  12:30:00";
    QTest::newRow("English current A has 4 decimals")
        << "DemandEnglish" << 0x1600 << 120 << 105 << entryWords(5.25f, 0x1003, 0x0F0C, 0x1E2D)
        << "currnet1MaxLabel"
        << "5.2500 A"
        << "currnet1TSLabel"
        << "2016-03-15\n  12:30:00";
    QTest::newRow("English current C, last entry, damaged date")
        << "DemandEnglish" << 0x1600 << 120 << 115 << entryWords(0.0f, 0x100D, 0x0100, 0)
        << "currnet3MaxLabel"
        << "0.0000 A"
        << "currnet3TSLabel"
        << "0001-01-01\n  00:00:00";
}

void TestDemand::entryTexts()
{
    QFETCH(QString, page);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, offset);
    QFETCH(Words, words);
    QFETCH(QString, valueLabel);
    QFETCH(QString, value);
    QFETCH(QString, timeLabel);
    QFETCH(QString, time);

    const auto shown = makePage(page);
    // The rest of the answer is zero, which still decodes to visible texts, so every entry the
    // read covers gets filled.
    Words answer(count, 0);
    for (int i = 0; i < words.size(); ++i)
        answer[offset + i] = words[i];
    shown->handleF03Response(quint16(start), answer.constData(), quint16(count));
    QCOMPARE(labelText(*shown, valueLabel), value);
    QCOMPARE(labelText(*shown, timeLabel), time);

    // The answer fills the labels of its own entries, no others.
    int filled = 0;
    for (const QString &name : entryLabels(*shown))
        filled += labelText(*shown, name).isEmpty() ? 0 : 1;
    // At five words an entry, 50 words fill 10 entries and 20 labels, 95 words fill 19 entries and
    // 38 labels, and 120 words fill 24 entries and 48 labels.
    QCOMPARE(filled, 2 * count / DemandEntryRegisters);
}

void TestDemand::otherAnswersChangeNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::newRow("Demand, first read one short") << "Demand" << 0x1600 << 49;
    QTest::newRow("Demand, first read one long") << "Demand" << 0x1600 << 51;
    // Demand accepts only 0x1600 with 50 words and 0x1632 with 95, and DemandEnglish only 0x1600
    // with 120; any other start or count must leave the labels alone.
    QTest::newRow("Demand, second read of 85") << "Demand" << 0x1632 << 85;
    QTest::newRow("Demand, first read moved") << "Demand" << 0x1605 << 50;
    QTest::newRow("Demand, the English read") << "Demand" << 0x1600 << 120;
    QTest::newRow("Demand, identification") << "Demand" << 0xF000 << 9;
    QTest::newRow("English, 119") << "DemandEnglish" << 0x1600 << 119;
    QTest::newRow("English, 121") << "DemandEnglish" << 0x1600 << 121;
    QTest::newRow("English, Demand's first read") << "DemandEnglish" << 0x1600 << 50;
    QTest::newRow("English, Demand's second read") << "DemandEnglish" << 0x1632 << 95;
    QTest::newRow("English, empty answer") << "DemandEnglish" << 0x1600 << 0;
}

void TestDemand::otherAnswersChangeNothing()
{
    QFETCH(QString, page);
    QFETCH(int, start);
    QFETCH(int, count);
    const auto shown = makePage(page);
    const QStringList names = entryLabels(*shown);
    // Every label is preset, so any write, even of an empty text, would show.
    for (const QString &name : names)
        shown->findChild<QLabel *>(name)->setText(QStringLiteral("kept"));
    // Words that would decode to visible texts, longer than any count, so no read runs off.
    const Words answer(200, 0x1003);
    shown->handleF03Response(quint16(start), answer.constData(), quint16(count));
    for (const QString &name : names)
        QCOMPARE(labelText(*shown, name), QStringLiteral("kept"));
    // The same start and count with a null word pointer must return without a crash, since the
    // page rejects this answer before it reads any word.
    shown->handleF03Response(quint16(start), nullptr, quint16(count));
}

// Without the library the float cannot be joined: the labels keep what they show.
void TestDemand::withoutLibraryTextsStay()
{
    Demand page;
    Words answer(50, 0);
    const Words entry = entryWords(1.5f, 0x1003, 0x0F0C, 0x1E2D);
    std::copy(entry.begin(), entry.end(), answer.begin());
    // With the library loaded, the entry decodes to 1.5000 kW.
    page.handleF03Response(0x1600, answer.constData(), 50);
    QCOMPARE(labelText(page, QStringLiteral("PImpTMaxLabel")), QStringLiteral("1.5000 kW"));

    // Unbound, the same read with a changed first word must leave the label at 1.5000 kW, neither
    // cleared nor replaced.
    unbindRtulink();
    answer[0] = 0;
    page.handleF03Response(0x1600, answer.constData(), 50);
    // The library is reloaded before the comparison because a failing QCOMPARE returns at once and
    // would leave later tests without it; the reload result is checked afterwards.
    const bool reloaded = loadRtulink();
    QCOMPARE(labelText(page, QStringLiteral("PImpTMaxLabel")), QStringLiteral("1.5000 kW"));
    QVERIFY(reloaded);
}

void TestDemand::pollingReads_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("queries"); // three calls in a row
    QTest::addColumn<QList<int>>("steps");    // pollingStep after each

    // Demand alternates two reads, 0x1600 for 0x32 = 50 words and 0x1632 for 0x5F = 95. Step 1
    // selects the second read and sets step 2, while any other step, even 7 or -3, selects the
    // first and sets step 1.
    const QStringList firstRead = {"01,03,16,00,00,32", "01,03,16,32,00,5F", "01,03,16,00,00,32"};
    QTest::newRow("Demand from step 0") << "Demand" << 1 << 0 << firstRead << QList<int>{1, 2, 1};
    QTest::newRow("Demand, step left at 7 by another page")
        << "Demand" << 1 << 7 << firstRead << QList<int>{1, 2, 1};
    QTest::newRow("Demand from step 1")
        << "Demand" << 1 << 1
        << QStringList{"01,03,16,32,00,5F", "01,03,16,00,00,32", "01,03,16,32,00,5F"}
        << QList<int>{2, 1, 2};
    QTest::newRow("Demand, negative step")
        << "Demand" << 1 << -3 << firstRead << QList<int>{1, 2, 1};
    // DemandEnglish reads all 0x78 = 120 words in one query and leaves the step as it was.
    QTest::newRow("English, step untouched")
        << "DemandEnglish" << 1 << 5
        << QStringList{"01,03,16,00,00,78", "01,03,16,00,00,78", "01,03,16,00,00,78"}
        << QList<int>{5, 5, 5};
    // The first byte of the frame is the device address, 10 = 0x0A.
    QTest::newRow("English, address 10")
        << "DemandEnglish" << 10 << 0
        << QStringList{"0A,03,16,00,00,78", "0A,03,16,00,00,78", "0A,03,16,00,00,78"}
        << QList<int>{0, 0, 0};
}

void TestDemand::pollingReads()
{
    QFETCH(QString, page);
    QFETCH(int, address);
    QFETCH(int, step);
    QFETCH(QStringList, queries);
    QFETCH(QList<int>, steps);
    const auto shown = makePage(page);
    // Both globals are set before the calls, as another page may have left them at any value.
    deviceAddress = address;
    pollingStep = step;
    for (int i = 0; i < queries.size(); ++i) {
        shown->setPollingQuery();
        QCOMPARE(pollingQuery, queries[i]);
        QCOMPARE(pollingStep, steps[i]);
    }
}

// The utility against the simulated meter: connect, open the Demand action, read the entries
// (for the Chinese display in its two reads), show them with their time stamps.
void TestDemand::readFromMeter_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("reads");  // request frames without their check bytes
    QTest::addColumn<QStringList>("labels"); // name, text, name, text ...

    QTest::newRow("Chinese display")
        << "1" << int(Orvex7100::Demand) << QStringList{"01 03 16 00 00 32", "01 03 16 32 00 5F"}
        << QStringList{"PImpTMaxLabel",      "38.5125 kW",
                       "PImpTTimeLabel",     "2025-11-14\n  18:45:00",
                       "PImpT4TimeLabel",    "0001-01-01\n  00:00:00",
                       "QCombi2TMaxLabel",   "-3.2500 kvar",
                       "QCombi2T3TimeLabel", "2025-07-04\n  00:00:00",
                       "QQ4TTimeLabel",      "0001-01-01\n  08:00:00",
                       "I1MaxLabel",         "58.375 A",
                       "I3TimeLabel",        "2025-11-14\n  18:40:00"};
    QTest::newRow("English display")
        << "0" << int(Orvex7100::DemandEnglish) << QStringList{"01 03 16 00 00 78"}
        << QStringList{"Ep_impTMaxLabel",        "38.5125 kW",  "Ep_impTTSLabel",
                       "2025-11-14\n  18:45:00", "EsTMaxLabel", "40.3750 kVA",
                       "currnet1MaxLabel",       "58.3750 A",   "currnet3TSLabel",
                       "0001-01-01\n  03:20:00"};
}

void TestDemand::readFromMeter()
{
    QFETCH(QString, display);
    QFETCH(int, kind);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, labels);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The program directory points at a temporary folder for this row and is cleared again at the
    // end.
    setProgramDirectory(dir.path());
    MeterSimProcess meter;
    // The simulator runs as model 7104 with the row's display flag, and RTULINK_COM1 points the
    // library at the simulator's pseudo-terminal.
    QVERIFY(meter.start({"--model", "7104", "--display", display}));
    qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());
    // Model index and display flag are cleared, so the window has to learn both from the meter.
    modelIndex = 0;
    displayModeFlag = 0;

    auto window = std::make_unique<MainWindow>();
    // Any modal dialog that has an okButton is accepted at once, so the connect sequence cannot
    // stall on it.
    ModalAnswerer answerer([](QWidget *modal) {
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    });
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(deviceModel, QStringLiteral("Orvex 7104"), patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(displayModeFlag, display.toInt(), patience::eventMs);

    // The single Demand action opens Demand or DemandEnglish according to the display flag read
    // from the meter: 1 gives the Chinese page and 0 the English one.
    window->on_actionDemand_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, patience::eventMs);
    QWidget *page = window->shownPage();
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7104: Demand"));
    // The labels are compared with retries because the reads finish asynchronously; the pairs
    // cover the first and last entries of each read.
    for (int i = 0; i + 1 < labels.size(); i += 2)
        QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, labels[i]), labels[i + 1], patience::eventMs);
    for (const QString &read : reads) {
        // The simulator logs each request followed by a space and its check bytes, so the anchored
        // pattern with a trailing space matches only that whole request frame.
        QVERIFY2(meter.requests().filter(QRegularExpression("^" + read + " ")).size() > 0,
                 qPrintable(read));
    }

    // Disconnecting and waiting for the flag before closing lets the port shut down while the
    // window still exists; the environment variable and the directory are then restored for later
    // tests.
    window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    window->close();
    window.reset();
    meter.stop();
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
}

QTEST_MAIN(TestDemand)
#include "tst_demand.moc"
