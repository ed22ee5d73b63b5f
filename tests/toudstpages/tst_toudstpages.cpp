// The time-of-use and daylight-saving pages on one utility's forms. This program is built once
// per utility (TOUDST_UTILITY names the row of the table below) with that utility's page table,
// forms and main window: the pages come from the utility's own page table, so they carry its
// seal registers. Checked: every widget the shared logic needs is on the forms, the forms' own
// texts and start values, the seal rule of the meter series, the daylight-saving block order
// against the form's order, Update only once the blocks it writes have been read, what the
// shared pages refuse, one round trip of each page against the simulated meter, an Update
// without edits of a meter holding what the widgets cannot show, the meter's own plan check,
// a write the meter refuses named in the box, and a settings file of the Orvex 7100 that loads
// and saves back unchanged.
#include "dstsettingspage.h"
#include "mainwindow.h"
#include "modalsequence.h"
#include "pagetable.h"
#include "pressing.h"
#include "querywatch.h"
#include "rtulinkbinding.h"
#include "tousettingspage.h"
#include "utilitytest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace {

constexpr int longWait = patience::eventMs;

// What differs between the utilities' pages and meters.
struct UtilityRow
{
    const char *meterModel; // metersim --model
    const char *modelText;
    int dstKind;
    int touKind;
    quint16 sealStatus;
    quint16 sealOptions;
    bool onlyBitZeroSeals; // only the option "Device Clock + TOU Related" seals these pages
    QSize touSize;
    QSize dstSize;
    // The time-of-use page's; the daylight-saving page has " Update Device ".
    const char *updateText;
    const char *dstDescription;
    int adjustStart;            // start value of the four time-adjustment spin boxes
    bool enableTouFirstInChain; // the time-of-use chain starts at the TOU switch, no weekend combo
    bool meterChecksPlan;       // the meter sets the TOU error words after a write
};

const UtilityRow utilities[] = {
    {.meterModel = "7103",
     .modelText = "Orvex 7103",
     .dstKind = 7,
     .touKind = 8,
     .sealStatus = 0x0107,
     .sealOptions = 0x020F,
     .onlyBitZeroSeals = false,
     .touSize = {670, 1287},
     .dstSize = {744, 435},
     .updateText = "  Update Device ",
     .dstDescription = "Daylight Saving Time Settings",
     .adjustStart = 60,
     .enableTouFirstInChain = false,
     .meterChecksPlan = false},
    {.meterModel = "5103",
     .modelText = "Orvex 5103",
     .dstKind = 9,
     .touKind = 10,
     .sealStatus = 0x0107,
     .sealOptions = 0x020F,
     .onlyBitZeroSeals = false,
     .touSize = {664, 1289},
     .dstSize = {758, 435},
     .updateText = " Update Device ",
     .dstDescription = " Daylight Saving Time Settings",
     .adjustStart = 1,
     .enableTouFirstInChain = true,
     .meterChecksPlan = true},
    {.meterModel = "7203",
     .modelText = "Orvex 7203",
     .dstKind = 7,
     .touKind = 8,
     .sealStatus = 0x0101,
     .sealOptions = 0x0209,
     .onlyBitZeroSeals = true,
     .touSize = {670, 1287},
     .dstSize = {744, 435},
     .updateText = "  Update Device ",
     .dstDescription = "Daylight Saving Time Settings",
     .adjustStart = 60,
     .enableTouFirstInChain = false,
     .meterChecksPlan = false},
};

const UtilityRow &utility = utilities[TOUDST_UTILITY];

using Words = QList<quint16>;
using RegisterWords = QMap<int, int>; // register -> word

// A daylight-saving block of format 2 (March 2nd Sunday to November 1st Sunday) with a
// format 1 rule from March 30 to October 31.
const Words dstBlock = {1, 1, 3, 30, 2, 0,  60, 10, 31, 3, 0, 60,
                        3, 0, 2, 2,  0, 60, 11, 0,  1,  2, 0, 60};

// The blocks the time-of-use page writes, with the counts at their largest: every row in use.
const QList<QPair<quint16, Words>> touBlocks = {
    {0x0402, {14, 8, 14, 4, 0x3E, 1, 30, 1, 0, 1, 0, 1}},
    {0x0420, Words(42, 1)},
    {0x044A, Words(84, 0)},
    {0x049E, Words(84, 0)},
    {0x04F2, Words(84, 0)},
    {0x0546, Words(84, 0)},
    {0x059A, Words(90, 1)},
};

