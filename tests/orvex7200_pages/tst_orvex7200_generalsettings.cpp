// The Orvex 7200 general settings page: the block, the CT ratings, the address register and
// the seal status decoded into the form, the wiring rules and the pulse text, the words and
// texts of an update with its refusals, the settings file, and the page against simulated
// Orvex 7202 to 7205 meters (write-back of what they hold, a lost block answer, address and
// speed switch).
#include "comm.h"
#include "connectedwindow.h"
#include "editedsettingsfile.h"
#include "generalsettings.h"
#include "generalsettingstables.h"
#include "lostanswers.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "pagetable.h"
#include "pagetesting.h"
#include "pressing.h"
#include "requestlog.h"
#include "rtulinkbinding.h"
#include "settingscheck.h"
#include "utilitytest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the general settings page in two tiers. The first builds a page alone and drives it with
// feed(), which hands it register answers by start address (0xF201 CT rating, 0x0200 the 29-word
// block, 0x0101 seal status, 0x1044 address register, 0x020A authority), then checks widgets,
// formImage words, queued query texts and settings files. The second starts a simulated meter,
// connects a MainWindow through connectTo and connectAndOpen, clicks Update, and judges the
// requests the meter logged and the words it then holds. Shared globals (modelIndex,
// deviceAddress, portConnected, oneShotQueries) carry state between page and helpers; longWait
// bounds connecting and waiting on the rig.
constexpr int longWait = patience::eventMs;

// A block a meter might hold: 9600 Bd even, CT 100/5, PT 400.0/400.0, 3LN, 5000 pulses of 80 ms.
Words meterBlock()
{
    // Twenty-nine words map to registers 0x0200 to 0x021C, the range the page's block read asks
    // for (0x1D registers); words not set stay zero.
    Words words(29, 0);
    words[0] = 1;
    words[1] = 9600;
    words[5] = 15;
    words[6] = 1;
    words[10] = 3;
    // Word 14 holds scan-item bits (the wiring rules test its three-phase ones) and word 15
    // display bits; 0x8F81 is also the 1LL image in imageOfTheReadBlock.
    words[14] = 0x8F81;
    words[15] = 0x0019;
    words[18] = 5;
    words[19] = 100;
    words[20] = 100;
    // PT2 is one word of tenths: 4000 shows as 400.0.
    words[21] = 4000;
    // PT1 spans words 22 and 23, high word first, in tenths; word 22 stays 0, so PT1 is 400.0 as
    // well.
    words[23] = 4000;
    words[24] = 5000;
    words[25] = 80;
    words[26] = 2;
    words[28] = 1;
    return words;
}

template <class W> W *child(const QWidget &page, const char *name)
{
    // The warning names the widget before null is returned, so a missing name shows in the log.
    W *widget = page.findChild<W *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no widget %s", name);
    return widget;
}

QString text(const QWidget &page, const char *name)
{
    // Tries a line edit, then a combo's current text, then a label, so one helper reads any text
    // widget by name.
    if (auto *edit = page.findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    if (auto *combo = page.findChild<QComboBox *>(QString::fromLatin1(name)))
        return combo->currentText();
    return labelText(page, QString::fromLatin1(name));
}

bool checked(const QWidget &page, const char *name)
{
    // QAbstractButton covers both the check boxes and the radio buttons.
    return child<QAbstractButton>(page, name)->isChecked();
}

QStringList items(const QComboBox &combo)
{
    QStringList list;
    // Every item in order, empty ones included: an unknown CT rating offers a single empty item.
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

// Answers every message box while it lives: questions with the next of the given answers
// (Yes once they run out), notices with OK; keeps their texts.
class BoxAnswerer
{
public:
    // Answers are taken from the list in order by question boxes only; notices take none of them.
    explicit BoxAnswerer(QList<QMessageBox::StandardButton> answers = {},
                         std::function<void()> afterFirstYes = {})
        : replies(std::move(answers)), afterYes(std::move(afterFirstYes))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // last skips a box already answered that is still the active modal widget; being a
            // QPointer it turns null once that box is deleted, so a new box at the same address is
            // not mistaken for it.
            if (!box || box == last)
                return;
            last = box;
            texts << box->text();
            // A box without a Yes button counts as a notice and is closed with OK.
            if (!(box->standardButtons() & QMessageBox::Yes)) {
                box->button(QMessageBox::Ok)->click();
                return;
            }
            const auto answer = replies.isEmpty() ? QMessageBox::Yes : replies.takeFirst();
            box->button(answer)->click();
            // The callback runs once, right after the first question box is answered, whatever the
            // answer was.
            if (afterYes) {
                afterYes();
                afterYes = {};
            }
        });
        // Polled every 20 ms because the click that opens a box blocks inside the box's own event
        // loop, where this timer still fires.
        timer.start(20);
    }

    // The text of every box handled, notices included, in the order they appeared.
    QStringList texts;

private:
    // A member timer stops when the answerer is destroyed, so leaving its scope ends the
    // answering.
    QTimer timer;
    QPointer<QMessageBox> last;
    QList<QMessageBox::StandardButton> replies;
    std::function<void()> afterYes;
};

const GeneralSettingsLayout &layout()
{
    // Shorthand for the layout table whose scan sets, block writes, clear word and setting keys
    // the tests walk.
    return Orvex7200::generalSettingsLayout();
}

} // namespace

// Each slot starts with modelIndex 4 from init; window is set only by connectTo, and cleanup
// disconnects and destroys it before closing the rig.
class TestGeneralSettings7200 : public UtilityTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAndStartState();
    void blockDecoding();
    void otherAnswers();
    void wiringRules_data();
    void wiringRules();
    void ctRatings_data();
    void ctRatings();
    void pulseText_data();
    void pulseText();
    void visibility_data();
    void visibility();
    void selectAllAndClearGuard();

    void imageOfTheReadBlock_data();
    void imageOfTheReadBlock();
    void refusedFields_data();
    void refusedFields();
    void hiddenCtnWritesWhatItHolds_data();
    void hiddenCtnWritesWhatItHolds();
    void updateTexts_data();
    void updateTexts();
    void clearQuestions_data();
    void clearQuestions();
    void pulseQuestion_data();
    void pulseQuestion();
    void updateWaitsForTheAddressRegister();

    void fileRoundTrip();
    void orvex7100File();
    void fileWithoutGroupRefused();

    void writeBack_data();
    void writeBack();
    void lostBlockAnswer_data();
    void lostBlockAnswer();
    void addressAndBaudSwitch_data();
    void addressAndBaudSwitch();

private:
    bool connectTo(int baud, int model);
    GeneralSettings *openPage();
    GeneralSettings *connectAndOpen(int baud, int model);
    std::unique_ptr<MainWindow> window;
};

void TestGeneralSettings7200::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestGeneralSettings7200::init()
{
    QVERIFY(openProgramDirectory());
    // Model index 4 is the 7204, which shows the CTN field; tests that set another index rely on
    // this reset.
    modelIndex = 4;
}

void TestGeneralSettings7200::cleanup()
{
    if (window) {
        // Disconnects and waits for the port to report closed, so the window is destroyed only
        // after the link has stopped.
        window->on_actionDisconnect_triggered();
        QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
        window.reset();
    }
    closeRig();
}

