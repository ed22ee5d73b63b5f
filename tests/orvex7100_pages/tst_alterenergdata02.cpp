// The basic model's energy presetting dialog AlterEnergData02: pre-filled from the real-time
// page, the layout and tool tips by display and variant, the exact words it queues for "HF"
// and "HD" in both layouts, its refusals (out of range, empty, not a number, unknown
// variant), and one preset end to end against the simulated meter.
#include "alterenergdata02.h"
#include "comm.h"
#include "connectedwindow.h"
#include "patience.h"
#include "pressing.h"
#include "realtimemeter02.h"
#include "rtulinkbinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The wait passed to the connected window's start in the end-to-end preset, where the simulated
// meter must come up and be identified.
constexpr int longWait = patience::eventMs;

using Words = QList<quint16>;

// The Chinese display's edits (display 1), in write order: they go to registers 0x0900, 0x090A and
// 0x0914, as the queued words in writes_data show.
const QStringList threeEdits = {"EpCombiTotalEdit", "EpImpTotalEdit", "EpExpTotalEdit"};
// The English display's edits (display 0), in write order: 0x0900, 0x090A, 0x0914 and 0x091E.
const QStringList fourEdits = {"Ep_totalEdit", "Ep_netEdit", "Ep_impEdit", "Ep_expLineEdit"};

// Returns null when the dialog has no edit of that name; the tests use the result unchecked, so
// every name listed here must exist in the dialog.
QLineEdit *edit(const QDialog &dialog, const QString &name)
{
    return dialog.findChild<QLineEdit *>(name);
}

// A basic page whose energy labels show the page texts of one 0x0900 answer.
std::unique_ptr<RealTimeMeter02> pageWithEnergy(const Words &pairs)
{
    // Pads the given words with zeros to the 32 words of one answer at 0x0900 and drops any beyond
    // 32; each energy is a high and low word pair starting at words 0, 10, 20 and 30.
    auto page = std::make_unique<RealTimeMeter02>();
    Words words(32, 0);
    for (int i = 0; i < pairs.size() && i < 32; ++i)
        words[i] = pairs[i];
    // Fed as the answer to a read of 32 registers at 0x0900, so the page's energy labels fill as
    // they would from the meter.
    page->handleF03Response(0x0900, words.constData(), 32);
    return page;
}

} // namespace

class TestAlterEnergData02 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Each test starts from a reset shell state with the HF variant, because several tests change
    // the variant, the display and the queued queries.
    void init();

    void layoutAndPrefill_data();
    void layoutAndPrefill();
    void toolTips_data();
    void toolTips();
    void writes_data();
    void writes();
    void refusals_data();
    void refusals();
    void hiddenLayoutIgnored();
    void noAndCancelSendNothing();
    void presetOnMeter_data();
    void presetOnMeter();
};

void TestAlterEnergData02::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestAlterEnergData02::init()
{
    resetCommState();
    meterVariant = QStringLiteral("HF");
}

void TestAlterEnergData02::layoutAndPrefill_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("shownEdits");
    QTest::addColumn<QStringList>("hiddenEdits");
    // Display 1 shows the three edits and hides the four; display 0 does the reverse, so the
    // Chinese row also checks that the English edits are hidden.
    QTest::newRow("Chinese display") << 1 << threeEdits << fourEdits;
    QTest::newRow("English display") << 0 << fourEdits << threeEdits;
}

