// The real-time pages: RealTimeMeter02 (basic model) and RealTimeMeter (full models). Register
// values to label texts, answers of other reads ignored, polling and initial reads, rows shown
// and hidden by wiring method, In_rms flag, variant and display; the presetting gate of the
// basic page; and both pages end to end against the simulated meter through the real library.
#include "alterenergdata02.h"
#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "pressing.h"
#include "programdir.h"
#include "realtimemeter.h"
#include "realtimemeter02.h"
#include "rtulinkbinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <memory>

namespace {

constexpr int longWait = patience::eventMs;

using Words = QList<quint16>;

// Splits a float into two 16-bit registers with the high half first. For example, 50.0f has the
// bits 0x42480000, so it gives {0x4248, 0x0000}. This is the order the pages are expected to read
// a float back from two registers.
Words floatWords(float value)
{
    const auto bits = std::bit_cast<quint32>(value);
    return {quint16(bits >> 16), quint16(bits & 0xFFFF)};
}

// An answer of count zero words with the given words placed at offset.
Words answer(quint16 count, int offset, const Words &at)
{
    // Words that would fall at or past count are dropped. For example, answer(32, 30, {1, 2, 3})
    // keeps 1 and 2 at indexes 30 and 31 and drops 3. The answer's length is always count,
    // whatever the size of at.
    Words words(count, 0);
    for (int i = 0; i < at.size() && offset + i < count; ++i)
        words[offset + i] = at[i];
    return words;
}

// Any name other than "RealTimeMeter02" gives the full page, so a mistyped row name tests the full
// page without any warning.
std::unique_ptr<MeterPage> makePage(const QString &name)
{
    if (name == QLatin1String("RealTimeMeter02"))
        return std::make_unique<RealTimeMeter02>();
    return std::make_unique<RealTimeMeter>();
}

// Gives the decoder rows of the same page that makePage builds for the name. The full page's rows
// are copied into a vector so that both pages can be handled the same way.
std::vector<DecoderRow> rowsOf(const QString &name)
{
    if (name == QLatin1String("RealTimeMeter02"))
        return RealTimeMeter02::decoderRows();
    const auto rows = RealTimeMeter::decoderRows();
    return {rows.begin(), rows.end()};
}

QString labelText(const QWidget &page, const QString &name)
{
    // A missing label yields a marker text naming it rather than a null dereference, so QCOMPARE
    // fails with a readable name.
    const auto *label = page.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

bool shown(const QWidget &page, const QString &name)
{
    // isHidden reports an explicit hide rather than on-screen visibility. This matters because
    // these pages are never shown, so isVisible would be false for every widget. A widget that
    // doesn't exist also counts as not shown.
    const auto *widget = page.findChild<QWidget *>(name);
    return widget && !widget->isHidden();
}

void feed(MeterPage &page, quint16 start, const Words &words)
{
    // The register count passed to the page is the number of words, so the page's length checks
    // see exactly the size of words.
    page.handleF03Response(start, words.constData(), quint16(words.size()));
}

// Answers the next modal box: records it, then closes it (a dialog is rejected).
struct BoxRecorder
{
    // seen is declared before answerer so that it already exists when the answerer is built with a
    // pointer to it. Members are initialised in declaration order.
    BoxSeen seen;
    ModalAnswerer answerer{recordAndClose(&seen)};
};

// Per-phase rows of the basic page, each as a value label plus its caption. The visibility tests
// expect a wiring value of 1 to hide all of them.
const QStringList perPhase02 = {"Volts1N", "Volts1NLabel", "Volts2N",        "Volts2NLabel",
                                "Volts3N", "Volts3NLabel", "VoltsLNAverage", "VoltsLNAverageLabel",
                                "Watt1",   "Watt1Label",   "Watt2",          "Watt2Label",
                                "Watt3",   "Watt3Label"};
// The full page has the basic page's per-phase rows plus the reactive, apparent and power factor
// rows of each phase.
const QStringList perPhaseFull =
    perPhase02 + QStringList{"VAR1",  "VAR1Label",  "VAR2",  "VAR2Label",  "VAR3",  "VAR3Label",
                             "VA1",   "VA1Label",   "VA2",   "VA2Label",   "VA3",   "VA3Label",
                             "PwrF1", "PwrF1Label", "PwrF2", "PwrF2Label", "PwrF3", "PwrF3Label"};
// The energy rows shown when displayModeFlag is 1. They are filled from pairs at offsets 0, 10 and
// 20 of the 0x0900 block.
const QStringList threeEnergies = {"Ep_combiTotal",    "Ep_combiTotalLabel", "Ep_impTotal",
                                   "Ep_impTotalLabel", "Ep_expTotal",        "Ep_expTotalLabel"};
// The energy rows shown when displayModeFlag is 0. They are filled from pairs at offsets 0, 10, 20
// and 30 of the 0x0900 block.
const QStringList fourEnergies = {"Ep_total", "Ep_totalLabel", "Ep_net", "Ep_netLabel",
                                  "Ep_imp",   "Ep_impLabel",   "Ep_exp", "Ep_expLabel"};
const QStringList rmsInRow = {"rmsIn", "rmsInLabel"};
// Value labels that stay visible whatever the wiring answer is. The visibility rows for wiring 1
// check them next to the hidden per-phase rows.
const QStringList neverHidden = {"Volts12Label",  "VoltsLLAverageLabel", "I1Label",
                                 "IAverageLabel", "WattTotalLabel",      "frequencyLabel"};

} // namespace

class TestRealTime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void everyRowFindsItsWidget_data();
    void everyRowFindsItsWidget();
    void freshPage_data();
    void freshPage();
    void quantities_data();
    void quantities();
    void energyFillsOnlyTheShownLayout();
    void otherAnswersIgnored_data();
    void otherAnswersIgnored();
    void withoutLibraryNothingDecoded();
    void polling_data();
    void polling();
    void initialReads_data();
    void initialReads();
    void visibility_data();
    void visibility();
    void presetButtonWaitsForReads_data();
    void presetButtonWaitsForReads();
    void presetButtonForgetsOnReconnect();
    void presetGate_data();
    void presetGate();

