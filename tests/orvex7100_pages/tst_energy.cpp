// The energy pages Energy (Chinese display) and EnergyEnglish (English display) and their
// presetting dialogs: the forms against the tables, a decode table per page, the month
// selection and polling, the gate of the presetting button, the dialogs' pre-fill, tool tips,
// words and refusals, and the preset round trip against the simulated meter.
#include "alterenergy.h"
#include "alterenergyenglish.h"
#include "comm.h"
#include "connectedwindow.h"
#include "energy.h"
#include "energyblockvalues.h"
#include "energyenglish.h"
#include "energypagetesting.h"
#include "energytables.h"
#include "patience.h"
#include "pressing.h"
#include "rtulinkbinding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <span>

namespace {

using namespace EnergyBlocks;

// Time allowed for the simulated meter and the main window to start in presetOnMeter. Every other
// wait in this file uses patience::eventMs directly.
constexpr int longWait = patience::eventMs;

using namespace energytesting;

// Builds the page for one display: english true gives EnergyEnglish and false gives Energy. Both
// are owned through the EnergyPage base, so each test can run on either display.
std::unique_ptr<EnergyPage> makePage(bool english)
{
    if (english)
        return std::make_unique<EnergyEnglish>();
    return std::make_unique<Energy>();
}

// Builds the presetting dialog that matches a page. The static_cast assumes the page came from
// makePage with the same english flag, so a flag that does not match the page would cast to the
// wrong type.
std::unique_ptr<EnergyPresetDialog> makeDialog(EnergyPage *page, bool english)
{
    if (english)
        return std::make_unique<AlterEnergyEnglish>(static_cast<EnergyEnglish *>(page));
    return std::make_unique<AlterEnergy>(static_cast<Energy *>(page));
}

// Returns the current month's block from the chosen display's table. months[0] is the block at
// 0x0900, which the presetting dialogs read and write and from which the fed answers below are
// built.
const EnergyBlock &currentBlock(bool english)
{
    return (english ? Orvex7100::englishDisplayPage : Orvex7100::chineseDisplayPage)
        .energy.months[0];
}

// Register words for the current month's block. With the defaults k = -1 and bits = 0 no value is
// singled out; otherwise value k carries bits, as the decode test uses.
Words blockWords(bool english, int k = -1, quint32 bits = 0)
{
    return energytesting::blockWords(currentBlock(english), k, bits);
}

// Writes the same text into every edit the current block names, so a test can start from a dialog
// where each value is valid and then spoil some of them.
void setAllEdits(const QDialog &dialog, bool english, const QString &text)
{
    energytesting::setAllEdits(dialog, currentBlock(english), text);
}

} // namespace

// Each _data function with an english column runs its test once per display. The pages work
// through shared comm state (pollingQuery, pollingStep, oneShotQueries, portConnected,
// meterVariant), which init resets before each test function.
class TestEnergy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void formsFitTheTables_data();
    void formsFitTheTables();
    void decode_data();
    void decode();
    void labelsFromTheMetersValues_data();
    void labelsFromTheMetersValues();
    void answersOfOtherBlocksIgnored_data();
    void answersOfOtherBlocksIgnored();
    void polling_data();
    void polling();
    void monthSwitch_data();
    void monthSwitch();
    void presettingGate_data();
    void presettingGate();
    void refusalsOfTheButton_data();
    void refusalsOfTheButton();
    void dialogPrefillAndToolTips_data();
    void dialogPrefillAndToolTips();
    void dialogWrites_data();
    void dialogWrites();
    void dialogRefusals_data();
    void dialogRefusals();
    void noAndCancelSendNothing();
    void presetOnMeter_data();
    void presetOnMeter();
};

void TestEnergy::initTestCase()
{
    // Every test depends on the link library, so the whole case stops here if it cannot be loaded.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestEnergy::init()
{
    // Clears the comm state left by the previous test. Variant "HF" (values in tenths) is the
    // default that most rows expect.
    resetCommState();
    meterVariant = QStringLiteral("HF");
}

void TestEnergy::formsFitTheTables_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("button");
    // Both displays share the checks below; only the presetting button's text differs.
    QTest::newRow("Energy") << false << "Init. Energy Data";
    QTest::newRow("EnergyEnglish") << true << "Initialize Energy Data";
}