void TestGeneralSettings7200::formAndStartState()
{
    // Address 7 makes newAddress and every queued query start with 07.
    deviceAddress = 7;
    GeneralSettings page;
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.objectName(), QStringLiteral("GeneralSettings"));
    QCOMPARE(page.accessibleDescription(), QStringLiteral("General Settings"));
    // Low authority and the current address until the meter says otherwise.
    QCOMPARE(page.permissionLevel, 3);
    QCOMPARE(page.newAddress, 7);
    for (const char *name : {"IECRadioButton", "IEEERadioButton", "EpEnergyPulseRadioButton",
                             "VARCalculationMethod1RadioButton", "PrimarySideRadioButton",
                             "LN3RadioButton", "LN1RadioButton"})
        QVERIFY2(!checked(page, name), name);
    // Ep_imp starts ticked and disabled, so the form cannot clear it.
    QVERIFY(checked(page, "Ep_impCheckBox") &&
            !child<QWidget>(page, "Ep_impCheckBox")->isEnabled());
    QVERIFY(!child<QWidget>(page, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    // The pulse constant reads 60000 before any block has arrived.
    QCOMPARE(text(page, "pulseConstantLineEdit"), QStringLiteral("60000"));
    // With no CT rating answered yet, CT2 offers all six values.
    QCOMPARE(items(*child<QComboBox>(page, "cT2ComboBox")),
             QStringList({"1", "5", "80", "100", "200", "333"}));
    // Update stays off until the reads it waits for have answered; Save works at once.
    QVERIFY(!child<QPushButton>(page, "updateDeviceButton")->isEnabled());
    QVERIFY(child<QPushButton>(page, "saveButton")->isEnabled());

    // Four one-shot reads: CT rating at 0xF201, the block at 0x0200 (0x1D words), seal status at
    // 0x0101 and the address register at 0x1044, each written as address, function 03, start
    // register and count in hex bytes.
    page.sendInitialQuery();
    QCOMPARE(oneShotQueries, QStringList({"07,03,F2,01,00,01", "07,03,02,00,00,1D",
                                          "07,03,01,01,00,01", "07,03,10,44,00,01"}));
    // Polling reads only register 0x020A, block word 10, which holds the authority.
    page.setPollingQuery();
    QCOMPARE(pollingQuery, QStringLiteral("07,03,02,0A,00,01"));
}

void TestGeneralSettings7200::blockDecoding()
{
    GeneralSettings page;
    Words words = meterBlock();
    // Every field is moved off its meterBlock value, so each check below pairs one word with its
    // widget: word 2 = 3 shows parity None 1, and word 10 = 2 shows High authority.
    words[0] = 12;
    words[1] = 19200;
    words[2] = 3;
    words[3] = 1;
    words[4] = 2;
    words[6] = 7;
    words[7] = 1;
    words[8] = 1;
    words[9] = 0x0005;
    words[10] = 2;
    words[16] = 1;
    words[17] = 2;
    // Both PT1 words at 0xFFFF make 4294967295 tenths, shown as 429496729.5.
    words[22] = 0xFFFF;
    words[23] = 0xFFFF;
    words[26] = 3;
    words[27] = 1;
    words[28] = 0;
    feed(page, 0x0200, words);
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 12);
    QCOMPARE(text(page, "RS485BaudRateComboBox"), QStringLiteral("19200"));
    QCOMPARE(text(page, "RS485ParityComboBox"), QStringLiteral("None 1"));
    QVERIFY(checked(page, "EqEnergyPulseRadioButton") &&
            !checked(page, "EpEnergyPulseRadioButton"));
    QCOMPARE(text(page, "dmdComputeModeComboBox"), QStringLiteral("Rolling Window"));
    // The sliding-time box, disabled at the start, is enabled because word 4 = 2 selects Rolling
    // Window.
    QVERIFY(child<QWidget>(page, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    QCOMPARE(child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox")->value(), 7);
    QVERIFY(checked(page, "VARCalculationMethod2RadioButton"));
    QVERIFY(checked(page, "IEEERadioButton"));
    QVERIFY(checked(page, "deviceClockTouRelatedCheckBox"));
    QVERIFY(!checked(page, "communicationCheckBox"));
    QVERIFY(checked(page, "runTimeAndLoadTimeCheckBox"));
    QCOMPARE(text(page, "currentAuthorityLabel"), QStringLiteral("High"));
    QVERIFY(checked(page, "secondarySideRadioButton") && !checked(page, "PrimarySideRadioButton"));
    QVERIFY(checked(page, "LL1RadioButton"));
    QCOMPARE(page.wiringMethod, 2);
    QCOMPARE(text(page, "cT2ComboBox"), QStringLiteral("5"));
    QCOMPARE(page.ct2Value, 5);
    QCOMPARE(text(page, "CT1LineEdit"), QStringLiteral("100"));
    QCOMPARE(text(page, "cTNLineEdit"), QStringLiteral("100"));
    QCOMPARE(text(page, "PT2LineEdit"), QStringLiteral("400.0"));
    QCOMPARE(text(page, "PT1LineEdit"), QStringLiteral("429496729.5"));
    QCOMPARE(text(page, "pulseConstantLineEdit"), QStringLiteral("5000"));
    QCOMPARE(text(page, "pulseWidthLineEdit"), QStringLiteral("80"));
    QCOMPARE(text(page, "numEnergyComboBox"), QStringLiteral("3"));
    QCOMPARE(text(page, "outputModeComboBox"), QStringLiteral("Alarm Output"));
    QVERIFY(!checked(page, "wiringCheckCheckBox"));
    // On the secondary side the ratios do not enter, so the text carries the pulse constant alone:
    // 1/5000.
    QCOMPARE(text(page, "pulseConstantLabel"), QStringLiteral("1 Pulse=1/5000 kWh/kvarh"));
    QStringList scan;
    // Collects the ticked scan boxes in layout order, so the expected list checks both which bits
    // of words 14 and 15 decode and their order.
    for (const ScanItem &item : layout().scanSets[1].items) {
        if (checked(page, item.widget))
            scan << QString::fromLatin1(item.widget);
    }
    QCOMPARE(scan, QStringList({"Ep_impT14CheckBox", "Volts13NECheckBox", "I13AECheckBox",
                                "in_rmsCheckBox", "WattTECheckBox", "Watt13ECheckBox",
                                "frequeryECheckBox", "temperatureCheckBox", "run_timeCheckBox",
                                "load_timeCheckBox"}));

    // Values without an item leave the combos without a selection.
    words[1] = 57600;
    words[2] = 7;
    // Authority 3 reads as Low, the level the page starts from.
    words[10] = 3;
    feed(page, 0x0200, words);
    QCOMPARE(child<QComboBox>(page, "RS485BaudRateComboBox")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(page, "RS485ParityComboBox")->currentIndex(), -1);
    QCOMPARE(text(page, "currentAuthorityLabel"), QStringLiteral("Low"));
}

void TestGeneralSettings7200::otherAnswers()
{
    GeneralSettings page;
    Words words = meterBlock();
    // CT1 stays empty: an answer at 0x0200 of any length other than 29 words is not taken as the
    // block.
    feed(page, 0x0200, words + Words{0, 0, 0}); // 32 registers: not the block
    QCOMPARE(text(page, "CT1LineEdit"), QString());
    // A one-word answer at 0x1044 sets the address; the two-word answer after it is ignored, so
    // the spin box keeps 33.
    feed(page, 0x1044, {33});
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 33);
    feed(page, 0x1044, {34, 0});
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 33);
    // Seal status 10 reads as sealed and 11 as open; the rig tests seal the simulated meter with
    // 10 as well.
    for (const auto &[word, sealed] : {std::pair{10, true}, {11, false}}) {
        feed(page, 0x0101, {quint16(word)});
        QCOMPARE(page.sealed, sealed);
    }
    // A one-word answer at 0x020A sets the authority label just as block word 10 does.
    feed(page, 0x020A, {2});
    QCOMPARE(text(page, "currentAuthorityLabel"), QStringLiteral("High"));
}

void TestGeneralSettings7200::wiringRules_data()
{
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QString>("radio");      // empty: the buttons keep their state
    QTest::addColumn<bool>("threePhases");   // Ep_impT14, Watt13E, VAR13E enabled
    QTest::addColumn<bool>("phaseVoltages"); // Volts13NE, in_rms enabled

    // Wiring codes 0 to 3 each have a radio button; code 5 has none.
    QTest::newRow("3LN") << 0 << "LN3RadioButton" << true << true;
    QTest::newRow("2LL") << 1 << "LL2RadioButton" << false << false;
    QTest::newRow("1LL") << 2 << "LL1RadioButton" << true << true;
    QTest::newRow("1LN") << 3 << "LN1RadioButton" << false << true;
    QTest::newRow("5") << 5 << "" << true << true;
}

void TestGeneralSettings7200::wiringRules()
{
    QFETCH(int, wiring);
    QFETCH(QString, radio);
    QFETCH(bool, threePhases);
    QFETCH(bool, phaseVoltages);
    GeneralSettings page;
    Words words = meterBlock();
    words[17] = 1; // 2LL first: every rule has something to undo
    feed(page, 0x0200, words);
    words[17] = quint16(wiring);
    feed(page, 0x0200, words);
    QCOMPARE(page.wiringMethod, wiring);
    // Code 5 checks no radio, so the 2LL button from the first feed is still checked.
    const QString shownRadio = radio.isEmpty() ? QStringLiteral("LL2RadioButton") : radio;
    QVERIFY(page.findChild<QRadioButton *>(shownRadio)->isChecked());
    for (const char *name : {"Ep_impT14CheckBox", "Watt13ECheckBox", "VAR13ECheckBox"})
        QVERIFY2(child<QWidget>(page, name)->isEnabled() == threePhases, name);
    for (const char *name : {"Volts13NECheckBox", "in_rmsCheckBox"})
        QVERIFY2(child<QWidget>(page, name)->isEnabled() == phaseVoltages, name);
    // The model rule changes none of it.
    modelIndex = 2;
    // Model index 2 hides CTN, yet Watt13E keeps its wiring-set state and stays shown.
    page.updateFieldVisibility();
    QVERIFY(child<QWidget>(page, "Watt13ECheckBox")->isEnabled() == threePhases);
    QVERIFY(!child<QWidget>(page, "Watt13ECheckBox")->isHidden());

    // Written: the three-phase bits only when the wiring is not 2LL.
    for (const char *name :
         {"Ep_impT14CheckBox", "Watt13ECheckBox", "VAR13ECheckBox", "Volts13NECheckBox"})
        child<QCheckBox>(page, name)->setChecked(true);
    // formImage(nullptr) builds the words to write without asking for an error text; word 14 is
    // the scan-item word.
    const quint16 wordA = page.formImage(nullptr).at(14);
    QCOMPARE(bool(wordA & 0x2801), wiring != 1);
    // Bit 0x0080 is expected in every row, 2LL included.
    QVERIFY(wordA & 0x0080);
}

void TestGeneralSettings7200::ctRatings_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("ct2Word");
    QTest::addColumn<QString>("selected"); // "<none>": no selection

    // The rating answered at 0xF201 decides the list: 5 gives 1 and 5, and 200 gives 80, 100 and
    // 200; an unknown rating such as 7 leaves a single empty item, so block CT2 5 selects nothing.
    QTest::newRow("5 A") << 5 << QStringList{"1", "5"} << 5 << "5";
    QTest::newRow("333 mV") << 333 << QStringList{"333"} << 333 << "333";
    QTest::newRow("100 A") << 100 << QStringList{"100"} << 100 << "100";
    QTest::newRow("200 A") << 200 << QStringList{"80", "100", "200"} << 80 << "80";
    QTest::newRow("unknown") << 7 << QStringList{""} << 5 << "<none>";
}