    void fullPageFromMeter();
    void basicPageFromMeter_data();
    void basicPageFromMeter();

private:
    void startWindow(MeterSimProcess &meter, const QStringList &args, const QString &model);
    // Both are rebuilt by startWindow on each end-to-end test. The window is reset before the
    // simulator stops, so the port is closed first.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
};

void TestRealTime::initTestCase()
{
    // Every float and energy decode goes through the loaded library. Without it, the value rows
    // stay empty, as withoutLibraryNothingDecoded shows.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestRealTime::init()
{
    // Each test starts from the reset communication state with the HF variant. Tests that need
    // another variant or display set it themselves before building a page.
    resetCommState();
    meterVariant = QStringLiteral("HF");
}

void TestRealTime::everyRowFindsItsWidget_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("RealTimeMeter02") << "RealTimeMeter02";
    QTest::newRow("RealTimeMeter") << "RealTimeMeter";
}

void TestRealTime::everyRowFindsItsWidget()
{
    QFETCH(QString, page);
    const auto shownPage = makePage(page);
    const std::vector<DecoderRow> rows = rowsOf(page);
    // An empty row table would make freshPage and otherAnswersIgnored check nothing, so it is
    // ruled out here.
    QVERIFY(!rows.empty());
    QCOMPARE(shownPage->missingWidgets(), QStringList());
}

void TestRealTime::freshPage_data()
{
    everyRowFindsItsWidget_data();
}

void TestRealTime::freshPage()
{
    QFETCH(QString, page);
    const auto shownPage = makePage(page);
    QCOMPARE(shownPage->objectName(), page);
    QCOMPARE(shownPage->accessibleDescription(), QStringLiteral("Real-Time Metering"));
    // No value label may have text before any answer arrives. otherAnswersIgnored relies on this
    // too.
    for (const DecoderRow &row : rowsOf(page))
        QCOMPARE(labelText(*shownPage, QString::fromLatin1(row.widget)), QString());
    // Value texts are blue; captions keep the default colour.
    const auto *value = shownPage->findChild<QLabel *>(QStringLiteral("frequencyLabel"));
    QCOMPARE(value->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 70, 213));
    QCOMPARE(value->palette().color(QPalette::Disabled, QPalette::WindowText),
             QColor(118, 116, 108));
    QCOMPARE(shownPage->findChild<QLabel *>(QStringLiteral("rmsInLabel"))
                 ->palette()
                 .color(QPalette::Disabled, QPalette::WindowText),
             QColor(120, 120, 120));
    // label_33 is a caption, so it must not get the blue value colour.
    QVERIFY(shownPage->findChild<QLabel *>(QStringLiteral("label_33"))
                ->palette()
                .color(QPalette::Active, QPalette::WindowText) != QColor(0, 70, 213));
}