const QString touGroup = QStringLiteral("TOUSettings");
const QString dstGroup = QStringLiteral("DaylightSTsettings");

// The request as the simulator logs it.
QString logged(const QString &queryText)
{
    return queryText.split(QLatin1Char(',')).join(QLatin1Char(' '));
}

} // namespace

class TestTouDstPages : public UtilityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formsBind_data();
    void formsBind();
    void touFormChain();
    void initialReads_data();
    void initialReads();
    void saveProposesName_data();
    void saveProposesName();
    void sealRule_data();
    void sealRule();
    void dstOrderTrap();
    void updateOnlyAfterTheBlocks_data();
    void updateOnlyAfterTheBlocks();
    void refusalsHold_data();
    void refusalsHold();
    void settingsFileOfTheOrvex7100_data();
    void settingsFileOfTheOrvex7100();
    void fileWithoutTheGroupRefused_data();
    void fileWithoutTheGroupRefused();

    void roundTripOnTheMeter_data();
    void roundTripOnTheMeter();
    void unchangedUpdateOnTheMeter_data();
    void unchangedUpdateOnTheMeter();
    void meterChecksThePlan();
    void refusedWriteNamed_data();
    void refusedWriteNamed();

private:
    MeterPage *makePage(int kind);
    template <class W> W *widget(const char *name) const
    {
        return page->findChild<W *>(QLatin1String(name));
    }
    void feed(quint16 start, const Words &words)
    {
        page->handleF03Response(start, words.constData(), quint16(words.size()));
    }
    // The blocks the page writes, as a meter answers them, and (withSeal) the seal registers of
    // a meter that is not sealed.
    void feedBlocks(int kind, bool withSeal = true)
    {
        if (withSeal) {
            feed(utility.sealStatus, {0});
            feed(utility.sealOptions, {0});
        }
        if (kind == utility.dstKind) {
            feed(0x0350, dstBlock);
            return;
        }
        for (const auto &[start, words] : touBlocks)
            feed(start, words);
    }
    // Clicks the button, answers the boxes in turn and returns what was queued.
    QStringList clickAndAnswer(const char *button, std::deque<ModalSequence::Action> answers);
    void openOnMeter(int kind, const QStringList &setup);
    QList<int> registers(int address, int count);

    std::unique_ptr<MeterPage> ownPage;
    MeterPage *page = nullptr;
    std::unique_ptr<MainWindow> window;
};

void TestTouDstPages::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestTouDstPages::init()
{
    QVERIFY(openProgramDirectory());
    deviceAddress = 1;
    deviceModel = QLatin1String(utility.modelText);
    portConnected = true; // the pages on their own act as if connected
    disconnectPending = false;
    TouSettingsPage::meterErrorFlags = {0, 0};
}

void TestTouDstPages::cleanup()
{
    ownPage.reset();
    page = nullptr;
    if (window)
        window->close();
    window.reset();
    closeRig();
    portConnected = false;
}

MeterPage *TestTouDstPages::makePage(int kind)
{
    // Built as the main window builds it, from the utility's page table.
    ownPage.reset(TOUDST_NAMESPACE::profile().pages.value(kind)());
    page = ownPage.get();
    return page;
}

QStringList TestTouDstPages::clickAndAnswer(const char *button,
                                            std::deque<ModalSequence::Action> answers)
{
    const qsizetype before = oneShotQueries.size();
    ModalSequence sequence(std::move(answers));
    widget<QPushButton>(button)->click();
    return oneShotQueries.texts().mid(before);
}

// --- the pages on their own ----------------------------------------------------------------

void TestTouDstPages::formsBind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("time of use") << utility.touKind;
    QTest::newRow("daylight saving") << utility.dstKind;
}

