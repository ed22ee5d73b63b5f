// The Orvex 7200 energy pages Energy1 and Energy2 and their presetting dialogs: the forms, a
// decode table per page over the three months, the model and wiring visibility, the polling
// rotation, the gate of the presetting button, the dialogs' tool tips, words and refusals, and
// against a simulated Orvex 7204 the preset round trip and a preset the meter partly refuses.
#include "connectedwindow.h"
#include "energy1.h"
#include "energy2.h"
#include "initalizeenergy1.h"
#include "initalizeenergy2.h"
#include "pagetesting.h"
#include "querywatch.h"
#include "rtulinkbinding.h"
#include "ui_energy1.h"
#include "ui_energy2.h"
#include "ui_initalizeenergy1.h"
#include "ui_initalizeenergy2.h"
#include "utilitytest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

constexpr int longWait = 60000;

const QString sealedText = QStringLiteral("Energy data can't be modified under seal status!");
const QString lowText =
    QStringLiteral("Invalid permissions. Please upgrade it in General Settings first!");

std::unique_ptr<EnergyPage> makePage(int kind)
{
    if (kind == 1)
        return std::make_unique<Energy1>();
    return std::make_unique<Energy2>();
}

std::unique_ptr<EnergyPresetDialog> makeDialog(EnergyPage *page)
{
    if (auto *active = qobject_cast<Energy1 *>(page))
        return std::make_unique<InitalizeEnergy1>(active);
    return std::make_unique<InitalizeEnergy2>(static_cast<Energy2 *>(page));
}

// Where a label's value lies in a month: the read that holds it and its first word there.
struct Place
{
    EnergyRead read{};
    int word = -1;
};

Place placeOf(const EnergyPage &page, int month, const QString &label)
{
    const EnergyMonthReads &reads = page.table().energy.monthReads[std::size_t(month)];
    for (const EnergyBlock &block : reads.blocks) {
        for (std::size_t k = 0; k < block.values.size(); ++k) {
            if (label != QLatin1String(block.values[k].label))
                continue;
            for (const EnergyRead &read : reads.reads) {
                if (block.start >= read.start && block.start + 2 * k + 2 <= read.start + read.count)
                    return {read, int(block.start - read.start + 2 * k)};
            }
        }
    }
    return {};
}

// Answers of all reads of the month, every value 0 but the ones given.
void answerMonth(EnergyPage &page, int month, const QMap<QString, quint32> &values = {})
{
    const EnergyMonthReads &reads = page.table().energy.monthReads[std::size_t(month)];
    for (const EnergyRead &read : reads.reads) {
        Words words(read.count, 0);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const Place place = placeOf(page, month, it.key());
            if (place.read.start == read.start) {
                words[place.word] = quint16(it.value() >> 16);
                words[place.word + 1] = quint16(it.value() & 0xFFFF);
            }
        }
        feed(page, read.start, words);
    }
}

// Connected; decimals, seal status, level and the current month read.
void makeReady(EnergyPage &page, int decimals = 2, quint16 seal = 0, quint16 level = 2,
               const QMap<QString, quint32> &values = {})
{
    portConnected = true;
    page.sendInitialQuery();
    feed(page, 0x021A, {quint16(decimals)});
    feed(page, 0x0101, {seal});
    feed(page, 0x020A, {level});
    answerMonth(page, 0, values);
}

QPushButton *initButton(const QWidget &page)
{
    return page.findChild<QPushButton *>(QStringLiteral("initEnergyButton"));
}

QComboBox *monthBox(const QWidget &page)
{
    return page.findChild<QComboBox *>(QStringLiteral("timeComboBox"));
}

QLineEdit *edit(const QWidget &dialog, const QString &name)
{
    return dialog.findChild<QLineEdit *>(name);
}

// Every edit of the dialog's writes set to the text.
void setAllEdits(const EnergyPresetDialog &dialog, const QString &text)
{
    for (QLineEdit *lineEdit : dialog.findChildren<QLineEdit *>())
        lineEdit->setText(text);
}

// The object names of the widgets that take the keyboard focus, in focus-chain order.
QStringList focusOrder(QWidget *root)
{
    QStringList names;
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    }
    return names;
}

QString zeros(int values)
{
    return QStringLiteral(",00,00,00,00").repeated(values);
}

// Shown flags ('1'/'0') of the named widgets.
QString shownFlags(const QWidget &root, const QStringList &names)
{
    QString flags;
    for (const QString &name : names)
        flags += shown(root, name) ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

} // namespace

class TestEnergy7200 : public UtilityTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void forms_data();
    void forms();
    void formFocusAndTips();
    void decode_data();
    void decode();
    void answersOfOtherShapesIgnored_data();
    void answersOfOtherShapesIgnored();
    void polling_data();
    void polling();
    void activeVisibility_data();
    void activeVisibility();
    void reactiveVisibility_data();
    void reactiveVisibility();
    void gate_data();
    void gate();
    void gateForgetsAndRereads();
    void toolTips_data();
    void toolTips();
    void writes_data();
    void writes();
    void refusals_data();
    void refusals();
    void decimalsChangedWhileOpen();
    void hiddenValuesGoBackAsRead();
    void presetOnMeter_data();
    void presetOnMeter();
    void presetWithTheSecondWriteRefused();

private:
    QWidget *openOnMeter(MainWindow &window, int kind);
};