void TestEnergy::formsFitTheTables()
{
    QFETCH(bool, english);
    QFETCH(QString, button);
    auto page = makePage(english);
    // An empty list means every widget named in the page's table was found in its form.
    QCOMPARE(page->missingWidgets(), QStringList());
    QCOMPARE(page->accessibleDescription(), QStringLiteral("Energy"));
    QCOMPARE(presetButton(*page)->text(), button);
    // A fresh page has read nothing yet, so the gate tested in presettingGate keeps the button
    // disabled.
    QVERIFY(!presetButton(*page)->isEnabled());
    QComboBox *months = monthCombo(*page);
    QCOMPARE(months->count(), 3);
    QCOMPARE(months->itemText(0), QStringLiteral("Current Month"));
    QCOMPARE(months->itemText(1), QStringLiteral("Last Month"));
    QCOMPARE(months->itemText(2), QStringLiteral("2 Months Ago"));
    QCOMPARE(months->currentIndex(), 0);
    // No label shows a value before any answer has arrived.
    for (const EnergyValue &value : currentBlock(english).values)
        QCOMPARE(labelText(*page, value.label), QString());

    auto dialog = makeDialog(page.get(), english);
    QCOMPARE(dialog->missingWidgets(), QStringList());
    // The dialog must be parented to the page it presets; noAndCancelSendNothing also builds the
    // Chinese dialog on a Chinese page for this reason.
    QCOMPARE(dialog->parent(), page.get());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Initialize Energy"));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestEnergy::decode_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("value");
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<QString>("text");

    // One decode case, run on both displays: the same bits read as a signed or an unsigned value,
    // in tenths (HF) or in hundredths (HD).
    struct Case
    {
        const char *variant;
        bool isSigned;
        quint32 bits;
        const char *text;
    };
    // Worked example: quint32(-123) is 4294967173. Read as signed it is -123, shown as -12.3 in
    // tenths and -1.23 in hundredths; read as unsigned it shows 429496717.3 or 42949671.73. The
    // 0xFFFFFFFF and 0x80000000 rows check the sign at its extremes and all 32 bits.
    const Case cases[] = {
        {"HF", true, quint32(-123), "-12.3"},     {"HF", false, quint32(-123), "429496717.3"},
        {"HD", true, quint32(-123), "-1.23"},     {"HD", false, quint32(-123), "42949671.73"},
        {"HF", true, 0xFFFFFFFF, "-0.1"},         {"HF", false, 0xFFFFFFFF, "429496729.5"},
        {"HD", true, 0xFFFFFFFF, "-0.01"},        {"HD", false, 0xFFFFFFFF, "42949672.95"},
        {"HF", true, 0x80000000, "-214748364.8"}, {"HF", false, 0x80000000, "214748364.8"},
        {"HD", true, 0x80000000, "-21474836.48"}, {"HD", false, 0x80000000, "21474836.48"},
    };
    // Energy: value 0 (combined) is signed, 5 (imported) is not; EnergyEnglish: value 5 (net)
    // is signed, 0 (total) is not.
    for (bool english : {false, true}) {
        for (const Case &c : cases) {
            // Picks a value with the wanted signedness. For Energy (english false) a signed case
            // gives value 0; for EnergyEnglish it gives value 5. An unsigned case gives the other
            // index.
            const int value = (c.isSigned == english) ? 5 : 0;
            QTest::addRow("%s %s %s 0x%08X", english ? "EnergyEnglish" : "Energy", c.variant,
                          c.isSigned ? "signed" : "unsigned", c.bits)
                << english << c.variant << value << c.bits << QString::fromLatin1(c.text) + " kWh";
        }
    }
    // Units other than kWh: Energy value 15 holding 1234 in hundredths is 12.34 kvarh, and value
    // 30 in tenths is 123.4 kVAh.
    QTest::newRow("Energy reactive") << false << "HD" << 15 << 1234u << "12.34 kvarh";
    QTest::newRow("Energy apparent") << false << "HF" << 30 << 1234u << "123.4 kVAh";
    QTest::newRow("EnergyEnglish reactive net")
        << true << "HF" << 29 << quint32(-5) << "-0.5 kvarh";
    // A zero in hundredths still keeps both decimals.
    QTest::newRow("EnergyEnglish apparent") << true << "HD" << 40 << 0u << "0.00 kVAh";
    // The variant is matched case-sensitively: "hd" is not recognised, so the label holds only the
    // unit, with no number.
    QTest::newRow("lower-case variant: unit alone") << true << "hd" << 0 << 1234u << " kWh";
}

void TestEnergy::decode()
{
    QFETCH(bool, english);
    QFETCH(QString, variant);
    QFETCH(int, value);
    QFETCH(quint32, bits);
    QFETCH(QString, text);
    meterVariant = variant;
    auto page = makePage(english);
    // The answer starts at 0x0900, the current month's block, which a fresh page has selected.
    feed(*page, 0x0900, blockWords(english, value, bits));
    QCOMPARE(labelText(*page, currentBlock(english).values[value].label), text);
}