void TestTouDstPages::formsBind()
{
    QFETCH(int, kind);
    makePage(kind);
    QVERIFY(page);
    QVERIFY2(page->missingWidgets().isEmpty(),
             qPrintable(page->missingWidgets().join(QStringLiteral(", "))));
    QCOMPARE(page->windowTitle(), QStringLiteral("Form"));
    if (kind == utility.touKind) {
        QVERIFY(qobject_cast<TouSettingsPage *>(page));
        QCOMPARE(page->objectName(), QStringLiteral("TOUSettings"));
        QCOMPARE(page->accessibleDescription(), QStringLiteral("Time-of-Use Settings"));
        QCOMPARE(page->size(), utility.touSize);
        QCOMPARE(widget<QPushButton>("updateButton")->text(), QLatin1String(utility.updateText));
        QCOMPARE(widget<QPushButton>("restoreButton")->text(),
                 QStringLiteral(" Restore to Defaults "));
        // Every table shown and every row enabled before the first answer.
        QVERIFY(widget<QWidget>("TOUSch8GroupBox")->isVisibleTo(page));
        QVERIFY(widget<QLineEdit>("TOUSch814LineEdit")->isEnabled());
        QVERIFY(widget<QLineEdit>("holidaySet30LineEdit")->isEnabled());
        QCOMPARE(widget<QLineEdit>("TOUSch81LineEdit")->placeholderText(),
                 QStringLiteral("HH:MM,T"));
        QCOMPARE(widget<QLineEdit>("TOUSch82LineEdit")->placeholderText(), QString());
    } else {
        QVERIFY(qobject_cast<DstSettingsPage *>(page));
        QCOMPARE(page->objectName(), QStringLiteral("DaylightSavingTimeSettings"));
        QCOMPARE(page->accessibleDescription(), QLatin1String(utility.dstDescription));
        QCOMPARE(page->size(), utility.dstSize);
        QCOMPARE(widget<QPushButton>("updateButton")->text(), QStringLiteral(" Update Device "));
        for (const char *name : {"format1SAdjustSpinBox", "format1EAdjustSpinBox",
                                 "format2SAdjustSpinBox", "format2EAdjustSpinBox"})
            QCOMPARE(widget<QSpinBox>(name)->value(), utility.adjustStart);
        QVERIFY(widget<QWidget>("format1GroupBox")->isEnabled());
        QVERIFY(!widget<QWidget>("format2GroupBox")->isEnabled());
    }
}

void TestTouDstPages::touFormChain()
{
    makePage(utility.touKind);
    QStringList expected;
    if (utility.enableTouFirstInChain)
        expected << "enableTOUCheckBox";
    for (int s = 1; s <= 8; ++s)
        for (int n = 1; n <= 14; ++n)
            expected << QStringLiteral("TOUSch%1%2LineEdit").arg(s).arg(n);
    expected << "holidayNumSpinBox";
    for (int k = 1; k <= 30; ++k)
        expected << QStringLiteral("holidaySet%1LineEdit").arg(k);
    if (!utility.enableTouFirstInChain)
        expected << "weekendSchComboBox";
    expected << "MonCheckBox"
             << "TueCheckBox"
             << "WedCheckBox"
             << "ThuCheckBox"
             << "seasonNumSpinBox";
    for (int k = 1; k <= 14; ++k)
        expected << QStringLiteral("seasonSet%1LineEdit").arg(k);
    expected << "restoreButton"
             << "saveButton"
             << "loadButton"
             << "updateButton";
    QCOMPARE(focusOrder(page, expected), expected);
}

void TestTouDstPages::initialReads_data()
{
    const QString status =
        QStringLiteral("01,03") + wordToQueryBytes(utility.sealStatus) + QStringLiteral(",00,01");
    const QString options =
        QStringLiteral("01,03") + wordToQueryBytes(utility.sealOptions) + QStringLiteral(",00,01");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("reads");
    QTest::newRow("time of use") << utility.touKind
                                 << QStringList{status,
                                                options,
                                                "01,03,04,00,00,02",
                                                "01,03,04,02,00,0C",
                                                "01,03,04,20,00,2A",
                                                "01,03,04,4A,00,54",
                                                "01,03,04,9E,00,54",
                                                "01,03,04,F2,00,54",
                                                "01,03,05,46,00,54",
                                                "01,03,05,9A,00,5A"};
    QTest::newRow("daylight saving")
        << utility.dstKind << QStringList{"01,03,03,50,00,18", status, options};
}

void TestTouDstPages::initialReads()
{
    QFETCH(int, kind);
    QFETCH(QStringList, reads);
    makePage(kind);
    page->sendInitialQuery();
    QCOMPARE(oneShotQueries.texts(), reads);
    // Nothing polled.
    pollingQuery.clear();
    page->setPollingQuery();
    QCOMPARE(pollingQuery, QString());
}

