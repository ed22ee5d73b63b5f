// The Orvex 5100 energy pages (Energy for the symbol display, EnergyEnglish for the English
// one) and the three presetting dialogs (AlterEnergy, ModifyEnergy, AlterEnergData02 of the
// Orvex 5102's real-time page): the forms, the decoding at the boundaries of both layouts, the
// month selection, the gate of the presetting buttons, the words written, the range table and
// the refusals; end to end against the simulated meter, the three presets round trip with
// exact words, and a sealed or low-authority meter takes nothing.
#include "energyblockvalues.h"
#include "patience.h"
#include "pressing.h"
#include "rig5100.h"

#include "energypagetesting.h"

#include "alterenergdata02.h"
#include "alterenergy.h"
#include "energy.h"
#include "energyenglish.h"
#include "energytables.h"
#include "modifyenergy.h"
#include "realtimemeter02.h"
#include "rtulinkbinding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

#include <span>

using namespace rig5100;
using namespace energytesting;

namespace {

using namespace EnergyBlocks;

// Builds the page for one display layout, EnergyEnglish when english is set and Energy otherwise,
// owned through the common EnergyPage base. The tests pass the same flag to makeDialog and
// currentBlock, so page, dialog and value table always belong to one layout.
std::unique_ptr<EnergyPage> makePage(bool english)
{
    if (english)
        return std::make_unique<EnergyEnglish>();
    return std::make_unique<Energy>();
}

// Pairs ModifyEnergy with an EnergyEnglish page and AlterEnergy with an Energy page. The
// static_cast is not checked, so the page must come from makePage with the same english flag.
std::unique_ptr<EnergyPresetDialog> makeDialog(EnergyPage *page, bool english)
{
    if (english)
        return std::make_unique<ModifyEnergy>(static_cast<EnergyEnglish *>(page));
    return std::make_unique<AlterEnergy>(static_cast<Energy *>(page));
}

// The current month's block (months[0]) of the layout's display table. Its values list, in value
// order, the label, edit and unit names that the form, decode and write tests walk.
const EnergyBlock &currentBlock(bool english)
{
    return (english ? Orvex5100::englishDisplayPage : Orvex5100::symbolDisplayPage)
        .energy.months[0];
}

// Forwards to the shared helper with k and bits unchanged. The decode rows rely on value k of the
// block carrying bits; the default k of -1 is what the gate tests feed when any block will do.
Words blockWords(bool english, int k = -1, quint32 bits = 0)
{
    return energytesting::blockWords(currentBlock(english), k, bits);
}

// Recursive lookup by object name through Qt's findChild, giving null when no child of type W has
// that name. pageForms and dialogForms test the result before using it for that reason.
template <class W> W *child(const QObject &parent, const char *name)
{
    return parent.findChild<W *>(QLatin1String(name));
}

// Confirmation text of ModifyEnergy and of the Orvex 5102 totals dialog. The comparisons are
// exact, so it must stay distinct from symbolQuestion below, which lacks the space in
// "energydata".
const QString question =
    QStringLiteral("Are you sure you want to initialize the energy data of meter?");
const QString symbolQuestion =
    QStringLiteral("Are you sure you want to initialize the energydata of meter?");

} // namespace

// Each slot gets a fresh Rig and program directory. The shell-only slots build pages and dialogs
// directly, set portConnected and displayModeFlag themselves, and hand the pages answers with
// feed. The end-to-end slots start the simulated meter and drive the real window over the library.
class TestOrvex5100Energy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageForms_data();
    void pageForms();
    void dialogForms();
    void decode_data();
    void decode();
    void labelsFromTheMetersValues_data();
    void labelsFromTheMetersValues();
    void otherAnswersIgnored_data();
    void otherAnswersIgnored();
    void pollingAndMonthSwitch_data();
    void pollingAndMonthSwitch();
    void buttonGate_data();
    void buttonGate();
    void dialogWrites_data();
    void dialogWrites();
    void rangeTable_data();
    void rangeTable();
    void notConnectedWritesNothing();
    void totalsDialog_data();
    void totalsDialog();
    void realTimeGate();

    void presetOnMeter_data();
    void presetOnMeter();
    void totalsOnMeter_data();
    void totalsOnMeter();

private:
    // Begun in init and ended in cleanup for every slot; only presetOnMeter and totalsOnMeter
    // start a meter or a window on it.
    Rig rig;
};

void TestOrvex5100Energy::initTestCase()
{
    // Loaded once for the whole run; if this fails, every slot is skipped with the message.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestOrvex5100Energy::init()
{
    QVERIFY(rig.begin());
    // Every slot starts on the symbol display. Slots that need the English layout set 0
    // themselves, for example labelsFromTheMetersValues, totalsDialog and realTimeGate.
    displayModeFlag = 1;
}

void TestOrvex5100Energy::cleanup()
{
    // Closes the window and drops the meter before its COM1 link variable and the temporary
    // directory go away.
    rig.end();
    // Called after rig.end, so state the window left while closing does not reach the next slot.
    resetCommState();
}

// --- forms -------------------------------------------------------------------------------

void TestOrvex5100Energy::pageForms_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("third");
    // The captions differ per layout. The symbol page's third month item has two spaces before
    // "Months", and the English one says "Month"; both are compared exactly.
    QTest::newRow("Energy") << false << "Init. Energy Data"
                            << "2  Months Ago";
    QTest::newRow("EnergyEnglish") << true << "Initialize Energy Data"
                                   << "2 Month Ago";
}