// Every register of a month block answered with its own number (register r holds r): value k
// of the block, at registers start + 2k and start + 2k + 1, shows (r << 16) + r + 1 for
// r = start + 2k (in tenths: the meter's variant "HF"). The labels come in value order from the
// tables written out here, not from the page's, so a value shown in another label's place is
// caught.
void TestEnergy::labelsFromTheMetersValues_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("month");
    for (bool english : {false, true}) {
        for (int month = 0; month < 3; ++month)
            QTest::addRow("%s month %d", english ? "English" : "Chinese", month)
                << english << month;
    }
}

void TestEnergy::labelsFromTheMetersValues()
{
    QFETCH(bool, english);
    QFETCH(int, month);
    meterVariant = QStringLiteral("HF");
    auto page = makePage(english);
    monthCombo(*page)->setCurrentIndex(month);
    // Each month's block starts 0x100 registers after the previous one: 0x0900, 0x0A00 and 0x0B00.
    const quint16 start = quint16(0x0900 + 0x100 * month);
    const std::span<const BlockValue> values =
        english ? std::span<const BlockValue>(englishDisplayValues)
                : std::span<const BlockValue>(chineseDisplayValues);
    Words words(2 * int(values.size()));
    for (int i = 0; i < words.size(); ++i)
        words[i] = quint16(start + i);
    feed(*page, start, words);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const quint32 first = start + 2 * quint32(k);
        // Worked example for month 0, k = 0: first is 0x0900 = 2304, so value is 2304 * 65536 +
        // 2305 = 150997249, shown as "15099724.9" followed by the value's unit.
        const quint32 value = (first << 16) + first + 1;
        const QString label = QLatin1String(values[k].label);
        // The label name is put in front of both sides, so a failing comparison names the label
        // whose value is wrong.
        QCOMPARE(label + QLatin1String(": ") + labelText(*page, values[k].label),
                 label + QLatin1String(": ") +
                     QStringLiteral("%1.%2").arg(value / 10).arg(value % 10) +
                     QLatin1String(values[k].unit));
    }
}

void TestEnergy::answersOfOtherBlocksIgnored_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // Each row answers with a start or a register count the page did not ask for. Energy reads 62
    // registers and EnergyEnglish 82, so one more, one fewer, the other display's count or another
    // month's block must all be dropped.
    QTest::newRow("Energy: last month while the current is selected") << false << 0x0A00 << 62;
    QTest::newRow("Energy: 82 registers") << false << 0x0900 << 82;
    QTest::newRow("Energy: 61 registers") << false << 0x0900 << 61;
    QTest::newRow("EnergyEnglish: two months ago") << true << 0x0B00 << 82;
    QTest::newRow("EnergyEnglish: 62 registers") << true << 0x0900 << 62;
    QTest::newRow("EnergyEnglish: 81 registers") << true << 0x0900 << 81;
}

void TestEnergy::answersOfOtherBlocksIgnored()
{
    QFETCH(bool, english);
    QFETCH(int, start);
    QFETCH(int, count);
    auto page = makePage(english);
    checkOtherAnswerIgnored(*page, quint16(start), count);
}

void TestEnergy::polling_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("count");
    // Register count per block, as it appears in the query: 0x3E is 62 registers and 0x52 is 82.
    QTest::newRow("Energy") << false << "3E";
    QTest::newRow("EnergyEnglish") << true << "52";
}

void TestEnergy::polling()
{
    QFETCH(bool, english);
    QFETCH(QString, count);
    auto page = makePage(english);
    // Queries are comma-separated hex: slave 01, function 03 (Modbus read holding registers), the
    // start register's high and low byte, then the count's high and low byte.
    const QString block = "01,03,09,00,00," + count;
    const QString level = QStringLiteral("01,03,02,10,00,01");
    const QString seal = QStringLiteral("01,03,01,07,00,01");
    // Until the preset gate knows the seal status and the level (an answer may be lost) the
    // rotation asks for what it lacks in a third step; then block and level alternate.
    const QList<std::pair<QString, int>> expected = {{block, 1}, {level, 2}, {seal, 3},
                                                     {block, 1}, {level, 2}, {seal, 3}};
    const QList<std::pair<QString, int>> known = {{block, 1}, {level, 2}, {block, 1}};
    const auto rotate = [&page](const QList<std::pair<QString, int>> &rounds) {
        // Each call of setPollingQuery produces one query and its step. pollingQuery is cleared
        // first, so an unchanged value from an earlier call is not mistaken for a new query.
        for (const auto &[query, step] : rounds) {
            pollingQuery.clear();
            page->setPollingQuery();
            QCOMPARE(pollingQuery, query);
            QCOMPARE(pollingStep, step);
        }
    };
    portConnected = true; // a closed connection would forget the answers
    pollingStep = 5;      // left so by another page
    rotate(expected);
    // Seal status 0 and level 3 are answered here; from now on the rotation follows the known
    // list.
    feed(*page, 0x0107, {0});
    feed(*page, 0x0210, {3});
    rotate(known);
    monthCombo(*page)->setCurrentIndex(1);
    // On another month only that month's block is polled, at step 1 on every call; neither the
    // level nor the seal status is asked for.
    for (int i = 0; i < 2; ++i) {
        pollingQuery.clear();
        page->setPollingQuery();
        QCOMPARE(pollingQuery, "01,03,0A,00,00," + count);
        QCOMPARE(pollingStep, 1);
    }
    monthCombo(*page)->setCurrentIndex(2);
    page->setPollingQuery();
    QCOMPARE(pollingQuery, "01,03,0B,00,00," + count);
    // With no month selected there is no block to ask for, so the query stays empty.
    monthCombo(*page)->setCurrentIndex(-1);
    pollingQuery.clear();
    page->setPollingQuery();
    QCOMPARE(pollingQuery, QString());

    // The page's initial query is a single one-shot read of the seal status.
    page->sendInitialQuery();
    QCOMPARE(oneShotQueries, QStringList{"01,03,01,07,00,01"});
}