void TestTouDstPages::saveProposesName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    const QString model = QLatin1String(utility.modelText);
    QTest::newRow("time of use") << utility.touKind << model + " Time-of-Use Settings";
    QTest::newRow("daylight saving")
        << utility.dstKind << model + " " + QLatin1String(utility.dstDescription);
}

void TestTouDstPages::saveProposesName()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    makePage(kind);
    QString proposed;
    ModalSequence sequence({[&proposed](QWidget *modal) {
        if (auto *field = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            proposed = field->text();
        static_cast<QDialog *>(modal)->reject();
    }});
    widget<QPushButton>("saveButton")->click();
    QCOMPARE(sequence.answered, 1);
    QCOMPARE(proposed, name);
}

void TestTouDstPages::sealRule_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("timeOfUse");
    QTest::addColumn<int>("status"); // -1: no answer yet
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("refused"); // else written, once both seal answers are in
    struct Case
    {
        const char *name;
        int status, options;
        bool refusedOnBitZero, refusedOnAnyBit;
    };
    const Case cases[] = {
        {"sealed, options 1", 10, 1, true, true},
        {"sealed, options 6", 10, 6, false, true},
        {"open, all options", 9, 0xFFFF, false, false},
        {"sealed, no options", 10, 0, false, false},
        {"no answers yet", -1, -1, false, false},
        {"sealed, options not yet read", 10, -1, false, false},
        {"options 1, status not yet read", -1, 1, false, false},
    };
    const struct
    {
        const char *name, *button;
        bool timeOfUse;
    } actions[] = {{"TOU update", "updateButton", true},
                   {"TOU restore", "restoreButton", true},
                   {"DST update", "updateButton", false}};
    for (const auto &action : actions)
        for (const Case &c : cases)
            QTest::addRow("%s: %s", action.name, c.name)
                << QString::fromLatin1(action.button) << action.timeOfUse << c.status << c.options
                << (utility.onlyBitZeroSeals ? c.refusedOnBitZero : c.refusedOnAnyBit);
}

void TestTouDstPages::sealRule()
{
    QFETCH(QString, button);
    QFETCH(bool, timeOfUse);
    QFETCH(int, status);
    QFETCH(int, options);
    QFETCH(bool, refused);
    makePage(timeOfUse ? utility.touKind : utility.dstKind);
    feedBlocks(timeOfUse ? utility.touKind : utility.dstKind, false);
    if (status >= 0)
        feed(utility.sealStatus, {quint16(status)});
    if (options >= 0)
        feed(utility.sealOptions, {quint16(options)});
    // Until both seal answers are in the seal rule cannot be applied: nothing may be written.
    auto *pressed = page->findChild<QPushButton *>(button);
    QCOMPARE(pressed->isEnabled(), status >= 0 && options >= 0);
    if (!pressed->isEnabled())
        return;
    BoxSeen refusal;
    ModalSequence sequence({press(QMessageBox::Yes), press(QMessageBox::Ok, &refusal)});
    page->findChild<QPushButton *>(button)->click();
    QCOMPARE(oneShotQueries.isEmpty(), refused);
    QCOMPARE(sequence.answered, refused ? 2 : 1);
    if (refused)
        QCOMPARE(refusal.text,
                 timeOfUse
                     ? QStringLiteral("TOU can't be set under seal status!")
                     : QStringLiteral("Daylight Saving Time can't be set under seal status!"));
}

void TestTouDstPages::dstOrderTrap()
{
    auto *dst = static_cast<DstSettingsPage *>(makePage(utility.dstKind));
    // The form runs month, week of the month, weekday; the block month, weekday, week.
    const QStringList formOrder = {"format2SMonthComboBox", "format2SthComboBox",
                                   "format2SWeekComboBox",  "format2EMonthComboBox",
                                   "format2EthComboBox",    "format2EWeekComboBox"};
    QCOMPARE(focusOrder(page, formOrder), formOrder);
    widget<QComboBox>("format2SMonthComboBox")->setCurrentIndex(2);  // March
    widget<QComboBox>("format2SthComboBox")->setCurrentIndex(1);     // 2nd
    widget<QComboBox>("format2SWeekComboBox")->setCurrentIndex(5);   // Friday
    widget<QComboBox>("format2EMonthComboBox")->setCurrentIndex(10); // November
    widget<QComboBox>("format2EthComboBox")->setCurrentIndex(4);     // 5th
    widget<QComboBox>("format2EWeekComboBox")->setCurrentIndex(1);   // Monday
    Words words = dst->formWords();
    QCOMPARE(words.mid(12, 3), (Words{3, 5, 2}));
    QCOMPARE(words.mid(18, 3), (Words{11, 1, 5}));

    // And back: weekday 3 and week 4 land in their own boxes.
    words[13] = 3;
    words[14] = 4;
    feed(0x0350, words);
    QCOMPARE(widget<QComboBox>("format2SWeekComboBox")->currentText(), QStringLiteral("Wednesday"));
    QCOMPARE(widget<QComboBox>("format2SthComboBox")->currentText(), QStringLiteral("4th"));
}