void TestGeneralSettings7200::ctRatings()
{
    QFETCH(int, rating);
    QFETCH(QStringList, offered);
    QFETCH(int, ct2Word);
    QFETCH(QString, selected);
    GeneralSettings page;
    feed(page, 0xF201, {quint16(rating)});
    auto *combo = child<QComboBox>(page, "cT2ComboBox");
    QCOMPARE(items(*combo), offered);
    // The list is filled, but nothing is chosen until word 18 of the block picks an item.
    QCOMPARE(combo->currentIndex(), -1); // nothing chosen before the block
    Words words = meterBlock();
    words[18] = quint16(ct2Word);
    feed(page, 0x0200, words);
    QCOMPARE(combo->currentIndex() < 0 ? QStringLiteral("<none>") : combo->currentText(), selected);
    // A later rating answer keeps the rating read.
    feed(page, 0xF201, {quint16(rating)});
    QCOMPARE(combo->currentIndex() < 0 ? QStringLiteral("<none>") : combo->currentText(), selected);
}

void TestGeneralSettings7200::pulseText_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<QString>("ct2");
    QTest::addColumn<QString>("ct1");
    QTest::addColumn<QString>("pt1");
    QTest::addColumn<QString>("pt2");
    QTest::addColumn<QString>("pulses");
    QTest::addColumn<QString>("expected");

    // Primary side: CT1/CT2 x PT1/PT2 = 100/5 x 400/400 = 20 per 5000 pulses, below one per pulse,
    // so it is shown as the fraction 20/5000.
    QTest::newRow("below one pulse") << true << false << "5"
                                     << "100"
                                     << "400"
                                     << "400"
                                     << "5000"
                                     << "1 Pulse=20/5000 kWh/kvarh";
    // 5000/1 x 10000/100 = 500000 with one pulse: the value per pulse is shown as a decimal with
    // two places.
    QTest::newRow("two decimals") << true << false << "1"
                                  << "5000"
                                  << "10000"
                                  << "100"
                                  << "1"
                                  << "1 Pulse=500000.00 kWh/kvarh";
    // Only a 5 A secondary divides CT1: "100" of the 80/100/200 list does not.
    QTest::newRow("100 A rating") << true << false << "100"
                                  << "100"
                                  << "400"
                                  << "400"
                                  << "5000"
                                  << "1 Pulse=100/5000 kWh/kvarh";
    // A zero PT2, a zero pulse count, or all zeros give an empty text.
    QTest::newRow("PT2 zero") << true << false << "5"
                              << "100"
                              << "400"
                              << "0"
                              << "5000"
                              << "";
    QTest::newRow("pulses zero") << true << false << "5"
                                 << "100"
                                 << "400"
                                 << "400"
                                 << "0"
                                 << "";
    QTest::newRow("all zero") << true << false << "5"
                              << "0"
                              << "0"
                              << "0"
                              << "0"
                              << "";
    // Secondary side: the ratios drop out, leaving 1/5000.
    QTest::newRow("secondary") << false << true << "5"
                               << "100"
                               << "400"
                               << "400"
                               << "5000"
                               << "1 Pulse=1/5000 kWh/kvarh";
    // Neither side chosen: no text.
    QTest::newRow("no side") << false << false << "5"
                             << "100"
                             << "400"
                             << "400"
                             << "5000"
                             << "";
}

void TestGeneralSettings7200::pulseText()
{
    QFETCH(bool, primary);
    QFETCH(bool, secondary);
    QFETCH(QString, ct2);
    QFETCH(QString, ct1);
    QFETCH(QString, pt1);
    QFETCH(QString, pt2);
    QFETCH(QString, pulses);
    QFETCH(QString, expected);
    // The aggregate fields follow the column order: the two sides, CT2, CT1, PT1, PT2, pulses.
    QCOMPARE(Orvex7200::pulseConstantText({primary, secondary, ct2, ct1, pt1, pt2, pulses}),
             expected);
}

void TestGeneralSettings7200::visibility_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("ctn");
    // 7202 and 7203 hide CTN while 7204 and 7205 show it; the listed scan boxes are hidden on all
    // four models, and Watt13E and Ep_imp are shown on all four.
    QTest::newRow("7202") << 2 << false;
    QTest::newRow("7203") << 3 << false;
    QTest::newRow("7204") << 4 << true;
    QTest::newRow("7205") << 5 << true;
}

void TestGeneralSettings7200::visibility()
{
    QFETCH(int, model);
    QFETCH(bool, ctn);
    modelIndex = model;
    GeneralSettings page;
    QCOMPARE(shown(page, "cTN"), ctn);
    QCOMPARE(shown(page, "cTNLineEdit"), ctn);
    for (const char *name :
         {"Ep_expCheckBox", "Ep_totalCheckBox", "Ep_netCheckBox", "Eq_impCheckBox",
          "Eq_expCheckBox", "Eq_totalCheckBox", "Eq_netCheckBox", "VARTECheckBox", "VAR13ECheckBox",
          "PwrFTECheckBox", "curTimeECheckBox", "curDateECheckBox"})
        QVERIFY2(!shown(page, name), name);
    QVERIFY(shown(page, "Watt13ECheckBox") && shown(page, "Ep_impCheckBox"));
}

void TestGeneralSettings7200::selectAllAndClearGuard()
{
    GeneralSettings page;
    // A first click ticks every box of scan set 1 and a second unticks them all, yet Ep_imp and
    // Eq_imp remain ticked.
    child<QCheckBox>(page, "selectAllECheckBox")->click();
    for (const ScanItem &item : layout().scanSets[1].items)
        QVERIFY2(checked(page, item.widget), item.widget);
    child<QCheckBox>(page, "selectAllECheckBox")->click();
    for (const ScanItem &item : layout().scanSets[1].items)
        QVERIFY2(!checked(page, item.widget), item.widget);
    QVERIFY(checked(page, "Ep_impCheckBox") && checked(page, "Eq_impCheckBox"));

    // Low authority refuses the guarded clear boxes; the demand-data box has no guard.
    feed(page, 0x020A, {3});
    for (const char *name : {"clearRunTimeCheckBox", "cleanEventLogofAlarmCheckBox",
                             "clearLoadTimeCheckBox", "clearMeterDataCheckBox"}) {
        // BoxSeen keeps the text of the box that appears; each click must raise exactly one box
        // and leave its box unticked.
        BoxSeen seen;
        ModalAnswerer answerer(recordAndClose(&seen));
        child<QCheckBox>(page, name)->click();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        QCOMPARE(seen.text, QStringLiteral("Invalid permissions. Please upgrade it first!"));
        QVERIFY2(!checked(page, name), name);
    }
    child<QCheckBox>(page, "clearDmdDataCheckBox")->click();
    QVERIFY(checked(page, "clearDmdDataCheckBox"));
    // Authority 2 (High) lets the run-time box tick without any box appearing.
    feed(page, 0x020A, {2});
    child<QCheckBox>(page, "clearRunTimeCheckBox")->click();
    QVERIFY(checked(page, "clearRunTimeCheckBox"));
}