void TestOrvex5100Energy::pageForms()
{
    QFETCH(bool, english);
    QFETCH(QString, button);
    QFETCH(QString, third);
    auto page = makePage(english);
    // Every widget the page's code looks up by name exists in its form.
    QCOMPARE(page->missingWidgets(), QStringList());
    QCOMPARE(page->accessibleDescription(), QStringLiteral("Energy"));
    QCOMPARE(presetButton(*page)->text(), button);
    // Nothing has been read on a connection yet, so presetting is not offered.
    QVERIFY(!presetButton(*page)->isEnabled());
    QComboBox *months = monthCombo(*page);
    QCOMPARE(months->count(), 3);
    QCOMPARE(months->itemText(0), QStringLiteral("Current Month"));
    QCOMPARE(months->itemText(1), QStringLiteral("Last Month"));
    QCOMPARE(months->itemText(2), third);
    QCOMPARE(months->currentIndex(), 0);
    // Every value of the layout has its label, empty before any answer and drawn in the blue (0,
    // 70, 213).
    for (const EnergyValue &value : currentBlock(english).values) {
        auto *label = child<QLabel>(*page, value.label);
        QVERIFY2(label, value.label);
        QCOMPARE(label->text(), QString());
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 70, 213));
    }
    if (english) {
        QCOMPARE(labelText(*page, "label_10"), QStringLiteral("Total Reactive Energy "));
        QCOMPARE(labelText(*page, "Ep_totalTariff4Label"), QStringLiteral("Tariff 4"));
        QVERIFY(child<QLabel>(*page, "label_2")->font().bold());
    } else {
        // Case matters: the combined and the exported totals' captions.
        QCOMPARE(labelText(*page, "label"), QStringLiteral("Ep_combi_total"));
        // "label" and "Label" are two different object names that differ only in case, one per
        // total.
        QCOMPARE(labelText(*page, "Label"), QStringLiteral("Ep_exp_total"));
    }
}

void TestOrvex5100Energy::dialogForms()
{
    Energy energy;
    AlterEnergy alter(&energy);
    EnergyEnglish english;
    ModifyEnergy modify(&english);
    RealTimeMeter02 realTime;
    // Each dialog is built on the page kind it belongs to; AlterEnergData02 takes the Orvex 5102
    // real-time page.
    AlterEnergData02 totals(&realTime);
    // The forms keep their own range tool tips.
    const std::tuple<EnergyPresetDialog *, const char *, QString, QString, QString> dialogs[] = {
        {&alter, "EpCombiTEdit", "Initialize Energy", "Range: -799999.99~+799999.99", "label"},
        {&alter, "VAExpTEdit", "Initialize Energy", "Range: 0~999999.99", "label_31"},
        {&modify, "EqNetTariff4Edit", "Dialog", "Range:-999999.99~999999.99", "label_11"},
        {&modify, "EsTotalEdit", "Dialog", "Range:0~999999.99", "label_14"},
        {&totals, "EpCombiTotalEdit", "Initialize Energy", "Range:-799999.99~799999.99",
         "EpombiTotalLabel"},
        {&totals, "Ep_netEdit", "Initialize Energy", "Range:-999999.99~999999.99", "Ep_netLabel"},
        {&totals, "Ep_expEdit", "Initialize Energy", "Range:0~999999.99", "Ep_expLabel"},
    };
    // Fields: dialog, edit name, window title, tool tip and a caption label's name. The tool tips
    // differ in spacing and sign between the forms ("Range: " against "Range:", "+799999.99"
    // against "799999.99"), so each form's own text is pinned.
    for (const auto &[dialog, edit, title, tip, caption] : dialogs) {
        QCOMPARE(dialog->missingWidgets(), QStringList());
        QCOMPARE(dialog->windowTitle(), title);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(child<QLineEdit>(*dialog, edit)->toolTip(), tip);
        QVERIFY2(child<QLabel>(*dialog, qPrintable(caption)), qPrintable(caption));
    }
    QCOMPARE(child<QLineEdit>(alter, "EpImpTEdit")->minimumWidth(), 100);
    QCOMPARE(child<QLineEdit>(alter, "EpImpTEdit")->maximumWidth(), 100);
    // Both dialogs keep a fixed size; totalsDialog relies on this when half of AlterEnergData02 is
    // hidden.
    QCOMPARE(alter.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(totals.layout()->sizeConstraint(), QLayout::SetFixedSize);
}

// --- decoding ----------------------------------------------------------------------------

void TestOrvex5100Energy::decode_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("value");
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<QString>("text");

    // Raw 32-bit value, then its text when decoded as signed and as unsigned hundredths. For
    // example 0xFFFFFFFF is -1 signed, giving "-0.01", and 4294967295 unsigned, giving
    // "42949672.95". 0x80000000 is -2147483648 signed, giving "-21474836.48".
    const std::pair<quint32, std::pair<const char *, const char *>> bounds[] = {
        {0xFFFFFFFF, {"-0.01", "42949672.95"}},
        {0x7FFFFFFF, {"21474836.47", "21474836.47"}},
        {0x80000000, {"-21474836.48", "21474836.48"}},
        {0, {"0.00", "0.00"}},
    };
    // Symbol layout: value 0 (combined) and 15 (combined reactive 1) signed, 5 and 25 not.
    // English layout: values 5 (net) and 25 (net reactive) signed, 0 and 20 not.
    const std::tuple<bool, int, bool, const char *> places[] = {
        {false, 0, true, " kWh"},     {false, 5, false, " kWh"},   {false, 15, true, " kvarh"},
        {false, 25, false, " kvarh"}, {true, 5, true, " kWh"},     {true, 0, false, " kWh"},
        {true, 25, true, " kvarh"},   {true, 20, false, " kvarh"},
    };
    // Every place is crossed with every bound, eight places by four bounds, giving 32 rows named
    // by layout, value index and hex bits.
    for (const auto &[english, value, isSigned, unit] : places) {
        for (const auto &[bits, texts] : bounds) {
            QTest::addRow("%s value %d 0x%08X", english ? "English" : "symbol", value, bits)
                << english << value << bits
                << QString::fromLatin1(isSigned ? texts.first : texts.second) + unit;
        }
    }
    // The last value of each layout, 30 in the symbol one and 40 in the English one, is checked
    // apart from the boundary rows.
    QTest::newRow("symbol: exported apparent") << false << 30 << 5u << "0.05 kVAh";
    QTest::newRow("English: apparent") << true << 40 << 12345u << "123.45 kVAh";
}