void TestTouDstPages::updateOnlyAfterTheBlocks_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("time of use") << utility.touKind;
    QTest::newRow("daylight saving") << utility.dstKind;
}

// Before its blocks are read the page holds its start values, which must never reach the
// meter; a new connection waits for its own answers.
void TestTouDstPages::updateOnlyAfterTheBlocks()
{
    QFETCH(int, kind);
    makePage(kind);
    auto *update = widget<QPushButton>("updateButton");
    QVERIFY(!update->isEnabled());
    if (kind == utility.touKind)
        QVERIFY(!widget<QPushButton>("restoreButton")->isEnabled());
    // The seal answers first: alone they do not make the form the meter's.
    feed(utility.sealStatus, {0});
    feed(utility.sealOptions, {0});
    QVERIFY(!update->isEnabled());
    if (kind == utility.touKind) {
        // Restore writes nothing of the form: the seal answers are all it waits for.
        QVERIFY(widget<QPushButton>("restoreButton")->isEnabled());
        for (qsizetype b = 0; b < touBlocks.size(); ++b) {
            QVERIFY(!update->isEnabled());
            feed(touBlocks[b].first, touBlocks[b].second);
        }
    } else {
        feed(0x0350, dstBlock.mid(1)); // another count is not the block
        QVERIFY(!update->isEnabled());
        feed(0x0350, dstBlock);
    }
    QVERIFY(update->isEnabled());
    page->sendInitialQuery();
    QVERIFY(!update->isEnabled());
    oneShotQueries.clear();
    QVERIFY(clickAndAnswer("updateButton", {press(QMessageBox::Yes)}).isEmpty());
    feedBlocks(kind);
    QCOMPARE(clickAndAnswer("updateButton", {press(QMessageBox::Yes)}).size(),
             kind == utility.touKind ? 15 : 2);
}

void TestTouDstPages::refusalsHold_data()
{
    QTest::addColumn<QString>("widgetName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("segment without a tariff")
        << "TOUSch37LineEdit"
        << "08:30"
        << "TOU Schedule #3, segment 7: \"08:30\" is not a valid setting (HH:MM,T: three whole "
           "numbers, each 0-65535); nothing was sent.";
    QTest::newRow("holiday with a letter") << "holidaySet30LineEdit"
                                           << "12-31,x"
                                           << "Holiday 30: \"12-31,x\" is not a valid setting "
                                              "(MM-DD,S: three whole numbers, each 0-65535); "
                                              "nothing was sent.";
}

// Only text that no word can hold is refused; the daylight-saving page has none.
void TestTouDstPages::refusalsHold()
{
    QFETCH(QString, widgetName);
    QFETCH(QString, text);
    QFETCH(QString, message);
    makePage(utility.touKind);
    feedBlocks(utility.touKind);
    page->findChild<QLineEdit *>(widgetName)->setText(text);
    BoxSeen refusal;
    QVERIFY(
        clickAndAnswer("updateButton", {press(QMessageBox::Yes), press(QMessageBox::Ok, &refusal)})
            .isEmpty());
    QCOMPARE(refusal.text, message);
}

void TestTouDstPages::settingsFileOfTheOrvex7100_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("keys");
    QTest::newRow("time of use") << utility.touKind << touGroup << 175;
    QTest::newRow("daylight saving") << utility.dstKind << dstGroup << 24;
}