void TestAlterEnergData02::layoutAndPrefill()
{
    QFETCH(int, display);
    QFETCH(QStringList, shownEdits);
    QFETCH(QStringList, hiddenEdits);
    // Fill both layouts' labels of the page, then open the dialog in the display asked for.
    displayModeFlag = 1;
    // With HF's 0.1 kWh step, word 1 = 123 gives 12.3 kWh, word 11 = 456 gives 45.6 kWh and word
    // 21 = 789 gives 78.9 kWh on the Chinese labels.
    auto page = pageWithEnergy({0, 123, 0, 0, 0, 0,   0, 0, 0, 0, 0, 456, 0, 0, 0, 0,
                                0, 0,   0, 0, 0, 789, 0, 0, 0, 0, 0, 0,   0, 0, 0, 1000});
    // The second answer is read in the English display, so it fills only the English labels (11
    // becomes 1.1 kWh and so on) and the Chinese labels keep the first answer's values.
    displayModeFlag = 0;
    page->updateFieldVisibility();
    Words words(32, 0);
    words[1] = 11;
    words[11] = 22;
    words[21] = 33;
    words[31] = 44;
    page->handleF03Response(0x0900, words.constData(), 32);
    // The dialog is built only after this, so its layout follows the display asked for, while both
    // layouts' edits are pre-filled from the page.
    displayModeFlag = display;

    AlterEnergData02 dialog(page.get());
    QCOMPARE(dialog.parent(), page.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Initialize Energy"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    for (const QString &name : shownEdits)
        QVERIFY2(!edit(dialog, name)->isHidden(), qPrintable(name));
    for (const QString &name : hiddenEdits)
        QVERIFY2(edit(dialog, name)->isHidden(), qPrintable(name));
    // The pre-fill copies the label's text with its unit, so " kWh" stays in the edit and must be
    // accepted when written back.
    QCOMPARE(edit(dialog, "EpCombiTotalEdit")->text(), QStringLiteral("12.3 kWh"));
    QCOMPARE(edit(dialog, "EpImpTotalEdit")->text(), QStringLiteral("45.6 kWh"));
    QCOMPARE(edit(dialog, "EpExpTotalEdit")->text(), QStringLiteral("78.9 kWh"));
    QCOMPARE(edit(dialog, "Ep_totalEdit")->text(), QStringLiteral("1.1 kWh"));
    QCOMPARE(edit(dialog, "Ep_netEdit")->text(), QStringLiteral("2.2 kWh"));
    QCOMPARE(edit(dialog, "Ep_impEdit")->text(), QStringLiteral("3.3 kWh"));
    QCOMPARE(edit(dialog, "Ep_expLineEdit")->text(), QStringLiteral("4.4 kWh"));
    // The dialog's captions share names with the page's labels; the page's own stay apart.
    QCOMPARE(dialog.findChild<QLabel *>("Ep_impLabel")->text(),
             QStringLiteral("Consumed Active Energy "));
}

void TestAlterEnergData02::toolTips_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("unsignedTip");
    QTest::addColumn<QString>("combiTip");
    QTest::addColumn<QString>("netTip");
    // Each signed edit shows the range of its own layout, the hidden one too.
    const QString hfSigned = QStringLiteral("Range:-99999999.9~99999999.9");
    // In HD, the combined edit's signed range is narrower than the net edit's; in HF both signed
    // edits share ±99999999.9.
    const QString combiHd = QStringLiteral("Range:-799999.99~799999.99");
    const QString netHd = QStringLiteral("Range:-999999.99~999999.99");
    QTest::newRow("HF") << "HF" << 1 << "Range:0~99999999.9" << hfSigned << hfSigned;
    QTest::newRow("HD Chinese display") << "HD" << 1 << "Range:0~999999.99" << combiHd << netHd;
    QTest::newRow("HD English display") << "HD" << 0 << "Range:0~999999.99" << combiHd << netHd;
}

void TestAlterEnergData02::toolTips()
{
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(QString, unsignedTip);
    QFETCH(QString, combiTip);
    QFETCH(QString, netTip);
    meterVariant = variant;
    displayModeFlag = display;
    RealTimeMeter02 page;
    AlterEnergData02 dialog(&page);
    // The dialog reports no widget missing from its form, which the unchecked lookups through
    // edit() rely on.
    QCOMPARE(dialog.missingWidgets(), QStringList());
    // The five unsigned edits of both layouts all carry the variant's unsigned range.
    for (const char *name :
         {"EpImpTotalEdit", "EpExpTotalEdit", "Ep_totalEdit", "Ep_impEdit", "Ep_expLineEdit"})
        QCOMPARE(edit(dialog, name)->toolTip(), unsignedTip);
    QCOMPARE(edit(dialog, "EpCombiTotalEdit")->toolTip(), combiTip);
    QCOMPARE(edit(dialog, "Ep_netEdit")->toolTip(), netTip);
}