void TestGeneralSettings7200::imageOfTheReadBlock_data()
{
    QTest::addColumn<int>("wiring");
    QTest::addColumn<quint16>("scanA");
    // 3LN keeps every bit; 2LL drops the three-phase bits (0xFFFF without 0x2801 is 0xD7FE); 1LN
    // keeps only them.
    QTest::newRow("3LN, every item") << 0 << quint16(0xFFFF);
    QTest::newRow("2LL, no three-phase items") << 1 << quint16(0xD7FE);
    QTest::newRow("1LL") << 2 << quint16(0x8F81);
    QTest::newRow("1LN, three-phase items set") << 3 << quint16(0x2801);
}

// What an unchanged page writes is what it read, word for word.
void TestGeneralSettings7200::imageOfTheReadBlock()
{
    QFETCH(int, wiring);
    QFETCH(quint16, scanA);
    GeneralSettings page;
    Words words = meterBlock();
    // Words 9, 15, 17, 22 and 23 are moved off their meterBlock values, so the image has more than
    // defaults to copy; 22 and 23 hold a two-word PT1.
    words[14] = scanA;
    words[15] = 0x001F;
    words[17] = quint16(wiring);
    words[9] = 6;
    words[22] = 0x0098;
    words[23] = 0x9680;
    // Rating 5 comes before the block, so CT2 5 has an item to select.
    feed(page, 0xF201, {5});
    feed(page, 0x0200, words);
    const Words image = page.formImage(nullptr);
    QCOMPARE(image.size(), 29);
    // Only words that a block write covers are compared; the clear word is skipped because it
    // comes from the clear questions, not from the read.
    for (const BlockWrite &write : layout().writes) {
        for (int i = write.firstWord; i < write.firstWord + write.count; ++i) {
            if (i != layout().clearWord)
                QVERIFY2(image[i] == words[i], qPrintable(QString::number(i)));
        }
    }
}

void TestGeneralSettings7200::refusedFields_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("value"); // "<none>": the combo without a selection
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("word");        // accepted: the words written from this one on
    QTest::addColumn<Words>("written");

    // Whole-number fields share this range text; their rows probe what counts as whole: a zero
    // fraction passes, while 100.5 and 5OOO do not.
    const QString word16 = "Enter a whole number from 0 to 65535.";
    // A refused row expects the message and no words, since a refused image is empty.
    const auto refused = [](const char *row, const char *widget, const char *value,
                            const QString &caption, const QString &range) {
        QTest::newRow(row) << widget << value << false
                           << QStringLiteral("The value of %1 is invalid. %2").arg(caption, range)
                           << 0 << Words{};
    };
    // Text that its word(s) cannot hold.
    refused("CT1 letters", "CT1LineEdit", "abc", "CT1", word16);
    refused("CT1 empty", "CT1LineEdit", "", "CT1", word16);
    refused("CT1 negative", "CT1LineEdit", "-1", "CT1", word16);
    refused("CT1 70000", "CT1LineEdit", "70000", "CT1", word16);
    refused("CT1 with a fraction", "CT1LineEdit", "100.5", "CT1", word16);
    refused("CTN 65536", "cTNLineEdit", "65536", "CTN", word16);
    refused("pulse constant with a letter O", "pulseConstantLineEdit", "5OOO", "Pulse Constant",
            word16);
    refused("pulse width -15", "pulseWidthLineEdit", "-15", "Pulse Width", word16);
    // PT2 is one word of tenths, so 6553.5 is its top; PT1, two words, reaches 429496729.5.
    const QString tenths16 = "Enter a number from 0 to 6553.5.";
    refused("PT2 with a unit", "PT2LineEdit", "50 V", "PT2", tenths16);
    refused("PT2 6553.6", "PT2LineEdit", "6553.6", "PT2", tenths16);
    refused("PT2 with two points", "PT2LineEdit", "1.2.3", "PT2", tenths16);
    refused("PT2 with an exponent", "PT2LineEdit", "5e2", "PT2", tenths16);
    refused("PT1 beyond 32 bits", "PT1LineEdit", "429496729.6", "PT1",
            "Enter a number from 0 to 429496729.5.");

    // Ranges are the meter's to judge; combos without an item write the word read.
    const auto accepted = [](const char *row, const char *widget, const char *value, int word,
                             const Words &written, bool sealed = false) {
        // An accepted row expects no message, gives the first word to compare and lists the words
        // expected from it; rows default to open.
        QTest::newRow(row) << widget << value << sealed << QString() << word << written;
    };
    accepted("CTN 0", "cTNLineEdit", "0", 20, {0});
    accepted("CT1 65535", "CT1LineEdit", "65535", 19, {65535});
    accepted("CT1 with a zero fraction", "CT1LineEdit", "12.0", 19, {12});
    accepted("pulse width with zeros in the fraction", "pulseWidthLineEdit", "10.00", 25, {10});
    // PT1 takes a trailing unit and a fraction: 50 V is 500 tenths and 49.9 is 499, each after a
    // high word of 0.
    accepted("PT1 with a unit", "PT1LineEdit", "50 V", 22, {0, 500});
    accepted("PT1 49.9", "PT1LineEdit", "49.9", 22, {0, 499});
    accepted("PT1 429496729.5", "PT1LineEdit", "429496729.5", 22, {0xFFFF, 0xFFFF});
    // 0.26 is 2.6 tenths, written as 3.
    accepted("PT2 0.26, rounded", "PT2LineEdit", "0.26", 21, {3});
    accepted("PT2 6553.5", "PT2LineEdit", "6553.5", 21, {65535});
    accepted("pulse constant 60001", "pulseConstantLineEdit", "60001", 24, {60001});
    accepted("pulse width 10", "pulseWidthLineEdit", "10", 25, {10});
    // A combo without a selection writes the word read: 9600 Bd, parity 1, CT2 5.
    accepted("baud rate none", "RS485BaudRateComboBox", "<none>", 1, {9600});
    accepted("parity none", "RS485ParityComboBox", "<none>", 2, {1});
    accepted("CT2 none", "cT2ComboBox", "<none>", 18, {5});
    // A sealed update does not write these words: they are not looked at.
    accepted("sealed, PT2 letters", "PT2LineEdit", "abc", 21, {4000}, true);
    accepted("sealed, pulse width -15", "pulseWidthLineEdit", "-15", 25, {80}, true);
}

void TestGeneralSettings7200::refusedFields()
{
    QFETCH(QString, widget);
    QFETCH(QString, value);
    QFETCH(bool, sealed);
    QFETCH(QString, message);
    QFETCH(int, word);
    QFETCH(Words, written);
    GeneralSettings page;
    // Rating 5 and parity 1 let every combo start with a selection; seal status 10 seals the page
    // and 0 leaves it open.
    feed(page, 0xF201, {5});
    Words words = meterBlock();
    words[2] = 1;
    feed(page, 0x0200, words);
    feed(page, 0x0101, {quint16(sealed ? 10 : 0)});
    feed(page, 0x1044, {1});
    // A combo row clears the selection whatever its value says; a line-edit row gets the text.
    if (auto *combo = page.findChild<QComboBox *>(widget))
        combo->setCurrentIndex(-1);
    else
        page.findChild<QLineEdit *>(widget)->setText(value);
    QString error;
    // On refusal the image is empty and error holds the text the box will show.
    const Words image = page.formImage(&error);
    if (message.isEmpty()) {
        QCOMPARE(error, QString());
        QCOMPARE(image.mid(word, written.size()), written);
        return;
    }
    QVERIFY(image.isEmpty());
    QCOMPARE(error, message);

    // Update refuses before it asks anything and queues nothing.
    portConnected = true;
    page.updateButtonState();
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    child<QPushButton>(page, "updateDeviceButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(seen.text, message);
    QCOMPARE(oneShotQueries, QStringList());
}

void TestGeneralSettings7200::hiddenCtnWritesWhatItHolds_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");    // "<as read>": the text the block gave
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<quint16>("written");

    // Hidden CTN (7202, 7203) writes its text when it fits one word and the read 0 otherwise; the
    // shown CTN of the 7204 refuses bad text.
    QTest::newRow("7202, 0 as read") << 2 << "<as read>"
                                     << "" << quint16(0);
    QTest::newRow("7203, 250 as a file sets it") << 3 << "250"
                                                 << "" << quint16(250);
    QTest::newRow("7202, letters: as read") << 2 << "abc"
                                            << "" << quint16(0);
    QTest::newRow("7203, 70000: as read") << 3 << "70000"
                                          << "" << quint16(0);
    QTest::newRow("7204 shows it, 0 as read") << 4 << "<as read>"
                                              << "" << quint16(0);
    QTest::newRow("7204 shows it, letters refused")
        << 4 << "abc"
        << "The value of CTN is invalid. Enter a whole number from 0 to 65535." << quint16(0);
}