void TestTouDstPages::settingsFileOfTheOrvex7100()
{
    QFETCH(int, kind);
    QFETCH(QString, group);
    QFETCH(int, keys);
    // Written by the Orvex 7100's pages: the same groups and keys for every utility.
    const QString fixture = QFINDTESTDATA("orvex7100-settings.conf");
    QVERIFY(!fixture.isEmpty());
    makePage(kind);
    SettingsForm &form = kind == utility.touKind
                             ? static_cast<TouSettingsPage *>(page)->settingsForm()
                             : static_cast<DstSettingsPage *>(page)->settingsForm();
    QCOMPARE(form.load(fixture), QString());
    const QString saved = dir->filePath(QStringLiteral("again.conf"));
    QCOMPARE(form.save(saved), QString());

    QSettings original(fixture, QSettings::IniFormat);
    QSettings again(saved, QSettings::IniFormat);
    original.beginGroup(group);
    again.beginGroup(group);
    QCOMPARE(again.childKeys().size(), keys);
    QCOMPARE(again.childKeys(), original.childKeys());
    for (const QString &key : original.childKeys())
        QCOMPARE(again.value(key).toString() + QLatin1Char('=') + key,
                 original.value(key).toString() + QLatin1Char('=') + key);
}

void TestTouDstPages::fileWithoutTheGroupRefused_data()
{
    settingsFileOfTheOrvex7100_data();
}

void TestTouDstPages::fileWithoutTheGroupRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, group);
    makePage(kind);
    SettingsForm &form = kind == utility.touKind
                             ? static_cast<TouSettingsPage *>(page)->settingsForm()
                             : static_cast<DstSettingsPage *>(page)->settingsForm();
    const QString path = dir->filePath(QStringLiteral("other.conf"));
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("GeneralSettings/DeviceAddress"), 5);
    }
    const SettingValues before = form.values();
    const QString reason = form.load(path);
    QVERIFY2(reason.contains(group), qPrintable(reason));
    QCOMPARE(form.values(), before);
}

// --- against the simulated meter -----------------------------------------------------------

void TestTouDstPages::openOnMeter(int kind, const QStringList &setup)
{
    ownPage.reset();
    portConnected = false;
    QVERIFY(startMeter({"--model", QLatin1String(utility.meterModel)}));
    for (const QString &command : setup)
        QCOMPARE(meter->command(command), QStringLiteral("OK"));
    // A short query interval: these pages queue a few dozen one-shot queries.
    QSettings(appConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("TestLink/QueryInterval"), 40);
    window = std::make_unique<MainWindow>();
    ModalAnswerer answerer([](QWidget *modal) {
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    });
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(portConnected && deviceModel == QLatin1String(utility.modelText) &&
                                 window->shownPageKind() != 0 && window->pendingPageKind == 0,
                             patience::eventMs);
    window
        ->findChild<QAction *>(kind == utility.touKind ? QStringLiteral("actionTOUSettings")
                                                       : QStringLiteral("actionDaylightSTSettings"))
        ->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, patience::eventMs);
    page = window->shownPage();
    QVERIFY(
        window->pageLabel->text().endsWith(QStringLiteral(": ") + page->accessibleDescription()));
    // The reads are done when the last one has been asked for and its answer shown: the
    // holidays on the time-of-use page; on the daylight-saving page the block comes first.
    const bool timeOfUse = kind == utility.touKind;
    const QString lastRead =
        timeOfUse ? QStringLiteral("01 03 05 9A 00 5A")
                  : logged(QStringLiteral("01,03") + wordToQueryBytes(utility.sealOptions) +
                           QStringLiteral(",00,01"));
    // Update is enabled once every read it needs has been answered.
    auto *update = widget<QPushButton>("updateButton");
    QVERIFY(waitUntilEnabled(update));
    QTRY_VERIFY_WITH_TIMEOUT(
        oneShotQueries.isEmpty() && !meter->requests().filter(lastRead).isEmpty() &&
            (!timeOfUse || !widget<QLineEdit>("holidaySet1LineEdit")->text().isEmpty()),
        patience::eventMs);
}

QList<int> TestTouDstPages::registers(int address, int count)
{
    const QString answer = meter->command(QStringLiteral("get hr %1 %2").arg(address).arg(count));
    QList<int> numbers;
    const QStringList fields = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < fields.size(); ++i)
        numbers.append(fields.at(i).toInt());
    return numbers;
}