void TestOrvex5100Energy::decode()
{
    QFETCH(bool, english);
    QFETCH(int, value);
    QFETCH(quint32, bits);
    QFETCH(QString, text);
    auto page = makePage(english);
    // The block is fed at 0x0900, the current month the page selects by default, so the answer is
    // taken as shown data.
    feed(*page, 0x0900, blockWords(english, value, bits));
    QCOMPARE(labelText(*page, currentBlock(english).values[value].label), text);
}

// Every register of a month block answered with its own number (register r holds r): value k
// of the block, at registers start + 2k and start + 2k + 1, shows (r << 16) + r + 1 for
// r = start + 2k (in hundredths). The labels come in value order from the tables written out here,
// not from the page's, so a value shown in another label's place is caught.
void TestOrvex5100Energy::labelsFromTheMetersValues_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("month");
    // Both layouts by all three months, six rows.
    for (bool english : {false, true}) {
        for (int month = 0; month < 3; ++month)
            QTest::addRow("%s month %d", english ? "English" : "symbol", month) << english << month;
    }
}

void TestOrvex5100Energy::labelsFromTheMetersValues()
{
    QFETCH(bool, english);
    QFETCH(int, month);
    // The flag matches the page's layout: 0 for English, 1 for the symbol display.
    displayModeFlag = english ? 0 : 1;
    auto page = makePage(english);
    // The month is selected before the answer arrives, because the page takes only the selected
    // month's block.
    monthCombo(*page)->setCurrentIndex(month);
    // The month blocks lie 0x100 apart: 0x0900 current, 0x0A00 last, 0x0B00 two months ago.
    const quint16 start = quint16(0x0900 + 0x100 * month);
    const std::span<const BlockValue> values =
        english ? std::span<const BlockValue>(englishDisplayValues)
                : std::span<const BlockValue>(chineseDisplayValues);
    // Two registers per value, each holding its own number. For month 0 and k = 0, registers
    // 0x0900 and 0x0901 give (2304 << 16) + 2305 = 150997249 hundredths, shown as "1509972.49".
    // All register numbers stay below 0x8000, so signed and unsigned values decode to the same
    // text.
    Words words(2 * int(values.size()));
    for (int i = 0; i < words.size(); ++i)
        words[i] = quint16(start + i);
    feed(*page, start, words);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const quint32 first = start + 2 * quint32(k);
        const quint32 value = (first << 16) + first + 1;
        const QString label = QLatin1String(values[k].label);
        // The label name is prefixed on both sides so a failing row names the label that showed
        // the wrong value.
        QCOMPARE(
            label + QLatin1String(": ") + labelText(*page, values[k].label),
            label + QLatin1String(": ") +
                QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QLatin1Char('0')) +
                QLatin1String(values[k].unit));
    }
}

void TestOrvex5100Energy::otherAnswersIgnored_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // A whole symbol block of 62 registers (0x3E), but for last month while the current month is
    // selected.
    QTest::newRow("Energy: last month while the current is selected") << false << 0x0A00 << 62;
    // 82 registers (0x52) is the English layout's block, which the symbol page must not take.
    QTest::newRow("Energy: the English layout") << false << 0x0900 << 82;
    QTest::newRow("Energy: 61 registers") << false << 0x0900 << 61;
    QTest::newRow("EnergyEnglish: two months ago") << true << 0x0B00 << 82;
    QTest::newRow("EnergyEnglish: the symbol layout") << true << 0x0900 << 62;
    // A count that is neither layout's block size.
    QTest::newRow("EnergyEnglish: 84 registers") << true << 0x0900 << 84;
}

void TestOrvex5100Energy::otherAnswersIgnored()
{
    QFETCH(bool, english);
    QFETCH(int, start);
    QFETCH(int, count);
    auto page = makePage(english);
    // The shared helper is handed the page, the answer's start register and its register count for
    // this row.
    checkOtherAnswerIgnored(*page, quint16(start), count);
}

// --- months and the gate ------------------------------------------------------------------

void TestOrvex5100Energy::pollingAndMonthSwitch_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("count");
    // Register counts in hex as they appear in the read query: 0x3E is 62 registers and 0x52 is
    // 82.
    QTest::newRow("Energy") << false << "3E";
    QTest::newRow("EnergyEnglish") << true << "52";
}