// The CTN field of an Orvex 7202 or 7203 is not shown: it writes what it holds, and goes back
// as read when that cannot be written; it never refuses the update.
void TestGeneralSettings7200::hiddenCtnWritesWhatItHolds()
{
    QFETCH(int, model);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(quint16, written);
    modelIndex = model;
    GeneralSettings page;
    feed(page, 0xF201, {5});
    Words words = meterBlock();
    // CTN is read as 0, the value written when the text does not fit.
    words[20] = 0;
    feed(page, 0x0200, words);
    if (text != QLatin1String("<as read>"))
        child<QLineEdit>(page, "cTNLineEdit")->setText(text);
    QString error;
    const Words image = page.formImage(&error);
    QCOMPARE(error, message);
    if (message.isEmpty())
        QCOMPARE(image.at(20), written);
    else
        QVERIFY(image.isEmpty());
}

void TestGeneralSettings7200::updateTexts_data()
{
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QStringList>("texts");

    // The write of words 13 to 15 (0x020D, 3 registers, 6 data bytes: 0, 0x8F81, 0x0019), the same
    // whether sealed or not.
    const QString tail = "05,10,02,0D,00,03,06,00,00,8F,81,00,19";
    // Unsealed: the address register is written at the old address 1 with 5, then everything goes
    // to address 5: 0x0201 for 9 words (0x2580 = 9600 Bd first), 0x0210 for 11, 0x020D for 3,
    // 0x021B for 2, and a block read.
    QTest::newRow("unsealed, 1 to 5")
        << false
        << QStringList{"01,10,10,44,00,01,02,00,05",
                       "05,10,02,01,00,09,12,25,80,00,00,00,00,00,00,00,0F,00,01,00,00,00,00,"
                       "00,00",
                       "05,10,02,10,00,0B,16,00,00,00,00,00,05,00,64,00,64,0F,A0,00,00,0F,A0,"
                       "13,88,00,50,00,02",
                       tail,
                       "05,10,02,1B,00,02,04,00,00,00,01",
                       "05,03,02,00,00,1D"};
    QTest::newRow("sealed, 1 to 5")
        << true
        << QStringList{"01,10,10,44,00,01,02,00,05", "05,10,02,01,00,02,04,25,80,00,00", tail,
                       "05,10,02,1B,00,02,04,00,00,00,01", "05,03,02,00,00,1D"};
}

void TestGeneralSettings7200::updateTexts()
{
    QFETCH(bool, sealed);
    QFETCH(QStringList, texts);
    Words image = meterBlock();
    // Word 0 is the new address; word 10 lies outside every write range (0x0201-0x0209,
    // 0x020D-0x021C), so it never appears.
    image[0] = 5;
    image[10] = 0;
    // Old address 1, new address 5.
    QCOMPARE(updateQueries(layout(), image, sealed, 1, 5), texts);
}

void TestGeneralSettings7200::clearQuestions_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers"); // after the confirmation
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<quint16>("clearWord");
    QTest::addColumn<QStringList>("stillTicked"); // after the update
    QTest::addColumn<QStringList>("askedAgain");  // by the next Update

    using B = QMessageBox::StandardButton;
    const QString all = "Are you sure you want to clear all data of meter?";
    const QString energy = "Are you sure you want to clear energy data of meter?";
    const QString demand = "Are you sure you want to clear demand data of meter?";
    const QString loadTime = "Are you sure you want to clear load-time?";
    const QString alarm = "Are you sure you want to clear event log of alarm?";
    const QString runTime = "Are you sure you want to clear run-time?";
    // All data answered Yes gives clear word 0x100 and covers energy, which is not asked; both
    // boxes stay ticked.
    QTest::newRow("all data Yes, energy not asked")
        << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"} << QList<B>{B::Yes}
        << QStringList{all} << quint16(0x100)
        << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"} << QStringList{all};
    // All data answered No gives 0 and unticks it; energy, not asked this time, stays ticked and
    // is asked at the next Update.
    QTest::newRow("all data No, energy not asked")
        << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"} << QList<B>{B::No}
        << QStringList{all} << quint16(0) << QStringList{"clearEnergyDataCheckBox"}
        << QStringList{energy};
    // Each box is asked in turn and only a Yes adds its bit, so demand alone gives 0x01.
    QTest::newRow("demand Yes, load-time No")
        << QStringList{"clearDmdDataCheckBox", "clearLoadTimeCheckBox"} << QList<B>{B::Yes, B::No}
        << QStringList{demand, loadTime} << quint16(0x01) << QStringList{"clearDmdDataCheckBox"}
        << QStringList{demand};
    QTest::newRow("alarm and run-time Yes")
        << QStringList{"cleanEventLogofAlarmCheckBox", "clearRunTimeCheckBox"}
        << QList<B>{B::Yes, B::Yes} << QStringList{alarm, runTime} << quint16(0x60)
        << QStringList{"cleanEventLogofAlarmCheckBox", "clearRunTimeCheckBox"}
        << QStringList{alarm, runTime};
}

// The clear questions build the clear word; a box answered Yes stays ticked and is asked about
// again at the next Update, one answered No is unticked.
void TestGeneralSettings7200::clearQuestions()
{
    QFETCH(QStringList, ticked);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, asked);
    QFETCH(quint16, clearWord);
    QFETCH(QStringList, stillTicked);
    QFETCH(QStringList, askedAgain);
    GeneralSettings page;
    portConnected = true;
    page.updateButtonState();
    feed(page, 0xF201, {5});
    feed(page, 0x0200, meterBlock());
    feed(page, 0x0101, {0}); // open: Update waits for the seal status too
    feed(page, 0x1044, {1}); // and for the address register
    // Authority 2 (High).
    feed(page, 0x020A, {2});
    for (const QString &name : ticked)
        page.findChild<QCheckBox *>(name)->setChecked(true);
    // The first box is the send confirmation, answered Yes.
    answers.prepend(QMessageBox::Yes);
    {
        // Scoped: this answerer's timer stops at the closing brace, before the second answerer
        // starts.
        BoxAnswerer answerer(answers);
        child<QPushButton>(page, "updateDeviceButton")->click();
        // mid(1) drops the confirmation text; the rest are the clear questions in the order asked.
        QCOMPARE(answerer.texts.mid(1), asked);
    }
    // The address stays: the whole update is queued at once.
    const QStringList queued = oneShotQueries.texts();
    // Writes to address 1 at 0x020D for 3 words, the range holding the clear word.
    const QStringList clearWrites = queued.filter(QRegularExpression("^01,10,02,0D,00,03,06,"));
    QCOMPARE(clearWrites.size(), 1);
    // After the 21 header characters, the next five hold word 13, the clear word: 0x100 shows as
    // 01,00.
    QCOMPARE(clearWrites.first().mid(21, 5), QStringLiteral("%1,%2")
                                                 .arg(clearWord >> 8, 2, 16, QLatin1Char('0'))
                                                 .arg(clearWord & 0xFF, 2, 16, QLatin1Char('0'))
                                                 .toUpper());
    for (const QString &name : ticked)
        QVERIFY2(page.findChild<QCheckBox *>(name)->isChecked() == stillTicked.contains(name),
                 qPrintable(name));

    // Second Update: Yes to the confirmation and No to each clear question, only to record which
    // are asked.
    QList<QMessageBox::StandardButton> noToEach(askedAgain.size(), QMessageBox::No);
    noToEach.prepend(QMessageBox::Yes);
    BoxAnswerer again(noToEach);
    child<QPushButton>(page, "updateDeviceButton")->click();
    QCOMPARE(again.texts.mid(1), askedAgain);
}

