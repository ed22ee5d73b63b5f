// The general settings pages of the Orvex 7100, GeneralSettings (7103/7104) and
// GeneralSettings02 (7101/7102): the block decoded into the form, display items, visibility,
// the formula labels and the demand rule, the clear guard, the words and texts of an update
// with its refusals, and the settings files of both pages (one file serving both).
#include "comm.h"
#include "generalsettings.h"
#include "generalsettingstables.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "pagetable.h"
#include "pressing.h"
#include "programdir.h"
#include "requestlog.h"
#include "rtulinkbinding.h"
#include "settingscheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Words = QList<quint16>;

// A block a meter might hold: 9600 Bd even, CT 100/5, PT 400.0/400.0, three-phase four-wire.
Words meterBlock()
{
    // Words count from register 0x0200. Word 0 is the address, 3 the baud rate, 4 the parity (0
    // reads Even), 6 to 8 the combination words, 11 and 12 the demand period and sub-intervals, 20
    // and 21 the display-item bits, 23 the wiring (0 is 3LN), 24 and 25 CT1 and CT2, 26 and 27 PT1
    // high and low, and 28 PT2. Both PT values are in tenths.
    Words words(32, 0);
    words[0] = 1;
    words[3] = 9600;
    // A combination word gives each item two bits from the low end, 1 for plus and 2 for minus. So
    // 0x0009 is Ep_imp plus and Ep_exp minus, which shows as "=+Ep_imp-Ep_exp".
    words[6] = 0x0009;
    words[7] = 0x0041;
    words[8] = 0x0014;
    words[11] = 15;
    words[12] = 1;
    words[16] = 3;
    words[20] = 0x3803;
    words[21] = 0x0022;
    words[24] = 100;
    words[25] = 5;
    words[27] = 4000;
    words[28] = 4000;
    return words;
}

// Each page is built on its own layout table. Any name but GeneralSettings02 gives the full page.
std::unique_ptr<GeneralSettingsPage> makePage(const QString &name)
{
    if (name == QLatin1String("GeneralSettings02"))
        return std::make_unique<GeneralSettings02>(Orvex7100::generalSettings02Layout());
    return std::make_unique<GeneralSettings>(Orvex7100::generalSettingsLayout());
}

// Finds a child by object name and returns null when there is none, which callers use to skip
// widgets a page lacks.
template <class W> W *child(const QWidget &page, const char *name)
{
    return page.findChild<W *>(QString::fromLatin1(name));
}

void feed(GeneralSettingsPage &page, quint16 start, const Words &words)
{
    // Hands the words to the page as a function 03 answer at the given start register, the same
    // way the connection delivers them.
    page.handleF03Response(start, words.constData(), quint16(words.size()));
}

// Reads a label's text, a line edit's text or a combo box's current item. When no such widget
// exists it returns a marker naming it, so a comparison shows which name failed.
QString text(const QWidget &page, const char *name)
{
    if (auto *label = child<QLabel>(page, name))
        return label->text();
    if (auto *edit = child<QLineEdit>(page, name))
        return edit->text();
    if (auto *combo = child<QComboBox>(page, name))
        return combo->currentText();
    return QStringLiteral("<none %1>").arg(QString::fromLatin1(name));
}

bool checked(const QWidget &page, const char *name)
{
    // A missing widget counts as unchecked.
    auto *button = child<QAbstractButton>(page, name);
    return button && button->isChecked();
}

// Every bit-carrying display item of a set that is checked, by object name.
QStringList checkedItems(const QWidget &page, const ScanSet &set)
{
    // Names come in the set's item order, which the expected lists in the rows follow.
    QStringList names;
    for (const ScanItem &item : set.items) {
        if (checked(page, item.widget))
            names << QString::fromLatin1(item.widget);
    }
    return names;
}

const GeneralSettingsLayout &layoutOf(const QString &name)
{
    return name == QLatin1String("GeneralSettings02") ? Orvex7100::generalSettings02Layout()
                                                      : Orvex7100::generalSettingsLayout();
}

constexpr int longWait = patience::eventMs;

// Answers every message box while it lives: questions with the next of the given answers
// (Yes once they run out), notices with OK; keeps their texts.
class BoxAnswerer
{
public:
    // Given answers are used first, in order, for boxes that have a Yes button. Once they run out,
    // beforeFirstYes runs a single time just before the first default Yes is clicked.
    explicit BoxAnswerer(std::function<void()> beforeYes = {},
                         QList<QMessageBox::StandardButton> answers = {})
        : beforeFirstYes(std::move(beforeYes)), replies(std::move(answers))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Polled every 20 ms, because a modal box runs its own event loop and the code that
            // opened it does not return until the box closes.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // last holds the box already answered, so a box still closing is not answered twice.
            // QPointer turns null when that box is deleted.
            if (!box || box == last)
                return;
            last = box;
            texts << box->text();
            // A box with a Yes button counts as a question; any other is a notice and is closed
            // with OK.
            if (box->standardButtons() & QMessageBox::Yes) {
                if (!replies.isEmpty()) {
                    box->button(replies.takeFirst())->click();
                    return;
                }
                if (beforeFirstYes) {
                    beforeFirstYes();
                    beforeFirstYes = {};
                }
                box->button(QMessageBox::Yes)->click();
            } else {
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start(20);
    }

    // The text of every box answered, in the order the boxes appeared.
    QStringList texts;

private:
    QTimer timer;
    QPointer<QMessageBox> last;
    std::function<void()> beforeFirstYes;
    QList<QMessageBox::StandardButton> replies;
};

// The registers of the meter's block as the simulator holds them.
Words meterWords(MeterSimProcess &meter)
{
    // The simulator's answer is split on spaces and its first token skipped; the remaining tokens
    // are the register values from 0x0200.
    const QStringList values =
        meter.command(QStringLiteral("get hr 0x0200 32")).split(QLatin1Char(' '));
    Words words;
    for (qsizetype i = 1; i < values.size(); ++i)
        words << quint16(values.at(i).toUInt());
    return words;
}

// The block words that the function-10 requests wrote, by word.
QMap<int, quint16> writtenWords(const QStringList &requests)
{
    QMap<int, quint16> words;
    // blockWrites picks the function 10 requests that fall within the 32 words at 0x0200. A word
    // written twice keeps the later value.
    for (const LoggedWrite &write : blockWrites(requests, 0x0200, 32)) {
        for (qsizetype i = 0; i < write.words.size(); ++i)
            words[int(write.start - 0x0200 + i)] = write.words.at(i);
    }
    return words;
}

QStringList writesAndBlockReads(const MeterSimProcess &meter)
{
    // The simulator logs bytes separated by spaces. This matches requests from any address that
    // either write with a start in 0x02xx or read the whole block, 32 (0x20) registers from
    // 0x0200.
    return meter.requests().filter(QRegularExpression("^.. (10 02|03 02 00 00 20)"));
}

} // namespace

class TestGeneralSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void formsHoldEveryWidget_data();
    void formsHoldEveryWidget();
    void allZeroBlock();
    void blockValues();
    void otherAnswersIgnored();
    void permissionAndSeal();
    void scanItems_data();
    void scanItems();
    void splitPhaseHiddenByWiring();
    void selectAll();
    void visibility_data();
    void visibility();
    void demandModeAndFormulas();
    void clearGuard();
    void buttonState();

    void fieldTexts_data();
    void fieldTexts();
    void imageOfTheReadBlock_data();
    void imageOfTheReadBlock();
    void refusedFields_data();
    void refusedFields();
    void typedFieldsWritten_data();
    void typedFieldsWritten();
    void valuesAsRead_data();
    void valuesAsRead();
    void hiddenFieldsWriteWhatTheyHold_data();
    void hiddenFieldsWriteWhatTheyHold();
    void splitPhaseMask_data();
    void splitPhaseMask();
    void updateTexts_data();
    void updateTexts();
    void clearQuestions_data();
    void clearQuestions();
    void addressWriteAnswers_data();
    void addressWriteAnswers();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void goldenFile();
    void smallPageFileOnFullPage();
    void sharedKeysBetweenFullAndSmall_data();
    void sharedKeysBetweenFullAndSmall();
    void fileWithoutGroupRefused();
    void unwritablePathReported();

    void unchangedUpdateWritesTheBlockBack_data();
    void unchangedUpdateWritesTheBlockBack();
    void oddValuesGoBackAsRead_data();
    void oddValuesGoBackAsRead();
    void addressAndBaudChange();
    void unansweredAddressWriteStopsTheRest_data();
    void unansweredAddressWriteStopsTheRest();
    void addressChangeOutlivesThePage();
    void password();

private:
    GeneralSettingsPage *openPage(MeterSimProcess &meter, const QStringList &args);
    void closeWindow(MeterSimProcess &meter);
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> window;
};

void TestGeneralSettings::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestGeneralSettings::init()
{
    // The shared globals are reset before each test: variant HF, firmware 2.01, and display flag
    // 1, which selects set 0, the Chinese display items.
    resetCommState();
    meterVariant = QStringLiteral("HF");
    firmwareVersion = QStringLiteral("2.01");
    displayModeFlag = 1;
}

void TestGeneralSettings::formsHoldEveryWidget_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("GeneralSettings") << "GeneralSettings";
    QTest::newRow("GeneralSettings02") << "GeneralSettings02";
}

// Both pages bind every form widget and carry the same accessible description. The authority label
// and the Ep formula label start empty.
void TestGeneralSettings::formsHoldEveryWidget()
{
    QFETCH(QString, page);
    const auto shown = makePage(page);
    QCOMPARE(shown->missingWidgets(), QStringList());
    QCOMPARE(shown->objectName(), page);
    QCOMPARE(shown->accessibleDescription(), QStringLiteral("General Settings"));
    QCOMPARE(text(*shown, "currentAuthorityLabel"), QString());
    QCOMPARE(text(*shown, "ImpExpLabel"), QString());
}

// An all-zero block shows each field's fallback. Address 0 shows 1, baud rate 0 has no item (index
// -1), parity 0 is Even, no display item is checked, and the PT texts keep one decimal.
void TestGeneralSettings::allZeroBlock()
{
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    feed(page, 0x0200, Words(32, 0));
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 1);
    QCOMPARE(text(page, "lineSideComboBox"), QStringLiteral("Upside"));
    QCOMPARE(child<QComboBox>(page, "RS485BaudRateComboBox")->currentIndex(), -1);
    QCOMPARE(text(page, "RS485ParityComboBox"), QStringLiteral("Even"));
    QCOMPARE(text(page, "EqCombi1Q1ComboBox"), QStringLiteral("Inaction"));
    QCOMPARE(text(page, "ImpExpLabel"), QString()); // no index changed
    QVERIFY(checked(page, "EpEnergyPulseRadioButton"));
    // Demand mode 0 leaves the sub-interval box disabled, and period 0 shows as 1.
    QVERIFY(!child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    QCOMPARE(child<QSpinBox>(page, "dmdComputePeriodSpinBox")->value(), 1);
    QVERIFY(checked(page, "VARCalculationMethod1RadioButton"));
    QVERIFY(checked(page, "IECRadioButton"));
    QCOMPARE(text(page, "currentAuthorityLabel"), QStringLiteral("High"));
    QVERIFY(checked(page, "EpCombiCheckBox"));
    QCOMPARE(checkedItems(page, layoutOf("GeneralSettings").scanSets[0]), QStringList());
    QVERIFY(checked(page, "PrimarySideRadioButton"));
    QVERIFY(checked(page, "LN3RadioButton"));
    QCOMPARE(text(page, "CT1LineEdit"), QStringLiteral("0"));
    QCOMPARE(text(page, "PT1LineEdit"), QStringLiteral("0.0"));
    QCOMPARE(text(page, "PT2LineEdit"), QStringLiteral("0.0"));
    QVERIFY(checked(page, "sealMeterCoverRadioButton"));
}