void TestOrvex5100Energy::pollingAndMonthSwitch()
{
    QFETCH(bool, english);
    QFETCH(QString, count);
    auto page = makePage(english);
    // Query bytes: slave 01, function 03, start 09 00, then the count, as comma-separated hex.
    const QString current = "01,03,09,00,00," + count;
    // The level register 0x0210 and the seal register 0x0107 are read one register each.
    const QString level = QStringLiteral("01,03,02,10,00,01");
    const QString seal = QStringLiteral("01,03,01,07,00,01");
    // Each round asks the page for its next polling request and checks both the query and the step
    // number it leaves behind.
    const auto rotate = [&page](const QList<std::pair<QString, int>> &rounds) {
        for (const auto &[query, step] : rounds) {
            page->setPollingQuery();
            QCOMPARE(pollingQuery, query);
            QCOMPARE(pollingStep, step);
        }
    };
    // What the preset gate lacks is asked for in a third step until it is known.
    portConnected = true;
    // The page's rotation starts again at step 1 whatever step another page left.
    pollingStep = 5; // left so by another page
    // With neither seal nor level known, the rotation has three steps: current month, level, seal.
    rotate({{current, 1}, {level, 2}, {seal, 3}, {current, 1}});
    feed(*page, 0x0107, {0});
    // Once the seal status is known it leaves the rotation; only the current month and the level
    // alternate, the level being polled on.
    feed(*page, 0x0210, {3});
    rotate({{level, 2}, {current, 1}, {level, 2}, {current, 1}});
    // The one-shot start query reads only the seal status.
    page->sendInitialQuery();
    QCOMPARE(oneShotQueries, QStringList{"01,03,01,07,00,01"});

    const char *first = currentBlock(english).values[0].label;
    // After makeReady and the current month's block, the button is enabled. 777 hundredths show as
    // "7.77 kWh".
    makeReady(*page);
    feed(*page, 0x0900, blockWords(english, 0, 777));
    QCOMPARE(labelText(*page, first), QStringLiteral("7.77 kWh"));
    QVERIFY(presetButton(*page)->isEnabled());

    // Last month: its block is polled at every request, the level is not, presetting goes and
    // a late answer of the current month is not shown as last month's.
    monthCombo(*page)->setCurrentIndex(1);
    // Any other month disables presetting and clears the shown values at once.
    QVERIFY(!presetButton(*page)->isEnabled());
    QCOMPARE(labelText(*page, first), QString());
    // Two requests in a row both read last month's block at 0x0A00, with no level read between
    // them.
    for (int i = 0; i < 2; ++i) {
        page->setPollingQuery();
        QCOMPARE(pollingQuery, "01,03,0A,00,00," + count);
    }
    // A late current-month answer is dropped, not shown under last month; the 0x0A00 answer is
    // shown.
    feed(*page, 0x0900, blockWords(english, 0, 777));
    QCOMPARE(labelText(*page, first), QString());
    feed(*page, 0x0A00, blockWords(english, 0, 555));
    QCOMPARE(labelText(*page, first), QStringLiteral("5.55 kWh"));
    monthCombo(*page)->setCurrentIndex(2);
    page->setPollingQuery();
    QCOMPARE(pollingQuery, "01,03,0B,00,00," + count);

    // Back to the current month: last month's values are not offered for presetting, the
    // button waits for the current month's own block.
    monthCombo(*page)->setCurrentIndex(0);
    QCOMPARE(labelText(*page, first), QString());
    QVERIFY(!presetButton(*page)->isEnabled());
    // Last month's block arriving late neither fills the labels nor opens the gate.
    feed(*page, 0x0A00, blockWords(english, 0, 555));
    QVERIFY(!presetButton(*page)->isEnabled());
    QCOMPARE(labelText(*page, first), QString());
    // Only the current month's own block, here 778 hundredths, re-enables the button.
    feed(*page, 0x0900, blockWords(english, 0, 778));
    QCOMPARE(labelText(*page, first), QStringLiteral("7.78 kWh"));
    QVERIFY(presetButton(*page)->isEnabled());
}

void TestOrvex5100Energy::buttonGate_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("seal");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text"); // empty: the dialog opens
    // Refusal texts for a sealed meter and for a level the gate does not accept.
    const QString sealed = QStringLiteral("Energy data can't be modified under seal status!");
    const QString low =
        QStringLiteral("Invalid permissions. Please upgrade it in General Settings first!");
    // In these rows seal value 10 refuses while 11 with level 2 opens the dialog. Levels 3 and
    // 0xFFFF are refused, 1 and 2 accepted.
    QTest::newRow("Energy sealed, high authority") << false << 10 << 0 << sealed;
    QTest::newRow("Energy level 3") << false << 0 << 3 << low;
    QTest::newRow("Energy level 2") << false << 11 << 2 << QString();
    QTest::newRow("EnergyEnglish sealed") << true << 10 << 2 << sealed;
    QTest::newRow("EnergyEnglish level 0xFFFF") << true << 0 << 0xFFFF << low;
    QTest::newRow("EnergyEnglish level 1") << true << 0 << 1 << QString();
}

void TestOrvex5100Energy::buttonGate()
{
    QFETCH(bool, english);
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(QString, text);
    auto page = makePage(english);
    QPushButton *button = presetButton(*page);
    // Each of seal status, level and the current month's block must be read on this
    // connection: until then nothing is offered.
    portConnected = true;
    // The start query goes out first; nothing is offered until its answer and the others arrive.
    page->sendInitialQuery();
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0107, {quint16(seal)});
    feed(*page, 0x0900, blockWords(english));
    // Seal status and block alone are not enough; the level is the last piece, and the button
    // enables only when it arrives.
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0210, {quint16(level)});
    QVERIFY(button->isEnabled());

    BoxSeen seen;
    {
        // The answerer records and closes each modal it meets. One answer means exactly one modal
        // opened, either the preset dialog or the Prompt box.
        ModalAnswerer answerer(recordAndClose(&seen));
        button->click();
        QCOMPARE(answerer.answered, 1);
    }
    if (text.isEmpty()) {
        // With an accepted seal and level the layout's own dialog opens, recognised by class name.
        QCOMPARE(seen.className, QLatin1String(english ? "ModifyEnergy" : "AlterEnergy"));
    } else {
        QCOMPARE(seen.title, QStringLiteral("Prompt"));
        QCOMPARE(seen.text, text);
    }
    // Only the start query was sent: neither the refusal nor the closed dialog wrote anything.
    QCOMPARE(oneShotQueries, QStringList{"01,03,01,07,00,01"}); // nothing written

    // A disconnect forgets what was read; the next connection reads it again.
    portConnected = false;
    // Each updateButtonState sees the new connection state; a disconnect in between forgets the
    // seal status and level already read.
    page->updateButtonState();
    portConnected = true;
    page->updateButtonState();
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0900, blockWords(english));
    // After reconnecting, the block alone does not enable the button until seal and level are read
    // again.
    QVERIFY(!button->isEnabled());
}