void TestEnergy::monthSwitch_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Energy") << false;
    QTest::newRow("EnergyEnglish") << true;
}

void TestEnergy::monthSwitch()
{
    QFETCH(bool, english);
    auto page = makePage(english);
    // The first value's label. Its words are fed with 77, which shows as 7.7 in tenths.
    const char *first = currentBlock(english).values[0].label;
    // makeReady supplies the connection, the seal status and the level, so only the block's answer
    // still decides the gate.
    makeReady(*page);
    feed(*page, 0x0900, blockWords(english, 0, 77));
    QCOMPARE(labelText(*page, first), QStringLiteral("7.7 kWh"));
    QVERIFY(presetButton(*page)->isEnabled());

    // Last month: the values go, presetting goes, the current month's late answer is not shown.
    monthCombo(*page)->setCurrentIndex(1);
    QCOMPARE(labelText(*page, first), QString());
    QVERIFY(!presetButton(*page)->isEnabled());
    // A late answer for the current month's block arrives while last month is selected; it must
    // not reach the labels.
    feed(*page, 0x0900, blockWords(english, 0, 77));
    QCOMPARE(labelText(*page, first), QString());
    feed(*page, 0x0A00, blockWords(english, 0, 55));
    QCOMPARE(labelText(*page, first), QStringLiteral("5.5 kWh"));
    QVERIFY(!presetButton(*page)->isEnabled());

    // Back to the current month: presetting again only once its block has been read.
    monthCombo(*page)->setCurrentIndex(0);
    QCOMPARE(labelText(*page, first), QString());
    QVERIFY(!presetButton(*page)->isEnabled());
    // An answer for last month's block that arrives after switching back neither shows nor opens
    // presetting.
    feed(*page, 0x0A00, blockWords(english, 0, 55));
    QVERIFY(!presetButton(*page)->isEnabled());
    feed(*page, 0x0900, blockWords(english, 0, 78));
    QCOMPARE(labelText(*page, first), QStringLiteral("7.8 kWh"));
    QVERIFY(presetButton(*page)->isEnabled());
}

void TestEnergy::presettingGate_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Energy") << false;
    QTest::newRow("EnergyEnglish") << true;
}