// Values beyond a spin box's range show at the bound: address 300 shows as 247, and sub-intervals
// 60 as 30.
void TestGeneralSettings::blockValues()
{
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    Words words = meterBlock();
    words[0] = 300; // shown at the nearer bound
    words[1] = 0xAA;
    words[3] = 19200;
    // 0x0061 holds Q1 plus, Q2 zero, Q3 minus and Q4 plus in two-bit steps, giving "=+Q1-Q3+Q4".
    // The unchanged Eq_combi2 word 0x0014 holds Q2 and Q3 plus, giving "=+Q2+Q3".
    words[7] = 0x0061;
    words[9] = 1;
    words[10] = 2;
    words[12] = 60;
    words[15] = 0x0003;
    // PT1 spans words 26 and 27, high first. 0xFFFF, 0xFFFF is 4294967295 tenths, shown as
    // 429496729.5.
    words[26] = 0xFFFF;
    words[27] = 0xFFFF;
    // Seal component 1 selects the button; 0 selects the meter cover, as the all-zero block shows.
    words[31] = 1;
    feed(page, 0x0200, words);
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 247);
    QCOMPARE(text(page, "lineSideComboBox"), QStringLiteral("Downside"));
    QCOMPARE(text(page, "RS485BaudRateComboBox"), QStringLiteral("19200"));
    QCOMPARE(text(page, "ImpExpLabel"), QStringLiteral("=+Ep_imp-Ep_exp"));
    QCOMPARE(text(page, "EqCombi1DLabel"), QStringLiteral("=+Q1-Q3+Q4"));
    QCOMPARE(text(page, "EqCombi2DLabel"), QStringLiteral("=+Q2+Q3"));
    QVERIFY(checked(page, "EqEnergyPulseRadioButton"));
    QVERIFY(child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    QCOMPARE(child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox")->value(), 30);
    QVERIFY(checked(page, "deviceClockTouRelatedCheckBox"));
    QCOMPARE(text(page, "CT1LineEdit"), QStringLiteral("100"));
    QCOMPARE(text(page, "PT1LineEdit"), QStringLiteral("429496729.5"));
    QCOMPARE(text(page, "PT2LineEdit"), QStringLiteral("400.0"));
    QVERIFY(checked(page, "sealButtonRadioButton"));

    // Values without an item: the line side stays, the baud rate has none; a later all-zero
    // combination word shows "=".
    words[1] = 1;
    words[3] = 300;
    words[6] = 0;
    feed(page, 0x0200, words);
    QCOMPARE(text(page, "lineSideComboBox"), QStringLiteral("Downside"));
    QCOMPARE(child<QComboBox>(page, "RS485BaudRateComboBox")->currentIndex(), -1);
    QCOMPARE(text(page, "ImpExpLabel"), QStringLiteral("="));
}

// Each answer must match its start and count exactly: 32 words at 0x0200, or one word at 0x0210. A
// short, long or shifted block, and a two-word 0x0210 answer, leave the form empty.
void TestGeneralSettings::otherAnswersIgnored()
{
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    const Words words = meterBlock();
    feed(page, 0x0200, words.mid(0, 31));
    feed(page, 0x0200, words + Words{0});
    feed(page, 0x0201, words);
    feed(page, 0x0210, {2, 0});
    QCOMPARE(text(page, "CT1LineEdit"), QString());
    QCOMPARE(text(page, "currentAuthorityLabel"), QString());
}

// One word at 0x0210 is the permission level, 2 High and 3 Low. One word at 0x0107 is the seal
// status, and the page counts it as sealed only when it equals 10.
void TestGeneralSettings::permissionAndSeal()
{
    GeneralSettings02 page(Orvex7100::generalSettings02Layout());
    feed(page, 0x0210, {2});
    QCOMPARE(text(page, "currentAuthorityLabel"), QStringLiteral("High"));
    QCOMPARE(page.permissionLevel, 2);
    feed(page, 0x0210, {3});
    QCOMPARE(text(page, "currentAuthorityLabel"), QStringLiteral("Low"));
    for (const auto &[word, sealed] : {std::pair{10, true}, {9, false}, {11, false}}) {
        feed(page, 0x0107, {quint16(word)});
        QCOMPARE(page.sealed, sealed);
    }
    // Polling reads only the permission word. The initial query reads the block and the seal
    // status, once each, at the current deviceAddress.
    page.setPollingQuery();
    QCOMPARE(pollingQuery, QStringLiteral("01,03,02,10,00,01"));
    deviceAddress = 0xF7;
    page.sendInitialQuery();
    QCOMPARE(oneShotQueries, QStringList({"F7,03,02,00,00,20", "F7,03,01,07,00,01"}));
}

// The same two words fill set 0 (Chinese) when the flag is 1 and set 1 (English) when it is 0. Bit
// 0 of word 20 and bit 5 of word 21 name different boxes in each set. Bits no item carries, such
// as 0xF000 of word 21 in the Chinese set, check nothing.
void TestGeneralSettings::scanItems_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("flag");
    QTest::addColumn<quint16>("word20");
    QTest::addColumn<quint16>("word21");
    QTest::addColumn<QStringList>("checkedNames");

    QTest::newRow("Chinese, 0x0001 0x0020")
        << "GeneralSettings" << 1 << quint16(0x0001) << quint16(0x0020)
        << QStringList{"EpCombiR14CheckBox", "frequencyCheckBox"};
    QTest::newRow("English, 0x0001 0x0020")
        << "GeneralSettings" << 0 << quint16(0x0001) << quint16(0x0020)
        << QStringList{"Ep_totalT14CheckBox", "VATECheckBox"};
    QTest::newRow("Chinese, unused bits")
        << "GeneralSettings" << 1 << quint16(0) << quint16(0xF000) << QStringList{};
    QStringList allEnglish;
    for (const ScanItem &item : Orvex7100::generalSettingsLayout().scanSets[1].items)
        allEnglish << QString::fromLatin1(item.widget);
    QTest::newRow("English, all") << "GeneralSettings" << 0 << quint16(0xFFFF) << quint16(0xFFFF)
                                  << allEnglish;
    QTest::newRow("small, Chinese")
        << "GeneralSettings02" << 1 << quint16(0x4002) << quint16(0x0020)
        << QStringList{"EpImpCheckBox", "WattSplitPhaseCheckBox", "frequencyCheckBox"};
    QTest::newRow("small, English")
        << "GeneralSettings02" << 0 << quint16(0x8002) << quint16(0x0204)
        << QStringList{"Ep_netCheckBox", "volts13CheckBox", "watt13CheckBox", "frequencyECheckBox"};
}

void TestGeneralSettings::scanItems()
{
    QFETCH(QString, page);
    QFETCH(int, flag);
    QFETCH(quint16, word20);
    QFETCH(quint16, word21);
    QFETCH(QStringList, checkedNames);
    displayModeFlag = flag;
    const auto shown = makePage(page);
    const GeneralSettingsLayout &layout = layoutOf(page);
    Words words = meterBlock();
    words[20] = word20;
    words[21] = word21;
    feed(*shown, 0x0200, words);
    const int set = flag ? 0 : 1;
    QCOMPARE(checkedItems(*shown, layout.scanSets[set]), checkedNames);
    // The set the flag does not select is left as it was.
    QCOMPARE(checkedItems(*shown, layout.scanSets[1 - set]), QStringList()); // untouched
    // The update writes back the bits that have a box.
    std::array<quint16, 2> mask{};
    // The mask holds each item's bit. formImage writes back only bits that have a box, so a read
    // bit without one goes out as 0.
    for (const ScanItem &item : layout.scanSets[set].items)
        mask[std::size_t(item.word)] |= quint16(1u << item.bit);
    QCOMPARE(shown->formImage(nullptr).mid(20, 2),
             (Words{quint16(word20 & mask[0]), quint16(word21 & mask[1])}));
}

// On an HF meter, wiring 1 (2LL) hides the eight split-phase boxes of both sets. A hidden box
// still shows what it read: 0x4000 of word 20 checks WattSplitPhaseCheckBox. Wiring 0 shows the
// boxes again, and the cleared bit unchecks it.
void TestGeneralSettings::splitPhaseHiddenByWiring()
{
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    Words words = meterBlock();
    words[20] = 0x4000;
    words[23] = 1;
    feed(page, 0x0200, words);
    const char *split[] = {"WattSplitPhaseCheckBox", "VARSplitPhaseCheckBox",
                           "VASplitPhaseCheckBox",   "PwrFSplitCheckBox",
                           "Watt13ECheckBox",        "VAR13ECheckBox",
                           "VA13ECheckBox",          "PwrF13ECheckBox"};
    for (const char *name : split)
        QVERIFY2(child<QWidget>(page, name)->isHidden(), name);
    QVERIFY(checked(page, "WattSplitPhaseCheckBox"));
    QVERIFY(checked(page, "LL2RadioButton"));
    words[23] = 0;
    words[20] = 0;
    feed(page, 0x0200, words);
    for (const char *name : split)
        QVERIFY2(!child<QWidget>(page, name)->isHidden(), name);
    QVERIFY(!checked(page, "WattSplitPhaseCheckBox"));
}

// The English select-all box checks all 32 items of set 1 and none of set 0, and a second click
// clears them. Ep_totalCheckBox is not one of the bit items: it stays checked and disabled.
void TestGeneralSettings::selectAll()
{
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    auto *all = child<QCheckBox>(page, "selectAllECheckBox");
    all->click();
    QCOMPARE(checkedItems(page, Orvex7100::generalSettingsLayout().scanSets[1]).size(), 32);
    QCOMPARE(checkedItems(page, Orvex7100::generalSettingsLayout().scanSets[0]), QStringList());
    all->click();
    QCOMPARE(checkedItems(page, Orvex7100::generalSettingsLayout().scanSets[1]), QStringList());
    QVERIFY(checked(page, "Ep_totalCheckBox"));
    QVERIFY(!child<QWidget>(page, "Ep_totalCheckBox")->isEnabled());
}

// Each row lists widgets that must be shown and widgets that must be hidden. The seal component
// group shows at firmware 2.01 and 2.10 and hides at 2.00 and 10.00. HD hides CT, PT, wiring and
// measurement side and shows the line side. The flag decides which display-item group shows.
void TestGeneralSettings::visibility_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("HF 2.01 Chinese")
        << "GeneralSettings" << 1 << "HF"
        << "2.01"
        << QStringList{"sealComponentGroupBox", "CT1LineEdit", "EqCombi2defineGroupBox",
                       "scanParaGroupBox"}
        << QStringList{"lineSideComboBox", "linesideLabel", "scanParaEGroupBox"};
    QTest::newRow("HF 2.00") << "GeneralSettings" << 1 << "HF"
                             << "2.00" << QStringList{"wiringMethodGroupBox"}
                             << QStringList{"sealComponentGroupBox"};
    QTest::newRow("HF 2.10") << "GeneralSettings02" << 1 << "HF"
                             << "2.10" << QStringList{"sealComponentGroupBox"} << QStringList{};
    QTest::newRow("HF 10.00") << "GeneralSettings" << 1 << "HF"
                              << "10.00" << QStringList{} << QStringList{"sealComponentGroupBox"};
    QTest::newRow("HD Chinese") << "GeneralSettings" << 1 << "HD"
                                << "2.01" << QStringList{"lineSideComboBox", "linesideLabel"}
                                << QStringList{"CT1", "PT2LineEdit", "wiringMethodGroupBox",
                                               "measurementSideGroupBox", "sealComponentGroupBox"};
    QTest::newRow("HD English") << "GeneralSettings" << 0 << "HD"
                                << "2.01" << QStringList{"scanParaEGroupBox"}
                                << QStringList{"lineSideComboBox", "EpCombidefineGroupBox",
                                               "EqCombi1defineGroupBox", "scanParaGroupBox"};
    QTest::newRow("small HD Chinese")
        << "GeneralSettings02" << 1 << "HD"
        << "2.01" << QStringList{"lineSideLabel", "EpCombiDefineGroupBox", "scanparChineseGroupBox"}
        << QStringList{"scanParaEnglishGroupBox", "CT2LineEdit"};
}