void TestRealTime::quantities_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    const QString full = QStringLiteral("RealTimeMeter");
    const QString basic = QStringLiteral("RealTimeMeter02");
    // Worked numbers for the rows below. Volts are shown with one decimal (229.96 gives 230.0 V),
    // amps with three (5.1234 gives 5.123 A), and powers with four plus kW, kvar or kVA. Power
    // factor has three decimals and no unit, and frequency has two.
    const auto f = floatWords;
    // The full page: 72 registers from 0x0800, In_rms at 0x0848.
    QTest::newRow("full frequency")
        << full << "HF" << 0 << 0x0800 << 72 << 0 << f(50.0f) << "frequencyLabel"
        << "50.00 Hz";
    QTest::newRow("full phase voltage rounds")
        << full << "HF" << 0 << 0x0800 << 72 << 2 << f(229.96f) << "Volts1NLabel"
        << "230.0 V";
    QTest::newRow("full line voltage CA")
        << full << "HF" << 0 << 0x0800 << 72 << 14 << f(398.44f) << "Volts31Label"
        << "398.4 V";
    QTest::newRow("full current") << full << "HF" << 0 << 0x0800 << 72 << 24 << f(5.1234f)
                                  << "IAverageLabel"
                                  << "5.123 A";
    QTest::newRow("full total power")
        << full << "HF" << 0 << 0x0800 << 72 << 26 << f(-1.23456f) << "WattTotalLabel"
        << "-1.2346 kW";
    QTest::newRow("full reactive C")
        << full << "HF" << 0 << 0x0800 << 72 << 40 << f(0.5f) << "VAR3Label"
        << "0.5000 kvar";
    QTest::newRow("full apparent total")
        << full << "HF" << 0 << 0x0800 << 72 << 42 << f(3.75f) << "VATotalLabel"
        << "3.7500 kVA";
    QTest::newRow("full power factor no unit")
        << full << "HF" << 0 << 0x0800 << 72 << 50 << f(-0.5f) << "PwrFTotalLabel"
        << "-0.500";
    QTest::newRow("full power factor C")
        << full << "HF" << 0 << 0x0800 << 72 << 56 << f(0.9876f) << "PwrF3Label"
        << "0.988";
    // The load type is a float at offset 58. The values 67, 76 and 82 give C, L and R, and the row
    // "full load other" shows that 77 gives an empty text.
    QTest::newRow("full load C") << full << "HF" << 0 << 0x0800 << 72 << 58 << f(67.0f)
                                 << "loadTypeLabel"
                                 << "C";
    QTest::newRow("full load L") << full << "HF" << 0 << 0x0800 << 72 << 58 << f(76.0f)
                                 << "loadTypeLabel"
                                 << "L";
    QTest::newRow("full load R") << full << "HF" << 0 << 0x0800 << 72 << 58 << f(82.0f)
                                 << "loadTypeLabel"
                                 << "R";
    QTest::newRow("full load other")
        << full << "HF" << 0 << 0x0800 << 72 << 58 << f(77.0f) << "loadTypeLabel"
        << "";
    QTest::newRow("full demand kvar")
        << full << "HF" << 0 << 0x0800 << 72 << 62 << f(2.0f) << "dmdVARTLabel"
        << "2.0000 kvar";
    QTest::newRow("full demand current C")
        << full << "HF" << 0 << 0x0800 << 72 << 70 << f(4.25f) << "dmdI3Label"
        << "4.250 A";
    // The full page reads In_rms as its own two-register answer at 0x0848, right after the 72
    // registers from 0x0800. It shows the value with a unit; the basic page shows the same value
    // with no unit.
    QTest::newRow("full In_rms with unit")
        << full << "HF" << 0 << 0x0848 << 2 << 0 << f(0.25f) << "rmsInLabel"
        << "0.250 A";

    // The basic page: 34 registers from 0x0800, In_rms, the energies at 0x0900.
    QTest::newRow("basic frequency")
        << basic << "HF" << 0 << 0x0800 << 34 << 0 << f(49.996f) << "frequencyLabel"
        << "50.00 Hz";
    QTest::newRow("basic average phase voltage")
        << basic << "HF" << 0 << 0x0800 << 34 << 8 << f(230.04f) << "VoltsLNAverageLabel"
        << "230.0 V";
    QTest::newRow("basic current B")
        << basic << "HF" << 0 << 0x0800 << 34 << 20 << f(12.5f) << "I2Label"
        << "12.500 A";
    QTest::newRow("basic total power first")
        << basic << "HF" << 0 << 0x0800 << 34 << 26 << f(3.5f) << "WattTotalLabel"
        << "3.5000 kW";
    QTest::newRow("basic power C last")
        << basic << "HF" << 0 << 0x0800 << 34 << 32 << f(1.25f) << "Watt3Label"
        << "1.2500 kW";
    QTest::newRow("basic In_rms without unit")
        << basic << "HF" << 0 << 0x0848 << 2 << 0 << f(0.25f) << "rmsInLabel"
        << "0.250";
    // Energies are 32-bit integers held in register pairs. HF has a resolution of 0.1 kWh, so {0,
    // 1} gives 0.1 kWh. HD has a resolution of 0.01 kWh, so {0x0001, 0xE240} = 123456 gives
    // 1234.56 kWh.
    QTest::newRow("HF net 1") << basic << "HF" << 0 << 0x0900 << 32 << 10 << Words{0, 1}
                              << "Ep_netLabel"
                              << "0.1 kWh";
    // The net and combined totals are signed and the others unsigned. {0xFFFF, 0xFFFF} is -1,
    // giving -0.1 kWh, or 4294967295, giving 429496729.5 kWh.
    QTest::newRow("HF net signed")
        << basic << "HF" << 0 << 0x0900 << 32 << 10 << Words{0xFFFF, 0xFFFF} << "Ep_netLabel"
        << "-0.1 kWh";
    QTest::newRow("HF total unsigned")
        << basic << "HF" << 0 << 0x0900 << 32 << 0 << Words{0xFFFF, 0xFFFF} << "Ep_totalLabel"
        << "429496729.5 kWh";
    QTest::newRow("HD consumed") << basic << "HD" << 0 << 0x0900 << 32 << 20
                                 << Words{0x0001, 0xE240} << "Ep_impLabel"
                                 << "1234.56 kWh";
    QTest::newRow("HD generated") << basic << "HD" << 0 << 0x0900 << 32 << 30 << Words{0, 5}
                                  << "Ep_expLabel"
                                  << "0.05 kWh";
    QTest::newRow("HF combined signed")
        << basic << "HF" << 1 << 0x0900 << 32 << 0 << Words{0xFFFF, 0xFFFF} << "Ep_combiTotalLabel"
        << "-0.1 kWh";
    QTest::newRow("HF imported") << basic << "HF" << 1 << 0x0900 << 32 << 10
                                 << Words{0xFFFF, 0xFFFF} << "Ep_impTotalLabel"
                                 << "429496729.5 kWh";
    QTest::newRow("HD exported") << basic << "HD" << 1 << 0x0900 << 32 << 20 << Words{0, 12345}
                                 << "Ep_expTotalLabel"
                                 << "123.45 kWh";
    // With an unknown variant, the energy label gets the unit and no number.
    QTest::newRow("unknown variant: unit alone")
        << basic << "XX" << 1 << 0x0900 << 32 << 20 << Words{0, 12345} << "Ep_expTotalLabel"
        << " kWh";
}