void TestEnergy::presettingGate()
{
    QFETCH(bool, english);
    auto page = makePage(english);
    QPushButton *button = presetButton(*page);

    // Connecting while "Last Month" is selected offers no presetting.
    monthCombo(*page)->setCurrentIndex(1);
    makeReady(*page);
    feed(*page, 0x0A00, blockWords(english));
    // The gate is evaluated again without any answer for the current block, so the button stays
    // closed.
    page->updateButtonState();
    QVERIFY(!button->isEnabled());
    monthCombo(*page)->setCurrentIndex(0);

    // Each of block, seal status and level must have been read on this connection.
    page->sendInitialQuery();
    // After sendInitialQuery the page waits for fresh answers on this connection.
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0900, blockWords(english));
    feed(*page, 0x0107, {0});
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0210, {3});
    QVERIFY(button->isEnabled()); // known: the button tells why it refuses

    // The values were shown in tenths; in hundredths they must be read again.
    meterVariant = QStringLiteral("HD");
    // The variant changed after the values were read; the gate notices this on its next update.
    page->updateButtonState();
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0900, blockWords(english));
    QVERIFY(button->isEnabled());
    // With an unknown variant nothing is shown, so nothing can be preset.
    meterVariant = QStringLiteral("XX");
    // Fed under "XX" the values are not shown, so the gate closes even though the block was
    // answered.
    feed(*page, 0x0900, blockWords(english));
    QVERIFY(!button->isEnabled());
    meterVariant = QStringLiteral("HF");
    feed(*page, 0x0900, blockWords(english));
    QVERIFY(button->isEnabled());

    // A disconnect forgets what was read: the next connection reads it again.
    disconnectPending = true;
    // A pending disconnect is already enough to close the gate.
    page->updateButtonState();
    QVERIFY(!button->isEnabled());
    disconnectPending = false;
    portConnected = false;
    page->updateButtonState();
    QVERIFY(!button->isEnabled());
    portConnected = true;
    page->updateButtonState();
    // After reconnecting the gate stays closed: the seal status and level read on the old
    // connection are forgotten, and the block alone is not enough.
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0900, blockWords(english));
    QVERIFY(!button->isEnabled());

    // Values shown, then a new connection whose seal status and level are answered before its
    // block: presetting waits for this connection's values.
    feed(*page, 0x0107, {0});
    feed(*page, 0x0210, {3});
    QVERIFY(button->isEnabled());
    portConnected = false;
    page->updateButtonState();
    portConnected = true;
    page->sendInitialQuery();
    feed(*page, 0x0107, {0});
    feed(*page, 0x0210, {3});
    // The seal status and level are fresh, but the block read before the disconnect no longer
    // counts.
    QVERIFY(!button->isEnabled());
    feed(*page, 0x0900, blockWords(english));
    QVERIFY(button->isEnabled());
}

void TestEnergy::refusalsOfTheButton_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("seal");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The two refusal texts. In the last row, 0x010A counts as not sealed, so the whole register
    // value is compared and the level decides.
    const QString sealed = QStringLiteral("Energy data can't be modified under seal status!");
    const QString low =
        QStringLiteral("Invalid permissions. Please upgrade it in General Settings first!");
    // Seal 10 refuses with the seal text even at level 2, the level presetOnMeter uses to allow
    // presetting. Level 3 refuses with the permission text.
    QTest::newRow("Energy sealed, high authority") << false << 10 << 2 << sealed;
    QTest::newRow("Energy level 3") << false << 0 << 3 << low;
    QTest::newRow("EnergyEnglish sealed") << true << 10 << 0 << sealed;
    QTest::newRow("EnergyEnglish 10 in the low byte, level 3") << true << 0x010A << 3 << low;
}

void TestEnergy::refusalsOfTheButton()
{
    QFETCH(bool, english);
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(QString, text);
    auto page = makePage(english);
    // The seal and level passed to makeReady are the answers the gate has read, so the button is
    // enabled and clicking it leads to the refusal.
    makeReady(*page, quint16(seal), quint16(level));
    oneShotQueries.clear();
    BoxSeen seen;
    // ModalAnswerer handles the modal box the click opens. recordAndClose stores the box's class,
    // title and text in seen and closes it, so click() returns.
    ModalAnswerer answerer(recordAndClose(&seen));
    presetButton(*page)->click();
    QCOMPARE(answerer.answered, 1);
    QCOMPARE(seen.className, QStringLiteral("QMessageBox"));
    QCOMPARE(seen.title, QStringLiteral("Prompt"));
    QCOMPARE(seen.text, text);
    // A refusal opens no dialog and sends nothing to the meter.
    QVERIFY(oneShotQueries.isEmpty());
}

void TestEnergy::dialogPrefillAndToolTips_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("signedTip");
    QTest::addColumn<QString>("unsignedTip");
    // Tool tips give the allowed range for each value's signedness. Energy in hundredths allows a
    // narrower signed range (±799999.99) than EnergyEnglish (±999999.99), and an unknown variant
    // gives no tip.
    QTest::newRow("Energy HF") << false << "HF"
                               << "Range:-99999999.9~99999999.9"
                               << "Range:0~99999999.9";
    QTest::newRow("Energy HD") << false << "HD"
                               << "Range:-799999.99~799999.99"
                               << "Range:0~999999.99";
    QTest::newRow("EnergyEnglish HF") << true << "HF"
                                      << "Range:-99999999.9~99999999.9"
                                      << "Range:0~99999999.9";
    QTest::newRow("EnergyEnglish HD") << true << "HD"
                                      << "Range:-999999.99~999999.99"
                                      << "Range:0~999999.99";
    QTest::newRow("EnergyEnglish unknown variant") << true << "XX"
                                                   << ""
                                                   << "";
}