void TestGeneralSettings::visibility()
{
    QFETCH(QString, page);
    QFETCH(int, flag);
    QFETCH(QString, variant);
    QFETCH(QString, firmware);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    const auto shown = makePage(page);
    displayModeFlag = flag;
    meterVariant = variant;
    firmwareVersion = firmware;
    // Visibility follows the globals as they stand when updateFieldVisibility runs, not as they
    // stood when the page was made.
    shown->updateFieldVisibility();
    for (const QString &name : visible)
        QVERIFY2(!shown->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(shown->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
}

// Of the indexes tried (the start index, 2 and 3), only demand mode 2 enables the sub-interval
// box.
void TestGeneralSettings::demandModeAndFormulas()
{
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    auto *mode = child<QComboBox>(page, "dmdComputeModeComboBox");
    auto *sub = child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox");
    QVERIFY(!sub->isEnabled());
    mode->setCurrentIndex(2);
    QVERIFY(sub->isEnabled());
    mode->setCurrentIndex(3);
    QVERIFY(!sub->isEnabled());

    // Each change of a Q item rewrites the formula at once. With every Eq_combi2 item at index 0
    // the label is a bare "=".
    child<QComboBox>(page, "EqCombi2Q4ComboBox")->setCurrentIndex(2);
    QCOMPARE(text(page, "EqCombi2DLabel"), QStringLiteral("=-Q4"));
    child<QComboBox>(page, "EqCombi2Q4ComboBox")->setCurrentIndex(0);
    QCOMPARE(text(page, "EqCombi2DLabel"), QStringLiteral("="));
}

// At level 3 (Low), ticking clear energy raises a Prompt box and the tick is undone. Clear demand,
// on a page that has it, is not guarded. A box ticked at High stays ticked when the level later
// drops.
void TestGeneralSettings::clearGuard()
{
    for (const QString &name : QStringList{"GeneralSettings", "GeneralSettings02"}) {
        const auto page = makePage(name);
        feed(*page, 0x0210, {3});
        BoxSeen seen;
        {
            ModalAnswerer answerer(recordAndClose(&seen));
            child<QCheckBox>(*page, "clearEnergyDataCheckBox")->click();
            QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        }
        QCOMPARE(seen.title, QStringLiteral("Prompt"));
        QCOMPARE(seen.text, QStringLiteral("Invalid permissions. Please upgrade it first!"));
        QVERIFY(!checked(*page, "clearEnergyDataCheckBox"));
        if (auto *demand = child<QCheckBox>(*page, "clearDmdDataCheckBox")) {
            demand->click(); // not guarded
            QVERIFY(demand->isChecked());
        }
        feed(*page, 0x0210, {2});
        child<QCheckBox>(*page, "clearMeterDataCheckBox")->click();
        feed(*page, 0x0210, {3}); // checked at high authority: stays
        QVERIFY(checked(*page, "clearMeterDataCheckBox"));
    }
}

// Update needs a connected port, a read block and the seal status; Change Password needs only the
// connection. sendInitialQuery forgets the block, so Update waits again. A sealed status of 10
// still enables Update. A pending disconnect disables Update but not Save.
void TestGeneralSettings::buttonState()
{
    GeneralSettings02 page(Orvex7100::generalSettings02Layout());
    const auto enabled = [&page](const char *name) {
        return child<QPushButton>(page, name)->isEnabled();
    };
    QVERIFY(!enabled("updateDeviceButton") && !enabled("upgradePermissionButton"));
    QVERIFY(enabled("saveButton") && enabled("loadButton"));
    portConnected = true;
    page.updateButtonState();
    // The form's start values are no meter's: Update waits for the block.
    QVERIFY(!enabled("updateDeviceButton") && enabled("changePasswordButton"));
    feed(page, 0x0200, meterBlock());
    // Nor before the seal status says which writes go out.
    QVERIFY(!enabled("updateDeviceButton"));
    feed(page, 0x0107, {0});
    QVERIFY(enabled("updateDeviceButton"));
    // A new connection forgets the block of the last one.
    page.sendInitialQuery();
    QVERIFY(!enabled("updateDeviceButton"));
    feed(page, 0x0200, meterBlock());
    feed(page, 0x0107, {10});
    QVERIFY(enabled("updateDeviceButton"));
    disconnectPending = true;
    page.updateButtonState();
    QVERIFY(!enabled("updateDeviceButton") && enabled("saveButton"));
}

// The field is found by its first word. Word 28, PT2, is one word in tenths (at most 6553.5). Word
// 26, PT1, is two words in tenths (at most 429496729.5). Words 24 and 25, CT1 and CT2, are one
// word each of whole numbers.
void TestGeneralSettings::fieldTexts_data()
{
    QTest::addColumn<int>("word"); // the field of the full page
    QTest::addColumn<QString>("input");
    QTest::addColumn<qint64>("value"); // -1: refused

    // Ranges are the meter's to judge: refused is only what the word(s) cannot hold.
    QTest::newRow("PT2 230.5") << 28 << "230.5" << qint64(2305);
    // PT2 refuses a unit. PT1 further down takes a V after the number, spaced or not, with blanks
    // around it, though a V alone is refused.
    QTest::newRow("PT2 with a unit") << 28 << "230.5 V" << qint64(-1);
    QTest::newRow("PT2 with a unit, whole") << 28 << "50 V" << qint64(-1);
    // Tenths round half up: 400.04 gives 4000 and 400.05 gives 4001. 6553.6 would be 65536, too
    // large for one word.
    QTest::newRow("PT2 400.04") << 28 << "400.04" << qint64(4000);
    QTest::newRow("PT2 400.05 rounds up") << 28 << "400.05" << qint64(4001);
    QTest::newRow("PT2 49.9 below the hint") << 28 << "49.9" << qint64(499);
    QTest::newRow("PT2 6553.5") << 28 << "6553.5" << qint64(65535);
    QTest::newRow("PT2 6553.6") << 28 << "6553.6" << qint64(-1);
    QTest::newRow("PT2 two points") << 28 << "1.2.3" << qint64(-1);
    QTest::newRow("PT1 50") << 26 << "50" << qint64(500);
    QTest::newRow("PT1 with a unit") << 26 << "50 V" << qint64(500);
    QTest::newRow("PT1 with a unit, tenths") << 26 << " 230.5V " << qint64(2305);
    QTest::newRow("PT1 a unit alone") << 26 << "V" << qint64(-1);
    QTest::newRow("PT1 1000000.1 over the hint") << 26 << "1000000.1" << qint64(10000001);
    QTest::newRow("PT1 429496729.5") << 26 << "429496729.5" << qint64(4294967295);
    QTest::newRow("PT1 429496729.6") << 26 << "429496729.6" << qint64(-1);
    QTest::newRow("PT1 negative") << 26 << "-60" << qint64(-1);
    QTest::newRow("PT1 empty") << 26 << "" << qint64(-1);
    QTest::newRow("CT1 50000") << 24 << "50000" << qint64(50000);
    QTest::newRow("CT1 0") << 24 << "0" << qint64(0);
    QTest::newRow("CT1 65535") << 24 << "65535" << qint64(65535);
    QTest::newRow("CT1 70000") << 24 << "70000" << qint64(-1);
    QTest::newRow("CT1 decimal") << 24 << "10.5" << qint64(-1);
    // A CT text may end in a point followed only by zeros, or by nothing, and may carry leading
    // zeros. Any other fraction, an exponent, a unit or a lone ".0" is refused.
    QTest::newRow("CT1 zero fraction") << 24 << "12.0" << qint64(12);
    QTest::newRow("CT1 zeros in the fraction") << 24 << "12.00" << qint64(12);
    QTest::newRow("CT1 point without a fraction") << 24 << "12." << qint64(12);
    QTest::newRow("CT1 65535.0") << 24 << "65535.0" << qint64(65535);
    QTest::newRow("CT1 65536.0") << 24 << "65536.0" << qint64(-1);
    QTest::newRow("CT1 fraction ending in a digit") << 24 << "12.001" << qint64(-1);
    QTest::newRow("CT1 fraction alone") << 24 << ".0" << qint64(-1);
    QTest::newRow("CT1 two points") << 24 << "12.0.0" << qint64(-1);
    QTest::newRow("CT1 leading zeros") << 24 << "0000012" << qint64(12);
    QTest::newRow("CT1 with a unit") << 24 << "5 A" << qint64(-1);
    QTest::newRow("CT1 letters") << 24 << "abc" << qint64(-1);
    QTest::newRow("CT1 exponent") << 24 << "1e3" << qint64(-1);
    QTest::newRow("CT2 2") << 25 << "2" << qint64(2);
}

void TestGeneralSettings::fieldTexts()
{
    QFETCH(int, word);
    QFETCH(QString, input);
    QFETCH(qint64, value);
    for (const BlockField &field : Orvex7100::generalSettingsLayout().fields) {
        if (field.word != word)
            continue;
        // parseFieldText gives no value for a refused text, recorded here as -1.
        const std::optional<quint32> parsed = parseFieldText(field, input);
        QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), value);
        return;
    }
    QFAIL("no such field");
}

// Every combination of page, display flag, variant and wiring: 2 x 2 x 2 x 2, so 16 rows.
void TestGeneralSettings::imageOfTheReadBlock_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("wiring");

    for (const char *page : {"GeneralSettings", "GeneralSettings02"}) {
        for (int flag : {0, 1}) {
            for (const char *variant : {"HF", "HD"}) {
                for (int wiring : {0, 1}) {
                    QTest::addRow("%s flag %d %s wiring %d", page, flag, variant, wiring)
                        << page << flag << variant << wiring;
                }
            }
        }
    }
}

// What an unchanged page would write is what it read (for the words it writes).
void TestGeneralSettings::imageOfTheReadBlock()
{
    QFETCH(QString, page);
    QFETCH(int, flag);
    QFETCH(QString, variant);
    QFETCH(int, wiring);
    displayModeFlag = flag;
    meterVariant = variant;
    const auto shown = makePage(page);
    Words words = meterBlock();
    words[23] = quint16(wiring);
    // Display items the page has in the shown set, without the per-phase ones when the wiring
    // hides them on an "HF" meter.
    words[20] = 0;
    words[21] = 0;
    const ScanSet &set = layoutOf(page).scanSets[flag ? 0 : 1];
    for (const ScanItem &item : set.items) {
        // Per-phase items are left out on HF with wiring 1. Those boxes are hidden there and write
        // 0, as splitPhaseMask shows.
        if (!(item.splitPhase && wiring == 1 && variant == QLatin1String("HF")))
            words[20 + item.word] |= quint16(1u << item.bit);
    }
    words[5] = 1; // no field shows it: written 0
    feed(*shown, 0x0200, words);
    // formImage(nullptr) builds the 32 words without asking for an error text.
    const Words image = shown->formImage(nullptr);
    QCOMPARE(image.size(), 32);
    for (const BlockWrite &write : layoutOf(page).writes) {
        for (int i = write.firstWord; i < write.firstWord + write.count; ++i) {
            // Word 19 carries the clear commands, which the form builds from its tick boxes rather
            // than from what was read.
            if (i != 19)
                QCOMPARE(image[i], i == 5 ? quint16(0) : words[i]);
        }
    }
}

// Each message names the field and the range its word or words can hold: 0 to 65535 for CT, 0 to
// 6553.5 for PT2, and 0 to 429496729.5 for PT1.
void TestGeneralSettings::refusedFields_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("CT1 exponent")
        << "CT1LineEdit"
        << "1e3"
        << "The value of CT1 is invalid. Enter a whole number from 0 to 65535.";
    QTest::newRow("CT2 over a word")
        << "CT2LineEdit"
        << "70000"
        << "The value of CT2 is invalid. Enter a whole number from 0 to 65535.";
    QTest::newRow("CT1 with a fraction")
        << "CT1LineEdit"
        << "12.5"
        << "The value of CT1 is invalid. Enter a whole number from 0 to 65535.";
    QTest::newRow("PT2 with a unit")
        << "PT2LineEdit"
        << "230.5 V"
        << "The value of PT2 is invalid. Enter a number from 0 to 6553.5.";
    QTest::newRow("PT1 negative")
        << "PT1LineEdit"
        << "-400"
        << "The value of PT1 is invalid. Enter a number from 0 to 429496729.5.";
}