void TestRealTime::quantities()
{
    QFETCH(QString, page);
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, offset);
    QFETCH(Words, words);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // The variant and display are set before the page is built. The page picks its layout from
    // them when it is made; energyFillsOnlyTheShownLayout shows that a later change needs
    // updateFieldVisibility.
    meterVariant = variant;
    displayModeFlag = display;
    const auto shownPage = makePage(page);
    feed(*shownPage, quint16(start), answer(quint16(count), offset, words));
    QCOMPARE(labelText(*shownPage, label), text);
}

void TestRealTime::energyFillsOnlyTheShownLayout()
{
    displayModeFlag = 1;
    RealTimeMeter02 page;
    // Each nonzero word is the low half of a pair. The pairs at offsets 0, 10, 20 and 30 hold 10,
    // 20, 30 and 40, which give 1.0, 2.0, 3.0 and 4.0 kWh at HF resolution.
    const Words words = answer(32, 0, {0, 10, 0, 0, 0, 0,  0, 0, 0, 0, 0, 20, 0, 0, 0, 0,
                                       0, 0,  0, 0, 0, 30, 0, 0, 0, 0, 0, 0,  0, 0, 0, 40});
    feed(page, 0x0900, words);
    QCOMPARE(labelText(page, "Ep_combiTotalLabel"), QStringLiteral("1.0 kWh"));
    QCOMPARE(labelText(page, "Ep_impTotalLabel"), QStringLiteral("2.0 kWh"));
    QCOMPARE(labelText(page, "Ep_expTotalLabel"), QStringLiteral("3.0 kWh"));
    for (const char *name : {"Ep_totalLabel", "Ep_netLabel", "Ep_impLabel", "Ep_expLabel"})
        QCOMPARE(labelText(page, name), QString());

    // The display changes: the other rows show their old (empty) text until the next answer.
    displayModeFlag = 0;
    // Showing the English rows does not fill them. They stay empty until the next 0x0900 answer,
    // while the combined rows keep their old text.
    page.updateFieldVisibility();
    QVERIFY(shown(page, "Ep_netLabel"));
    QCOMPARE(labelText(page, "Ep_netLabel"), QString());
    feed(page, 0x0900, words);
    QCOMPARE(labelText(page, "Ep_expLabel"), QStringLiteral("4.0 kWh"));
    QCOMPARE(labelText(page, "Ep_combiTotalLabel"), QStringLiteral("1.0 kWh"));
}

void TestRealTime::otherAnswersIgnored_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::newRow("basic: the full page's 72 registers") << "RealTimeMeter02" << 0x0800 << 72;
    QTest::newRow("basic: short block") << "RealTimeMeter02" << 0x0800 << 33;
    QTest::newRow("basic: energy of another length") << "RealTimeMeter02" << 0x0900 << 62;
    QTest::newRow("basic: In_rms of one register") << "RealTimeMeter02" << 0x0848 << 1;
    QTest::newRow("full: the basic page's 34 registers") << "RealTimeMeter" << 0x0800 << 34;
    QTest::newRow("full: empty answer") << "RealTimeMeter" << 0x0800 << 0;
    QTest::newRow("full: identification") << "RealTimeMeter" << 0xF000 << 9;
}

void TestRealTime::otherAnswersIgnored()
{
    QFETCH(QString, page);
    QFETCH(int, start);
    QFETCH(int, count);
    displayModeFlag = 0;
    const auto shownPage = makePage(page);
    // At least one word is allocated so constData points somewhere even for the row with zero
    // words. The true count is still passed, so the page must reject every one of these start and
    // length pairs.
    Words words(qMax(count, 1), 0x4248); // 50.0 as a float's high half everywhere
    shownPage->handleF03Response(quint16(start), words.constData(), quint16(count));
    for (const DecoderRow &row : rowsOf(page))
        QCOMPARE(labelText(*shownPage, QString::fromLatin1(row.widget)), QString());
}