// --- the dialogs' words and refusals -------------------------------------------------------

void TestOrvex5100Energy::dialogWrites_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bytes");
    // The bytes are the value's two registers, high word first, in hundredths. "123.45 kWh" gives
    // 12345 = 0x3039, and a trailing unit is accepted.
    QTest::newRow("AlterEnergy page text") << false << "EpImpTEdit"
                                           << "123.45 kWh" << 5 << ",00,00,30,39";
    QTest::newRow("AlterEnergy signed") << false << "EqCombi2R1Edit"
                                        << "-1.5 kvarh" << 21 << ",FF,FF,FF,6A";
    // Rounding is half up toward positive: 0.125 gives 13 (0x0D), while -0.125 in the ModifyEnergy
    // row gives -12 (0xFFFFFFF4).
    QTest::newRow("AlterEnergy half up") << false << "EpCombiTEdit"
                                         << "0.125" << 0 << ",00,00,00,0D";
    // -79999999 as 32-bit two's complement is 0xFB3B4C01, the bottom of the symbol layout's signed
    // range.
    QTest::newRow("AlterEnergy signed bottom") << false << "EpCombiR4Edit"
                                               << "-799999.99" << 4 << ",FB,3B,4C,01";
    QTest::newRow("AlterEnergy last value") << false << "VAExpTEdit"
                                            << "0.01 kVAh" << 30 << ",00,00,00,01";
    QTest::newRow("ModifyEnergy net half up") << true << "EpNetTariff1Edit"
                                              << "-0.125" << 6 << ",FF,FF,FF,F4";
    QTest::newRow("ModifyEnergy net bottom") << true << "EqNetTotalEdit"
                                             << "-999999.99" << 25 << ",FA,0A,1F,01";
    QTest::newRow("ModifyEnergy unit") << true << "EqImpTotalEdit"
                                       << "12.50 kvarh" << 30 << ",00,00,04,E2";
    // On an unsigned value -0.004 rounds to 0 and is written as zero, not refused.
    QTest::newRow("ModifyEnergy unsigned -0.004") << true << "EpTotalEdit"
                                                  << "-0.004" << 0 << ",00,00,00,00";
    // 99999999 hundredths is 0x05F5E0FF, the top of the unsigned range.
    QTest::newRow("ModifyEnergy apparent top") << true << "EsTotalEdit"
                                               << "999999.99" << 40 << ",05,F5,E0,FF";
}

void TestOrvex5100Energy::dialogWrites()
{
    QFETCH(bool, english);
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, bytes);
    auto page = makePage(english);
    auto dialog = makeDialog(page.get(), english);
    // The symbol layout's AlterEnergy asks with symbolQuestion, ModifyEnergy with question.
    checkSingleWrite(*dialog, currentBlock(english), editName, text, value, bytes,
                     english ? question : symbolQuestion);
}

void TestOrvex5100Energy::rangeTable_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Fields: English layout or not, edit name, typed text, and whether OK is accepted.
    const std::tuple<bool, const char *, const char *, bool> rows[] = {
        // unsigned, both layouts: 0 to 999999.99
        {false, "EpExpR3Edit", "999999.99", true},
        {false, "EpExpR3Edit", "999999.996", false},
        {true, "EqTariff2Edit", "1000000", false},
        {true, "EqTariff2Edit", "-0.01", false},
        {false, "EqQ3TEdit", "-0.004", true},
        // signed, symbol layout: -799999.99 to 799999.99
        {false, "EqCombi1R2Edit", "799999.99", true},
        {false, "EqCombi1R2Edit", "800000", false},
        {false, "EqCombi1R2Edit", "-800000", false},
        // signed, English layout: -999999.99 to 999999.99
        {true, "EpNetTariff3Edit", "999999.99", true},
        {true, "EpNetTariff3Edit", "-1000000", false},
        // beyond 32 bits, either way
        {true, "EpNetTariff3Edit", "-42900000", false},
        {false, "EpImpR1Edit", "1e20", false},
        // not a number: refused, never written as 0
        {false, "EpImpR1Edit", "", false},
        {true, "EqExpTariff4Edit", "1,5", false},
        {true, "EqExpTariff4Edit", "abc", false},
        {true, "EqExpTariff4Edit", " kWh", false},
    };
    // Rows are named by dialog class, edit name and the quoted text.
    for (const auto &[english, edit, text, accepted] : rows)
        QTest::addRow("%s %s \"%s\"", english ? "ModifyEnergy" : "AlterEnergy", edit, text)
            << english << edit << text << accepted;
}

void TestOrvex5100Energy::rangeTable()
{
    QFETCH(bool, english);
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // Connected, so an accepted entry goes on to the confirmation and the write.
    portConnected = true;
    auto page = makePage(english);
    auto dialog = makeDialog(page.get(), english);
    dialog->show();
    // Every other edit holds the valid "1.5", so only the edit under test can fail.
    setAllEdits(*dialog, currentBlock(english), QStringLiteral("1.5"));
    QLineEdit *edit = child<QLineEdit>(*dialog, qPrintable(editName));
    edit->setText(text);
    BoxAnswers boxes;
    child<QPushButton>(*dialog, "okButton")->click();
    // Accepted: one Confirm box and a single write carrying the whole block.
    if (accepted) {
        QCOMPARE(boxes.titles, QStringList{"Confirm"});
        QCOMPARE(oneShotQueries.size(), 1);
        return;
    }
    // The Confirm box comes before the range check, and the Error box follows. Nothing is written
    // and the dialog stays open for correction.
    QCOMPARE(boxes.titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes.texts.value(1), QStringLiteral("Energy data out of range!"));
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(dialog->isVisible());
    // Only the failing edit is emptied.
    for (const EnergyValue &value : currentBlock(english).values)
        QCOMPARE(child<QLineEdit>(*dialog, value.edit)->text(),
                 value.edit == editName ? QString() : QStringLiteral("1.5"));
}