void TestGeneralSettings::refusedFields()
{
    QFETCH(QString, widget);
    QFETCH(QString, value);
    QFETCH(QString, message);
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    feed(page, 0x0200, meterBlock());
    feed(page, 0x0107, {0}); // open: Update waits for the seal status too
    page.findChild<QLineEdit *>(widget)->setText(value);
    QString error;
    // A refused field gives an empty image and passes its message back through the error pointer.
    QVERIFY(page.formImage(&error).isEmpty());
    QCOMPARE(error, message);

    // Update refuses before it asks anything and queues nothing.
    portConnected = true;
    page.updateButtonState();
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    // The first box shows that same message, and oneShotQueries stays empty because nothing is
    // queued.
    child<QPushButton>(page, "updateDeviceButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(seen.text, message);
    QCOMPARE(oneShotQueries, QStringList());
}

// "50 V" on PT1 is 500 tenths, 0x000001F4, written high word first as 0x0000, 0x01F4. CT texts
// with a zero fraction go out as whole numbers.
void TestGeneralSettings::typedFieldsWritten_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("word");
    QTest::addColumn<Words>("written");

    for (const char *page : {"GeneralSettings", "GeneralSettings02"}) {
        QTest::addRow("%s, PT1 with a unit", page) << page << "PT1LineEdit"
                                                   << "50 V" << 26 << Words{0x0000, 0x01F4};
        QTest::addRow("%s, CT1 with a zero fraction", page) << page << "CT1LineEdit"
                                                            << "12.0" << 24 << Words{12};
        QTest::addRow("%s, CT2 with zeros in the fraction", page) << page << "CT2LineEdit"
                                                                  << "2.00" << 25 << Words{2};
    }
}

// Typed texts on both pages, as Update writes them.
void TestGeneralSettings::typedFieldsWritten()
{
    QFETCH(QString, page);
    QFETCH(QString, widget);
    QFETCH(QString, input);
    QFETCH(int, word);
    QFETCH(Words, written);
    const auto shown = makePage(page);
    feed(*shown, 0x0200, meterBlock());
    shown->findChild<QLineEdit *>(widget)->setText(input);
    QString error;
    const Words image = shown->formImage(&error);
    QCOMPARE(error, QString());
    QCOMPARE(image.mid(word, written.size()), written);
}

// Each odd row runs both unsealed and sealed on the full HF page. The last three rows cover fields
// shown only on HD or on the small page.
void TestGeneralSettings::valuesAsRead_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<int>("word");
    QTest::addColumn<quint32>("value"); // two words for PT1

    // Values outside the tool-tip ranges and codes no item stands for, on shown fields.
    const struct
    {
        const char *name;
        int word;
        quint32 value;
    } odd[] = {
        {"baud 57600", 3, 57600},
        {"parity 7", 4, 7},
        {"Ep_combi 3", 6, 0x0003},
        {"Eq_combi1 all 3", 7, 0x00FF},
        {"pulse output 2", 9, 2},
        {"demand mode 7", 10, 7},
        {"period 40", 11, 40},
        {"sub-intervals 0", 12, 0},
        {"VAR method 5", 13, 5},
        {"CT1 0", 24, 0},
        {"CT1 60000", 24, 60000},
        {"CT2 2", 25, 2},
        {"PT1 all ones", 26, 0xFFFFFFFF},
        {"PT2 0", 28, 0},
        {"PT2 10.0", 28, 100},
        {"seal component 7", 31, 7},
    };
    for (const auto &row : odd) {
        for (bool sealed : {false, true}) {
            QTest::addRow("%s%s", row.name, sealed ? " sealed" : "")
                << "GeneralSettings" << 1 << "HF" << sealed << row.word << row.value;
        }
    }
    QTest::newRow("line side 0x55") << "GeneralSettings" << 1 << "HD" << false << 1 << 0x55u;
    QTest::newRow("wiring 2") << "GeneralSettings02" << 1 << "HF" << false << 23 << 2u;
    QTest::newRow("small page PT2 0") << "GeneralSettings02" << 0 << "HF" << false << 28 << 0u;
}

// A value the meter holds goes back as it was read, whatever its range and whether the form
// has an item for it: Update with nothing edited refuses nothing.
void TestGeneralSettings::valuesAsRead()
{
    QFETCH(QString, page);
    QFETCH(int, flag);
    QFETCH(QString, variant);
    QFETCH(bool, sealed);
    QFETCH(int, word);
    QFETCH(quint32, value);
    displayModeFlag = flag;
    meterVariant = variant;
    firmwareVersion = QStringLiteral("2.01");
    const auto shown = makePage(page);
    shown->updateFieldVisibility();
    shown->sealed = sealed;
    Words words = meterBlock();
    // PT1 spans words 26 and 27, so the row's value is split, high word first.
    if (word == 26) {
        words[26] = quint16(value >> 16);
        words[27] = quint16(value);
    } else {
        words[word] = quint16(value);
    }
    feed(*shown, 0x0200, words);
    // The row must name a field the form shows; hidden fields are covered by
    // hiddenFieldsWriteWhatTheyHold.
    QVERIFY(!shown->fieldHidden(
        *std::find_if(layoutOf(page).fields.begin(), layoutOf(page).fields.end(),
                      [word](const BlockField &field) { return field.word == word; })));

    QString error;
    const Words image = shown->formImage(&error);
    QCOMPARE(error, QString());
    for (const BlockWrite &write : layoutOf(page).writes) {
        // writeApplies skips the writes not sent at this seal state. Every other word written must
        // equal the word read, except word 5, which goes out as 0, and the clear and display
        // words, which are left out.
        if (!writeApplies(write, sealed))
            continue;
        for (int i = write.firstWord; i < write.firstWord + write.count; ++i) {
            if (i != 19 && i != 20 && i != 21)
                QCOMPARE(image[i], i == 5 ? quint16(0) : words[i]);
        }
    }
}

// Checking WattSplitPhaseCheckBox writes 0x4000 in word 20, except on HF with wiring 1, where the
// box is hidden and the bit goes out as 0.
void TestGeneralSettings::splitPhaseMask_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("wiring");
    QTest::addColumn<quint16>("word20");

    QTest::newRow("HF 2LL") << "HF" << 1 << quint16(0);
    QTest::newRow("HF 3LN") << "HF" << 0 << quint16(0x4000);
    QTest::newRow("HD 2LL") << "HD" << 1 << quint16(0x4000);
}

void TestGeneralSettings::splitPhaseMask()
{
    QFETCH(QString, variant);
    QFETCH(int, wiring);
    QFETCH(quint16, word20);
    meterVariant = variant;
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    Words words = meterBlock();
    words[20] = 0;
    words[21] = 0;
    words[23] = quint16(wiring);
    feed(page, 0x0200, words);
    child<QCheckBox>(page, "WattSplitPhaseCheckBox")->setChecked(true);
    QCOMPARE(page.formImage(nullptr).at(20), word20);
}

// updateQueries returns the requests in order. First comes the address word to the old address 1.
// Then, to the new address 5, come the words from 0x0203, words 19 to 28 from 0x0213, the line
// side at 0x0201 and the seal component at 0x021F. Last is the read-back of 32 registers.
void TestGeneralSettings::updateTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QStringList>("texts");

    // text3 is words 19 to 28 of the block: 10 registers, 20 (0x14) bytes. 38,03 and 00,22 are the
    // display words, 00,64 is CT1 100, 00,05 is CT2 and 0F,A0 is PT 4000.
    const QString text3 = ",10,02,13,00,0A,14,00,00,38,03,00,22,00,00,00,00,00,64,00,05,00,00,"
                          "0F,A0,0F,A0";
    // Unsealed, the full page writes 13 (0x0D) registers from 0x0203, words 3 to 15 in 26 (0x1A)
    // bytes. The first word is 25,80, that is 9600.
    QTest::newRow("full, 1 to 5")
        << "GeneralSettings" << false
        << QStringList{"01,10,02,00,00,01,02,00,05",
                       "05,10,02,03,00,0D,1A,25,80,00,00,00,00,00,09,00,41,00,14,00,00,00,00,"
                       "00,0F,00,01,00,00,00,00,00,00",
                       "05" + text3,
                       "05,10,02,01,00,01,02,00,00",
                       "05,10,02,1F,00,01,02,00,00",
                       "05,03,02,00,00,20"};
    // Sealed, that write shrinks to words 3 and 4, the baud rate and the parity.
    QTest::newRow("full, sealed") << "GeneralSettings" << true
                                  << QStringList{"01,10,02,00,00,01,02,00,05",
                                                 "05,10,02,03,00,02,04,25,80,00,00",
                                                 "05" + text3,
                                                 "05,10,02,01,00,01,02,00,00",
                                                 "05,10,02,1F,00,01,02,00,00",
                                                 "05,03,02,00,00,20"};
    // The small page writes only words 3 to 6 from 0x0203.
    QTest::newRow("small, 1 to 5") << "GeneralSettings02" << false
                                   << QStringList{"01,10,02,00,00,01,02,00,05",
                                                  "05,10,02,03,00,04,08,25,80,00,00,00,00,00,09",
                                                  "05" + text3,
                                                  "05,10,02,01,00,01,02,00,00",
                                                  "05,10,02,1F,00,01,02,00,00",
                                                  "05,03,02,00,00,20"};
}

void TestGeneralSettings::updateTexts()
{
    QFETCH(QString, page);
    QFETCH(bool, sealed);
    QFETCH(QStringList, texts);
    Words image = meterBlock();
    // image[0] is 5, which makes the change from address 1 to 5 that the last two arguments name.
    image[0] = 5;
    image[16] = 0;
    QCOMPARE(updateQueries(layoutOf(page), image, sealed, 1, 5), texts);
}

// answers follow the send confirmation; asked lists the texts of the questions after it.
void TestGeneralSettings::clearQuestions_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers"); // after the confirmation
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("clearWord");
    QTest::addColumn<QStringList>("stillTicked");

    using B = QMessageBox::StandardButton;
    const QString all = "Are you sure you want to clear all data of meter?";
    const QString energy = "Are you sure you want to clear energy data of meter?";
    const QString program = "Are you sure you want to clear event log of programme?";
    // On the full page, a ticked all-data box asks only that question. No leaves the clear word at
    // 00,00 and unticks only the all-data box. Yes gives 01,00 and leaves both ticks in place.
    QTest::newRow("full, all data No")
        << "GeneralSettings" << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"}
        << QList<B>{QMessageBox::No} << QStringList{all} << "00,00"
        << QStringList{"clearEnergyDataCheckBox"};
    QTest::newRow("full, all data Yes")
        << "GeneralSettings" << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"}
        << QList<B>{QMessageBox::Yes} << QStringList{all} << "01,00"
        << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"};
    // A No unticks its box and leaves its bit out: energy Yes sets 02, and programme No adds
    // nothing.
    QTest::newRow("full, energy Yes, programme No")
        << "GeneralSettings"
        << QStringList{"clearEnergyDataCheckBox", "clearEventLogofProgramCheckBox"}
        << QList<B>{QMessageBox::Yes, QMessageBox::No} << QStringList{energy, program} << "00,02"
        << QStringList{"clearEnergyDataCheckBox"};
    // On the small page, a No to all data goes on to the energy question, and Yes there gives
    // 00,02.
    QTest::newRow("small, all data No, energy Yes")
        << "GeneralSettings02" << QStringList{"clearMeterDataCheckBox", "clearEnergyDataCheckBox"}
        << QList<B>{QMessageBox::No, QMessageBox::Yes} << QStringList{all, energy} << "00,02"
        << QStringList{"clearEnergyDataCheckBox"};
}