void TestAlterEnergData02::writes_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("texts"); // the shown edits, in write order
    QTest::addColumn<QStringList>("queued");

    // Each write is function 0x10 to address 1: the register, a count of 2, 4 bytes, then the
    // value in steps of the resolution, high word first; "1234.5 kWh" becomes 12345 = 0x3039.
    QTest::newRow("HF Chinese display, page texts")
        << "HF" << 1 << QStringList{"1234.5 kWh", "12.3 kWh", "0"}
        << QStringList{"01,10,09,00,00,02,04,00,00,30,39", "01,10,09,0A,00,02,04,00,00,00,7B",
                       "01,10,09,14,00,02,04,00,00,00,00"};
    // -99999999.9 becomes -999999999 = 0xC4653601, and 99999999.94 rounds to the limit 99999999.9
    // = 0x3B9AC9FF and is accepted.
    QTest::newRow("HF Chinese display, limits")
        << "HF" << 1 << QStringList{"-99999999.9", "99999999.9", "99999999.94"}
        << QStringList{"01,10,09,00,00,02,04,C4,65,36,01", "01,10,09,0A,00,02,04,3B,9A,C9,FF",
                       "01,10,09,14,00,02,04,3B,9A,C9,FF"};
    // -12.5 becomes -125 = 0xFFFFFF83, and -0.04 rounds to 0, so it passes even in an unsigned
    // edit.
    QTest::newRow("HF English display")
        << "HF" << 0 << QStringList{"0.1", "-12.5", "-0.04", "7"}
        << QStringList{"01,10,09,00,00,02,04,00,00,00,01", "01,10,09,0A,00,02,04,FF,FF,FF,83",
                       "01,10,09,14,00,02,04,00,00,00,00", "01,10,09,1E,00,02,04,00,00,00,46"};
    // HD writes in hundredths: -799999.99 becomes 0xFB3B4C01, 999999.99 becomes 0x05F5E0FF and
    // 0.005 becomes 1.
    QTest::newRow("HD Chinese display, signed limit")
        << "HD" << 1 << QStringList{"-799999.99", "999999.99", "0.005"}
        << QStringList{"01,10,09,00,00,02,04,FB,3B,4C,01", "01,10,09,0A,00,02,04,05,F5,E0,FF",
                       "01,10,09,14,00,02,04,00,00,00,01"};
    // The fourth English edit takes 0x091E; -0.004 rounds to 0 and is written as zero.
    QTest::newRow("HD English display, signed limit")
        << "HD" << 0 << QStringList{"1.23 kWh", "-999999.99", "999999.99", "-0.004"}
        << QStringList{"01,10,09,00,00,02,04,00,00,00,7B", "01,10,09,0A,00,02,04,FA,0A,1F,01",
                       "01,10,09,14,00,02,04,05,F5,E0,FF", "01,10,09,1E,00,02,04,00,00,00,00"};
}

void TestAlterEnergData02::writes()
{
    portConnected = true; // the dialogs write only while connected
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, queued);
    meterVariant = variant;
    displayModeFlag = display;
    deviceAddress = 1;
    RealTimeMeter02 page;
    AlterEnergData02 dialog(&page);
    const QStringList names = display ? threeEdits : fourEdits;
    for (int i = 0; i < names.size(); ++i)
        edit(dialog, names[i])->setText(texts[i]);
    // A query already queued stays first: the writes are appended after it.
    oneShotQueries = {QStringLiteral("waiting")};
    BoxAnswers boxes;
    dialog.findChild<QPushButton *>("okButton")->click();
    // A single Confirm box, answered by BoxAnswers' default; the writes are queued only after it.
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QCOMPARE(boxes.texts,
             QStringList{"Are you sure you want to initialize the energy data of meter?"});
    QCOMPARE(oneShotQueries, QStringList{"waiting"} + queued);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestAlterEnergData02::refusals_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("emptied");

    // 99999999.96 rounds to 100000000.0, one tenth above the unsigned HF limit.
    QTest::newRow("HF unsigned above the limit")
        << "HF" << 1 << QStringList{"1", "99999999.96", "2"} << QList<bool>{false, true, false};
    QTest::newRow("HF negative unsigned") << "HF" << 0 << QStringList{"-0.1", "1", "1", "1"}
                                          << QList<bool>{true, false, false, false};
    // -800000.00 is one hundredth below the combined edit's HD limit of -799999.99.
    QTest::newRow("HD one hundredth below the Chinese signed limit")
        << "HD" << 1 << QStringList{"-800000.00", "1", "1"} << QList<bool>{true, false, false};
    // -1000000 is one hundredth below the net edit's HD limit of -999999.99.
    QTest::newRow("HD English signed limit") << "HD" << 0 << QStringList{"1", "-1000000", "1", "1"}
                                             << QList<bool>{false, true, false, false};
    QTest::newRow("HD unsigned 1000000") << "HD" << 0 << QStringList{"1000000", "1", "1", "1"}
                                         << QList<bool>{true, false, false, false};
    // Values far beyond the range in either direction are refused like near ones and do not wrap.
    QTest::newRow("far beyond, both directions")
        << "HF" << 1 << QStringList{"-1e30", "99999999999999999999999", "1"}
        << QList<bool>{true, true, false};
    QTest::newRow("empty edit") << "HF" << 1 << QStringList{"", "1", "1"}
                                << QList<bool>{true, false, false};
    // A trailing unit alone, with no number before it, is refused like any other text.
    QTest::newRow("not a number") << "HF" << 0 << QStringList{"1", "abc", "1.2.3 kWh", " kWh"}
                                  << QList<bool>{false, true, true, true};
    // Three bad edits still raise a single Error box.
    QTest::newRow("three bad, one message")
        << "HF" << 0 << QStringList{"", "-1e12", "x", "5"} << QList<bool>{true, true, true, false};
    // With no known variant there is no resolution, so every edit is refused and emptied.
    QTest::newRow("variant unknown: no resolution to write in")
        << "XX" << 1 << QStringList{"1", "2", "3"} << QList<bool>{true, true, true};
}