void TestEnergy7200::init()
{
    QVERIFY(openProgramDirectory());
    modelIndex = 4;
}

void TestEnergy7200::cleanup()
{
    closeRig();
}

void TestEnergy7200::forms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("dialogTitle");
    QTest::newRow("Energy1") << 1 << "Enegry1"
                             << "Enegry1"
                             << "Initalize Energy1";
    QTest::newRow("Energy2") << 2 << "Form"
                             << "Energy2"
                             << "Initalize Energy2";
}

void TestEnergy7200::forms()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, dialogTitle);
    auto page = makePage(kind);
    QCOMPARE(page->missingWidgets(), QStringList());
    QCOMPARE(page->objectName(), QStringLiteral("Energy%1").arg(kind));
    QCOMPARE(page->windowTitle(), title);
    QCOMPARE(page->accessibleDescription(), description);
    QCOMPARE(initButton(*page)->text(), QStringLiteral("Init. Energy Data"));
    QVERIFY(!initButton(*page)->isEnabled());
    QComboBox *months = monthBox(*page);
    QCOMPARE(months->count(), 3);
    QCOMPARE(months->itemText(0), QStringLiteral("Current Month"));
    QCOMPARE(months->itemText(1), QStringLiteral("Last Month"));
    QCOMPARE(months->itemText(2), QStringLiteral("2 Months Ago"));
    QCOMPARE(months->currentIndex(), 0);
    QCOMPARE(focusOrder(page.get()), (QStringList{"timeComboBox", "initEnergyButton"}));
    // Right after construction every widget is shown and every value empty.
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        QVERIFY2(!label->isHidden(), qPrintable(label->objectName()));
        if (label->objectName().endsWith(QLatin1String("Label")) &&
            label->objectName().startsWith(QLatin1String("E")))
            QCOMPARE(label->text(), QString());
    }

    auto dialog = makeDialog(page.get());
    QCOMPARE(dialog->missingWidgets(), QStringList());
    QCOMPARE(dialog->parent(), page.get());
    QCOMPARE(dialog->windowTitle(), dialogTitle);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestEnergy7200::formFocusAndTips()
{
    QDialog active;
    Ui::InitalizeEnergy1 activeForm;
    activeForm.setupUi(&active);
    QStringList expected{"okButton", "cancelButton", "EpTotalEdit", "EpNetTotalEdit"};
    for (int t = 1; t <= 4; ++t)
        expected << QStringLiteral("EpTariff%1Edit").arg(t)
                 << QStringLiteral("EpNetTariff%1Edit").arg(t)
                 << QStringLiteral("EpImpTariff%1Edit").arg(t)
                 << QStringLiteral("EpExpTariff%1Edit").arg(t);
    for (const char *quantity : {"EsGener", "EpCons", "EpGener", "EsCons"}) {
        for (const char *phase : {"T", "A", "B", "C"})
            expected << QStringLiteral("%1%2LineEdit")
                            .arg(QLatin1String(quantity), QLatin1String(phase));
    }
    QCOMPARE(focusOrder(&active), expected);
    QCOMPARE(activeForm.EpExpTariff2Edit->toolTip(), QStringLiteral("Range:0~99999999.9"));
    QCOMPARE(activeForm.EpNetTariff4Edit->toolTip(),
             QStringLiteral("Range:-99999999.9~99999999.9"));
    QCOMPARE(activeForm.EsGenerCLineEdit->toolTip(), QString());
    QCOMPARE(activeForm.EpTariff1Edit->width(), 110);

    QDialog reactive;
    Ui::InitalizeEnergy2 reactiveForm;
    reactiveForm.setupUi(&reactive);
    const QStringList reactiveOrder = focusOrder(&reactive);
    QCOMPARE(reactiveOrder.size(), 54);
    QCOMPARE(reactiveOrder.mid(0, 6),
             (QStringList{"okButton", "cancelButton", "EqConQ1TLineEdit", "EqConQ1ALineEdit",
                          "EqConQ1BLineEdit", "EqConQ1CLineEdit"}));
    QCOMPARE(reactiveOrder.mid(18, 6),
             (QStringList{"EqTotalLineEdit", "EqTari4LineEdit", "EqTari1LineEdit",
                          "EqTari2LineEdit", "EqTari3LineEdit", "EqExpTLineEdit"}));
    QCOMPARE(reactiveOrder.mid(38, 5),
             (QStringList{"EqConsQ1T4LineEdit", "EqConsQ1T1LineEdit", "EqConsQ1T2LineEdit",
                          "EqConsQ1T3LineEdit", "EqConsQ2T1LineEdit"}));
    QCOMPARE(reactiveOrder.mid(46, 4), (QStringList{"EqConsQ3T4LineEdit", "EqConsQ3T1LineEdit",
                                                    "EqConsQ3T2LineEdit", "EqConsQ3T3LineEdit"}));
    QCOMPARE(reactiveOrder.last(), QStringLiteral("EqConsQ4T4LineEdit"));
    for (QLineEdit *lineEdit : reactive.findChildren<QLineEdit *>())
        QCOMPARE(lineEdit->toolTip(), QString());
}