void TestEnergy::dialogPrefillAndToolTips()
{
    QFETCH(bool, english);
    QFETCH(QString, variant);
    QFETCH(QString, signedTip);
    QFETCH(QString, unsignedTip);
    meterVariant = variant;
    auto page = makePage(english);
    Words words = blockWords(english);
    // Sets every second word to its own index, so value k holds 2k + 1 in its low word; for
    // example, value 1 holds 3.
    for (qsizetype i = 1; i < words.size(); i += 2)
        words[i] = quint16(i);
    feed(*page, 0x0900, words);
    auto dialog = makeDialog(page.get(), english);
    for (const EnergyValue &value : currentBlock(english).values) {
        // Each edit receives the text of its label, unit included.
        QCOMPARE(edit(*dialog, value.edit)->text(), labelText(*page, value.label));
        QCOMPARE(edit(*dialog, value.edit)->toolTip(), value.isSigned ? signedTip : unsignedTip);
    }
    if (variant == QLatin1String("HF")) // words 2 and 3: value 1 is 3 tenths
        QCOMPARE(edit(*dialog, currentBlock(english).values[1].edit)->text(),
                 QStringLiteral("0.3 kWh"));
}

void TestEnergy::dialogWrites_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<int>("size");
    // Worked examples: "12.3 kWh" in tenths is 123 = 0x7B, and the unit is ignored. "-1.25" is
    // -12.5 tenths and is written as -12 (0xFFFFFFF4). "-999999.99" in hundredths is -99999999 =
    // 0xFA0A1F01.
    QTest::newRow("EnergyEnglish HF page text") << true << "HF"
                                                << "EpTotalEdit"
                                                << "12.3 kWh" << 0 << ",00,00,00,7B" << 512;
    QTest::newRow("EnergyEnglish HF net half") << true << "HF"
                                               << "EpNetTotalEdit"
                                               << "-1.25" << 5 << ",FF,FF,FF,F4" << 512;
    QTest::newRow("EnergyEnglish HD net bottom") << true << "HD"
                                                 << "EpNetTotalEdit"
                                                 << "-999999.99" << 5 << ",FA,0A,1F,01" << 512;
    QTest::newRow("EnergyEnglish HD apparent top") << true << "HD"
                                                   << "EsTotalEdit"
                                                   << "999999.99" << 40 << ",05,F5,E0,FF" << 512;
    QTest::newRow("Energy HD combined bottom") << false << "HD"
                                               << "EpCombiTEdit"
                                               << "-799999.99" << 0 << ",FB,3B,4C,01" << 392;
    // "99999999.94" is 999999999.4 tenths and is written as 999999999 = 0x3B9AC9FF, so the extra
    // digit still falls within the unsigned range.
    QTest::newRow("Energy HF imported top") << false << "HF"
                                            << "EpImpTEdit"
                                            << "99999999.94" << 5 << ",3B,9A,C9,FF" << 392;
    QTest::newRow("Energy HF last value") << false << "HF"
                                          << "VAExpTEdit"
                                          << "0.1 kVAh" << 30 << ",00,00,00,01" << 392;
}

void TestEnergy::dialogWrites()
{
    QFETCH(bool, english);
    QFETCH(QString, variant);
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, bytes);
    QFETCH(int, size);
    meterVariant = variant;
    auto page = makePage(english);
    auto dialog = makeDialog(page.get(), english);
    // size is only checked against the value count, at 12 bytes per value plus 20: 392 means 31
    // Energy values and 512 means 41 EnergyEnglish values.
    QCOMPARE(size, 20 + 12 * int(currentBlock(english).values.size()));
    // The expected confirmation text is passed along, so the helper also checks the Confirm box's
    // wording.
    checkSingleWrite(
        *dialog, currentBlock(english), editName, text, value, bytes,
        QStringLiteral("Are you sure you want to initialize the energy data of meter?"));
}

void TestEnergy::dialogRefusals_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("badEdits");
    QTest::addColumn<QStringList>("badTexts");
    // "99999999.96" lies just above the top value that "99999999.94" in dialogWrites still
    // reaches.
    QTest::newRow("HF unsigned just above")
        << true << "HF" << QStringList{"EpImpTotalEdit"} << QStringList{"99999999.96"};
    QTest::newRow("HF negative unsigned")
        << false << "HF" << QStringList{"EqQ2TEdit"} << QStringList{"-0.1"};
    QTest::newRow("HD Chinese combined below")
        << false << "HD" << QStringList{"EqCombi2R3Edit"} << QStringList{"-800000"};
    QTest::newRow("HD English net below")
        << true << "HD" << QStringList{"EqNetTariff4Edit"} << QStringList{"-1000000"};
    QTest::newRow("HD unsigned 1000000")
        << true << "HD" << QStringList{"EsTotalEdit"} << QStringList{"1000000"};
    QTest::newRow("empty edit") << false << "HF" << QStringList{"EpExpR2Edit"} << QStringList{""};
    QTest::newRow("not a number") << true << "HF" << QStringList{"EqTariff1Edit"}
                                  << QStringList{"abc"};
    // Three bad edits produce one Error box, not one box per edit.
    QTest::newRow("three bad, one message")
        << true << "HF" << QStringList{"EpTotalEdit", "EpNetTariff2Edit", "EsTotalEdit"}
        << QStringList{"", "-1e12", " kWh"};
}