void TestGeneralSettings7200::pulseQuestion_data()
{
    QTest::addColumn<int>("ct2");
    QTest::addColumn<QString>("pulses");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("asked");

    QTest::newRow("60000 x 100, CT2 1") << 1 << "60000"
                                        << "100" << true;
    QTest::newRow("36000 x 100, CT2 1") << 1 << "36000"
                                        << "100" << false;
    QTest::newRow("5000 x 100, CT2 5") << 5 << "5000"
                                       << "100" << false;
    // CT2 5 asks at 10000 pulses x 100 but not at 5000; CT2 1 asks at 60000 but not at 36000.
    QTest::newRow("10000 x 100, CT2 5") << 5 << "10000"
                                        << "100" << true;
}

// Pulses the meter cannot give out at full load: asked once more; No sends nothing.
void TestGeneralSettings7200::pulseQuestion()
{
    QFETCH(int, ct2);
    QFETCH(QString, pulses);
    QFETCH(QString, width);
    QFETCH(bool, asked);
    GeneralSettings page;
    portConnected = true;
    page.updateButtonState();
    feed(page, 0xF201, {5});
    Words words = meterBlock();
    words[18] = quint16(ct2);
    feed(page, 0x0200, words);
    feed(page, 0x0101, {0}); // open: Update waits for the seal status too
    feed(page, 0x1044, {1}); // and for the address register
    child<QLineEdit>(page, "pulseConstantLineEdit")->setText(pulses);
    child<QLineEdit>(page, "pulseWidthLineEdit")->setText(width);
    // Yes to the confirmation, No to the pulse question if it comes.
    BoxAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    child<QPushButton>(page, "updateDeviceButton")->click();
    const QString question = "Pulse constant and pulse width mismatched with \nusing energy "
                             "realistically.\nAre you sure you want to send these parameters "
                             "to the device?";
    QCOMPARE(answerer.texts.contains(question), asked);
    // Answering No sends nothing, so the queue is empty exactly when the question was asked.
    QCOMPARE(oneShotQueries.isEmpty(), asked);
}

// The address register has the last word on the address (block word 0 may say another): Update
// waits for it, on every connection, and then writes the address it read.
void TestGeneralSettings7200::updateWaitsForTheAddressRegister()
{
    deviceAddress = 1;
    portConnected = true;
    GeneralSettings page;
    auto *update = child<QPushButton>(page, "updateDeviceButton");
    // Two rounds: sendInitialQuery starts the wait again, so Update is off until the address
    // register answers anew.
    for (int connection = 0; connection < 2; ++connection) {
        page.sendInitialQuery();
        // The queue is emptied so that only the update's queries are checked below.
        oneShotQueries.clear();
        feed(page, 0xF201, {5});
        Words words = meterBlock();
        // Block word 0 says 5 while the address register says 1.
        words[0] = 5;
        feed(page, 0x0200, words);
        feed(page, 0x0101, {0});
        QVERIFY(!update->isEnabled());
        feed(page, 0x1044, {1});
        QVERIFY(update->isEnabled());
    }
    BoxAnswerer answerer({QMessageBox::Yes});
    update->click();
    const QStringList queued = oneShotQueries.texts();
    QVERIFY(!queued.isEmpty());
    // The address write carries the 1 from the register and goes to address 1; no request goes to
    // 5.
    QCOMPARE(queued.first(), QStringLiteral("01,10,10,44,00,01,02,00,01"));
    for (const QString &text : queued)
        QVERIFY2(text.startsWith(QLatin1String("01,")), qPrintable(text));
}

void TestGeneralSettings7200::fileRoundTrip()
{
    QTemporaryDir temp;
    const QString path = temp.filePath("round.conf");
    GeneralSettings saved;
    Words words = meterBlock();
    words[0] = 17;
    words[1] = 38400;
    words[2] = 2;
    words[9] = 6;
    words[14] = 0x5A5A;
    words[15] = 0x001B;
    words[17] = 3;
    words[26] = 1;
    words[27] = 1;
    // Rating 200 comes before the block, so word 18 = 200 has an item.
    feed(saved, 0xF201, {200});
    words[18] = 200;
    feed(saved, 0x0200, words);
    // Invalid PT2 text is saved as it stands; nothing checks it against the ranges.
    child<QLineEdit>(saved, "PT2LineEdit")->setText("not checked on load");
    // writeSettingsFile and readSettingsFile return an empty string on success and an error text
    // otherwise.
    QCOMPARE(saved.writeSettingsFile(path), QString());

    GeneralSettings loaded;
    // The loading page needs the same rating, or CT2 200 would have no item to select.
    feed(loaded, 0xF201, {200});
    QCOMPARE(loaded.readSettingsFile(path), QString());
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.childGroups(), QStringList{"GeneralSettings"});
    file.beginGroup("GeneralSettings");
    // One key per setting key of the layout, all under the one group.
    QCOMPARE(file.childKeys().size(), qsizetype(layout().settingKeys.size()));
    QCOMPARE(file.value("CT2").toString(), QStringLiteral("200"));
    // Word 17 = 3 is 1LN, stored as a boolean key.
    QCOMPARE(file.value("1LN").toString(), QStringLiteral("true"));
    QCOMPARE(differingKeys(saved, loaded, layout().settingKeys), QStringList());
}

// A file of the Orvex 7100 page: the keys both pages have apply, the others take defaults.
void TestGeneralSettings7200::orvex7100File()
{
    QTemporaryDir temp;
    const QString path = temp.filePath("7100.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Shared keys land on this page's widgets: 485parity=2 shows None 2, DmdComputeMode=2 Rolling
    // Window, and 2LL=true the LL2 radio.
    file.write("[GeneralSettings]\nAddress=12\n485Baudrate=4800\n485parity=2\n"
               "ChoseofLineSide=1\nEqCombi1Q3=2\nPulseEp=false\nPulseEq=true\n"
               "DmdComputeMode=2\nDmdComputePeriod=20\nDmdComputeSlidTime=5\n"
               "VARCalculationT=false\nVARCalculationG=true\nConventionIEC=false\n"
               "ConventionIEEE=true\nOptionsofSeals=true\nEp_impT14English=true\n"
               "Watt1-3English=true\nPrimarySide=false\nSecondarySide=true\n3LN=false\n"
               "2LL=true\nCT1=200\nCT2=1\nPT1=10000.0\nPT2=100.0\nSealButton=true\n");
    file.close();
    GeneralSettings page;
    feed(page, 0x0200, meterBlock());
    QCOMPARE(page.readSettingsFile(path), QString());
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 12);
    QCOMPARE(text(page, "RS485BaudRateComboBox"), QStringLiteral("4800"));
    QCOMPARE(text(page, "RS485ParityComboBox"), QStringLiteral("None 2"));
    QVERIFY(checked(page, "EqEnergyPulseRadioButton"));
    QCOMPARE(text(page, "dmdComputeModeComboBox"), QStringLiteral("Rolling Window"));
    QVERIFY(checked(page, "VARCalculationMethod2RadioButton") && checked(page, "IEEERadioButton"));
    QVERIFY(checked(page, "deviceClockTouRelatedCheckBox"));
    QVERIFY(checked(page, "Ep_impT14CheckBox") && checked(page, "Watt13ECheckBox"));
    QVERIFY(checked(page, "secondarySideRadioButton") && checked(page, "LL2RadioButton"));
    QCOMPARE(text(page, "CT1LineEdit"), QStringLiteral("200"));
    QCOMPARE(text(page, "cT2ComboBox"), QStringLiteral("1"));
    QCOMPARE(text(page, "PT1LineEdit"), QStringLiteral("10000.0"));
    // Keys only this page has: their defaults.
    QVERIFY(!checked(page, "communicationCheckBox") && !checked(page, "temperatureCheckBox"));
    QCOMPARE(text(page, "cTNLineEdit"), QStringLiteral("0"));
    QCOMPARE(text(page, "pulseConstantLineEdit"), QStringLiteral("5000"));
    QCOMPARE(text(page, "pulseWidthLineEdit"), QStringLiteral("100"));
    QCOMPARE(text(page, "numEnergyComboBox"), QStringLiteral("0"));
    QVERIFY(!checked(page, "wiringCheckCheckBox"));
}