// The clear questions build the clear word; with the address unchanged the whole update is
// queued at once.
void TestGeneralSettings::clearQuestions()
{
    QFETCH(QString, page);
    QFETCH(QStringList, ticked);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, clearWord);
    QFETCH(QStringList, stillTicked);
    const auto shown = makePage(page);
    portConnected = true;
    shown->updateButtonState();
    feed(*shown, 0x0200, meterBlock());
    feed(*shown, 0x0107, {0}); // open: Update waits for the seal status too
    feed(*shown, 0x0210, {2});
    for (const QString &name : ticked)
        shown->findChild<QCheckBox *>(name)->setChecked(true);
    // The first box is the send confirmation, answered Yes before the row's answers.
    answers.prepend(QMessageBox::Yes);
    {
        BoxAnswerer answerer(std::function<void()>(), answers);
        child<QPushButton>(*shown, "updateDeviceButton")->click();
        // texts.mid(1) drops the confirmation text.
        QCOMPARE(answerer.texts.mid(1), asked);
    }
    // With the address unchanged, all six requests are queued at once. The first rewrites address
    // 01, and the third, at 0x0213, starts with the clear word.
    QCOMPARE(oneShotQueries.size(), 6);
    QCOMPARE(oneShotQueries.first(), QStringLiteral("01,10,02,00,00,01,02,00,01"));
    QVERIFY2(oneShotQueries.at(2).startsWith("01,10,02,13,00,0A,14," + clearWord),
             qPrintable(oneShotQueries.at(2)));
    for (const QString &name : ticked)
        QCOMPARE(shown->findChild<QCheckBox *>(name)->isChecked(), stillTicked.contains(name));
}

// input "#n" sets combo index n (#-1 leaves no item), "check" checks a button, and any other text
// goes into a line edit. A hidden field whose widget holds nothing writable (empty text, letters,
// no item) sends the word as read.
void TestGeneralSettings::hiddenFieldsWriteWhatTheyHold_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("word");       // the word the meter holds, first of the field
    QTest::addColumn<quint32>("value");  // what it holds there (two words for PT1)
    QTest::addColumn<QString>("widget"); // set as a loaded settings file would set it
    QTest::addColumn<QString>("input");  // a text, an item index ("#n") or "check"
    QTest::addColumn<quint32>("written");

    QTest::newRow("HD, CT1 from a file") << "GeneralSettings" << 1 << "HD"
                                         << "2.01" << 24 << 100u << "CT1LineEdit"
                                         << "200" << 200u;
    QTest::newRow("HD, CT1 emptied") << "GeneralSettings" << 1 << "HD"
                                     << "2.01" << 24 << 100u << "CT1LineEdit"
                                     << "" << 100u;
    QTest::newRow("HD, PT1 letters") << "GeneralSettings" << 1 << "HD"
                                     << "2.01" << 26 << 4000u << "PT1LineEdit"
                                     << "x" << 4000u;
    QTest::newRow("HD, wiring 2 to 3LN") << "GeneralSettings02" << 0 << "HD"
                                         << "2.01" << 23 << 2u << "LN3RadioButton"
                                         << "check" << 0u;
    // On 0x000F, index 1 of Ep_imp replaces bits 0 and 1 with 1, giving 0x000D. Ep_exp's bits hold
    // 3, which has no item, and stay as read.
    QTest::newRow("English, Ep_imp Plus beside an Ep_exp without an item")
        << "GeneralSettings" << 0 << "HF"
        << "2.01" << 6 << 0x000Fu << "EpImpCombiDefinitionComboBox"
        << "#1" << 0x000Du;
    QTest::newRow("English, Eq_Combi2 Q1 Plus") << "GeneralSettings" << 0 << "HD"
                                                << "2.01" << 8 << 0x00FFu << "EqCombi2Q1ComboBox"
                                                << "#1" << 0x00FDu;
    // Index 1 of the line side writes 0x00AA over the 0x0055 that was read.
    QTest::newRow("English, line side Downside") << "GeneralSettings" << 0 << "HD"
                                                 << "2.01" << 1 << 0x0055u << "lineSideComboBox"
                                                 << "#1" << 0x00AAu;
    QTest::newRow("HF Chinese, line side without an item")
        << "GeneralSettings02" << 1 << "HF"
        << "2.01" << 1 << 0x0055u << "lineSideComboBox"
        << "#-1" << 0x0055u;
    QTest::newRow("HF 2.00, seal component to the cover")
        << "GeneralSettings" << 1 << "HF"
        << "2.00" << 31 << 7u << "sealMeterCoverRadioButton"
        << "check" << 0u;
    // Ep_exp takes bits 2 and 3, so index 1 on 0x000F gives 0x0007.
    QTest::newRow("small English, Ep_exp Plus")
        << "GeneralSettings02" << 0 << "HD"
        << "2.01" << 6 << 0x000Fu << "EpExpCombiDefinitionComboBox"
        << "#1" << 0x0007u;
}

// A field the form hides for this meter keeps what its widgets hold (what was read, or what a
// settings file set) and Update writes it; a widget holding nothing that can be written sends
// the word as read. A hidden field never refuses the update.
void TestGeneralSettings::hiddenFieldsWriteWhatTheyHold()
{
    QFETCH(QString, page);
    QFETCH(int, flag);
    QFETCH(QString, variant);
    QFETCH(QString, firmware);
    QFETCH(int, word);
    QFETCH(quint32, value);
    QFETCH(QString, widget);
    QFETCH(QString, input);
    QFETCH(quint32, written);
    displayModeFlag = flag;
    meterVariant = variant;
    firmwareVersion = firmware;
    const auto shown = makePage(page);
    shown->updateFieldVisibility();
    const auto setWords = [word](Words &words, quint32 v) {
        if (word == 26) {
            words[26] = quint16(v >> 16);
            words[27] = quint16(v);
        } else {
            words[word] = quint16(v);
        }
    };
    Words words = meterBlock();
    setWords(words, value);
    feed(*shown, 0x0200, words);
    QWidget *edited = shown->findChild<QWidget *>(widget);
    QVERIFY(edited);
    // The widget must be hidden, either itself or through a hidden parent group.
    QVERIFY(edited->isHidden() || !edited->isVisibleTo(shown.get()));
    if (auto *combo = qobject_cast<QComboBox *>(edited))
        combo->setCurrentIndex(input.mid(1).toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(edited))
        edit->setText(input);
    else
        qobject_cast<QAbstractButton *>(edited)->setChecked(true);

    QString error;
    const Words image = shown->formImage(&error);
    QCOMPARE(error, QString());
    // expected is the block as read with only the row's field changed.
    Words expected = words;
    setWords(expected, written);
    for (const BlockWrite &write : layoutOf(page).writes) {
        for (int i = write.firstWord; i < write.firstWord + write.count; ++i) {
            if (i != 19 && i != 20 && i != 21)
                QCOMPARE(image[i], expected[i]);
        }
    }
}

// sentAfter counts requests to the typed address once the answer is handled. With the address
// unchanged at 1 these are the five that follow the address write. deviceAddress moves only on an
// acknowledged change.
void TestGeneralSettings::addressWriteAnswers_data()
{
    QTest::addColumn<int>("address"); // the address typed; the meter is at 1
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("sentAfter"); // texts to the new address that go out afterwards
    QTest::addColumn<int>("deviceAddressAfter");

    QTest::newRow("changed, acknowledged") << 5 << "ack" << 5 << 5;
    QTest::newRow("changed, exception") << 5 << "exception" << 0 << 1;
    QTest::newRow("changed, no answer") << 5 << "none" << 0 << 1;
    QTest::newRow("unchanged, exception") << 1 << "exception" << 5 << 1;
    QTest::newRow("unchanged, no answer") << 1 << "none" << 5 << 1;
}

// The connection hands the address write out and follows its answer: a changed address holds
// the rest back until it is acknowledged; an unchanged one holds nothing back.
void TestGeneralSettings::addressWriteAnswers()
{
    QFETCH(int, address);
    QFETCH(QString, answer);
    QFETCH(int, sentAfter);
    QFETCH(int, deviceAddressAfter);
    // Takes the next query text the way the library does, by calling onQueryData with a buffer
    // sized for one query.
    const auto handOut = [] {
        char buffer[RTULINK_QUERY_TEXT_SIZE] = {};
        uint16_t length = 0;
        onQueryData(0, buffer, &length);
        return QString::fromLatin1(buffer, length);
    };
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    portConnected = true;
    page.updateButtonState();
    feed(page, 0x0200, meterBlock());
    feed(page, 0x0107, {0}); // open: Update waits for the seal status too
    child<QSpinBox>(page, "addressSpinBox")->setValue(address);
    {
        BoxAnswerer answerer;
        // The first answerer confirms the update and is gone before the address write is handed
        // out.
        child<QPushButton>(page, "updateDeviceButton")->click();
    }
    // A second answerer takes any box the answer raises.
    BoxAnswerer answerer;
    QCOMPARE(handOut(),
             QStringLiteral("01,10,02,00,00,01,02,00,%1").arg(address, 2, 16, QLatin1Char('0')));
    // The acknowledgement is the function 10 answer for the write at 0x0200; the exception carries
    // code 4.
    if (answer == QLatin1String("ack"))
        onF10Response(0, 1, 0x0200, 1);
    else if (answer == QLatin1String("exception"))
        onExceptionResponse(0, 1, 4);
    // Requests handed out by the library and requests still waiting in oneShotQueries are both
    // counted.
    QStringList after = {handOut()};
    after += oneShotQueries.texts();
    const QString prefix = QStringLiteral("%1,").arg(address, 2, 16, QLatin1Char('0'));
    QCOMPARE(after.filter(QRegularExpression("^" + prefix)).size(), sentAfter);
    QCOMPARE(deviceAddress, deviceAddressAfter);
    // A late acknowledgement of a refused write changes nothing.
    onF10Response(0, 1, 0x0200, 1);
    QCOMPARE(deviceAddress, deviceAddressAfter);
}

void TestGeneralSettings::fileRoundTrip_data()
{
    formsHoldEveryWidget_data();
}

void TestGeneralSettings::fileRoundTrip()
{
    QFETCH(QString, page);
    QTemporaryDir dir;
    const QString path = dir.filePath("round.conf");
    const auto saved = makePage(page);
    Words words = meterBlock();
    // Values away from the defaults (address 17, line side 0xAA, mixed display bits, wiring 1, the
    // seal button) make a key that fails to round-trip stand out against a fresh page.
    words[0] = 17;
    words[1] = 0xAA;
    words[20] = 0x5A5A;
    words[21] = 0x0F0F;
    words[23] = 1;
    words[31] = 1;
    feed(*saved, 0x0200, words);
    // With the flag switched to 0, the second feed fills the English set, so both sets carry bits
    // when saved.
    displayModeFlag = 0;
    feed(*saved, 0x0200, words); // both display-item sets filled
    // Texts go to the file unchecked, and loading does not parse them either.
    child<QLineEdit>(*saved, "PT2LineEdit")->setText("not checked on load");
    QCOMPARE(saved->writeSettingsFile(path), QString());

    const auto loaded = makePage(page);
    QCOMPARE(loaded->readSettingsFile(path), QString());
    QSettings file(path, QSettings::IniFormat);
    const GeneralSettingsLayout &layout = layoutOf(page);
    // The file holds exactly one group, with exactly the layout's keys. differingKeys compares the
    // widgets those keys name on the two pages.
    QCOMPARE(file.childGroups(), QStringList{"GeneralSettings"});
    file.beginGroup("GeneralSettings");
    QCOMPARE(file.childKeys().size(), qsizetype(layout.settingKeys.size()));
    QCOMPARE(differingKeys(*saved, *loaded, layout.settingKeys), QStringList());
}