void TestEnergy7200::decode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    struct Case
    {
        bool isSigned;
        quint32 bits;
        int decimals;
        const char *text;
    };
    const Case cases[] = {
        {false, 0xFFFFFFFF, 0, "4294967295"},
        {false, 0xFFFFFFFF, 1, "429496729.5"},
        {false, 0xFFFFFFFF, 2, "42949672.95"},
        {false, 0xFFFFFFFF, 3, "4294967.295"},
        {true, 0xFFFFFFFF, 0, "-1"},
        {true, 0xFFFFFFFF, 1, "-0.1"},
        {true, 0xFFFFFFFF, 2, "-0.01"},
        {true, 0xFFFFFFFF, 3, "-0.001"},
        {false, 123456, 0, "123456"},
        {false, 123456, 2, "1234.56"},
        {false, 123456, 3, "123.456"},
        {true, 0xFFFFFF9C, 1, "-10.0"},
        {false, 0xFFFFFF9C, 1, "429496719.6"},
        // The meter's decimals unchecked: five show five, the widest word shows nine.
        {false, 123456, 5, "1.23456"},
        {false, 123456, 0xFFFF, "0.000123456"},
    };
    struct Probe
    {
        int kind;
        const char *unsignedLabel;
        const char *signedLabel;
        const char *unit;
    };
    const Probe probes[] = {{1, "EpConsTLabel", "EpnetTari3Label", " kWh"},
                            {1, "EsGenerCLabel", "EpnetTLabel", " kWh"},
                            {2, "EqGenerQ4BLabel", "EqnetTLabel", " kvarh"},
                            {2, "EqConsQ3T2Label", "EqnetTari4Label", " kvarh"}};
    const char *months[] = {"current", "last month", "two months ago"};
    for (const Probe &probe : probes) {
        for (int month = 0; month < 3; ++month) {
            for (const Case &c : cases) {
                const char *label = c.isSigned ? probe.signedLabel : probe.unsignedLabel;
                QTest::addRow("%s %s 0x%08X d%d", label, months[month], c.bits, c.decimals)
                    << probe.kind << month << label << c.bits << c.decimals
                    << QString::fromLatin1(c.text) + QLatin1String(probe.unit);
            }
        }
    }
}

void TestEnergy7200::decode()
{
    QFETCH(int, kind);
    QFETCH(int, month);
    QFETCH(QString, label);
    QFETCH(quint32, bits);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    auto page = makePage(kind);
    monthBox(*page)->setCurrentIndex(month);
    feed(*page, 0x021A, {quint16(decimals)});
    answerMonth(*page, month, {{label, bits}});
    QCOMPARE(labelText(*page, label), text);
    QCOMPARE(page->shownBits(qPrintable(label)), std::optional<quint32>(bits));
}

void TestEnergy7200::answersOfOtherShapesIgnored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::newRow("Energy1 0x106B x33") << 1 << 0 << 0x106B << 33;
    QTest::newRow("Energy1 0x1400 x34") << 1 << 1 << 0x1400 << 34;
    QTest::newRow("Energy1 last month's block, current selected") << 1 << 0 << 0x1400 << 52;
    QTest::newRow("Energy1 current block, two months ago selected") << 1 << 2 << 0x1300 << 36;
    QTest::newRow("Energy2 0x108D x32") << 2 << 0 << 0x108D << 32;
    QTest::newRow("Energy2 current block, last month selected") << 2 << 1 << 0x108D << 33;
    QTest::newRow("Energy2 0x1534 x104, last month selected") << 2 << 1 << 0x1534 << 104;
}

void TestEnergy7200::answersOfOtherShapesIgnored()
{
    QFETCH(int, kind);
    QFETCH(int, month);
    QFETCH(int, start);
    QFETCH(int, count);
    auto page = makePage(kind);
    monthBox(*page)->setCurrentIndex(month);
    feed(*page, quint16(start), Words(count, 0x0101));
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (label->objectName().startsWith(QLatin1Char('E')) &&
            label->objectName().endsWith(QLatin1String("Label")))
            QCOMPARE(label->text(), QString());
    }
}

void TestEnergy7200::polling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("stepBefore");
    QTest::addColumn<bool>("gateKnows"); // seal status and level answered
    QTest::addColumn<QStringList>("queries");
    const QString d = QStringLiteral("01,03,02,1A,00,01");
    const QString level = QStringLiteral("01,03,02,0A,00,01");
    const QString seal = QStringLiteral("01,03,01,01,00,01");
    QTest::newRow("Energy1 current from 7")
        << 1 << 0 << 7 << true
        << QStringList{d, "01,03,10,6B,00,22", "01,03,13,00,00,24", level, d};
    QTest::newRow("Energy1 current from 2")
        << 1 << 0 << 2 << true << QStringList{"01,03,13,00,00,24", level, d};
    QTest::newRow("Energy1 current, seal status lost")
        << 1 << 0 << 2 << false << QStringList{"01,03,13,00,00,24", level, seal, d};
    QTest::newRow("Energy1 last month from 3")
        << 1 << 1 << 3 << false << QStringList{d, "01,03,14,00,00,34", "01,03,14,9C,00,10", d};
    QTest::newRow("Energy1 two months ago from 1")
        << 1 << 2 << 1 << true << QStringList{"01,03,15,00,00,34", "01,03,15,9C,00,10", d};
    QTest::newRow("Energy2 current from 0")
        << 2 << 0 << 0 << true
        << QStringList{d, "01,03,10,8D,00,21", "01,03,13,24,00,48", level, d};
    QTest::newRow("Energy2 current, seal status lost")
        << 2 << 0 << 3 << false << QStringList{level, seal, d};
    QTest::newRow("Energy2 last month from 3")
        << 2 << 1 << 3 << false << QStringList{d, "01,03,14,34,00,68", d};
    QTest::newRow("Energy2 two months ago from 1")
        << 2 << 2 << 1 << true << QStringList{"01,03,15,34,00,68", d};
}