void TestAlterEnergData02::refusals()
{
    portConnected = true; // the dialogs write only while connected
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, emptied);
    meterVariant = variant;
    displayModeFlag = display;
    RealTimeMeter02 page;
    AlterEnergData02 dialog(&page);
    dialog.show();
    const QStringList names = display ? threeEdits : fourEdits;
    for (int i = 0; i < names.size(); ++i)
        edit(dialog, names[i])->setText(texts[i]);
    BoxAnswers boxes;
    dialog.findChild<QPushButton *>("okButton")->click();
    // Validation runs only after Confirm is answered, so the Error box comes second.
    QCOMPARE(boxes.titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes.texts.value(1), QStringLiteral("Energy data out of range!"));
    // One bad edit stops all writes, including those of the valid edits.
    QVERIFY(oneShotQueries.isEmpty());
    // The dialog stays open with a Rejected result, so the user can correct the emptied edits.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Only the refused edits are emptied; the others keep their text.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(edit(dialog, names[i])->text(), emptied[i] ? QString() : texts[i]);
}

// Only the shown layout is read: the hidden English edits hold text that is not a number, yet
// nothing is refused and nothing goes to 0x091E.
void TestAlterEnergData02::hiddenLayoutIgnored()
{
    portConnected = true; // the dialogs write only while connected
    displayModeFlag = 1;
    RealTimeMeter02 page;
    AlterEnergData02 dialog(&page);
    for (const QString &name : fourEdits)
        edit(dialog, name)->setText(QStringLiteral("not a number"));
    for (const QString &name : threeEdits)
        edit(dialog, name)->setText(QStringLiteral("1"));
    BoxAnswers boxes;
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QCOMPARE(oneShotQueries.size(), 3);
    QVERIFY(oneShotQueries.texts().filter(QStringLiteral(",09,1E,")).isEmpty());
    for (const QString &name : fourEdits)
        QCOMPARE(edit(dialog, name)->text(), QStringLiteral("not a number"));
}

// Answering No at Confirm closes the dialog before any validation, so "-5" stays and no Error box
// follows; Cancel closes it without asking.
void TestAlterEnergData02::noAndCancelSendNothing()
{
    portConnected = true; // the dialogs write only while connected
    RealTimeMeter02 page;
    {
        AlterEnergData02 dialog(&page);
        dialog.show();
        edit(dialog, "Ep_totalEdit")->setText(QStringLiteral("-5")); // out of range
        BoxAnswers boxes(QMessageBox::No);
        dialog.findChild<QPushButton *>("okButton")->click();
        QCOMPARE(boxes.titles, QStringList{"Confirm"});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(edit(dialog, "Ep_totalEdit")->text(), QStringLiteral("-5"));
    }
    {
        AlterEnergData02 dialog(&page);
        dialog.show();
        BoxAnswers boxes;
        dialog.findChild<QPushButton *>("cancelButton")->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(boxes.titles.isEmpty());
    }
    QVERIFY(oneShotQueries.isEmpty());
}