void TestRealTime::withoutLibraryNothingDecoded()
{
    // Drops the library binding so that decoding is unavailable. loadRtulink near the end restores
    // it for the tests that follow.
    unbindRtulink();
    RealTimeMeter full;
    RealTimeMeter02 basic;
    const Words words = answer(72, 0, floatWords(50.0f));
    feed(full, 0x0800, words);
    feed(basic, 0x0800, words.mid(0, 34));
    feed(basic, 0x0900, answer(32, 0, {0, 1}));
    QCOMPARE(labelText(full, "frequencyLabel"), QString());
    QCOMPARE(labelText(basic, "frequencyLabel"), QString());
    QCOMPARE(labelText(basic, "Ep_totalLabel"), QString());
    // One-register answers need no library.
    feed(full, 0x0217, {1});
    QVERIFY(full.findChild<QWidget *>("Volts1NLabel")->isHidden());
    QVERIFY(loadRtulink());
    feed(full, 0x0800, words);
    QCOMPARE(labelText(full, "frequencyLabel"), QStringLiteral("50.00 Hz"));
}

void TestRealTime::polling_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("nextStep");

    // A query is the device address, function 03, the start register and the register count,
    // written as comma-separated hex bytes. For example, address 1, start 0x0800 and count 72 give
    // 01,03,08,00,00,48. An empty query means the step sends nothing.
    QTest::newRow("full step 0") << "RealTimeMeter"
                                 << "HF" << 1 << 0 << "01,03,08,00,00,48" << 1;
    QTest::newRow("full step 1 HF") << "RealTimeMeter"
                                    << "HF" << 1 << 1 << "01,03,08,48,00,02" << 2;
    QTest::newRow("full step 1 HD") << "RealTimeMeter"
                                    << "HD" << 1 << 1 << "" << 2;
    QTest::newRow("full address 247") << "RealTimeMeter"
                                      << "HF" << 247 << 0 << "F7,03,08,00,00,48" << 1;
    // A step past the last one starts over: it sends step 0's query and moves on to step 1.
    QTest::newRow("full step 2 restarts") << "RealTimeMeter"
                                          << "HD" << 1 << 2 << "01,03,08,00,00,48" << 1;
    QTest::newRow("basic step 0") << "RealTimeMeter02"
                                  << "HF" << 1 << 0 << "01,03,08,00,00,22" << 1;
    QTest::newRow("basic step 1") << "RealTimeMeter02"
                                  << "HF" << 1 << 1 << "01,03,09,00,00,20" << 2;
    // The basic page cycles through five steps: the 34-register block, the 32 energy registers at
    // 0x0900, one register at 0x0210, In_rms on HF only, and then the seal register 0x0107.
    QTest::newRow("basic step 2") << "RealTimeMeter02"
                                  << "HD" << 1 << 2 << "01,03,02,10,00,01" << 3;
    QTest::newRow("basic step 3 HF") << "RealTimeMeter02"
                                     << "HF" << 1 << 3 << "01,03,08,48,00,02" << 4;
    QTest::newRow("basic step 3 HD") << "RealTimeMeter02"
                                     << "HD" << 1 << 3 << "" << 4;
    QTest::newRow("basic step 3 other") << "RealTimeMeter02"
                                        << "" << 1 << 3 << "" << 4;
    // The seal status of a fresh page is unknown: a fifth step asks for it again.
    QTest::newRow("basic step 4, seal unknown") << "RealTimeMeter02"
                                                << "HD" << 1 << 4 << "01,03,01,07,00,01" << 5;
    QTest::newRow("basic step 7 restarts") << "RealTimeMeter02"
                                           << "HF" << 16 << 7 << "10,03,08,00,00,22" << 1;
}

void TestRealTime::polling()
{
    QFETCH(QString, page);
    QFETCH(QString, variant);
    QFETCH(int, address);
    QFETCH(int, step);
    QFETCH(QString, query);
    QFETCH(int, nextStep);
    meterVariant = variant;
    deviceAddress = address;
    const auto shownPage = makePage(page);
    pollingStep = step;
    // The query is cleared first, so an empty expected query proves that the step wrote nothing.
    pollingQuery.clear();
    shownPage->setPollingQuery();
    QCOMPARE(pollingQuery, query);
    QCOMPARE(pollingStep, nextStep);
}

void TestRealTime::initialReads_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("reads");
    QTest::newRow("basic") << "RealTimeMeter02"
                           << QStringList{"01,03,F2,1D,00,01", "01,03,02,17,00,01",
                                          "01,03,01,07,00,01"};
    QTest::newRow("full") << "RealTimeMeter"
                          << QStringList{"01,03,F2,1D,00,01", "01,03,02,17,00,01"};
}