void TestEnergy7200::polling()
{
    QFETCH(int, kind);
    QFETCH(int, month);
    QFETCH(int, stepBefore);
    QFETCH(bool, gateKnows);
    QFETCH(QStringList, queries);
    auto page = makePage(kind);
    monthBox(*page)->setCurrentIndex(month);
    if (gateKnows) {
        portConnected = true;
        feed(*page, 0x0101, {0});
        feed(*page, 0x020A, {3});
    }
    pollingStep = stepBefore;
    QStringList sent;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        pollingQuery.clear();
        page->setPollingQuery();
        sent << pollingQuery;
    }
    QCOMPARE(sent, queries);

    page->sendInitialQuery();
    QCOMPARE(oneShotQueries, kind == 1 ? (QStringList{"01,03,02,1A,00,01", "01,03,01,01,00,01",
                                                      "01,03,02,11,00,01"})
                                       : (QStringList{"01,03,01,01,00,01", "01,03,02,11,00,01"}));
}

void TestEnergy7200::activeVisibility_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("wiring"); // -1: not read
    QTest::addColumn<bool>("modelAgain");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("dialog");
    // Consumed T, A, C; generated T, A, C; total row; generated row (page labels and dialog
    // edits alike).
    QTest::newRow("7203 3LN") << 3 << 0 << false << "11111111"
                              << "11111111";
    QTest::newRow("7203 1LL") << 3 << 2 << false << "11011011"
                              << "11011011";
    QTest::newRow("7203 2LL") << 3 << 1 << false << "10010011"
                              << "10010011";
    QTest::newRow("7204 1LN") << 4 << 3 << false << "10010011"
                              << "10010011";
    QTest::newRow("7204 wiring 9") << 4 << 9 << false << "10010011"
                                   << "10010011";
    QTest::newRow("7204 wiring not read") << 4 << -1 << false << "11111111"
                                          << "11111111";
    QTest::newRow("7202 3LN") << 2 << 0 << false << "11100000"
                              << "11100000";
    QTest::newRow("7205 1LL") << 5 << 2 << false << "11000000"
                              << "11000000";
    QTest::newRow("7202 wiring not read") << 2 << -1 << false << "11100000"
                                          << "11100000";
    // The model applied again after the wiring shows the generation phases again; the dialog
    // takes both rules together.
    QTest::newRow("7203 2LL, then the model again") << 3 << 1 << true << "10011111"
                                                    << "10010011";
}

void TestEnergy7200::activeVisibility()
{
    QFETCH(int, model);
    QFETCH(int, wiring);
    QFETCH(bool, modelAgain);
    QFETCH(QString, page);
    QFETCH(QString, dialog);
    modelIndex = model;
    Energy1 energy;
    energy.updateFieldVisibility();
    if (wiring >= 0)
        feed(energy, 0x0211, {quint16(wiring)});
    if (modelAgain)
        energy.updateFieldVisibility();
    QCOMPARE(
        shownFlags(energy, {"EpConsTLabel", "EpConsALabel", "EpConsCLabel", "EpGenerTLabel",
                            "EpGenerALabel", "EpGenerCLabel", "EpTotalLabel", "EpExpTari1Label"}),
        page);
    // Captions go with their values.
    QCOMPARE(shownFlags(energy, {"label", "EpConsA", "EpConsC", "EpGenerT", "EpGenerA", "EpGenerC",
                                 "EpTotal", "EpExpT"}),
             page);
    QCOMPARE(shown(energy, "EpnetT"), page.at(6) == QLatin1Char('1'));
    QCOMPARE(shown(energy, "EsGenerB"), page.at(4) == QLatin1Char('1'));
    QCOMPARE(shown(energy, "EpImpTari1Label"), true);

    InitalizeEnergy1 preset(&energy);
    QCOMPARE(shownFlags(preset, {"EpConsTLineEdit", "EpConsALineEdit", "EpConsCLineEdit",
                                 "EpGenerTLineEdit", "EpGenerALineEdit", "EpGenerCLineEdit",
                                 "EpTotalEdit", "EpExpTariff1Edit"}),
             dialog);
    QCOMPARE(shownFlags(preset, {"label", "EpConsA", "EpConsC", "EpGenerT", "EpGenerA", "EpGenerC",
                                 "EpTotal", "EpExp"}),
             dialog);
    QCOMPARE(shown(preset, "EpNetTotal"), dialog.at(6) == QLatin1Char('1'));
    QCOMPARE(shown(preset, "EsConsCLineEdit"), dialog.at(2) == QLatin1Char('1'));
    QCOMPARE(shown(preset, "EpImpTariff4Edit"), true);
}

void TestEnergy7200::reactiveVisibility_data()
{
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QString>("flags"); // Q1 total, A, B, C; Q4 C; a tariff row
    QTest::newRow("3LN") << 0 << "111111";
    QTest::newRow("1LL") << 2 << "111001";
    QTest::newRow("2LL") << 1 << "100001";
    QTest::newRow("1LN") << 3 << "100001";
    QTest::newRow("not read") << -1 << "111111";
}