void TestGeneralSettings7200::fileWithoutGroupRefused()
{
    QTemporaryDir temp;
    const QString path = temp.filePath("other.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[AlarmSettings]\nChannel1=1\n");
    file.close();
    GeneralSettings page;
    feed(page, 0xF201, {5});
    feed(page, 0x0200, meterBlock());
    feed(page, 0x0101, {0}); // open: Update waits for the seal status too
    // The image taken before the load is compared after the refused load, so a refusal must leave
    // the form as it was.
    const Words before = page.formImage(nullptr);
    QVERIFY(!before.isEmpty());
    // A file without a GeneralSettings group gives an error text.
    QVERIFY(!page.readSettingsFile(path).isEmpty());
    QCOMPARE(page.formImage(nullptr), before);
}

// Connects the main window to the simulated meter of this model index at this speed.
bool TestGeneralSettings7200::connectTo(int baud, int model)
{
    {
        // Scoped so QSettings writes the file when destroyed, before MainWindow reads it.
        QSettings config(dir->filePath("Appconfig.user"), QSettings::IniFormat);
        config.setValue("TestLink/Baudrate", baud);
        config.setValue("TestLink/QueryInterval", 40);
        // No identification names the Orvex 7205: the user chose it earlier.
        config.setValue(
            "TestLink/DeviceType",
            QString::fromLatin1(Orvex7200::modelTexts[model - Orvex7200::firstModelIndex]));
    }
    window = std::make_unique<MainWindow>();
    return connectWindow(*window, model, longWait);
}

// The page, once the window shows it.
GeneralSettings *TestGeneralSettings7200::openPage()
{
    window->requestPage(Orvex7200::GeneralSettings);
    // Returns null if the window does not show the page in time.
    if (!QTest::qWaitFor(
            [this] { return window->shownPageKind() == int(Orvex7200::GeneralSettings); },
            patience::eventMs))
        return nullptr;
    return qobject_cast<GeneralSettings *>(window->shownPage());
}

namespace {

Words meterWords(MeterSimProcess &meter)
{
    // The simulator's answer is split on spaces; the first token is skipped and the rest are the
    // decimal word values.
    const QStringList values =
        meter.command(QStringLiteral("get hr 0x0200 29")).split(QLatin1Char(' '));
    Words words;
    for (qsizetype i = 1; i < values.size(); ++i)
        words << quint16(values.at(i).toUInt());
    return words;
}

QStringList blockTraffic(const MeterSimProcess &meter)
{
    // Keeps requests of any address that write a range starting at 0x02xx, write the address
    // register, or read the block; the meter logs bytes space-separated.
    return meter.requests().filter(QRegularExpression("^.. (10 02|10 10 44|03 02 00 00 1D)"));
}

// Whether a request of address 1 beginning with these bytes was sent from request from on and
// its exchange is over.
bool followed(const MeterSimProcess &meter, qsizetype from, const QString &bytes)
{
    return requestFollowed(meter.requests().mid(from), QStringLiteral("01 %1 ").arg(bytes));
}

// The block read as the meter logs it after the address byte.
const QString blockRead = QStringLiteral("03 02 00 00 1D");

// Block words and what they hold.
using WordValues = QMap<int, int>;

} // namespace

// Connects and opens the page with its reads answered: the block, then the address register,
// which comes last.
GeneralSettings *TestGeneralSettings7200::connectAndOpen(int baud, int model)
{
    if (!connectTo(baud, model))
        return nullptr;
    // Requests are counted before the page opens, so only its reads are looked at.
    const qsizetype seen = meter->requests().size();
    GeneralSettings *page = openPage();
    if (!page)
        return nullptr;
    auto *update = child<QPushButton>(*page, "updateDeviceButton");
    // Update enables only after the page's reads have answered, as
    // updateWaitsForTheAddressRegister shows.
    if (!waitUntilEnabled(update))
        return nullptr;
    // The address register read is also awaited until its exchange is over, since it comes after
    // the block.
    if (!QTest::qWaitFor([&] { return followed(*meter, seen, QStringLiteral("03 10 44 00 01")); },
                         longWait))
        return nullptr;
    return page;
}

void TestGeneralSettings7200::writeBack_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("withoutItem"); // a combo the page shows without an item
    QTest::addColumn<QStringList>("file");    // keys of a file saved from the page, edited, loaded
    QTest::addColumn<WordValues>("written");  // block words that go out other than read
    // The write over the meter's limits, as the box names it; empty: none.
    QTest::addColumn<QString>("refused");

    const QStringList none;
    const WordValues asRead;
    // Rows without sets write the block back unchanged.
    QTest::newRow("7202 unsealed") << "7202" << false << none << "" << none << asRead << "";
    QTest::newRow("7204 sealed") << "7204" << true << none << "" << none << asRead << "";
    QTest::newRow("7205 unsealed 2LL")
        << "7205" << false << QStringList{"hr:0x0211=1", "hr:0x020E=0xD7FE", "hr:0x0209=5"} << ""
        << none << asRead << "";
    QTest::newRow("7203 sealed 1LN")
        << "7203" << true
        << QStringList{"hr:0x0211=3", "hr:0x020E=0x2801", "hr:0x0216=0x0098", "hr:0x0217=0x9680"}
        << "" << none << asRead << "";
    // Values outside the tool-tip ranges and codes no combo lists.
    QTest::newRow("7202 sealed: pulse width 10, wiring check 2, display bits without a box")
        << "7202" << true << QStringList{"hr:0x0219=10", "hr:0x021C=2", "hr:0x020F=0xFFFF"} << ""
        << none << WordValues{{15, 0x1F}, {28, 1}} << "";
    // Like the row before it (sealed, so pulse width 10 is not written; wiring check 2 goes out as
    // 1, display word 0xFFFF as 0x1F), the seal option word 0xFF goes back as 7: only bits with a
    // box survive.
    QTest::newRow("7203 unsealed: seal option bits without a box")
        << "7203" << false << QStringList{"hr:0x0209=0x00FF"} << "" << none << WordValues{{9, 7}}
        << "";
    // Unsealed, pulse width 10 is written, and the simulated meter refuses the 0x0210 write; the
    // box names that range.
    QTest::newRow("7202 unsealed: pulse width 10, judged by the meter")
        << "7202" << false << QStringList{"hr:0x0219=10"} << "" << none << asRead
        << "Measurement Side, Wiring Method, CT1, CT2, CTN, PT1, PT2, Pulse Constant, Pulse "
           "Width, Number of Energy's Decimal Places (registers 0x0210-0x021A)";
    // Demand mode 7 has no item, so the combo shows none, yet the read 7 goes back and the meter
    // refuses the 0x0201 write.
    QTest::newRow("7204 unsealed: demand mode 7 and period 40, judged by the meter")
        << "7204" << false << QStringList{"hr:0x0204=7", "hr:0x0205=40"} << "dmdComputeModeComboBox"
        << none << asRead
        << "Meter Baud Rate, Meter Parity, Energy Pulse Output, Demand, VAR Calculation Method, "
           "VAR/PF Convention, Non-Standard Seal Options of Seals (registers 0x0201-0x0209)";
    // Rating 7 leaves CT2 with only the empty item, and the read word 18 goes back.
    QTest::newRow("7204 unsealed: CT2 with only the empty item")
        << "7204" << false << QStringList{"hr:0xF201=7"} << "cT2ComboBox" << none << asRead << "";
    // Sealed, so word 18 is not written; wiring check 2 goes out as 1.
    QTest::newRow("7205 sealed: CT2 with only the empty item, wiring check 2")
        << "7205" << true << QStringList{"hr:0xF201=7", "hr:0x021C=2"} << "cT2ComboBox" << none
        << WordValues{{28, 1}} << "";
    // CTN=250 in a file on a 7203, where CTN is hidden, is written as 250.
    QTest::newRow("7203 unsealed: a file sets the hidden CTN")
        << "7203" << false << none << "" << QStringList{"CTN=250"} << WordValues{{20, 250}} << "";
}