// Nothing here sets portConnected, and the expected error reports the meter as not connected.
void TestOrvex5100Energy::notConnectedWritesNothing()
{
    auto page = makePage(false);
    RealTimeMeter02 realTime;
    AlterEnergy alter(static_cast<Energy *>(page.get()));
    AlterEnergData02 totals(&realTime);
    // Both dialog kinds refuse the same way: one Error box, no Confirm box, and the dialog stays
    // open.
    for (EnergyPresetDialog *dialog :
         {static_cast<EnergyPresetDialog *>(&alter), static_cast<EnergyPresetDialog *>(&totals)}) {
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            edit->setText(QStringLiteral("1"));
        dialog->show();
        BoxAnswers boxes;
        child<QPushButton>(*dialog, "okButton")->click();
        QCOMPARE(boxes.titles, QStringList{"Error"});
        QCOMPARE(boxes.texts, QStringList{"The meter is not connected. Nothing was written."});
        QVERIFY(dialog->isVisible());
    }
    // Neither dialog sent a query.
    QVERIFY(oneShotQueries.isEmpty());
}

// --- the Orvex 5102's totals --------------------------------------------------------------

void TestOrvex5100Energy::totalsDialog_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("queries");
    // The symbol display writes three totals at 0x0900, 0x090A and 0x0914. The English display
    // writes four, with 0x091E added.
    QTest::newRow("symbol display")
        << 1 << QStringList{"EpCombiTotalEdit", "EpImpTotalEdit", "EpExpTotalEdit"}
        << QStringList{"-1.50 kWh", "123.45 kWh", "0.00 kWh"}
        << QStringList{"01,10,09,00,00,02,04,FF,FF,FF,6A", "01,10,09,0A,00,02,04,00,00,30,39",
                       "01,10,09,14,00,02,04,00,00,00,00"};
    QTest::newRow("English display")
        << 0 << QStringList{"Ep_totalEdit", "Ep_netEdit", "Ep_impEdit", "Ep_expEdit"}
        << QStringList{"999999.99", "-999999.99", "0.125", "7"}
        << QStringList{"01,10,09,00,00,02,04,05,F5,E0,FF", "01,10,09,0A,00,02,04,FA,0A,1F,01",
                       "01,10,09,14,00,02,04,00,00,00,0D", "01,10,09,1E,00,02,04,00,00,02,BC"};
}

void TestOrvex5100Energy::totalsDialog()
{
    QFETCH(int, display);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, queries);
    displayModeFlag = display;
    portConnected = true;
    RealTimeMeter02 page;
    page.show();
    // Pre-filled from the page's labels, the hidden set too.
    Words words(32, 0);
    // words[1] holds 250, so the value at 0x0900 reads 250 hundredths.
    words[1] = 250;     // 2.50 kWh at 0x0900
    words[10] = 0xFFFF; // -0.01 kWh or 42949672.95 kWh at 0x090A
    words[11] = 0xFFFF;
    // 32 registers at 0x0900 are the totals the Orvex 5102 page shows.
    feed(page, 0x0900, words);
    AlterEnergData02 dialog(&page);
    dialog.show();
    const QStringList symbolSet{"EpombiTotalLabel", "EpCombiTotalEdit", "EpImpTotalLabel",
                                "EpImpTotalEdit",   "EpExpTotalLabel",  "EpExpTotalEdit"};
    // Among the Ep-named widgets, the symbol set is visible only on the symbol display and the
    // English set only on the English one.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (name.startsWith(QLatin1String("Ep")))
            QCOMPARE(widget->isVisible(), symbolSet.contains(name) == (display != 0));
    }
    // With half the widgets hidden, the fixed-size dialog shrinks to its size hint.
    QCOMPARE(dialog.size(), dialog.sizeHint());
    QCOMPARE(child<QLineEdit>(dialog, display ? "EpCombiTotalEdit" : "Ep_totalEdit")->text(),
             QStringLiteral("2.50 kWh"));
    // The same registers at 0x090A fill EpImpTotalEdit as unsigned but Ep_netEdit as signed.
    QCOMPARE(child<QLineEdit>(dialog, display ? "EpImpTotalEdit" : "Ep_netEdit")->text(),
             display ? QStringLiteral("42949672.95 kWh") : QStringLiteral("-0.01 kWh"));
    // The hidden set's edits are not pre-filled.
    QCOMPARE(child<QLineEdit>(dialog, display ? "Ep_totalEdit" : "EpCombiTotalEdit")->text(),
             QString());

    // The hidden set holds a value out of range: never read.
    child<QLineEdit>(dialog, display ? "Ep_netEdit" : "EpImpTotalEdit")->setText("-5");
    // Each visible edit gets its row text. The expected queries hold only these, so any use of the
    // hidden "-5" would show up as an extra write or a refusal.
    for (qsizetype i = 0; i < edits.size(); ++i)
        child<QLineEdit>(dialog, qPrintable(edits[i]))->setText(texts[i]);
    BoxAnswers boxes;
    child<QPushButton>(dialog, "okButton")->click();
    // AlterEnergData02 asks with question on either display.
    QCOMPARE(boxes.texts, QStringList{question});
    QCOMPARE(oneShotQueries, queries);
    // One write per value, in register order, and the dialog closes as accepted.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestOrvex5100Energy::realTimeGate()
{
    displayModeFlag = 1;
    portConnected = true;
    RealTimeMeter02 page;
    auto *button = child<QPushButton>(page, "alterEnergyDataButton");
    page.sendInitialQuery();
    feed(page, 0x0107, {0});
    // Seal 0 and level 2 are accepted; only the totals are still missing.
    feed(page, 0x0210, {2});
    QVERIFY(!button->isEnabled()); // the totals not yet shown
    feed(page, 0x0900, Words(32, 0));
    QVERIFY(button->isEnabled());
    // The totals were shown in the symbol layout; in the English one they are read again.
    displayModeFlag = 0;
    // Switching to the English layout drops the totals already shown, and the button waits for
    // them to be read again.
    page.updateFieldVisibility();
    QVERIFY(!button->isEnabled());
    feed(page, 0x0900, Words(32, 0));
    QVERIFY(button->isEnabled());

    BoxSeen seen;
    {
        ModalAnswerer answerer(recordAndClose(&seen));
        button->click();
        QCOMPARE(answerer.answered, 1);
    }
    // With the gate satisfied, the click opens the totals dialog.
    QCOMPARE(seen.className, QStringLiteral("AlterEnergData02"));
    // The seal status alone changes to 10. The button stays enabled, and the refusal comes at the
    // click.
    feed(page, 0x0107, {10});
    {
        ModalAnswerer answerer(recordAndClose(&seen));
        button->click();
        QCOMPARE(answerer.answered, 1);
    }
    QCOMPARE(seen.text, QStringLiteral("Energy data can't be modified under seal status!"));
}