void TestEnergy7200::reactiveVisibility()
{
    QFETCH(int, wiring);
    QFETCH(QString, flags);
    // No model rule on this page: the wiring alone decides.
    modelIndex = 2;
    Energy2 energy;
    if (wiring >= 0)
        feed(energy, 0x0211, {quint16(wiring)});
    QCOMPARE(shownFlags(energy, {"EqConQ1TLabel", "EqConQ1ALabel", "EqConQ1BLabel", "EqConQ1CLabel",
                                 "EqGenerQ4CLabel", "EqConsQ4T4Label"}),
             flags);
    QCOMPARE(
        shownFlags(energy, {"Label", "EqConQ1A", "EqConQ1B", "EqConQ1C", "EqGenerQ4C", "label_13"}),
        flags);
    InitalizeEnergy2 preset(&energy);
    QCOMPARE(shownFlags(preset, {"EqConQ1TLineEdit", "EqConQ1ALineEdit", "EqConQ1BLineEdit",
                                 "EqConQ1CLineEdit", "EqGenerQ4CLineEdit", "EqConsQ4T4LineEdit"}),
             flags);
    QCOMPARE(
        shownFlags(preset, {"Label", "EqConQ1A", "EqConQ1B", "EqConQ1C", "EqGenerQ4C", "label_13"}),
        flags);
}

void TestEnergy7200::gate_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("seal");  // -1: not read
    QTest::addColumn<int>("level"); // -1: not read
    QTest::addColumn<bool>("decimalsRead");
    QTest::addColumn<int>("readsAnswered"); // of the current month's two reads: 0, 1 (the
                                            // first), 2 (the second), 3 (both)
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("outcome"); // "disabled", "dialog" or the prompt's text
    for (int kind : {1, 2}) {
        const QByteArray page = kind == 1 ? "Energy1 " : "Energy2 ";
        QTest::newRow(page + "all read, level 2") << kind << 0 << 2 << true << 3 << 0 << "dialog";
        QTest::newRow(page + "level 0") << kind << 0 << 0 << true << 3 << 0 << "dialog";
        QTest::newRow(page + "level 3") << kind << 0 << 3 << true << 3 << 0 << lowText;
        QTest::newRow(page + "sealed, level 2") << kind << 10 << 2 << true << 3 << 0 << sealedText;
        QTest::newRow(page + "sealed, level 3") << kind << 10 << 3 << true << 3 << 0 << sealedText;
        QTest::newRow(page + "seal status not read")
            << kind << -1 << 2 << true << 3 << 0 << "disabled";
        QTest::newRow(page + "level not read") << kind << 0 << -1 << true << 3 << 0 << "disabled";
        QTest::newRow(page + "decimals not read")
            << kind << 0 << 2 << false << 3 << 0 << "disabled";
        QTest::newRow(page + "first block only") << kind << 0 << 2 << true << 1 << 0 << "disabled";
        QTest::newRow(page + "second block only") << kind << 0 << 2 << true << 2 << 0 << "disabled";
        QTest::newRow(page + "no block") << kind << 0 << 2 << true << 0 << 0 << "disabled";
        QTest::newRow(page + "last month") << kind << 0 << 2 << true << 3 << 1 << "disabled";
        QTest::newRow(page + "two months ago") << kind << 0 << 2 << true << 3 << 2 << "disabled";
    }
}

void TestEnergy7200::gate()
{
    QFETCH(int, kind);
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(bool, decimalsRead);
    QFETCH(int, readsAnswered);
    QFETCH(int, month);
    QFETCH(QString, outcome);
    auto page = makePage(kind);
    monthBox(*page)->setCurrentIndex(month);
    portConnected = true;
    page->sendInitialQuery();
    if (decimalsRead)
        feed(*page, 0x021A, {2});
    if (seal >= 0)
        feed(*page, 0x0101, {quint16(seal)});
    if (level >= 0)
        feed(*page, 0x020A, {quint16(level)});
    const EnergyMonthReads &reads = page->table().energy.monthReads[std::size_t(month)];
    for (std::size_t r = 0; r < reads.reads.size(); ++r) {
        if (readsAnswered & (1 << r))
            feed(*page, reads.reads[r].start, Words(reads.reads[r].count, 0));
    }
    oneShotQueries.clear();
    QPushButton *button = initButton(*page);
    QCOMPARE(button->isEnabled(), outcome != QLatin1String("disabled"));
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    button->click();
    if (outcome == QLatin1String("disabled")) {
        QTest::qWait(100); // nothing may come up
        QCOMPARE(answerer.answered, 0);
    } else if (outcome == QLatin1String("dialog")) {
        QCOMPARE(answerer.answered, 1);
        QVERIFY(seen.className.startsWith(QLatin1String("InitalizeEnergy")));
    } else {
        QCOMPARE(answerer.answered, 1);
        QCOMPARE(seen.title, QStringLiteral("Prompt"));
        QCOMPARE(seen.text, outcome);
    }
    QVERIFY(oneShotQueries.isEmpty());
}