void TestRealTime::initialReads()
{
    QFETCH(QString, page);
    QFETCH(QStringList, reads);
    const auto shownPage = makePage(page);
    // The sentinel entry checks that sendInitialQuery appends its reads after queued ones instead
    // of replacing the list.
    oneShotQueries = {QStringLiteral("waiting")};
    shownPage->sendInitialQuery();
    // Both pages read 0xF21D and the wiring word 0x0217 once. Only the basic page adds the seal
    // register 0x0107.
    QCOMPARE(oneShotQueries, QStringList{"waiting"} + reads);
}

void TestRealTime::visibility_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QList<QPair<int, int>>>("answers"); // register, word
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    using Answers = QList<QPair<int, int>>;
    const QString full = QStringLiteral("RealTimeMeter");
    const QString basic = QStringLiteral("RealTimeMeter02");

    // Wiring 0 shows every per-phase row. Wiring 1 hides them, while the never-hidden rows, In_rms
    // on HF and the load type stay. The "back to 0" rows check that a later answer of 0 shows the
    // rows again after a 3 or a 1.
    QTest::newRow("full wiring 0")
        << full << "HF" << 0 << Answers{{0x0217, 0}} << perPhaseFull + neverHidden << QStringList();
    QTest::newRow("full wiring 1")
        << full << "HF" << 0 << Answers{{0x0217, 1}}
        << neverHidden + rmsInRow + QStringList{"loadTypeLabel"} << perPhaseFull;
    QTest::newRow("full wiring back to 0")
        << full << "HF" << 0 << Answers{{0x0217, 3}, {0x0217, 0}} << perPhaseFull << QStringList();
    // Without a 0xF21D answer, In_rms follows the variant: it is shown for HF or an unrecognised
    // variant and hidden for HD. An answer at 0xF21D then decides in both directions: 0 hides the
    // row, and 1 or 2 shows it.
    QTest::newRow("full HF") << full << "HF" << 0 << Answers{} << rmsInRow << QStringList();
    QTest::newRow("full HD") << full << "HD" << 0 << Answers{} << QStringList() << rmsInRow;
    QTest::newRow("full unknown variant keeps the form")
        << full << "" << 0 << Answers{} << rmsInRow << QStringList();
    QTest::newRow("full HD, flag on")
        << full << "HD" << 0 << Answers{{0xF21D, 1}} << rmsInRow << QStringList();
    QTest::newRow("full HF, flag off")
        << full << "HF" << 0 << Answers{{0xF21D, 0}} << QStringList() << rmsInRow;

    // Display 1 shows the three combined energy rows, and display 0 shows the four English rows.
    // In each case the other set is hidden.
    QTest::newRow("basic Chinese display")
        << basic << "HF" << 1 << Answers{} << threeEnergies + rmsInRow << fourEnergies;
    QTest::newRow("basic English display")
        << basic << "HF" << 0 << Answers{} << fourEnergies << threeEnergies;
    QTest::newRow("basic HD") << basic << "HD" << 0 << Answers{} << QStringList() << rmsInRow;
    QTest::newRow("basic other variant")
        << basic << "XX" << 0 << Answers{} << rmsInRow << QStringList();
    QTest::newRow("basic HD, flag on")
        << basic << "HD" << 0 << Answers{{0xF21D, 2}} << rmsInRow << QStringList();
    QTest::newRow("basic HF, flag off")
        << basic << "HF" << 0 << Answers{{0xF21D, 0}} << QStringList() << rmsInRow;
    QTest::newRow("basic wiring 1")
        << basic << "HF" << 0 << Answers{{0x0217, 1}} << neverHidden + fourEnergies << perPhase02;
    QTest::newRow("basic wiring 0") << basic << "HF" << 0 << Answers{{0x0217, 1}, {0x0217, 0}}
                                    << perPhase02 + neverHidden << QStringList();
}

void TestRealTime::visibility()
{
    QFETCH(QString, page);
    QFETCH(QString, variant);
    QFETCH(int, display);
    using Answers = QList<QPair<int, int>>;
    QFETCH(Answers, answers);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    meterVariant = variant;
    displayModeFlag = display;
    const auto shownPage = makePage(page);
    // Each pair is fed as a one-register answer at that register, in list order, so later answers
    // override earlier ones.
    for (const auto &[reg, word] : answers)
        feed(*shownPage, quint16(reg), {quint16(word)});
    for (const QString &name : visible)
        QVERIFY2(shown(*shownPage, name), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!shown(*shownPage, name), qPrintable(name));
}

void TestRealTime::presetButtonWaitsForReads_data()
{
    QTest::addColumn<bool>("seal");
    QTest::addColumn<bool>("permission");
    QTest::addColumn<bool>("energy");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("enabled");
    // The button needs the seal status, the permission level and an energy answer, with no
    // disconnect pending. Missing any one of them leaves it disabled.
    QTest::newRow("nothing read") << false << false << false << false << false;
    QTest::newRow("no energy yet") << true << true << false << false << false;
    QTest::newRow("no seal status yet") << false << true << true << false << false;
    QTest::newRow("no permission yet") << true << false << true << false << false;
    QTest::newRow("all read") << true << true << true << false << true;
    QTest::newRow("all read, disconnecting") << true << true << true << true << false;
}