// A file written by hand from the key table loads into the widgets it names.
void TestGeneralSettings::goldenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("golden.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Other]\nkeep=1\n\n[GeneralSettings]\n"
               "Address=12\n485Baudrate=4800\n485parity=2\nChoseofLineSide=1\n"
               "EpImpCombiDefinition=1\nEpExpCombiDefinition=2\nEqCombi1Q3=2\nEqCombi2Q2=1\n"
               "PulseEp=false\nPulseEq=true\nDmdComputeMode=2\nDmdComputePeriod=20\n"
               "DmdComputeSlidTime=5\nVARCalculationT=false\nVARCalculationG=true\n"
               "ConventionIEC=false\nConventionIEEE=true\nOptionsofSeals=true\n"
               "EpImpR1-4=true\nVAExp=true\nCurrentDate=true\nEp_netT14English=true\n"
               "Watt1-3English=true\nCurrentDateEnglish=true\n"
               "PrimarySide=false\nSecondarySide=true\n3LN=false\n2LL=true\n"
               "CT1=200\nCT2=1\nPT1=10000.0\nPT2=100.0\nSealMeterCover=false\nSealButton=true\n");
    file.close();
    // Index keys store combo indexes and ItemText keys store item texts: 485parity=2 selects "None
    // 2", and 485Baudrate=4800 selects the item whose text is 4800. Imp 1 and Exp 2 make
    // "=+Ep_imp-Ep_exp".
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    QCOMPARE(page.readSettingsFile(path), QString());
    QCOMPARE(child<QSpinBox>(page, "addressSpinBox")->value(), 12);
    QCOMPARE(text(page, "RS485BaudRateComboBox"), QStringLiteral("4800"));
    QCOMPARE(text(page, "RS485ParityComboBox"), QStringLiteral("None 2"));
    QCOMPARE(text(page, "lineSideComboBox"), QStringLiteral("Downside"));
    QCOMPARE(text(page, "ImpExpLabel"), QStringLiteral("=+Ep_imp-Ep_exp"));
    QCOMPARE(text(page, "EqCombi1DLabel"), QStringLiteral("=-Q3"));
    QCOMPARE(text(page, "EqCombi2DLabel"), QStringLiteral("=+Q2"));
    QVERIFY(checked(page, "EqEnergyPulseRadioButton"));
    QVERIFY(child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    QCOMPARE(child<QSpinBox>(page, "dmdComputePeriodSpinBox")->value(), 20);
    QCOMPARE(child<QSpinBox>(page, "dmdComputeSlidingTimeSpinBox")->value(), 5);
    QVERIFY(checked(page, "VARCalculationMethod2RadioButton"));
    QVERIFY(checked(page, "IEEERadioButton"));
    QVERIFY(checked(page, "deviceClockTouRelatedCheckBox"));
    // Chinese keys and English keys, the latter with an English suffix, each check boxes of their
    // own set only.
    QCOMPARE(checkedItems(page, Orvex7100::generalSettingsLayout().scanSets[0]),
             QStringList({"EpImpR14heckBox", "VAExpCheckBox", "curDateCheckBox"}));
    QCOMPARE(checkedItems(page, Orvex7100::generalSettingsLayout().scanSets[1]),
             QStringList({"Ep_netT14CheckBox", "Watt13ECheckBox", "curDateECheckBox"}));
    QVERIFY(checked(page, "secondarySideRadioButton"));
    QVERIFY(checked(page, "LL2RadioButton"));
    QCOMPARE(text(page, "CT1LineEdit"), QStringLiteral("200"));
    QCOMPARE(text(page, "PT1LineEdit"), QStringLiteral("10000.0"));
    QVERIFY(checked(page, "sealButtonRadioButton"));

    // Saved again, the file keeps the other group.
    QCOMPARE(page.writeSettingsFile(path), QString());
    QSettings again(path, QSettings::IniFormat);
    // The rewrite keeps the other group's key and writes 485Baudrate back as the item text.
    QCOMPARE(again.value("Other/keep").toString(), QStringLiteral("1"));
    QCOMPARE(again.value("GeneralSettings/485Baudrate").toString(), QStringLiteral("4800"));
}

// The small page's file lacks several keys of the full page. After loading it, those fields do not
// keep what the full page read: Eq_combi1 Q1 shows Inaction, the sub-interval box is disabled, and
// the VAR method and TOU box change.
void TestGeneralSettings::smallPageFileOnFullPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small.conf");
    GeneralSettings02 small(Orvex7100::generalSettings02Layout());
    feed(small, 0x0200, meterBlock());
    QCOMPARE(small.writeSettingsFile(path), QString());

    GeneralSettings full(Orvex7100::generalSettingsLayout());
    Words words = meterBlock();
    words[7] = 0x0055;
    words[10] = 2;
    words[13] = 1;
    words[15] = 1;
    feed(full, 0x0200, words);
    QCOMPARE(full.readSettingsFile(path), QString());
    QCOMPARE(text(full, "EqCombi1Q1ComboBox"), QStringLiteral("Inaction"));
    QVERIFY(checked(full, "EpEnergyPulseRadioButton"));
    QCOMPARE(text(full, "dmdComputeModeComboBox"), QStringLiteral("Sliding Window"));
    QCOMPARE(child<QSpinBox>(full, "dmdComputePeriodSpinBox")->value(), 15);
    QVERIFY(!child<QSpinBox>(full, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    QVERIFY(checked(full, "VARCalculationMethod1RadioButton"));
    QVERIFY(!checked(full, "deviceClockTouRelatedCheckBox"));
    QCOMPARE(text(full, "CT1LineEdit"), QStringLiteral("100"));
    // Keys both pages store load as the small page saved them from meterBlock: CT1 100 and 9600
    // Bd.
    QCOMPARE(text(full, "RS485BaudRateComboBox"), QStringLiteral("9600"));
    // The small page's English items are the full page's under other names.
    QVERIFY(!checked(full, "Watt13ECheckBox"));
}

namespace {
// The 31 keys both general settings pages store, written out here (not taken from the pages'
// own tables): key, kind, widget on GeneralSettings, widget on GeneralSettings02, and a value other
// than the key's default (radio pairs: the second button of the pair checked).
struct SharedKey
{
    const char *key;
    // kind decides how a value is set and read: a spin box value, a combo index, a combo item
    // text, a button's checked state, or a line edit's text.
    SettingKind kind;
    const char *fullWidget;
    const char *smallWidget;
    const char *value;
};
// Several English boxes have different names on the two pages, e.g. Watt13ECheckBox and
// watt13CheckBox. In a radio pair the first entry holds false and the second true.
const SharedKey sharedKeys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "addressSpinBox", "42"},
    {"485Baudrate", SettingKind::ItemText, "RS485BaudRateComboBox", "RS485BaudRateComboBox",
     "4800"},
    {"485parity", SettingKind::Index, "RS485ParityComboBox", "RS485ParityComboBox", "2"},
    {"ChoseofLineSide", SettingKind::Index, "lineSideComboBox", "lineSideComboBox", "1"},
    {"EpImpCombiDefinition", SettingKind::Index, "EpImpCombiDefinitionComboBox",
     "EpImpCombiDefinitionComboBox", "2"},
    {"EpExpCombiDefinition", SettingKind::Index, "EpExpCombiDefinitionComboBox",
     "EpExpCombiDefinitionComboBox", "1"},
    {"EpImp", SettingKind::Flag, "EpImpCheckBox", "EpImpCheckBox", "true"},
    {"EpExp", SettingKind::Flag, "EpExpCheckBox", "EpExpCheckBox", "true"},
    {"Volts1-3N", SettingKind::Flag, "Volts13NCheckBox", "Volts13NCheckBox", "true"},
    {"I1-3A", SettingKind::Flag, "I13ACheckBox", "I13ACheckBox", "true"},
    {"WattTotal", SettingKind::Flag, "WattTCheckBox", "WattTCheckBox", "true"},
    {"WattSplit-phase", SettingKind::Flag, "WattSplitPhaseCheckBox", "WattSplitPhaseCheckBox",
     "true"},
    {"Frequency", SettingKind::Flag, "frequencyCheckBox", "frequencyCheckBox", "true"},
    {"Ep_netEnglish", SettingKind::Flag, "Ep_netCheckBox", "Ep_netCheckBox", "true"},
    {"Ep_impEnglish", SettingKind::Flag, "Ep_impCheckBox", "Ep_impCheckBox", "true"},
    {"Ep_expEnglish", SettingKind::Flag, "Ep_expCheckBox", "Ep_expCheckBox", "true"},
    {"Volts1-3NEnglish", SettingKind::Flag, "Volts13NECheckBox", "volts13CheckBox", "true"},
    {"I1-3AEnglish", SettingKind::Flag, "I13AECheckBox", "I13CheckBox", "true"},
    {"WattTotalEnglish", SettingKind::Flag, "WattTECheckBox", "watt_totalCheckBox", "true"},
    {"Watt1-3English", SettingKind::Flag, "Watt13ECheckBox", "watt13CheckBox", "true"},
    {"FrequencyEnglish", SettingKind::Flag, "frequeryECheckBox", "frequencyECheckBox", "true"},
    {"PrimarySide", SettingKind::Flag, "PrimarySideRadioButton", "primarySideRadioButton", "false"},
    {"SecondarySide", SettingKind::Flag, "secondarySideRadioButton", "secondarySideRadioButton",
     "true"},
    {"3LN", SettingKind::Flag, "LN3RadioButton", "LN3RadioButton", "false"},
    {"2LL", SettingKind::Flag, "LL2RadioButton", "LL2RadioButton", "true"},
    {"CT1", SettingKind::Text, "CT1LineEdit", "CT1LineEdit", "123"},
    {"CT2", SettingKind::Text, "CT2LineEdit", "CT2LineEdit", "5"},
    {"PT1", SettingKind::Text, "PT1LineEdit", "PT1LineEdit", "380.5"},
    {"PT2", SettingKind::Text, "PT2LineEdit", "PT2LineEdit", "110.0"},
    {"SealMeterCover", SettingKind::Flag, "sealMeterCoverRadioButton", "sealMeterCoverRadioButton",
     "false"},
    {"SealButton", SettingKind::Flag, "sealButtonRadioButton", "sealButtonRadioButton", "true"},
};
} // namespace

void TestGeneralSettings::sharedKeysBetweenFullAndSmall_data()
{
    QTest::addColumn<bool>("smallSaves");
    QTest::newRow("full page's file on the small page") << false;
    QTest::newRow("small page's file on the full page") << true;
}