// --- end to end ----------------------------------------------------------------------------

void TestOrvex5100Energy::presetOnMeter_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("texts");
    // Meter answer to "get hr 0x0900 12". -1.25 is -125 = 0xFFFFFF83, giving "65535 65411". 2000
    // is 200000 = 0x00030D40, giving "3 3392" at 0x090A.
    QTest::addColumn<QString>("words"); // registers 0x0900 to 0x090B after the write
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("5104 symbol display: AlterEnergy")
        << "5104" << 1 << QStringList{"EpCombiTEdit", "EpImpTEdit"} << QStringList{"-1.25", "2000"}
        << "VALUE 65535 65411 0 0 0 0 0 0 0 0 3 3392" << QStringList{"EpCombiTLabel", "EpImpTLabel"}
        << QStringList{"-1.25 kWh", "2000.00 kWh"};
    // English layout: 12.34 lands at 0x0900 as "0 1234", and -1.5 is -150, giving "65535 65386" at
    // 0x090A.
    QTest::newRow("5103 English display: ModifyEnergy")
        << "5103" << 0 << QStringList{"EpTotalEdit", "EpNetTotalEdit"}
        << QStringList{"12.34", "-1.5"} << "VALUE 0 1234 0 0 0 0 0 0 0 0 65535 65386"
        << QStringList{"EpTotalLabel", "EpnetTLabel"} << QStringList{"12.34 kWh", "-1.50 kWh"};
}

void TestOrvex5100Energy::presetOnMeter()
{
    QFETCH(QString, model);
    QFETCH(int, display);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, texts);
    QFETCH(QString, words);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, shown);
    const bool english = display == 0;
    QVERIFY(rig.startMeter(
        {"--model", model, "--display", QString::number(display), "--set", "hr:0x0210=2"}));
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel("Orvex " + model));
    // The page kind depends on the display flag, so the flag must be read from the meter first.
    QTRY_COMPARE_WITH_TIMEOUT(displayModeFlag, display, patience::eventMs);
    rig.trigger("actionEnergy");
    const int kind = english ? Orvex5100::EnergyEnglish : Orvex5100::Energy;
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), kind, patience::eventMs);
    QWidget *page = rig.window->shownPage();
    QPushButton *button = presetButton(*page);
    // Enabled once the month's values, the seal status and the level are all answered.
    QVERIFY(waitUntilEnabled(button));

    // The dialog runs modally while polling goes on; pre-filled, edited, OK, Yes.
    std::unique_ptr<BoxAnswers> boxes;
    // Modals other than the preset dialog are ignored. The dialog is checked to be pre-filled with
    // units, zeroed, then given the row's texts.
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<EnergyPresetDialog *>(modal);
        if (!dialog)
            return;
        for (const EnergyValue &value : currentBlock(english).values)
            QVERIFY(child<QLineEdit>(*dialog, value.edit)->text().endsWith(value.unit));
        setAllEdits(*dialog, currentBlock(english), QStringLiteral("0"));
        for (qsizetype i = 0; i < edits.size(); ++i)
            child<QLineEdit>(*dialog, qPrintable(edits[i]))->setText(texts[i]);
        // The recorder exists before OK, so the confirmation box is caught and answered.
        boxes = std::make_unique<BoxAnswers>();
        // Posted with a zero timer so the click runs after the answerer returns, inside the
        // dialog's own modal loop.
        QTimer::singleShot(0, child<QPushButton>(*dialog, "okButton"), &QPushButton::click);
    });
    button->click();
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QCOMPARE(boxes->texts, QStringList{english ? question : symbolQuestion});
    // Dropping the recorder stops box answering before the next steps.
    boxes.reset();
    // Polling carries the write to the meter, and its registers are compared as the meter reports
    // them.
    QTRY_COMPARE_WITH_TIMEOUT(rig.meter->command("get hr 0x0900 12"), words, patience::eventMs);
    for (qsizetype i = 0; i < labels.size(); ++i)
        QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, qPrintable(labels[i])), shown[i],
                                  patience::eventMs);

    // Last month: its block is polled, presetting is gone.
    monthCombo(*page)->setCurrentIndex(1);
    QVERIFY(!button->isEnabled());
    // The meter logs requests as space-separated hex, so the pattern anchors on the last-month
    // read with the layout's count.
    const QString lastMonth = english ? "^01 03 0A 00 00 52 " : "^01 03 0A 00 00 3E ";
    QTRY_VERIFY_WITH_TIMEOUT(!rig.meter->requests().filter(QRegularExpression(lastMonth)).isEmpty(),
                             patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(!labelText(*page, qPrintable(labels[0])).isEmpty(), patience::eventMs);
    // Last month's block on the meter was not preset, so its first label must differ from the
    // preset value.
    QVERIFY(labelText(*page, qPrintable(labels[0])) != shown[0]);
    QVERIFY(!button->isEnabled());
    // Exactly one write (function 10) reached the meter during the whole test.
    QCOMPARE(rig.meter->requests().filter(QRegularExpression("^01 10 ")).size(), 1);
}