void TestTouDstPages::roundTripOnTheMeter_data()
{
    QTest::addColumn<bool>("timeOfUse");
    QTest::addColumn<QString>("widgetName");
    QTest::addColumn<QString>("value"); // a text, or an index for a combo box
    QTest::addColumn<int>("first");     // the block the page writes
    QTest::addColumn<int>("count");
    QTest::addColumn<RegisterWords>("changed"); // the words after the write
    QTest::newRow("time of use: a segment")
        << true << "TOUSch12LineEdit"
        << "09:15,3" << 0x0402 << 0x05F4 - 0x0402
        << RegisterWords{{0x044D, 9}, {0x044E, 15}, {0x044F, 3}};
    QTest::newRow("daylight saving: the start weekday")
        << false << "format2SWeekComboBox"
        << "5" << 0x0350 << 24 << RegisterWords{{0x035D, 5}};
}

void TestTouDstPages::roundTripOnTheMeter()
{
    QFETCH(bool, timeOfUse);
    QFETCH(QString, widgetName);
    QFETCH(QString, value);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(RegisterWords, changed);
    openOnMeter(timeOfUse ? utility.touKind : utility.dstKind, {});
    if (QTest::currentTestFailed())
        return;
    QList<int> expected = registers(first, count);
    QCOMPARE(expected.size(), count);
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        expected[it.key() - first] = it.value();
    QWidget *edited = page->findChild<QWidget *>(widgetName);
    if (auto *edit = qobject_cast<QLineEdit *>(edited))
        edit->setText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(edited))
        combo->setCurrentIndex(value.toInt());
    const QString lastRead =
        timeOfUse ? QStringLiteral("01 03 05 9A 00 5A") : QStringLiteral("01 03 03 50 00 18");
    const qsizetype readsBefore = meter->requests().filter(lastRead).size();
    clickAndAnswer("updateButton", {press(QMessageBox::Yes)});
    QTRY_VERIFY_WITH_TIMEOUT(meter->requests().filter(lastRead).size() == readsBefore + 1 &&
                                 oneShotQueries.isEmpty(),
                             patience::eventMs);
    // Every other word went back as it was read.
    QCOMPARE(registers(first, count), expected);
    QCOMPARE(TouSettingsPage::meterErrorFlags, (std::array<quint16, 2>{0, 0}));
    if (auto *edit = qobject_cast<QLineEdit *>(edited))
        QCOMPARE(edit->text(), value);
}

void TestTouDstPages::unchangedUpdateOnTheMeter_data()
{
    QTest::addColumn<bool>("timeOfUse");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("first"); // the block the page writes
    QTest::addColumn<int>("count");
    // Month, day and adjust 0 have no item or lie below the spin boxes' ranges.
    QTest::newRow("daylight saving: format 1 unused, all zero")
        << false << QStringList{"set hr 0x0351 1 0 0 0 0 0 0 0 0 0 0"} << 0x0350 << 24;
    QTest::newRow("daylight saving: format 2 unused, all zero")
        << false << QStringList{"set hr 0x0351 0", "set hr 0x035C 0 0 0 0 0 0 0 0 0 0 0 0"}
        << 0x0350 << 24;
    // Billing day 0, hour 30, TOU on as 2, a tariff source no radio button stands for and a
    // fixed tariff the combo box does not list.
    QTest::newRow("time of use: parameters beyond the widgets")
        << true << QStringList{"set hr 0x0409 0 30 2 2 7"} << 0x0402 << 12;
}