void TestEnergy7200::gateForgetsAndRereads()
{
    Energy1 page;
    QPushButton *button = initButton(page);
    makeReady(page);
    QVERIFY(button->isEnabled());
    // Other decimals: the values shown no longer count until every block is read again.
    feed(page, 0x021A, {3});
    QVERIFY(!button->isEnabled());
    feed(page, 0x106B, Words(34, 0));
    QVERIFY(!button->isEnabled());
    feed(page, 0x1300, Words(36, 0));
    QVERIFY(button->isEnabled());
    // Back from last month: the current month is read anew first.
    monthBox(page)->setCurrentIndex(1);
    answerMonth(page, 1);
    monthBox(page)->setCurrentIndex(0);
    QVERIFY(!button->isEnabled());
    QCOMPARE(labelText(page, "EpConsTLabel"), QString());
    answerMonth(page, 0);
    QVERIFY(button->isEnabled());
    // A disconnect forgets all of it.
    disconnectPending = true;
    page.updateButtonState();
    QVERIFY(!button->isEnabled());
    disconnectPending = false;
    portConnected = true;
    page.updateButtonState();
    answerMonth(page, 0);
    QVERIFY(!button->isEnabled());
}

void TestEnergy7200::toolTips_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unsignedTip");
    QTest::addColumn<QString>("signedTip");
    QTest::newRow("0") << 0 << "Range:0~999999999"
                       << "Range:-999999999~999999999";
    QTest::newRow("1") << 1 << "Range:0~99999999.9"
                       << "Range:-99999999.9~99999999.9";
    QTest::newRow("2") << 2 << "Range:0~9999999.99"
                       << "Range:-9999999.99~9999999.99";
    QTest::newRow("3") << 3 << "Range:0~999999.999"
                       << "Range:-999999.999~999999.999";
    QTest::newRow("4") << 4 << "Range:0~"
                       << "";
}

void TestEnergy7200::toolTips()
{
    QFETCH(int, decimals);
    QFETCH(QString, unsignedTip);
    QFETCH(QString, signedTip);
    for (int kind : {1, 2}) {
        auto page = makePage(kind);
        makeReady(*page, decimals, 0, 2,
                  {{kind == 1 ? "EpConsBLabel" : "EqConsQ2BLabel", 1234567},
                   {kind == 1 ? "EpnetTari2Label" : "EqnetTari2Label", quint32(-5)}});
        auto dialog = makeDialog(page.get());
        const EnergyPresetTable &table =
            kind == 1 ? Orvex7200::activeEnergyPreset : Orvex7200::reactiveEnergyPreset;
        int signedEdits = 0;
        for (const EnergyBlock &block : table.writes) {
            for (const EnergyValue &value : block.values) {
                QLineEdit *lineEdit = edit(*dialog, QLatin1String(value.edit));
                QCOMPARE(lineEdit->text(), labelText(*page, QLatin1String(value.label)));
                QCOMPARE(lineEdit->toolTip(), value.isSigned ? signedTip : unsignedTip);
                signedEdits += value.isSigned;
            }
        }
        QCOMPARE(signedEdits, 5);
        const QString unit = kind == 1 ? " kWh" : " kvarh";
        QVERIFY(edit(*dialog, kind == 1 ? "EpNetTariff2Edit" : "EqnetTari2LineEdit")
                    ->text()
                    .startsWith(QLatin1Char('-')));
        QVERIFY(edit(*dialog, kind == 1 ? "EpNetTariff2Edit" : "EqnetTari2LineEdit")
                    ->text()
                    .endsWith(unit));
    }
}

void TestEnergy7200::writes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("queries");
    QTest::newRow("Energy1 d2") << 1 << 2
                                << QStringList{"EpConsTLineEdit", "EsConsCLineEdit",
                                               "EpNetTotalEdit", "EpExpTariff4Edit"}
                                << QStringList{"1234.56", "0.005", "-12.3 kWh", "9999999.99"}
                                << QStringList{"01,10,10,6B,00,10,20" + zeros(4) + ",00,01,E2,40" +
                                                   zeros(3),
                                               "01,10,10,7C,00,10,20" + zeros(7) + ",00,00,00,01",
                                               "01,10,13,00,00,24,48" + zeros(5) + ",FF,FF,FB,32" +
                                                   zeros(11) + ",3B,9A,C9,FF"};
    QTest::newRow("Energy1 d0 top and halves")
        << 1 << 0 << QStringList{"EpGenerTLineEdit", "EpConsALineEdit", "EpNetTariff1Edit"}
        << QStringList{"999999999", "-0.5", "-999999999"}
        << QStringList{"01,10,10,6B,00,10,20,3B,9A,C9,FF" + zeros(7),
                       "01,10,10,7C,00,10,20" + zeros(8),
                       "01,10,13,00,00,24,48" + zeros(6) + ",C4,65,36,01" + zeros(11)};
    QTest::newRow("Energy2 d1") << 2 << 1
                                << QStringList{"EqConQ2ALineEdit", "EqGenerQ4CLineEdit",
                                               "EqnetTLineEdit", "EqConsQ4T4LineEdit"}
                                << QStringList{"1234.5 kvarh", "0.1", "-10.0", "3"}
                                << QStringList{"01,10,10,8D,00,20,40" + zeros(5) + ",00,00,30,39" +
                                                   zeros(9) + ",00,00,00,01",
                                               "01,10,13,24,00,48,90" + zeros(15) + ",FF,FF,FF,9C" +
                                                   zeros(19) + ",00,00,00,1E"};
}