// A file saved by one page holds every shared key under its name, and the other page loads
// each into its widget.
void TestGeneralSettings::sharedKeysBetweenFullAndSmall()
{
    QFETCH(bool, smallSaves);
    GeneralSettings full(Orvex7100::generalSettingsLayout());
    GeneralSettings02 small(Orvex7100::generalSettings02Layout());
    // static_cast gives either page as the shared base, so one loop sets whichever page saves.
    GeneralSettingsPage &source = smallSaves ? static_cast<GeneralSettingsPage &>(small) : full;
    GeneralSettingsPage &target = smallSaves ? static_cast<GeneralSettingsPage &>(full) : small;
    const auto widgetOf = [](const SharedKey &key, bool onSmall) {
        return QLatin1String(onSmall ? key.smallWidget : key.fullWidget);
    };
    for (const SharedKey &key : sharedKeys) {
        auto *widget = source.findChild<QWidget *>(widgetOf(key, smallSaves));
        QVERIFY2(widget, key.key);
        const QString value = QLatin1String(key.value);
        switch (key.kind) {
        case SettingKind::Number:
            static_cast<QSpinBox *>(widget)->setValue(value.toInt());
            break;
        case SettingKind::Index:
            static_cast<QComboBox *>(widget)->setCurrentIndex(value.toInt());
            break;
        case SettingKind::ItemText:
            static_cast<QComboBox *>(widget)->setCurrentText(value);
            break;
        case SettingKind::Flag:
            // Only true is set: a radio button listed as false becomes unchecked when its partner,
            // later in the table, is checked.
            if (value == QLatin1String("true"))
                static_cast<QAbstractButton *>(widget)->setChecked(true);
            break;
        case SettingKind::Text:
            static_cast<QLineEdit *>(widget)->setText(value);
            break;
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.conf");
    QCOMPARE(source.writeSettingsFile(path), QString());
    {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("GeneralSettings"));
        // Each key is compared as key=value, so a failure names the key.
        for (const SharedKey &key : sharedKeys)
            QCOMPARE(QLatin1String(key.key) + QLatin1Char('=') +
                         file.value(QLatin1String(key.key)).toString(),
                     QLatin1String(key.key) + QLatin1Char('=') + QLatin1String(key.value));
    }

    QCOMPARE(target.readSettingsFile(path), QString());
    // The loading page must show every value in its own widget for the same key.
    for (const SharedKey &key : sharedKeys) {
        auto *widget = target.findChild<QWidget *>(widgetOf(key, !smallSaves));
        QVERIFY2(widget, key.key);
        QString loaded;
        switch (key.kind) {
        case SettingKind::Number:
            loaded = QString::number(static_cast<QSpinBox *>(widget)->value());
            break;
        case SettingKind::Index:
            loaded = QString::number(static_cast<QComboBox *>(widget)->currentIndex());
            break;
        case SettingKind::ItemText:
            loaded = static_cast<QComboBox *>(widget)->currentText();
            break;
        case SettingKind::Flag:
            loaded = static_cast<QAbstractButton *>(widget)->isChecked() ? QStringLiteral("true")
                                                                         : QStringLiteral("false");
            break;
        case SettingKind::Text:
            loaded = static_cast<QLineEdit *>(widget)->text();
            break;
        }
        QCOMPARE(QLatin1String(key.key) + QLatin1Char('=') + loaded,
                 QLatin1String(key.key) + QLatin1Char('=') + QLatin1String(key.value));
    }
}

// A file without the GeneralSettings group is refused with an error text and leaves the form as it
// was, both image and texts.
void TestGeneralSettings::fileWithoutGroupRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("other.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[TOUSettings]\nSeason=1\n");
    file.close();
    GeneralSettings page(Orvex7100::generalSettingsLayout());
    feed(page, 0x0200, meterBlock());
    const Words before = page.formImage(nullptr);
    QVERIFY(!page.readSettingsFile(path).isEmpty());
    QCOMPARE(page.formImage(nullptr), before);
    QCOMPARE(text(page, "CT1LineEdit"), QStringLiteral("100"));
}

void TestGeneralSettings::unwritablePathReported()
{
    QTemporaryDir dir;
    // Tests may run as root: a path through a plain file cannot be written by anyone.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = dir.filePath("plain/x.conf");
    GeneralSettings02 page(Orvex7100::generalSettings02Layout());
    // writeSettingsFile returns an error text, and empty means it wrote. Here it reports the
    // failure and creates nothing.
    QVERIFY(!page.writeSettingsFile(path).isEmpty());

    QVERIFY(!QFileInfo(path).exists());
}

// Starts the simulator and the utility on a fresh program directory (the connection at
// 9600 Bd, the meter's own rate), connects and opens the general settings page.
GeneralSettingsPage *TestGeneralSettings::openPage(MeterSimProcess &meter, const QStringList &args)
{
    // The directory lives in the test object, so it outlasts this call until the next openPage
    // replaces it.
    dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid() || !meter.start(args))
        return nullptr;
    {
        // Closing the scope destroys QSettings, which writes the file before the window reads it.
        QSettings config(dir->filePath("Appconfig.user"), QSettings::IniFormat);
        config.setValue("TestLink/Baudrate", 9600);
    }
    setProgramDirectory(dir->path());
    // RTULINK_COM1 points the library's first port at the simulator's pseudo-terminal.
    qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());
    // modelIndex stays 0 until the meter is identified, and the wait below needs it nonzero.
    modelIndex = 0;
    window = std::make_unique<MainWindow>();
    // While the window starts, any modal dialog with an okButton is accepted.
    ModalAnswerer answerer([](QWidget *modal) {
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    });
    window->show();
    if (!QTest::qWaitFor([] { return portConnected && modelIndex != 0; }, patience::eventMs))
        return nullptr;
    // The identification may still replace the shown page: ask until the page stays.
    const bool opened = QTest::qWaitFor(
        [this] {
            // modelIndex 2 uses the small page; any other value uses the full page.
            const int kind =
                modelIndex == 2 ? Orvex7100::GeneralSettings02 : Orvex7100::GeneralSettings;
            if (window->shownPageKind() == kind && window->pendingPageKind == 0)
                return true;
            // The page is requested only when no page change is pending, so a request is never
            // stacked on one under way.
            if (window->pendingPageKind == 0)
                window->on_actionGeneralSettings_triggered();
            return false;
        },
        patience::eventMs);
    if (!opened)
        return nullptr;
    auto *page = qobject_cast<GeneralSettingsPage *>(window->shownPage());
    // Update opens once the block has been read.
    if (!page ||
        !QTest::qWaitFor(
            [page] { return child<QPushButton>(*page, "updateDeviceButton")->isEnabled(); },
            longWait))
        return nullptr;
    return page;
}

// Disconnects and waits until the port is closed, then destroys the window before stopping the
// simulator it talks to, and finally clears the environment and the program directory.
void TestGeneralSettings::closeWindow(MeterSimProcess &meter)
{
    window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    window.reset();
    meter.stop();
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
}

// --set hr:REG=VALUE gives the simulator a register value. 0x0214 and 0x0215 are words 20 and 21,
// and 0x0217 is word 23, the wiring.
void TestGeneralSettings::unchangedUpdateWritesTheBlockBack_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QStringList>("items"); // words the meter holds: display items the page
                                            // can show, fields the form hides

    const QStringList full = {"hr:0x0214=0x3803", "hr:0x0215=0x0022"};
    QTest::newRow("7103 Chinese HF 3LN") << "7103" << 1 << "F" << 0 << full;
    QTest::newRow("7103 English HF 2LL") << "7103" << 0 << "F" << 1 << full;
    QTest::newRow("7104 Chinese HD 2LL") << "7104" << 1 << "D" << 1 << full;
    QTest::newRow("7103 English HD 3LN") << "7103" << 0 << "D" << 0 << full;
    QTest::newRow("7102 Chinese HF 2LL")
        << "7102" << 1 << "F" << 1 << QStringList{"hr:0x0214=0x380A", "hr:0x0215=0x0020"};
    QTest::newRow("7101 English HD 3LN")
        << "7101" << 0 << "D" << 0 << QStringList{"hr:0x0214=0x802A", "hr:0x0215=0x0207"};
    // Combination words with a field value the hidden groups have no item for (the form
    // checks test the HD rows whose CT and PT words the simulated meter would refuse).
    const QStringList noItem = {"hr:0x0206=0x0003", "hr:0x0207=0x0003", "hr:0x0208=0x0030"};
    QTest::newRow("7103 English HF, combinations without items")
        << "7103" << 0 << "F" << 0 << full + noItem;
    QTest::newRow("7101 English HD, combination without items")
        << "7101" << 0 << "D" << 0
        << QStringList{"hr:0x0214=0x802A", "hr:0x0215=0x0207", "hr:0x0206=0x0003"};
}

void TestGeneralSettings::unchangedUpdateWritesTheBlockBack()
{
    QFETCH(QString, model);
    QFETCH(int, display);
    QFETCH(QString, variant);
    QFETCH(int, wiring);
    QFETCH(QStringList, items);
    MeterSimProcess meter;
    QStringList args = {
        "--model",   model,   "--display", QString::number(display),
        "--variant", variant, "--set",     QStringLiteral("hr:0x0217=%1").arg(wiring)};
    for (const QString &item : items)
        args << "--set" << item;
    GeneralSettingsPage *page = openPage(meter, args);
    QVERIFY(page);
    const Words before = meterWords(meter);
    QCOMPARE(before.size(), 32);

    const qsizetype requestsBefore = writesAndBlockReads(meter).size();
    BoxAnswerer answerer;
    PRESS_WHEN_ENABLED(child<QPushButton>(*page, "updateDeviceButton"));
    // Five writes and the read-back, all answered.
    QTRY_COMPARE_WITH_TIMEOUT(writesAndBlockReads(meter).size(), requestsBefore + 6,
                              patience::eventMs);
    // oneShotQueries empties once every queued request has gone out.
    QTRY_COMPARE_WITH_TIMEOUT(oneShotQueries, QStringList(), patience::eventMs);
    // Only the send confirmation appears, with no refusal.
    QCOMPARE(answerer.texts,
             QStringList{"Are you sure you want to send these parameters to the device?"});
    // An unchanged form leaves the meter's 32 words unchanged.
    QCOMPARE(meterWords(meter), before);
    closeWindow(meter);
}

void TestGeneralSettings::oddValuesGoBackAsRead_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("variant"); // "F" shows CT and PT, "D" the line side
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QStringList>("values"); // what the meter holds beyond the form's hints

    // Register 0x0200 + n is word n: 0x0206 Ep_combi, 0x020A demand mode, 0x020B period, 0x0201
    // line side, 0x0218 CT1, 0x021C PT2, 0x021F seal component. 0x0218 is set twice.
    const QStringList odd = {"hr:0x0206=0x0003", "hr:0x020A=7", "hr:0x020B=40", "hr:0x0201=0x0055",
                             "hr:0x0218=0",      "hr:0x021C=0", "hr:0x021F=7",  "hr:0x0218=60000"};
    QTest::newRow("7103 HF unsealed") << "7103"
                                      << "F" << false << odd;
    QTest::newRow("7103 HF sealed") << "7103"
                                    << "F" << true << odd;
    QTest::newRow("7104 HD unsealed") << "7104"
                                      << "D" << false << odd;
    QTest::newRow("7102 HF unsealed") << "7102"
                                      << "F" << false << odd;
}

// Update with nothing edited sends back every word it writes as the meter holds it, values
// outside the tool-tip ranges and codes without an item included; the meter judges them.
void TestGeneralSettings::oddValuesGoBackAsRead()
{
    QFETCH(QString, model);
    QFETCH(QString, variant);
    QFETCH(bool, sealed);
    QFETCH(QStringList, values);
    MeterSimProcess meter;
    QStringList args = {"--model", model, "--display", "1", "--variant", variant};
    // 0x0107 = 10 starts the meter sealed.
    if (sealed)
        args << "--set"
             << "hr:0x0107=10";
    for (const QString &value : values)
        args << "--set" << value;
    GeneralSettingsPage *page = openPage(meter, args);
    QVERIFY(page);
    // Waits until the page has read the seal status it will write under.
    QTRY_COMPARE_WITH_TIMEOUT(page->sealed, sealed, longWait);
    const Words before = meterWords(meter);
    QCOMPARE(before.size(), 32);

    const qsizetype requestsBefore = writesAndBlockReads(meter).size();
    BoxAnswerer answerer;
    PRESS_WHEN_ENABLED(child<QPushButton>(*page, "updateDeviceButton"));
    QTRY_COMPARE_WITH_TIMEOUT(writesAndBlockReads(meter).size(), requestsBefore + 6, longWait);
    QVERIFY(
        answerer.texts.contains("Are you sure you want to send these parameters to the device?"));
    // No box may mention invalid: nothing is refused.
    QVERIFY(!answerer.texts.join(QLatin1Char('\n')).contains("invalid"));

    const QMap<int, quint16> written = writtenWords(writesAndBlockReads(meter).mid(requestsBefore));
    QVERIFY(!written.isEmpty());
    for (auto it = written.begin(); it != written.end(); ++it) {
        const int word = it.key();
        if (word == 19 || word == 20 || word == 21)
            continue; // the clear command and the display items
        // Word 5 goes out as 0; every other word goes out as read.
        const quint16 expected = word == 5 ? 0 : before.at(word);
        QVERIFY2(it.value() == expected, qPrintable(QStringLiteral("word %1 written %2, read %3")
                                                        .arg(word)
                                                        .arg(it.value())
                                                        .arg(before.at(word))));
    }
    // Under seal the serial write carries two words.
    QCOMPARE(written.contains(6), !sealed);
    closeWindow(meter);
}