// An Update of the page as read (or as a loaded file set it) writes back the words the meter
// holds, whatever their range: the meter judges them. The wiring check goes out as 1 when
// ticked, display bits without a box as 0; a sealed meter gets no write of its sealed settings.
void TestGeneralSettings7200::writeBack()
{
    QFETCH(QString, model);
    QFETCH(bool, sealed);
    QFETCH(QStringList, sets);
    QFETCH(QString, withoutItem);
    QFETCH(QStringList, file);
    QFETCH(WordValues, written);
    QFETCH(QString, refused);
    QStringList args = {"--model", model};
    for (const QString &set : sets)
        args << "--set" << set;
    if (sealed)
        args << "--set"
             << "hr:0x0101=10";
    QVERIFY(startMeter(args));
    // The last digit of the model is its index: 7204 gives 4.
    GeneralSettings *page = connectAndOpen(9600, model.right(1).toInt());
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(page->sealed, sealed, patience::eventMs);
    // String order decides which models show CTN: 7204 and 7205.
    QCOMPARE(shown(*page, "cTNLineEdit"), model >= QLatin1String("7204"));
    if (!withoutItem.isEmpty())
        QCOMPARE(page->findChild<QComboBox *>(withoutItem)->currentIndex(), -1);
    // Saved from the page, edited, and loaded back, so only the edited keys differ from the read.
    if (!file.isEmpty()) {
        const QString path = dir->filePath("edited.conf");
        QCOMPARE(page->writeSettingsFile(path), QString());
        editSettingsFile(path, "GeneralSettings", file);
        QCOMPARE(page->readSettingsFile(path), QString());
    }
    const Words before = meterWords(*meter);
    QCOMPARE(before.size(), 29);
    // The meter's block before the update, with the row's overrides applied.
    Words expected = before;
    for (auto word = written.cbegin(); word != written.cend(); ++word)
        expected[word.key()] = quint16(word.value());

    // Counts taken before the click, so the checks see only this update's requests.
    const qsizetype seen = meter->requests().size();
    const qsizetype seenTraffic = blockTraffic(*meter).size();
    // Yes to every question.
    BoxAnswerer answerer;
    child<QPushButton>(*page, "updateDeviceButton")->click();
    // The update ends with a block read; once a request follows it, every answer is in.
    QTRY_VERIFY_WITH_TIMEOUT(followed(*meter, seen, blockRead), longWait);
    // Waits until no box is left open.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    const QStringList sent = blockTraffic(*meter).mid(seenTraffic);
    // The address register comes first, written at address 1 with 1 again.
    QVERIFY2(!sent.isEmpty() && sent.first().startsWith("01 10 10 44 00 01 02 00 01 "),
             qPrintable(sent.join('\n')));
    const QList<LoggedWrite> writes = blockWrites(sent, 0x0200, 29);
    Words starts;
    for (const LoggedWrite &write : writes)
        starts << write.start;
    // Sealed updates skip the 0x0210 write.
    QCOMPARE(starts,
             sealed ? (Words{0x0201, 0x020D, 0x021B}) : (Words{0x0201, 0x0210, 0x020D, 0x021B}));
    const QStringList wrong = wordsNotAsExpected(writes, 0x0200, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));

    // Box texts in order: the confirmation, the seal notice, then the over-limit notice.
    QStringList texts{"Are you sure you want to send these parameters to the device?"};
    if (sealed)
        texts << "Some parameters can't be set under seal status!";
    if (!refused.isEmpty()) {
        texts << "Parameters are over limit.Writing failed!";
        // Then, once, the write the meter refused.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), texts.size() + 1, longWait);
        QCOMPARE(answerer.texts.takeLast(), "The meter did not acknowledge these writes:\n" +
                                                refused + ": refused by the meter");
    }
    QCOMPARE(answerer.texts, texts);
    // Only an unrefused update leaves the meter holding the earlier block with the writes applied.
    if (refused.isEmpty())
        QCOMPARE(meterWords(*meter), blockAfterWrites(before, writes, 0x0200));
}

void TestGeneralSettings7200::lostBlockAnswer_data()
{
    QTest::addColumn<QString>("lostRead");
    QTest::addColumn<QString>("request"); // as the meter logs it
    // lostRead is the query text the page queues; request is the same read as the meter logs it.
    QTest::newRow("block") << "01,03,02,00,00,1D" << blockRead;
    QTest::newRow("address register") << "01,03,10,44,00,01"
                                      << "03 10 44 00 01";
}

// A page read's answer lost (the block, or the address register that has the last word on the
// address): Update is not possible and writes nothing; the page asks for it again by itself
// and Update follows once it is in.
void TestGeneralSettings7200::lostBlockAnswer()
{
    QFETCH(QString, lostRead);
    QFETCH(QString, request);
    QVERIFY(startMeter({"--model", "7204"}));
    QVERIFY(connectTo(9600, 4));
    const qsizetype seen = meter->requests().size();
    // LostAnswers drops the answer to the named read; lost counts the answers dropped.
    LostAnswers lose(*meter, {lostRead});
    window->on_actionGeneralSettings_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GeneralSettings *>(window->shownPage()), longWait);
    auto *page = qobject_cast<GeneralSettings *>(window->shownPage());
    auto *update = child<QPushButton>(*page, "updateDeviceButton");
    // One answer is lost, so Update must stay off.
    QTRY_COMPARE_WITH_TIMEOUT(lose.lost.size(), 1, longWait);
    QVERIFY(!lose.commandFailed);
    QVERIFY(!update->isEnabled());
    // Clicking a disabled button does nothing; the click is there to show that no write follows.
    update->click();
    // Update comes back once the page's own repeat of the read is answered.
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), longWait);
    // No write went to address 1 during the whole test.
    QCOMPARE(meter->requests().mid(seen).filter(QRegularExpression("^01 10 ")), QStringList());
    // The read went out twice: the lost one and the repeat.
    QCOMPARE(meter->requests().mid(seen).filter(QRegularExpression("^01 " + request)).size(), 2);
}

void TestGeneralSettings7200::addressAndBaudSwitch_data()
{
    QTest::addColumn<bool>("leavePage");
    QTest::newRow("page stays") << false;
    QTest::newRow("page left before the acknowledgements") << true;
}

// Address 1 -> 5 and 19200 -> 9600 Bd while polling goes on: the utility follows what was
// written, also when another page is shown by the time the meter acknowledges.
void TestGeneralSettings7200::addressAndBaudSwitch()
{
    QFETCH(bool, leavePage);
    // The meter starts at 19200 Bd, and the link is set to match.
    QVERIFY(startMeter({"--model", "7204", "--set", "hr:0x0201=19200"}));
    GeneralSettings *page = connectAndOpen(19200, 4);
    QVERIFY(page);
    QCOMPARE(text(*page, "RS485BaudRateComboBox"), QStringLiteral("19200"));
    child<QSpinBox>(*page, "addressSpinBox")->setValue(5);
    child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText("9600");
    const qsizetype seen = blockTraffic(*meter).size();
    // Rows that leave the page do so right after the confirmation, before the meter acknowledges.
    BoxAnswerer answerer({}, [this, leavePage] {
        if (leavePage)
            window->requestPage(Orvex7200::RealTimeMeter);
    });
    child<QPushButton>(*page, "updateDeviceButton")->click();
    if (!leavePage) {
        // An edit made before the acknowledgements does not move the library.
        child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText("4800");
    }
    // Six requests: the address write, four block writes and the block read, as in updateTexts.
    QTRY_COMPARE_WITH_TIMEOUT(blockTraffic(*meter).size(), seen + 6, patience::eventMs);
    const QStringList sent = blockTraffic(*meter).mid(seen);
    // The address register goes to the old address 1 with 5; the block writes go to 5, led by
    // 0x2580 = 9600 Bd.
    QVERIFY2(sent.at(0).startsWith("01 10 10 44 00 01 02 00 05 "), qPrintable(sent.at(0)));
    QVERIFY2(sent.at(1).startsWith("05 10 02 01 00 09 12 25 80 "), qPrintable(sent.at(1)));
    for (const QString &request : sent)
        QVERIFY2(!request.contains("other speed"), qPrintable(request));
    // Address and library speed follow what was written, not the 4800 edited afterwards.
    QTRY_COMPARE_WITH_TIMEOUT(deviceAddress, 5, patience::eventMs);
    const RtulinkApi *api = rtulinkApi();
    QTRY_COMPARE_WITH_TIMEOUT(api->GetBaudrate(rtulinkHandle), 9600, patience::eventMs);
    // The meter now holds address 5 and 9600 Bd.
    QCOMPARE(meterWords(*meter).mid(0, 2), (Words{5, 9600}));
    // Polling goes on at the new address and speed.
    const qsizetype before = meter->requests().size();
    // At least three reads at address 5 whose log lines contain no parenthesis.
    QTRY_VERIFY_WITH_TIMEOUT(
        meter->requests().mid(before).filter(QRegularExpression("^05 03 [^(]*$")).size() >= 3,
        patience::eventMs);
    if (leavePage)
        QCOMPARE(window->shownPageKind(), int(Orvex7200::RealTimeMeter));
}

QTEST_MAIN(TestGeneralSettings7200)
#include "tst_orvex7200_generalsettings.moc"