void TestEnergy7200::writes()
{
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, queries);
    modelIndex = 4;
    auto page = makePage(kind);
    feed(*page, 0x0211, {0});
    makeReady(*page, decimals);
    auto dialog = makeDialog(page.get());
    setAllEdits(*dialog, QStringLiteral("0"));
    for (qsizetype i = 0; i < edits.size(); ++i)
        edit(*dialog, edits[i])->setText(texts[i]);
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog->findChild<QPushButton *>("okButton")->click();
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QCOMPARE(boxes.texts,
             QStringList{"Are you sure you want to initialize the energy data of meter?"});
    QCOMPARE(oneShotQueries, queries);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestEnergy7200::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("badEdits");
    QTest::addColumn<QStringList>("badTexts");
    QTest::newRow("empty") << 1 << 2 << QStringList{"EpConsTLineEdit"} << QStringList{""};
    QTest::newRow("no digit") << 2 << 2 << QStringList{"EqImpTLineEdit"} << QStringList{" kvarh"};
    QTest::newRow("not a number") << 1 << 2 << QStringList{"EpTariff2Edit"} << QStringList{"abc"};
    QTest::newRow("d0 unsigned above")
        << 1 << 0 << QStringList{"EsGenerALineEdit"} << QStringList{"1000000000"};
    QTest::newRow("d0 unsigned -0.6")
        << 2 << 0 << QStringList{"EqConsQ2T3LineEdit"} << QStringList{"-0.6"};
    QTest::newRow("d1 signed below")
        << 1 << 1 << QStringList{"EpNetTariff3Edit"} << QStringList{"-100000000"};
    QTest::newRow("d3 unsigned one million")
        << 2 << 3 << QStringList{"EqTotalLineEdit"} << QStringList{"1000000"};
    QTest::newRow("three bad, one warning")
        << 2 << 2 << QStringList{"EqConQ1TLineEdit", "EqnetTari1LineEdit", "EqExpTari4LineEdit"}
        << QStringList{"", "-1e12", "-1"};
}

void TestEnergy7200::refusals()
{
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QStringList, badEdits);
    QFETCH(QStringList, badTexts);
    auto page = makePage(kind);
    feed(*page, 0x0211, {0});
    makeReady(*page, decimals);
    auto dialog = makeDialog(page.get());
    dialog->show();
    setAllEdits(*dialog, QStringLiteral("1"));
    for (qsizetype i = 0; i < badEdits.size(); ++i)
        edit(*dialog, badEdits[i])->setText(badTexts[i]);
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog->findChild<QPushButton *>("okButton")->click();
    QCOMPARE(boxes.titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes.texts.value(1), QStringLiteral("Energy data out of range!"));
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(dialog->isVisible());
    for (QLineEdit *lineEdit : dialog->findChildren<QLineEdit *>())
        QCOMPARE(lineEdit->text(),
                 badEdits.contains(lineEdit->objectName()) ? QString() : QStringLiteral("1"));
}

void TestEnergy7200::decimalsChangedWhileOpen()
{
    for (int kind : {1, 2}) {
        auto page = makePage(kind);
        makeReady(*page, 2);
        auto dialog = makeDialog(page.get());
        dialog->show();
        // Polling goes on while the dialog is open: the meter now counts thousandths.
        feed(*page, 0x021A, {3});
        oneShotQueries.clear();
        BoxAnswers boxes;
        dialog->findChild<QPushButton *>("okButton")->click();
        QCOMPARE(boxes.titles, QStringList{"Error"});
        QCOMPARE(boxes.texts, QStringList{"The meter's energy decimals have changed. Please open "
                                          "this dialog again."});
        QVERIFY(oneShotQueries.isEmpty());
        QVERIFY(dialog->isVisible());
    }
}

void TestEnergy7200::hiddenValuesGoBackAsRead()
{
    // An Orvex 7202 on 2LL: the generation values and every phase are hidden; the meter holds
    // counts in them that no edit could take (all bits set, unsigned).
    modelIndex = 2;
    Energy1 page;
    feed(page, 0x0211, {1});
    makeReady(page, 2, 0, 2,
              {{"EpGenerALabel", 0xFFFFFFFF},
               {"EpConsCLabel", 5},
               {"EpnetTLabel", 0x80000000},
               {"EpConsTLabel", 7}});
    InitalizeEnergy1 dialog(&page);
    dialog.show();
    QVERIFY(edit(dialog, "EpGenerALineEdit")->isHidden());
    // A hidden edit's text is not what is written: the counts as read are.
    edit(dialog, "EpConsCLineEdit")->setText(QStringLiteral("abc"));
    edit(dialog, "EpConsTLineEdit")->setText(QStringLiteral("0.08"));
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QCOMPARE(oneShotQueries,
             (QStringList{"01,10,10,6B,00,10,20" + zeros(1) + ",FF,FF,FF,FF" + zeros(2) +
                              ",00,00,00,08" + zeros(2) + ",00,00,00,05",
                          "01,10,10,7C,00,10,20" + zeros(8),
                          "01,10,13,00,00,24,48" + zeros(5) + ",80,00,00,00" + zeros(12)}));
}