void TestGeneralSettings::addressAndBaudChange()
{
    MeterSimProcess meter;
    GeneralSettingsPage *page = openPage(meter, {"--model", "7103"});
    QVERIFY(page);
    // Address 5, 19200 Bd and parity item "None 2" (index 2) go out in one update.
    child<QSpinBox>(*page, "addressSpinBox")->setValue(5);
    child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText("19200");
    child<QComboBox>(*page, "RS485ParityComboBox")->setCurrentText("None 2");
    const qsizetype requestsBefore = writesAndBlockReads(meter).size();
    BoxAnswerer answerer;
    PRESS_WHEN_ENABLED(child<QPushButton>(*page, "updateDeviceButton"));
    // An edit made before the acknowledgements arrive does not move the library.
    child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText("4800");
    child<QComboBox>(*page, "RS485ParityComboBox")->setCurrentText("Odd");
    QTRY_COMPARE_WITH_TIMEOUT(writesAndBlockReads(meter).size(), requestsBefore + 6,
                              patience::eventMs);

    const QStringList sent = writesAndBlockReads(meter).mid(requestsBefore);
    // The second head writes words 3 and 4 from 0x0203: 4B,00 is 19200 and 00,02 is parity index
    // 2.
    const QStringList heads = {"01 10 02 00 00 01 02 00 05 ", "05 10 02 03 00 0D 1A 4B 00 00 02 ",
                               "05 10 02 13 00 0A 14 ",       "05 10 02 01 00 01 02 00 00 ",
                               "05 10 02 1F 00 01 02 00 00 ", "05 03 02 00 00 20 "};
    for (qsizetype i = 0; i < heads.size(); ++i)
        QVERIFY2(sent.at(i).startsWith(heads.at(i)), qPrintable(sent.at(i)));
    // The utility follows the meter: its address, and the line settings that were written.
    QCOMPARE(deviceAddress, 5);
    // The library follows the written values, 19200 Bd, parity 0 and two stop bits, not the edits
    // made after the press.
    const RtulinkApi *api = rtulinkApi();
    QCOMPARE(api->GetBaudrate(rtulinkHandle), 19200);
    QCOMPARE(api->GetParity(rtulinkHandle), 0u);
    QCOMPARE(api->GetStopBits(rtulinkHandle), 2u);
    // The read-back answered from the new address at the new speed.
    QTRY_COMPARE_WITH_TIMEOUT(oneShotQueries, QStringList(), patience::eventMs);
    // The page's polling, one register at 0x0210, now goes to address 05.
    QTRY_VERIFY_WITH_TIMEOUT(
        !meter.requests().filter(QRegularExpression("^05 03 02 10 00 01 ")).isEmpty(),
        patience::eventMs);
    QCOMPARE(meterWords(meter).mid(3, 2), (Words{19200, 2}));
    QCOMPARE(child<QSpinBox>(*page, "addressSpinBox")->value(), 5);
    QCOMPARE(text(*page, "RS485BaudRateComboBox"), QStringLiteral("19200"));
    // The simulator logs nothing received at another speed.
    QVERIFY(meter.requests().filter(QRegularExpression("other speed")).isEmpty());
    closeWindow(meter);
}

void TestGeneralSettings::unansweredAddressWriteStopsTheRest_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told"); // what the box says first

    // The no-answer box adds where the meter may answer now, at address 9; a refusal does not.
    const QString notTaken =
        "The meter did not acknowledge the address. The other parameters were not sent!";
    QTest::newRow("no answer") << "noanswer"
                               << notTaken + " It may answer at address 9 now: to reach it "
                                             "there, enter 9 in Connection Settings.";
    QTest::newRow("refused") << "exception:2" << notTaken;
}

// A changed address the meter does not acknowledge stops the rest of the update; the one box
// says where the meter may answer now and what was not written.
void TestGeneralSettings::unansweredAddressWriteStopsTheRest()
{
    QFETCH(QString, fault);
    QFETCH(QString, told);
    MeterSimProcess meter;
    GeneralSettingsPage *page = openPage(meter, {"--model", "7103"});
    QVERIFY(page);
    child<QSpinBox>(*page, "addressSpinBox")->setValue(9);
    // From the confirmation on, the meter answers nothing.
    BoxAnswerer answerer([&meter, fault] {
        QCOMPARE(meter.command("fault " + fault + " 100000"), QStringLiteral("OK"));
    });
    PRESS_WHEN_ENABLED(child<QPushButton>(*page, "updateDeviceButton"));
    // Two boxes appear: the confirmation and the report.
    QTRY_VERIFY_WITH_TIMEOUT(answerer.texts.size() == 2, longWait);
    const QStringList box = answerer.texts.at(1).split(QLatin1Char('\n'));
    QCOMPARE(box.value(0), told);
    QCOMPARE(box.mid(1),
             (QStringList{"", "The meter did not acknowledge these writes:",
                          QStringLiteral("Meter Address (register 0x0200): %1")
                              .arg(fault == "noanswer" ? "no answer, the meter may have taken it"
                                                       : "refused by the meter"),
                          "Meter Baud Rate, Meter Parity, Ep_combi Definition, Eq_Combi1 (Demand) "
                          "Definition, Eq_Combi2 (Demand) Definition, Energy Pulse Output, Demand, "
                          "VAR Calculation Method, VAR/PF Convention, Non-Standard Seal Options of "
                          "Seals (registers 0x0203-0x020F): not sent",
                          "Clear Meter Data, Display Scan Parameters, Measurement Side, Wiring "
                          "Method, CT1, CT2, PT1, PT2 (registers 0x0213-0x021C): not sent",
                          "Choice of Line Side (register 0x0201): not sent",
                          "Seal Component (register 0x021F): not sent"}));
    // With the fault cleared, the page polls again: still at address 1, nothing to 09, and the
    // address write sent exactly once.
    QCOMPARE(meter.command("fault none"), QStringLiteral("OK"));
    const qsizetype seen = meter.requests().size();
    QTRY_VERIFY_WITH_TIMEOUT(meter.requests().size() > seen + 2, patience::eventMs);
    QCOMPARE(deviceAddress, 1);
    QCOMPARE(meter.requests().filter(QRegularExpression("^09 ")), QStringList());
    QCOMPARE(meter.requests().filter(QRegularExpression("^01 10 02 00 00 01 02 00 09 ")).size(), 1);
    QCOMPARE(oneShotQueries, QStringList());
    QCOMPARE(answerer.texts.size(), 2);
    closeWindow(meter);
}

// The update outlives its page: the rest follows the acknowledgement of the new address, and
// the library follows the new line settings, though another page is shown by then.
void TestGeneralSettings::addressChangeOutlivesThePage()
{
    MeterSimProcess meter;
    GeneralSettingsPage *page = openPage(meter, {"--model", "7103"});
    QVERIFY(page);
    child<QSpinBox>(*page, "addressSpinBox")->setValue(5);
    child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText("19200");
    child<QComboBox>(*page, "RS485ParityComboBox")->setCurrentText("None 2");
    const qsizetype requestsBefore = writesAndBlockReads(meter).size();
    {
        BoxAnswerer answerer;
        PRESS_WHEN_ENABLED(child<QPushButton>(*page, "updateDeviceButton"));
    }
    // The update keeps going after another page is shown.
    window->on_actionRealTimeMetering_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter),
                              patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(writesAndBlockReads(meter).size(), requestsBefore + 6,
                              patience::eventMs);
    const QStringList sent = writesAndBlockReads(meter).mid(requestsBefore);
    QVERIFY2(sent.at(0).startsWith("01 10 02 00 00 01 02 00 05 "), qPrintable(sent.at(0)));
    for (qsizetype i = 1; i < sent.size(); ++i)
        QVERIFY2(sent.at(i).startsWith("05 "), qPrintable(sent.at(i)));
    QCOMPARE(deviceAddress, 5);
    const RtulinkApi *api = rtulinkApi();
    QCOMPARE(api->GetBaudrate(rtulinkHandle), 19200);
    QCOMPARE(api->GetParity(rtulinkHandle), 0u);
    QCOMPARE(api->GetStopBits(rtulinkHandle), 2u);
    QCOMPARE(meterWords(meter).mid(3, 2), (Words{19200, 2}));
    // The shown page polls the meter at its new address and speed.
    const qsizetype seen = meter.requests().size();
    QTRY_VERIFY_WITH_TIMEOUT(
        !meter.requests().mid(seen).filter(QRegularExpression("^05 03 ")).isEmpty(),
        patience::eventMs);
    closeWindow(meter);
}

void TestGeneralSettings::password()
{
    MeterSimProcess meter;
    GeneralSettingsPage *page = openPage(meter, {"--model", "7102"});
    QVERIFY(page);
    // Model 7102 starts at Low authority.
    QTRY_COMPARE_WITH_TIMEOUT(text(*page, "currentAuthorityLabel"), QStringLiteral("Low"),
                              patience::eventMs);
    // enter returns a handler that types the password and clicks OK. Modals without a password
    // field are left alone.
    const auto enter = [](const QString &password) {
        return [password](QWidget *modal) {
            if (auto *edit = modal->findChild<QLineEdit *>("inputPasswordEdit")) {
                edit->setText(password);
                modal->findChild<QPushButton *>("okButton")->click();
            }
        };
    };
    // Wrong: the meter refuses with exception 4.
    {
        ModalAnswerer dialog(enter("1111"));
        PRESS_WHEN_ENABLED(child<QPushButton>(*page, "upgradePermissionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.answered, 1, patience::eventMs);
    }
    // The refusal box comes after the dialog closes and is caught by its own answerer.
    BoxSeen refusal;
    {
        ModalAnswerer box(recordAndClose(&refusal));
        QTRY_COMPARE_WITH_TIMEOUT(box.answered, 1, patience::eventMs);
    }
    QCOMPARE(refusal.text, QStringLiteral("Parameters are over limit.Writing failed!"));
    QCOMPARE(text(*page, "currentAuthorityLabel"), QStringLiteral("Low"));
    // The TXD line never shows the password.
    QVERIFY(!window->txdLabel->text().contains("04 57"));

    // Changed, then the new one is right.
    {
        // 1234 is accepted as the current password, so afterwards 4321 is the one that raises the
        // authority.
        ModalAnswerer dialog([](QWidget *modal) {
            modal->findChild<QLineEdit *>("currentPasswordEdit")->setText("1234");
            modal->findChild<QLineEdit *>("newPasswordEdit")->setText("4321");
            modal->findChild<QLineEdit *>("confirmPasswordEdit")->setText("4321");
            modal->findChild<QPushButton *>("okButton")->click();
        });
        PRESS_WHEN_ENABLED(child<QPushButton>(*page, "changePasswordButton"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.answered, 1, patience::eventMs);
    }
    BoxSeen changed;
    {
        ModalAnswerer box(recordAndClose(&changed));
        QTRY_COMPARE_WITH_TIMEOUT(box.answered, 1, patience::eventMs);
    }
    QCOMPARE(changed.title, QStringLiteral("Success"));
    QCOMPARE(changed.text, QStringLiteral("The password is changed!"));
    {
        ModalAnswerer dialog(enter("4321"));
        PRESS_WHEN_ENABLED(child<QPushButton>(*page, "upgradePermissionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.answered, 1, patience::eventMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(text(*page, "currentAuthorityLabel"), QStringLiteral("High"),
                              patience::eventMs);
    QCOMPARE(enteredPassword, 0); // forgotten once queued
    BoxSeen already;
    {
        ModalAnswerer box(recordAndClose(&already));
        PRESS_WHEN_ENABLED(child<QPushButton>(*page, "upgradePermissionButton"));
        QTRY_COMPARE_WITH_TIMEOUT(box.answered, 1, patience::eventMs);
    }
    // At High, asking to upgrade again only says so.
    QCOMPARE(already.text, QStringLiteral("It is already High Authority!"));
    closeWindow(meter);
}

QTEST_MAIN(TestGeneralSettings)
#include "tst_generalsettings.moc"