// A meter holding what the widgets cannot show: Update with nothing edited sends every word as
// it was read.
void TestTouDstPages::unchangedUpdateOnTheMeter()
{
    QFETCH(bool, timeOfUse);
    QFETCH(QStringList, setup);
    QFETCH(int, first);
    QFETCH(int, count);
    openOnMeter(timeOfUse ? utility.touKind : utility.dstKind, setup);
    if (QTest::currentTestFailed())
        return;
    const QList<int> before = registers(first, count);
    QCOMPARE(before.size(), count);
    QString write = QStringLiteral("01 10 %1 %2 00 %3 %4")
                        .arg(first >> 8, 2, 16, QLatin1Char('0'))
                        .arg(first & 0xFF, 2, 16, QLatin1Char('0'))
                        .arg(count, 2, 16, QLatin1Char('0'))
                        .arg(2 * count, 2, 16, QLatin1Char('0'));
    for (const int word : before)
        write += QStringLiteral(" %1 %2")
                     .arg(word >> 8, 2, 16, QLatin1Char('0'))
                     .arg(word & 0xFF, 2, 16, QLatin1Char('0'));
    write = write.toUpper();
    const QString lastRead =
        timeOfUse ? QStringLiteral("01 03 05 9A 00 5A") : QStringLiteral("01 03 03 50 00 18");
    const qsizetype readsBefore = meter->requests().filter(lastRead).size();
    QVERIFY(!clickAndAnswer("updateButton", {press(QMessageBox::Yes)}).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(meter->requests().filter(lastRead).size() == readsBefore + 1 &&
                                 oneShotQueries.isEmpty(),
                             longWait);
    QCOMPARE(meter->requests().filter(write).size(), 1);
    QCOMPARE(registers(first, count), before);
}

void TestTouDstPages::meterChecksThePlan()
{
    if (!utility.meterChecksPlan)
        QSKIP("this meter leaves its TOU error words to whoever sets them");
    openOnMeter(utility.touKind, {});
    if (QTest::currentTestFailed())
        return;
    // Schedule 1 runs 00:00, 08:00, 12:00, 18:30: 07:00 third breaks the order; the second
    // season starting on the first one's date too.
    widget<QLineEdit>("TOUSch13LineEdit")->setText(QStringLiteral("07:00,1"));
    widget<QLineEdit>("seasonSet2LineEdit")->setText(QStringLiteral("01-01,2"));
    BoxSeen box;
    ModalSequence sequence({press(QMessageBox::Yes), press(QMessageBox::Ok, &box)});
    widget<QPushButton>("updateButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(sequence.answered, 2, patience::eventMs);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Season setting error!\nTOU schedule # 1 setting error!\n"));
    QCOMPARE(registers(0x0400, 2), (QList<int>{0x10, 0x01}));

    // Restore puts the default plan back and the meter finds nothing wrong with it.
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty(), patience::eventMs);
    ModalSequence restore({press(QMessageBox::Yes)});
    PRESS_WHEN_ENABLED(widget<QPushButton>("restoreButton"));
    QTRY_COMPARE_WITH_TIMEOUT(widget<QLineEdit>("TOUSch13LineEdit")->text(),
                              QStringLiteral("12:00,1"), patience::eventMs);
    QCOMPARE(registers(0x0400, 2), (QList<int>{0, 0}));
}

void TestTouDstPages::refusedWriteNamed_data()
{
    QTest::addColumn<bool>("timeOfUse");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("write"); // the start of the write the meter refuses
    QTest::addColumn<QString>("line");  // what the box says of it
    QTest::newRow("time of use: a schedule block")
        << true << "updateButton"
        << "01,10,04,9E,"
        << "TOU Schedule #3, TOU Schedule #4 (registers 0x049E-0x04F1): refused by the meter";
    QTest::newRow("time of use: restore")
        << true << "restoreButton"
        << "01,10,04,0E,"
        << "Restore to Defaults (register 0x040E): refused by the meter";
    QTest::newRow("daylight saving")
        << false << "updateButton"
        << "01,10,03,50,"
        << "Daylight Saving Time Settings (registers 0x0350-0x0367): refused by the meter";
}

// A write the meter refuses: one box names it by what it carries, as the form calls it.
void TestTouDstPages::refusedWriteNamed()
{
    QFETCH(bool, timeOfUse);
    QFETCH(QString, button);
    QFETCH(QString, write);
    QFETCH(QString, line);
    openOnMeter(timeOfUse ? utility.touKind : utility.dstKind, {});
    if (QTest::currentTestFailed())
        return;
    bool commandFailed = false;
    QueryWatch watch([&](const QString &text) {
        if (text.startsWith(write))
            commandFailed = meter->command(QStringLiteral("fault exception:2 1")) != "OK";
    });
    BoxSeen box;
    ModalSequence sequence({press(QMessageBox::Yes), press(QMessageBox::Ok, &box)});
    PRESS_WHEN_ENABLED(widget<QPushButton>(button.toLatin1().constData()));
    QTRY_COMPARE_WITH_TIMEOUT(sequence.answered, 2, longWait);
    QVERIFY(!commandFailed);
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, "The meter did not acknowledge these writes:\n" + line);
}

QTEST_MAIN(TestTouDstPages)
#include "tst_toudstpages.moc"