void TestEnergy::dialogRefusals()
{
    portConnected = true; // the dialogs write only while connected
    QFETCH(bool, english);
    QFETCH(QString, variant);
    QFETCH(QStringList, badEdits);
    QFETCH(QStringList, badTexts);
    meterVariant = variant;
    auto page = makePage(english);
    auto dialog = makeDialog(page.get(), english);
    // The dialog is shown so the test can check that it stays open after the refusal.
    dialog->show();
    setAllEdits(*dialog, english, QStringLiteral("1.5"));
    for (qsizetype i = 0; i < badEdits.size(); ++i)
        edit(*dialog, qPrintable(badEdits[i]))->setText(badTexts[i]);
    BoxAnswers boxes;
    dialog->findChild<QPushButton *>("okButton")->click();
    // The range check comes after the confirmation: the Confirm box is answered first, and then
    // the Error box reports the refusal.
    QCOMPARE(boxes.titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes.texts.value(1), QStringLiteral("Energy data out of range!"));
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(dialog->isVisible());
    // Only the bad edits are cleared; every other edit keeps 1.5.
    for (const EnergyValue &value : currentBlock(english).values) {
        const bool bad = badEdits.contains(QLatin1String(value.edit));
        QCOMPARE(edit(*dialog, value.edit)->text(), bad ? QString() : QStringLiteral("1.5"));
    }
}

void TestEnergy::noAndCancelSendNothing()
{
    portConnected = true; // the dialogs write only while connected
    // A dialog opened before any value was shown: every edit empty.
    auto page = makePage(true);
    {
        auto dialog = makeDialog(page.get(), true);
        dialog->show();
        // Answering No to the confirmation closes the dialog.
        BoxAnswers boxes(QMessageBox::No);
        dialog->findChild<QPushButton *>("okButton")->click();
        QCOMPARE(boxes.titles, QStringList{"Confirm"});
        QVERIFY(!dialog->isVisible());
    }
    {
        auto dialog = makeDialog(page.get(), true);
        dialog->show();
        // Answering Yes with every edit empty ends in the range Error and leaves the edits empty.
        BoxAnswers boxes;
        dialog->findChild<QPushButton *>("okButton")->click();
        QCOMPARE(boxes.titles, (QStringList{"Confirm", "Error"}));
        QCOMPARE(edit(*dialog, "EpTotalEdit")->text(), QString());
    }
    {
        // The Chinese dialog belongs to the Chinese page.
        auto chinese = makePage(false);
        auto dialog = makeDialog(chinese.get(), false);
        dialog->show();
        BoxAnswers boxes;
        // Cancel closes the dialog at once, before any confirmation box.
        dialog->findChild<QPushButton *>("cancelButton")->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(boxes.titles.isEmpty());
    }
    // None of the three dialogs sent a write.
    QVERIFY(oneShotQueries.isEmpty());
}

void TestEnergy::presetOnMeter_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("words"); // registers 0x0900 to 0x090B after the write
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("shown");
    // Chinese display (display 1) in tenths: -12.5 is -125, the words 65535 65411 of value 0. 2000
    // is 20000, the low word of value 5 at registers 10 and 11.
    QTest::newRow("HF Chinese display")
        << "F" << 1 << QStringList{"EpCombiTEdit", "EpImpTEdit"} << QStringList{"-12.5", "2000"}
        << "VALUE 65535 65411 0 0 0 0 0 0 0 0 0 20000"
        << QStringList{"EpCombiTLabel", "EpImpTLabel"} << QStringList{"-12.5 kWh", "2000.0 kWh"};
    // English display (display 0) in hundredths: 12.34 is 1234 in value 0, and -1.5 is -150, the
    // words 65535 65386 of value 5.
    QTest::newRow("HD English display")
        << "D" << 0 << QStringList{"EpTotalEdit", "EpNetTotalEdit"} << QStringList{"12.34", "-1.5"}
        << "VALUE 0 1234 0 0 0 0 0 0 0 0 65535 65386" << QStringList{"EpTotalLabel", "EpnetTLabel"}
        << QStringList{"12.34 kWh", "-1.50 kWh"};
}