void TestRealTime::presetButtonWaitsForReads()
{
    QFETCH(bool, seal);
    QFETCH(bool, permission);
    QFETCH(bool, energy);
    QFETCH(bool, pending);
    QFETCH(bool, enabled);
    // The port is marked connected so that only the reads and the pending disconnect decide the
    // button.
    portConnected = true;
    RealTimeMeter02 page;
    auto *button = page.findChild<QPushButton *>(QStringLiteral("alterEnergyDataButton"));
    // A freshly built page has nothing read yet, so the button starts disabled.
    QVERIFY(!button->isEnabled());
    if (seal)
        feed(page, 0x0107, {0});
    if (permission)
        feed(page, 0x0210, {2});
    if (energy)
        feed(page, 0x0900, answer(32, 0, {}));
    disconnectPending = pending;
    page.updateButtonState();
    QCOMPARE(button->isEnabled(), enabled);
}

void TestRealTime::presetButtonForgetsOnReconnect()
{
    portConnected = true;
    RealTimeMeter02 page;
    auto *button = page.findChild<QPushButton *>(QStringLiteral("alterEnergyDataButton"));
    feed(page, 0x0107, {0});
    feed(page, 0x0210, {1});
    feed(page, 0x0900, answer(32, 0, {}));
    QVERIFY(button->isEnabled());

    // The energy texts belong to one display layout and one resolution.
    displayModeFlag = 1;
    page.updateFieldVisibility();
    QVERIFY(!button->isEnabled());
    feed(page, 0x0900, answer(32, 0, {}));
    QVERIFY(button->isEnabled());
    meterVariant = QStringLiteral("HD");
    page.updateButtonState();
    QVERIFY(!button->isEnabled());
    feed(page, 0x0900, answer(32, 0, {}));
    QVERIFY(button->isEnabled());

    // A new connection reads everything again.
    page.sendInitialQuery();
    QVERIFY(!button->isEnabled());
    feed(page, 0x0900, answer(32, 0, {}));
    feed(page, 0x0107, {0});
    QVERIFY(!button->isEnabled());
    feed(page, 0x0210, {2});
    QVERIFY(button->isEnabled());
}

void TestRealTime::presetGate_data()
{
    // The seal and permission values are fed as single registers before the click. Any value left
    // out is never answered.
    QTest::addColumn<int>("seal");       // -1: never answered
    QTest::addColumn<int>("permission"); // -1: never answered
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("text");
    const QString seal = QStringLiteral("Energy data can't be modified under seal status!");
    const QString rights =
        QStringLiteral("Invalid permissions. Please upgrade it in General Settings first!");
    // Checks against the seal come before checks against permission: a seal of 10 blocks the
    // dialog even with permission 2. An unknown seal or permission, or permission 3, opens a
    // prompt instead. The values 9 with 0, and 0 with 2, open the dialog.
    QTest::newRow("sealed, high authority") << 10 << 2 << "QMessageBox" << seal;
    QTest::newRow("seal unknown") << -1 << 2 << "QMessageBox" << seal;
    QTest::newRow("level 3") << 0 << 3 << "QMessageBox" << rights;
    QTest::newRow("level unknown") << 0 << -1 << "QMessageBox" << rights;
    QTest::newRow("level 2") << 0 << 2 << "AlterEnergData02"
                             << "";
    QTest::newRow("level 0, seal value 9") << 9 << 0 << "AlterEnergData02"
                                           << "";
}

void TestRealTime::presetGate()
{
    QFETCH(int, seal);
    QFETCH(int, permission);
    QFETCH(QString, opened);
    QFETCH(QString, text);
    RealTimeMeter02 page;
    if (seal >= 0)
        feed(page, 0x0107, {quint16(seal)});
    if (permission >= 0)
        feed(page, 0x0210, {quint16(permission)});
    // The recorder must exist before the click so that it can answer the modal box or dialog that
    // the slot runs.
    BoxRecorder box;
    // The slot is called through the meta-object by name, as a click on the button would call it.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_alterEnergyDataButton_clicked"));
    QCOMPARE(box.answerer.answered, 1);
    QCOMPARE(box.seen.className, opened);
    QCOMPARE(box.seen.text, text);
    QCOMPARE(box.seen.title, opened == QLatin1String("QMessageBox")
                                 ? QStringLiteral("Prompt")
                                 : QStringLiteral("Initialize Energy"));
    // Neither a prompt nor a rejected dialog queues any read.
    QVERIFY(oneShotQueries.isEmpty());
    // The dialog is gone with exec.
    QVERIFY(page.findChildren<AlterEnergData02 *>().isEmpty());
}