void TestOrvex5100Energy::totalsOnMeter_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("seal");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("words"); // each value's two registers after the write
    // Words per value after the write. -1.50 is -150, giving "65535 65386", and 10 is 1000
    // hundredths.
    QTest::newRow("symbol display")
        << 1 << 0 << 2 << QStringList{"EpCombiTotalEdit", "EpImpTotalEdit", "EpExpTotalEdit"}
        << QStringList{"-1.50", "10", "0.07"}
        << QStringList{"VALUE 65535 65386", "VALUE 0 1000", "VALUE 0 7"};
    QTest::newRow("English display")
        << 0 << 0 << 1 << QStringList{"Ep_totalEdit", "Ep_netEdit", "Ep_impEdit", "Ep_expEdit"}
        << QStringList{"0.07", "-1.50", "10", "0.01 kWh"}
        << QStringList{"VALUE 0 7", "VALUE 65535 65386", "VALUE 0 1000", "VALUE 0 1"};
    // Seal 10, or level 3 on the English display, gets a refusal, and no write follows.
    QTest::newRow("sealed: refused, nothing sent")
        << 1 << 10 << 2 << QStringList() << QStringList() << QStringList();
    QTest::newRow("low authority: refused, nothing sent")
        << 0 << 0 << 3 << QStringList() << QStringList() << QStringList();
}

void TestOrvex5100Energy::totalsOnMeter()
{
    QFETCH(int, display);
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, words);
    // Seal status and level are preset on the meter, so the gate reads them from the meter.
    QVERIFY(rig.startMeter({"--model", "5102", "--display", QString::number(display), "--set",
                            QStringLiteral("hr:0x0210=%1").arg(level), "--set",
                            QStringLiteral("hr:0x0107=%1").arg(seal)}));
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel(QStringLiteral("Orvex 5102")));
    // An Orvex 5102 shows the RealTimeMeter02 page, which holds the totals button.
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), int(Orvex5100::RealTimeMeter02),
                              patience::eventMs);
    QWidget *page = rig.window->shownPage();
    auto *button = child<QPushButton>(*page, "alterEnergyDataButton");
    // Enabled once the totals, the seal status and the level are all answered.
    QVERIFY(waitUntilEnabled(button));

    // Refusal rows: one Prompt box and no write request on the meter.
    if (edits.isEmpty()) {
        BoxSeen seen;
        {
            ModalAnswerer answerer(recordAndClose(&seen));
            button->click();
            QCOMPARE(answerer.answered, 1);
        }
        QCOMPARE(seen.title, QStringLiteral("Prompt"));
        QVERIFY(rig.meter->requests().filter(QRegularExpression("^01 10 ")).isEmpty());
        return;
    }
    std::unique_ptr<BoxAnswers> boxes;
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<AlterEnergData02 *>(modal);
        if (!dialog)
            return;
        // The dialog is pre-filled from the page's totals, units included.
        QVERIFY(child<QLineEdit>(*dialog, qPrintable(edits[0]))->text().endsWith(" kWh"));
        for (qsizetype i = 0; i < edits.size(); ++i)
            child<QLineEdit>(*dialog, qPrintable(edits[i]))->setText(texts[i]);
        boxes = std::make_unique<BoxAnswers>();
        QTimer::singleShot(0, child<QPushButton>(*dialog, "okButton"), &QPushButton::click);
    });
    button->click();
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    // Exactly one Confirm box was shown before the write.
    QCOMPARE(boxes->titles, QStringList{"Confirm"});
    boxes.reset();
    // One write of two registers per value, in register order.
    QTRY_COMPARE_WITH_TIMEOUT(rig.meter->requests().filter(QRegularExpression("^01 10 ")).size(),
                              int(edits.size()), patience::eventMs);
    const QStringList writes = rig.meter->requests().filter(QRegularExpression("^01 10 "));
    for (qsizetype i = 0; i < writes.size(); ++i) {
        // The i-th write starts 0x0A registers after the previous one, as two uppercase hex
        // digits. For i = 2 this is "14", so the write begins "01 10 09 14 00 02 04 " and the
        // meter is read back at 0x0914.
        const QString start = QStringLiteral("%1").arg(0x0A * i, 2, 16, QLatin1Char('0')).toUpper();
        QVERIFY2(writes[i].startsWith("01 10 09 " + start + " 00 02 04 "), qPrintable(writes[i]));
        QCOMPARE(rig.meter->command("get hr 0x09" + start + " 2"), words[i]);
    }
}

// Generates the test executable's main, which runs the slots in declaration order with init and
// cleanup around each.
QTEST_MAIN(TestOrvex5100Energy)
#include "tst_orvex5100_energy.moc"