void TestEnergy::presetOnMeter()
{
    QFETCH(QString, variant);
    QFETCH(int, display);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, texts);
    QFETCH(QString, words);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, shown);

    ConnectedWindow connected;
    // The simulated meter runs as model 7103 with the row's variant and display. Level register
    // 0x0210 is set to 2, a level that presetting accepts.
    QVERIFY(connected.start({"--model", "7103", "--variant", variant, "--display",
                             QString::number(display), "--set", "hr:0x0210=2"},
                            longWait));
    MeterSimProcess &meter = connected.meter;
    MainWindow *window = connected.window.get();
    // display 1 shows the Chinese page (Energy) and display 0 shows the English one.
    const int kind = display ? Orvex7100::Energy : Orvex7100::EnergyEnglish;
    // Identified first (a full model shows its real-time page), then to the energy page.
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::RealTimeMeter),
                              patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(displayModeFlag, display, patience::eventMs);
    window->on_actionEnergy_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, patience::eventMs);
    QWidget *page = window->shownPage();
    QPushButton *button = presetButton(*page);
    // The button opens once the seal status, the level and the month's values are in.
    QVERIFY(waitUntilEnabled(button));

    // The dialog runs modally while polling goes on; pre-filled, edited, OK, Yes.
    std::unique_ptr<BoxAnswers> boxes;
    // The handler checks the pre-fill, writes 0 into every edit and then the row's texts, so each
    // unedited register ends at 0, as the words column expects.
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<EnergyPresetDialog *>(modal);
        if (!dialog)
            return;
        for (const EnergyValue &value : currentBlock(display == 0).values)
            QVERIFY(edit(*dialog, value.edit)->text().endsWith(QLatin1String(value.unit)));
        setAllEdits(*dialog, display == 0, QStringLiteral("0"));
        for (qsizetype i = 0; i < edits.size(); ++i)
            dialog->findChild<QLineEdit *>(edits[i])->setText(texts[i]);
        // BoxAnswers is created only now, so it answers this dialog's Confirm box and no earlier
        // box.
        boxes = std::make_unique<BoxAnswers>();
        // The click is queued, so it runs inside the dialog's modal loop after this handler
        // returns.
        QTimer::singleShot(0, dialog->findChild<QPushButton *>("okButton"), &QPushButton::click);
    });
    button->click();
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QCOMPARE(boxes->titles, QStringList{"Confirm"});
    boxes.reset();
    // Registers 0x0900 to 0x090B are read back from the meter until they match.
    QTRY_COMPARE_WITH_TIMEOUT(meter.command("get hr 0x0900 12"), words, patience::eventMs);
    for (qsizetype i = 0; i < labels.size(); ++i)
        QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, qPrintable(labels[i])), shown[i],
                                  patience::eventMs);

    // Last month: its block is polled, presetting is gone.
    monthCombo(*page)->setCurrentIndex(1);
    QVERIFY(!button->isEnabled());
    // The last month's block query as the meter logs it: space-separated hex ending in the
    // display's register count.
    const QString lastMonth = display ? "^01 03 0A 00 00 3E " : "^01 03 0A 00 00 52 ";
    QTRY_VERIFY_WITH_TIMEOUT(!meter.requests().filter(QRegularExpression(lastMonth)).isEmpty(),
                             patience::eventMs);
    // The label moves away from the written value once last month's values replace it.
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, qPrintable(labels[0])) != shown[0],
                             patience::eventMs);
    QVERIFY(!button->isEnabled());

    // Sealed: the page refuses, and nothing reaches the meter.
    QCOMPARE(meter.command(QStringLiteral("set hr 0x0107 10")), QStringLiteral("OK"));
    window->on_actionDeviceInformation_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::DeviceInformation),
                              patience::eventMs);
    window->on_actionEnergy_triggered();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, patience::eventMs);
    page = window->shownPage();
    button = presetButton(*page);
    // The button opens even while sealed, so that it can tell the refusal.
    QVERIFY(waitUntilEnabled(button));
    BoxSeen seen;
    {
        ModalAnswerer sealedAnswer(recordAndClose(&seen));
        button->click();
        QCOMPARE(sealedAnswer.answered, 1);
    }
    QCOMPARE(seen.title, QStringLiteral("Prompt"));
    QCOMPARE(seen.text, QStringLiteral("Energy data can't be modified under seal status!"));
    // Exactly one write (function 0x10) reached the meter, the one from the dialog, and the
    // registers are unchanged.
    QCOMPARE(meter.requests().filter(QRegularExpression("^01 10 ")).size(), 1);
    QCOMPARE(meter.command("get hr 0x0900 12"), words);

    window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    // Once disconnected, the button closes again.
    QVERIFY(!button->isEnabled());
}

QTEST_MAIN(TestEnergy)
#include "tst_energy.moc"