void TestEnergy7200::presetOnMeter_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("editName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("writeHead"); // the first write as the meter logged it
    QTest::newRow("Energy1 net total") << 1 << "EpNetTotalEdit"
                                       << "-12.5"
                                       << "0x130A"
                                       << "VALUE 65535 64286"
                                       << "EpnetTLabel"
                                       << "-12.50 kWh"
                                       << "^01 10 10 6B 00 10 20 ";
    QTest::newRow("Energy2 Q3 phase B") << 2 << "EqGenerQ3BLineEdit"
                                        << "1234.56"
                                        << "0x10A1"
                                        << "VALUE 1 57920"
                                        << "EqGenerQ3BLabel"
                                        << "1234.56 kvarh"
                                        << "^01 10 10 8D 00 20 40 ";
}

void TestEnergy7200::presetOnMeter()
{
    QFETCH(int, kind);
    QFETCH(QString, editName);
    QFETCH(QString, text);
    QFETCH(QString, reg);
    QFETCH(QString, words);
    QFETCH(QString, label);
    QFETCH(QString, shownText);
    QFETCH(QString, writeHead);
    MainWindow window;
    QWidget *page = openOnMeter(window, kind);
    QVERIFY(page);
    QCOMPARE(window.pageLabel->text(), kind == 1 ? QStringLiteral("Orvex 7204: Enegry1")
                                                 : QStringLiteral("Orvex 7204: Energy2"));
    QPushButton *button = initButton(*page);
    // The meter's counts grow while they are read.
    const QString growing = kind == 1 ? "EpConsTLabel" : "EqConQ1TLabel";
    const QString before = labelText(*page, growing);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, growing) != before, longWait);
    QVERIFY(labelText(*page, kind == 1 ? "EpnetTari3Label" : "EqnetTari3Label")
                .startsWith(QLatin1Char('-')));

    std::unique_ptr<BoxAnswers> boxes;
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<EnergyPresetDialog *>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(editName)->setText(text);
        boxes = std::make_unique<BoxAnswers>();
        QTimer::singleShot(0, dialog->findChild<QPushButton *>("okButton"), &QPushButton::click);
    });
    button->click();
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QCOMPARE(boxes->titles, QStringList{"Confirm"});
    boxes.reset();
    QTRY_COMPARE_WITH_TIMEOUT(meter->command("get hr " + reg + " 2"), words, longWait);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, label), shownText, longWait);
    QVERIFY(!meter->requests().filter(QRegularExpression(writeHead)).isEmpty());

    // Sealed now: the next connection reads it, and presetting is refused with the prompt.
    QCOMPARE(meter->command("set hr 0x0101 10"), QStringLiteral("OK"));
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    window.on_actionConnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, longWait);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), longWait);
    BoxSeen seen;
    ModalAnswerer prompt(recordAndClose(&seen));
    button->click();
    QCOMPARE(seen.text, sealedText);
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
}

// The second of the three writes of a preset refused: one box names it; the third goes out
// after it, the meter takes it, and the box does not list it.
void TestEnergy7200::presetWithTheSecondWriteRefused()
{
    MainWindow window;
    QWidget *page = openOnMeter(window, 1);
    QVERIFY(page);
    int writes = 0;
    bool commandFailed = false;
    QueryWatch watch([&](const QString &text) {
        if (text.section(QLatin1Char(','), 1, 1) == QLatin1String("10") && ++writes == 2)
            commandFailed = meter->command(QStringLiteral("fault exception:2 1")) != "OK";
    });
    const qsizetype seen = meter->requests().size();
    std::unique_ptr<BoxAnswers> boxes;
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<EnergyPresetDialog *>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(QStringLiteral("EpNetTotalEdit"))->setText("-12.5");
        boxes = std::make_unique<BoxAnswers>();
        QTimer::singleShot(0, dialog->findChild<QPushButton *>("okButton"), &QPushButton::click);
    });
    initButton(*page)->click();
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QTRY_COMPARE_WITH_TIMEOUT(boxes->titles.size(), 2, longWait);
    QVERIFY(!commandFailed);
    QCOMPARE(writes, 3);
    QCOMPARE(boxes->titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes->texts.at(1), QStringLiteral("These writes did not reach the meter:\n"
                                                "registers 0x107C-0x108B: refused by the meter"));
    QCOMPARE(meter->command("get hr 0x130A 2"), QStringLiteral("VALUE 65535 64286"));
    QVERIFY(
        !meter->requests().mid(seen).filter(QRegularExpression("^01 10 13 00 00 24 ")).isEmpty());
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    QCOMPARE(boxes->titles.size(), 2);
}

// The window connected to a simulated Orvex 7204 at high permission, showing the energy page
// of this kind with its presetting button enabled.
QWidget *TestEnergy7200::openOnMeter(MainWindow &window, int kind)
{
    if (!loadRtulink() || !startMeter({"--model", "7204", "--set", "hr:0x020A=2"}) ||
        !connectWindow(window, 4, longWait))
        return nullptr;
    if (kind == 1)
        window.on_actionEnergy1_triggered();
    else
        window.on_actionEnergy2_triggered();
    const int pageKind = kind == 1 ? int(Orvex7200::Energy1) : int(Orvex7200::Energy2);
    if (!QTest::qWaitFor([&window, pageKind] { return window.shownPageKind() == pageKind; },
                         longWait))
        return nullptr;
    QWidget *page = window.shownPage();
    if (!QTest::qWaitFor([page] { return initButton(*page)->isEnabled(); }, longWait))
        return nullptr;
    return page;
}

QTEST_MAIN(TestEnergy7200)
#include "tst_orvex7200_energy.moc"