void TestRealTime::startWindow(MeterSimProcess &meter, const QStringList &args,
                               const QString &model)
{
    // Each window gets a fresh temporary program directory, so files written there don't carry
    // over between tests.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    setProgramDirectory(dir->path());
    QVERIFY(meter.start(args));
    // The RTULINK_COM1 variable is set to the simulator's pseudo-terminal path before the window
    // is built.
    qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());
    modelIndex = 0;
    window = std::make_unique<MainWindow>();
    // While the window starts, this answerer clicks okButton on any modal box that has one. Modal
    // boxes without an okButton are left alone.
    ModalAnswerer answerer([](QWidget *modal) {
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    });
    window->show();
    // The test waits for the connection first and then for the identified model, so later steps
    // see the right page.
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(deviceModel, model, patience::eventMs);
}

void TestRealTime::fullPageFromMeter()
{
    MeterSimProcess meter;
    startWindow(meter, {"--model", "7103", "--variant", "F"}, QStringLiteral("Orvex 7103"));
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter),
                              patience::eventMs);
    QWidget *page = window->shownPage();

    // Moving values arrive and change between reads.
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, "Volts1NLabel").endsWith(" V"), patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, "rmsInLabel").endsWith(" A"), patience::eventMs);
    // The value is taken once, and the wait passes when a later poll replaces it, which shows that
    // polling continues.
    const QString first = labelText(*page, "WattTotalLabel");
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, "WattTotalLabel") != first, patience::eventMs);
    QCOMPARE(labelText(*page, "loadTypeLabel"), QStringLiteral("L"));

    // Values set on the meter stay as set; the wiring method hides the per-phase rows at the
    // next opening of the page.
    const Words freq = floatWords(59.994f), pf = floatWords(-0.5f);
    QCOMPARE(meter.command(QStringLiteral("set hr 0x0800 %1 %2").arg(freq[0]).arg(freq[1])),
             QStringLiteral("OK"));
    QCOMPARE(meter.command(QStringLiteral("set hr 0x0832 %1 %2").arg(pf[0]).arg(pf[1])),
             QStringLiteral("OK"));
    QCOMPARE(meter.command(QStringLiteral("set hr 0x0217 1")), QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, "frequencyLabel"), QStringLiteral("59.99 Hz"),
                              patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, "PwrFTotalLabel"), QStringLiteral("-0.500"),
                              patience::eventMs);
    // The wiring word is read only as one of the initial reads. Switching to another page and back
    // makes the new value 1 take effect, hiding VA2 while VATotal stays shown.
    window->on_actionDeviceInformation_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::DeviceInformation),
                              patience::eventMs);
    window->on_actionRealTimeMetering_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter),
                              patience::eventMs);
    page = window->shownPage();
    QTRY_VERIFY_WITH_TIMEOUT(!shown(*page, "VA2Label"), patience::eventMs);
    QVERIFY(shown(*page, "VATotalLabel"));
    // The simulator logs requests as space-separated hex bytes. The pattern matches the
    // 72-register block and the In_rms read of the full page.
    QVERIFY(meter.requests().filter(QRegularExpression("^01 03 08 00 00 48 ")).size() > 0);
    QVERIFY(meter.requests().filter(QRegularExpression("^01 03 08 48 00 02 ")).size() > 0);

    window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    window.reset();
    meter.stop();
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
}

void TestRealTime::basicPageFromMeter_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // The simulated current month's exported total (imports count on, exports stay).
    QTest::newRow("HF Chinese display") << "F" << 1 << "Ep_expTotalLabel"
                                        << "249.2 kWh";
    QTest::newRow("HD English display") << "D" << 0 << "Ep_expLabel"
                                        << "249.36 kWh";
}

void TestRealTime::basicPageFromMeter()
{
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(QString, label);
    QFETCH(QString, text);
    MeterSimProcess meter;
    // The permission register 0x0210 is preset to 2, a level that presetGate lets through, so the
    // button can become enabled once every read has been answered.
    startWindow(meter,
                {"--model", "7102", "--variant", variant, "--display", QString::number(display),
                 "--set", "hr:0x0210=2"},
                QStringLiteral("Orvex 7102"));
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter02),
                              patience::eventMs);
    QWidget *page = window->shownPage();
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, label), text, patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, "frequencyLabel").endsWith(" Hz"), patience::eventMs);
    auto *button = page->findChild<QPushButton *>(QStringLiteral("alterEnergyDataButton"));
    QVERIFY(waitUntilEnabled(button));
    // The row stays shown for both variants because the simulated meter has the In_rms flag on. On
    // D, no In_rms read (start 0x0848) is ever sent.
    QCOMPARE(shown(*page, "rmsInLabel"), true); // the meter's In_rms flag is on
    if (variant == QLatin1String("F"))
        QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, "rmsInLabel").size() > 0, patience::eventMs);
    else
        QVERIFY(meter.requests().filter(QRegularExpression("^01 03 08 48 ")).isEmpty());

    window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    // Disconnecting disables the button even though all of its reads had been answered.
    QVERIFY(!button->isEnabled());
    window.reset();
    meter.stop();
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
}

QTEST_MAIN(TestRealTime)
#include "tst_realtime.moc"