void TestAlterEnergData02::presetOnMeter_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("words"); // the meter's registers after the write
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    // The variant and display are the simulator's own arguments. -12.5 becomes -125 = 0xFFFFFF83,
    // read back as the words 65535 and 65411.
    QTest::newRow("HF Chinese display, combined") << "F" << 1 << "EpCombiTotalEdit"
                                                  << "-12.5"
                                                  << "0x0900"
                                                  << "VALUE 65535 65411"
                                                  << "Ep_combiTotalLabel"
                                                  << "-12.5 kWh";
    // 1234.56 becomes 123456 = 0x0001E240, read back as the words 1 and 57920.
    QTest::newRow("HD English display, generated") << "D" << 0 << "Ep_expLineEdit"
                                                   << "1234.56"
                                                   << "0x091E"
                                                   << "VALUE 1 57920"
                                                   << "Ep_expLabel"
                                                   << "1234.56 kWh";
}

void TestAlterEnergData02::presetOnMeter()
{
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(QString, reg);
    QFETCH(QString, words);
    QFETCH(QString, label);
    QFETCH(QString, shown);

    ConnectedWindow connected;
    QVERIFY(connected.start({"--model", "7102", "--variant", variant, "--display",
                             QString::number(display), "--set", "hr:0x0210=1"},
                            longWait));
    MeterSimProcess &meter = connected.meter;
    MainWindow *window = connected.window.get();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter02),
                              patience::eventMs);
    QWidget *page = window->shownPage();
    auto *button = page->findChild<QPushButton *>(QStringLiteral("alterEnergyDataButton"));
    // The button opens once the seal status, the level and the energies are in.
    QVERIFY(waitUntilEnabled(button));

    // The dialog runs modally while polling goes on; edit, OK, Yes.
    std::unique_ptr<BoxAnswers> boxes;
    // The dialog runs modally: the answerer fills the edit, then creates the box answerer before
    // OK so the Confirm box is answered, and clicks OK from the event loop once the answerer has
    // returned.
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<AlterEnergData02 *>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(editName)->setText(text);
        boxes = std::make_unique<BoxAnswers>();
        QTimer::singleShot(0, dialog->findChild<QPushButton *>("okButton"), &QPushButton::click);
    });
    button->click();
    // The button's click returns only after the modal dialog has closed, so the answer count is
    // final here.
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QCOMPARE(boxes->titles, QStringList{"Confirm"});
    boxes.reset();
    // The write is queued and not sent at once, so the meter's registers are polled until they
    // hold the new value.
    QTRY_COMPARE_WITH_TIMEOUT(meter.command("get hr " + reg + " 2"), words, patience::eventMs);
    // The page's label shows the preset value once its next read of the energies comes back.
    QTRY_COMPARE_WITH_TIMEOUT(page->findChild<QLabel *>(label)->text(), shown, patience::eventMs);

    // Sealed: the page refuses, and so would the meter.
    QCOMPARE(meter.command(QStringLiteral("set hr 0x0107 10")), QStringLiteral("OK"));
    // Opening the page again reads the seal status again.
    window->on_actionDeviceInformation_triggered();
    // Leaving and reopening the real-time page makes it read the seal status again, now that it is
    // sealed.
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::DeviceInformation),
                              patience::eventMs);
    window->on_actionRealTimeMetering_triggered();
    BoxSeen seen;
    {
        // The refusal box is recorded and closed; the answerer is destroyed at the end of the
        // block, before the recorded box is checked.
        ModalAnswerer sealedAnswer(recordAndClose(&seen));
        QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter02),
                                  patience::eventMs);
        page = window->shownPage();
        button = page->findChild<QPushButton *>(QStringLiteral("alterEnergyDataButton"));
        PRESS_WHEN_ENABLED(button);
        QCOMPARE(sealedAnswer.answered, 1);
    }
    QCOMPARE(seen.title, QStringLiteral("Prompt"));
    QCOMPARE(seen.text, QStringLiteral("Energy data can't be modified under seal status!"));
}

// A full application object is needed because the tests build widgets and show modal dialogs.
QTEST_MAIN(TestAlterEnergData02)
#include "tst_alterenergdata02.moc"
