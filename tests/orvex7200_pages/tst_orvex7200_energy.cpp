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
#include "pressing.h"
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
#include <span>

namespace {

// The wait for events that go through the simulated meter.
constexpr int longWait = patience::eventMs;

// The prompt texts that the presetting button shows instead of opening its dialog.
const QString sealedText = QStringLiteral("Energy data can't be modified under seal status!");
const QString lowText =
    QStringLiteral("Invalid permissions. Please upgrade it in General Settings first!");

std::unique_ptr<EnergyPage> makePage(int kind)
{
    // Any kind other than 1 gives an Energy2 page.
    if (kind == 1)
        return std::make_unique<Energy1>();
    return std::make_unique<Energy2>();
}

std::unique_ptr<EnergyPresetDialog> makeDialog(EnergyPage *page)
{
    // The dialog kind follows the page's dynamic type. Any page that is not an Energy1 is cast as
    // an Energy2.
    if (auto *active = qobject_cast<Energy1 *>(page))
        return std::make_unique<InitalizeEnergy1>(active);
    return std::make_unique<InitalizeEnergy2>(static_cast<Energy2 *>(page));
}

// Where a label's value lies in a month: the read that holds it and its first word there.
struct Place
{
    // The default Place, with word -1 and a zeroed read, is what placeOf returns when it finds
    // nothing.
    EnergyRead read{};
    int word = -1;
};

// Uses the page's own decode table. Value k of a block takes the two words at block.start + 2k.
// The result is the first read that covers both words, with the offset inside that read. For
// example, value 3 of a block at 0x1300 sits at 0x1306-0x1307, and a read of 36 words at 0x1300
// holds it at word 6.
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
    // A label that is missing from this month's blocks gives a Place whose read start is 0, so
    // answerMonth puts it into no answer whose read starts elsewhere.
    return {};
}

// Answers of all reads of the month, every value 0 but the ones given.
void answerMonth(EnergyPage &page, int month, const QMap<QString, quint32> &values = {})
{
    const EnergyMonthReads &reads = page.table().energy.monthReads[std::size_t(month)];
    for (const EnergyRead &read : reads.reads) {
        // Every read is answered once, in full and zero-filled, so the page counts it as read even
        // when no value is given.
        Words words(read.count, 0);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const Place place = placeOf(page, month, it.key());
            if (place.read.start == read.start) {
                // Values are stored high word first: 123456 (0x0001E240) gives the words 0x0001
                // and 0xE240.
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
    // The order the gate tests need: the connection and initial query first, then decimals
    // (0x021A), seal status (0x0101), level (0x020A) and every read of the current month. Only
    // after all of these may the presetting button be enabled.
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
    // Walks the focus chain once, from root back to root. Only widgets that take Tab focus count,
    // so labels and frames drop out.
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
    }
    return names;
}

QString zeros(int values)
{
    // Each 32-bit value is two registers, which is four bytes in a query text, so zeros(3) adds
    // twelve ",00" fields.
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

// The labels' registers written out here, apart from the page's own tables.
struct LabelRegisters
{
    const char *label;
    quint16 first[3]; // current month, last month, two months ago
};

struct LabelRecordValue
{
    const char *label;
    quint16 current; // first register in the current month
    // In the past months' records, reactive value j starts at the record's base + 2j.
    int value;       // value number j in a month record (registers start + 2j, + 2j + 1)
};

// Active energy: value label, first register in the current month, last month, 2 months ago.
const LabelRegisters activeEnergyRegisters[] = {
    {"EpConsTLabel", {0x1073, 0x1400, 0x1500}},    {"EpConsALabel", {0x1075, 0x1402, 0x1502}},
    {"EpConsBLabel", {0x1077, 0x1404, 0x1504}},    {"EpConsCLabel", {0x1079, 0x1406, 0x1506}},
    {"EpGenerTLabel", {0x106B, 0x1410, 0x1510}},   {"EpGenerALabel", {0x106D, 0x1412, 0x1512}},
    {"EpGenerBLabel", {0x106F, 0x1414, 0x1514}},   {"EpGenerCLabel", {0x1071, 0x1416, 0x1516}},
    {"EsConsTLabel", {0x1084, 0x14A4, 0x15A4}},    {"EsConsALabel", {0x1086, 0x14A6, 0x15A6}},
    {"EsConsBLabel", {0x1088, 0x14A8, 0x15A8}},    {"EsConsCLabel", {0x108A, 0x14AA, 0x15AA}},
    {"EsGenerTLabel", {0x107C, 0x149C, 0x159C}},   {"EsGenerALabel", {0x107E, 0x149E, 0x159E}},
    {"EsGenerBLabel", {0x1080, 0x14A0, 0x15A0}},   {"EsGenerCLabel", {0x1082, 0x14A2, 0x15A2}},
    {"EpTotalLabel", {0x1300, 0x1420, 0x1520}},    {"EpTari1Label", {0x1302, 0x1422, 0x1522}},
    {"EpTari2Label", {0x1304, 0x1424, 0x1524}},    {"EpTari3Label", {0x1306, 0x1426, 0x1526}},
    {"EpTari4Label", {0x1308, 0x1428, 0x1528}},    {"EpnetTLabel", {0x130A, 0x142A, 0x152A}},
    {"EpnetTari1Label", {0x130C, 0x142C, 0x152C}}, {"EpnetTari2Label", {0x130E, 0x142E, 0x152E}},
    {"EpnetTari3Label", {0x1310, 0x1430, 0x1530}}, {"EpnetTari4Label", {0x1312, 0x1432, 0x1532}},
    {"EpImpTari1Label", {0x1314, 0x1408, 0x1508}}, {"EpImpTari2Label", {0x1316, 0x140A, 0x150A}},
    {"EpImpTari3Label", {0x1318, 0x140C, 0x150C}}, {"EpImpTari4Label", {0x131A, 0x140E, 0x150E}},
    {"EpExpTari1Label", {0x131C, 0x1418, 0x1518}}, {"EpExpTari2Label", {0x131E, 0x141A, 0x151A}},
    {"EpExpTari3Label", {0x1320, 0x141C, 0x151C}}, {"EpExpTari4Label", {0x1322, 0x141E, 0x151E}},
};
// Reactive energy: value label, first register in the current month, value number in a month
// record.
const LabelRecordValue reactiveEnergyRegisters[] = {
    {"EqConQ1TLabel", 0x108D, 0},    {"EqConQ1ALabel", 0x108F, 1},
    {"EqConQ1BLabel", 0x1091, 2},    {"EqConQ1CLabel", 0x1093, 3},
    {"EqConsQ2TLabel", 0x1095, 8},   {"EqConsQ2ALabel", 0x1097, 9},
    {"EqConsQ2BLabel", 0x1099, 10},  {"EqConsQ2CLabel", 0x109B, 11},
    {"EqGenerQ3TLabel", 0x109D, 16}, {"EqGenerQ3ALabel", 0x109F, 17},
    {"EqGenerQ3BLabel", 0x10A1, 18}, {"EqGenerQ3CLabel", 0x10A3, 19},
    {"EqGenerQ4TLabel", 0x10A5, 24}, {"EqGenerQ4ALabel", 0x10A7, 25},
    {"EqGenerQ4BLabel", 0x10A9, 26}, {"EqGenerQ4CLabel", 0x10AB, 27},
    {"EqTari1Label", 0x133A, 43},    {"EqTari2Label", 0x133C, 44},
    {"EqTari3Label", 0x133E, 45},    {"EqTari4Label", 0x1340, 46},
    {"EqTotalLabel", 0x1338, 42},    {"EqnetTari1Label", 0x1344, 48},
    {"EqnetTari2Label", 0x1346, 49}, {"EqnetTari3Label", 0x1348, 50},
    {"EqnetTari4Label", 0x134A, 51}, {"EqnetTLabel", 0x1342, 47},
    {"EqImpTari1Label", 0x1326, 33}, {"EqImpTari2Label", 0x1328, 34},
    {"EqImpTari3Label", 0x132A, 35}, {"EqImpTari4Label", 0x132C, 36},
    {"EqImpTLabel", 0x1324, 32},     {"EqExpTari1Label", 0x1330, 38},
    {"EqExpTari2Label", 0x1332, 39}, {"EqExpTari3Label", 0x1334, 40},
    {"EqExpTari4Label", 0x1336, 41}, {"EqExpTLabel", 0x132E, 37},
    {"EqConsQ1T1Label", 0x134C, 4},  {"EqConsQ1T2Label", 0x134E, 5},
    {"EqConsQ1T3Label", 0x1350, 6},  {"EqConsQ1T4Label", 0x1352, 7},
    {"EqConsQ2T1Label", 0x1354, 12}, {"EqConsQ2T2Label", 0x1356, 13},
    {"EqConsQ2T3Label", 0x1358, 14}, {"EqConsQ2T4Label", 0x135A, 15},
    {"EqConsQ3T1Label", 0x135C, 20}, {"EqConsQ3T2Label", 0x135E, 21},
    {"EqConsQ3T3Label", 0x1360, 22}, {"EqConsQ3T4Label", 0x1362, 23},
    {"EqConsQ4T1Label", 0x1364, 28}, {"EqConsQ4T2Label", 0x1366, 29},
    {"EqConsQ4T3Label", 0x1368, 30}, {"EqConsQ4T4Label", 0x136A, 31},
};

// The reads of each month, written out here: first register, count.
struct MonthRead
{
    // The tables below list, for each month, the reads the page must make, by first register and
    // word count.
    quint16 start;
    quint16 count;
};
// Active energy takes two reads every month. The past months' 52 + 16 words sit at the same
// offsets, with 0x1400 for last month and 0x1500 for two months ago.
const QList<MonthRead> activeReads[3] = {
    {{0x106B, 34}, {0x1300, 36}}, {{0x1400, 52}, {0x149C, 16}}, {{0x1500, 52}, {0x159C, 16}}};
// Reactive energy takes two reads in the current month. A past month is one record of 104 words,
// which holds 52 values.
const QList<MonthRead> reactiveReads[3] = {
    {{0x108D, 33}, {0x1324, 72}}, {{0x1434, 104}}, {{0x1534, 104}}};

// The register whose pair holds the label's value in the month, as the meter holds it.
quint16 partRegister(int kind, int month, const char *label)
{
    // For active energy the answer is looked up per month. For reactive energy the current month
    // comes from the table, and past months are base + 2 * value. For example, EqTotalLabel (value
    // 42) last month is 0x1434 + 84 = 0x1488. A label that is not found gives 0.
    if (kind == 1) {
        for (const LabelRegisters &row : activeEnergyRegisters) {
            if (qstrcmp(row.label, label) == 0)
                return row.first[month];
        }
    } else {
        for (const LabelRecordValue &row : reactiveEnergyRegisters) {
            if (qstrcmp(row.label, label) == 0)
                return month == 0 ? row.current
                                  : quint16((month == 1 ? 0x1434 : 0x1534) + 2 * row.value);
        }
    }
    return 0;
}
// The presetting dialogs' edits and the first register each writes, written out here; the
// writes (first register, count).
struct EditRegister
{
    const char *edit;
    quint16 first;
};
// Active energy.
const EditRegister activeEditRegisters[] = {
    {"EpGenerTLineEdit", 0x106B}, {"EpGenerALineEdit", 0x106D}, {"EpGenerBLineEdit", 0x106F},
    {"EpGenerCLineEdit", 0x1071}, {"EpConsTLineEdit", 0x1073},  {"EpConsALineEdit", 0x1075},
    {"EpConsBLineEdit", 0x1077},  {"EpConsCLineEdit", 0x1079},  {"EsGenerTLineEdit", 0x107C},
    {"EsGenerALineEdit", 0x107E}, {"EsGenerBLineEdit", 0x1080}, {"EsGenerCLineEdit", 0x1082},
    {"EsConsTLineEdit", 0x1084},  {"EsConsALineEdit", 0x1086},  {"EsConsBLineEdit", 0x1088},
    {"EsConsCLineEdit", 0x108A},  {"EpTotalEdit", 0x1300},      {"EpTariff1Edit", 0x1302},
    {"EpTariff2Edit", 0x1304},    {"EpTariff3Edit", 0x1306},    {"EpTariff4Edit", 0x1308},
    {"EpNetTotalEdit", 0x130A},   {"EpNetTariff1Edit", 0x130C}, {"EpNetTariff2Edit", 0x130E},
    {"EpNetTariff3Edit", 0x1310}, {"EpNetTariff4Edit", 0x1312}, {"EpImpTariff1Edit", 0x1314},
    {"EpImpTariff2Edit", 0x1316}, {"EpImpTariff3Edit", 0x1318}, {"EpImpTariff4Edit", 0x131A},
    {"EpExpTariff1Edit", 0x131C}, {"EpExpTariff2Edit", 0x131E}, {"EpExpTariff3Edit", 0x1320},
    {"EpExpTariff4Edit", 0x1322},
};
// Reactive energy.
const EditRegister reactiveEditRegisters[] = {
    {"EqConQ1TLineEdit", 0x108D},   {"EqConQ1ALineEdit", 0x108F},   {"EqConQ1BLineEdit", 0x1091},
    {"EqConQ1CLineEdit", 0x1093},   {"EqConQ2TLineEdit", 0x1095},   {"EqConQ2ALineEdit", 0x1097},
    {"EqConQ2BLineEdit", 0x1099},   {"EqConQ2CLineEdit", 0x109B},   {"EqGenerQ3TLineEdit", 0x109D},
    {"EqGenerQ3ALineEdit", 0x109F}, {"EqGenerQ3BLineEdit", 0x10A1}, {"EqGenerQ3CLineEdit", 0x10A3},
    {"EqGenerQ4TLineEdit", 0x10A5}, {"EqGenerQ4ALineEdit", 0x10A7}, {"EqGenerQ4BLineEdit", 0x10A9},
    {"EqGenerQ4CLineEdit", 0x10AB}, {"EqImpTLineEdit", 0x1324},     {"EqImpTari1LineEdit", 0x1326},
    {"EqImpTari2LineEdit", 0x1328}, {"EqImpTari3LineEdit", 0x132A}, {"EqImpTari4LineEdit", 0x132C},
    {"EqExpTLineEdit", 0x132E},     {"EqExpTari1LineEdit", 0x1330}, {"EqExpTari2LineEdit", 0x1332},
    {"EqExpTari3LineEdit", 0x1334}, {"EqExpTari4LineEdit", 0x1336}, {"EqTotalLineEdit", 0x1338},
    {"EqTari1LineEdit", 0x133A},    {"EqTari2LineEdit", 0x133C},    {"EqTari3LineEdit", 0x133E},
    {"EqTari4LineEdit", 0x1340},    {"EqnetTLineEdit", 0x1342},     {"EqnetTari1LineEdit", 0x1344},
    {"EqnetTari2LineEdit", 0x1346}, {"EqnetTari3LineEdit", 0x1348}, {"EqnetTari4LineEdit", 0x134A},
    {"EqConsQ1T1LineEdit", 0x134C}, {"EqConsQ1T2LineEdit", 0x134E}, {"EqConsQ1T3LineEdit", 0x1350},
    {"EqConsQ1T4LineEdit", 0x1352}, {"EqConsQ2T1LineEdit", 0x1354}, {"EqConsQ2T2LineEdit", 0x1356},
    {"EqConsQ2T3LineEdit", 0x1358}, {"EqConsQ2T4LineEdit", 0x135A}, {"EqConsQ3T1LineEdit", 0x135C},
    {"EqConsQ3T2LineEdit", 0x135E}, {"EqConsQ3T3LineEdit", 0x1360}, {"EqConsQ3T4LineEdit", 0x1362},
    {"EqConsQ4T1LineEdit", 0x1364}, {"EqConsQ4T2LineEdit", 0x1366}, {"EqConsQ4T3LineEdit", 0x1368},
    {"EqConsQ4T4LineEdit", 0x136A},
};
// Active presets go out as three writes of 8, 8 and 18 values. Reactive presets go out as two
// writes of 16 and 36 values, which makes 52 edits.
const QList<MonthRead> activeWrites = {{0x106B, 16}, {0x107C, 16}, {0x1300, 36}};
const QList<MonthRead> reactiveWrites = {{0x108D, 32}, {0x1324, 72}};

// A function-10 query text's first register, count and words.
struct WriteQuery
{
    quint16 start = 0;
    quint16 count = 0;
    Words words;
};

// Fields are split on commas: 0 address, 1 function, 2-3 first register, 4-5 count, 6 byte count
// (skipped), and from 7 on the data as word pairs. A text with fewer than 7 fields or a function
// other than 10 gives zero start, zero count and no words.
WriteQuery parseWrite(const QString &query)
{
    const QStringList bytes = query.split(QLatin1Char(','));
    WriteQuery write;
    if (bytes.size() < 7 || bytes.at(1) != QLatin1String("10"))
        return write;
    // value() gives an empty string past the end, which parses to 0 instead of failing.
    const auto byte = [&bytes](int i) { return quint16(bytes.value(i).toUInt(nullptr, 16)); };
    write.start = quint16(byte(2) << 8 | byte(3));
    write.count = quint16(byte(4) << 8 | byte(5));
    // i + 1 < size drops a trailing odd byte, so the tests compare words.size() with count to
    // catch a short write.
    for (int i = 7; i + 1 < bytes.size(); i += 2)
        write.words << quint16(byte(i) << 8 | byte(i + 1));
    return write;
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
    void labelsFromTheRegistersRegisters_data();
    void labelsFromTheRegistersRegisters();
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
    void gateWaitsForEveryBlockAfterReconnect_data();
    void gateWaitsForEveryBlockAfterReconnect();
    void toolTips_data();
    void toolTips();
    void writes_data();
    void writes();
    void dialogEditsAtThePartsRegisters_data();
    void dialogEditsAtThePartsRegisters();
    void refusals_data();
    void refusals();
    void decimalsChangedWhileOpen();
    void hiddenValuesGoBackAsRead();
    void presetOnMeter_data();
    void presetOnMeter();
    void presetWithTheSecondWriteRefused();

private:
    // Returns null if the meter, the connection or the page does not come up in time; each caller
    // checks with QVERIFY.
    QWidget *openOnMeter(MainWindow &window, int kind);
};

void TestEnergy7200::init()
{
    // Every test starts on model index 4 unless it sets another one; the visibility tests change
    // it.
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
    // Energy1's title and its description are both "Enegry1" as the form holds them, while
    // Energy2's title is "Form".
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
    // Disabled on a fresh page, because nothing has been read yet.
    QVERIFY(!initButton(*page)->isEnabled());
    QComboBox *months = monthBox(*page);
    QCOMPARE(months->count(), 3);
    QCOMPARE(months->itemText(0), QStringLiteral("Current Month"));
    QCOMPARE(months->itemText(1), QStringLiteral("Last Month"));
    QCOMPARE(months->itemText(2), QStringLiteral("2 Months Ago"));
    QCOMPARE(months->currentIndex(), 0);
    // Only the month box and the button take Tab focus, because the value labels do not.
    QCOMPARE(focusOrder(page.get()), (QStringList{"timeComboBox", "initEnergyButton"}));
    // Right after construction every widget is shown and every value empty.
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        QVERIFY2(!label->isHidden(), qPrintable(label->objectName()));
        // Value labels start with E and end with Label; captions are checked only for being shown.
        if (label->objectName().endsWith(QLatin1String("Label")) &&
            label->objectName().startsWith(QLatin1String("E")))
            QCOMPARE(label->text(), QString());
    }

    auto dialog = makeDialog(page.get());
    QCOMPARE(dialog->missingWidgets(), QStringList());
    QCOMPARE(dialog->parent(), page.get());
    QCOMPARE(dialog->windowTitle(), dialogTitle);
    // The "?" button is removed from the dialogs' title bars.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestEnergy7200::formFocusAndTips()
{
    // Built straight from the generated form with no page behind it, so the focus order and tool
    // tips here are the form's own and not the page's.
    QDialog active;
    Ui::InitalizeEnergy1 activeForm;
    activeForm.setupUi(&active);
    // The buttons come first, then the totals, then four edits per tariff, then the phase edits in
    // the order EsGener, EpCons, EpGener, EsCons.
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
    // The form gives tool tips only to some edits: the tariff edits have a fixed range at one
    // decimal, and the phase edits have none.
    QCOMPARE(activeForm.EsGenerCLineEdit->toolTip(), QString());
    QCOMPARE(activeForm.EpTariff1Edit->width(), 110);

    QDialog reactive;
    Ui::InitalizeEnergy2 reactiveForm;
    reactiveForm.setupUi(&reactive);
    const QStringList reactiveOrder = focusOrder(&reactive);
    // 54 = the two buttons plus 52 edits, one for each reactive value.
    QCOMPARE(reactiveOrder.size(), 54);
    QCOMPARE(reactiveOrder.mid(0, 6),
             (QStringList{"okButton", "cancelButton", "EqConQ1TLineEdit", "EqConQ1ALineEdit",
                          "EqConQ1BLineEdit", "EqConQ1CLineEdit"}));
    // In the form's own chain, tariff 4 comes before tariffs 1-3 at these places.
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

    // The same 32 bits are shown as signed or unsigned depending on the label, and decimals sets
    // where the point goes. For example, 0xFFFFFF9C is -100 signed, which gives "-10.0" at d1, and
    // 4294967196 unsigned, which gives "429496719.6".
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
    // Each probe pairs one unsigned and one signed label of the same page with that page's unit.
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
    // 4 probes x 3 months x 15 cases makes 180 rows.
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
    // The month is chosen before feeding, because the page ignores answers that do not fit the
    // selected month's reads.
    monthBox(*page)->setCurrentIndex(month);
    // Decimals come before the values, so each value is formatted at that count.
    feed(*page, 0x021A, {quint16(decimals)});
    answerMonth(*page, month, {{label, bits}});
    QCOMPARE(labelText(*page, label), text);
    // shownBits must give back the exact 32 bits behind the text. The preset dialog depends on
    // these bits to write hidden values back unchanged.
    QCOMPARE(page->shownBits(qPrintable(label)), std::optional<quint32>(bits));
}

// Every register of a month's reads answered with its own number (register r holds r), the
// meter's decimals 0: a label whose value starts at register r shows (r << 16) + r + 1. The
// registers come from the tables written out here, not from the page's, so a value shown in another
// label's place (tariffs swapped, a row shifted) is caught.
void TestEnergy7200::labelsFromTheRegistersRegisters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("month");
    for (int kind : {1, 2}) {
        for (int month = 0; month < 3; ++month)
            QTest::addRow("Energy%d month %d", kind, month) << kind << month;
    }
}

void TestEnergy7200::labelsFromTheRegistersRegisters()
{
    QFETCH(int, kind);
    QFETCH(int, month);
    modelIndex = 4;
    auto page = makePage(kind);
    monthBox(*page)->setCurrentIndex(month);
    feed(*page, 0x021A, {0});
    // The reads come from this file's tables, so a read missing from the page's tables would leave
    // a label empty here.
    for (const MonthRead &read : (kind == 1 ? activeReads : reactiveReads)[month]) {
        Words words(read.count);
        for (int i = 0; i < read.count; ++i)
            words[i] = quint16(read.start + i);
        feed(*page, read.start, words);
    }
    const QString unit = kind == 1 ? QStringLiteral(" kWh") : QStringLiteral(" kvarh");
    QStringList labels;
    if (kind == 1) {
        for (const LabelRegisters &row : activeEnergyRegisters)
            labels << QLatin1String(row.label);
    } else {
        for (const LabelRecordValue &row : reactiveEnergyRegisters)
            labels << QLatin1String(row.label);
    }
    // Guards against a row being lost from the tables above, which would silently check fewer
    // labels.
    QCOMPARE(labels.size(), kind == 1 ? 34 : 52);
    for (const QString &label : std::as_const(labels)) {
        const quint32 first = partRegister(kind, month, qPrintable(label));
        // For example, EpTotalLabel in the current month starts at 0x1300, so it must show
        // 0x13001301 = 318771969.
        const quint32 value = (first << 16) + first + 1;
        // Putting the label's name on both sides makes a failure message say which label is wrong.
        QCOMPARE(label + QLatin1String(": ") + labelText(*page, qPrintable(label)),
                 label + QLatin1String(": ") + QString::number(value) + unit);
    }
}

void TestEnergy7200::answersOfOtherShapesIgnored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    // The counts are one word short of the real reads (34 instead of 52, 32 instead of 33). The
    // other rows have the right shape but come from a month that is not selected.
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
    // 0x0101 is nonzero in both bytes, so any wrong decoding would show some text.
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
    // The reads of decimals, level and seal status, as single-register queries.
    const QString d = QStringLiteral("01,03,02,1A,00,01");
    const QString level = QStringLiteral("01,03,02,0A,00,01");
    const QString seal = QStringLiteral("01,03,01,01,00,01");
    // From a step past the end the current month restarts with decimals, then both blocks, then
    // level, then decimals again. Decimals therefore take a turn at the start of every round.
    QTest::newRow("Energy1 current from 7")
        << 1 << 0 << 7 << true
        << QStringList{d, "01,03,10,6B,00,22", "01,03,13,00,00,24", level, d};
    QTest::newRow("Energy1 current from 2")
        << 1 << 0 << 2 << true << QStringList{"01,03,13,00,00,24", level, d};
    // Seal status is polled just after level only while it has not been answered. Rows with
    // gateKnows true never ask for it.
    QTest::newRow("Energy1 current, seal status lost")
        << 1 << 0 << 2 << false << QStringList{"01,03,13,00,00,24", level, seal, d};
    // Past months poll only decimals and their blocks, with no level or seal status, so step 3 is
    // already past their end.
    QTest::newRow("Energy1 last month from 3")
        << 1 << 1 << 3 << false << QStringList{d, "01,03,14,00,00,34", "01,03,14,9C,00,10", d};
    QTest::newRow("Energy1 two months ago from 1")
        << 1 << 2 << 1 << true << QStringList{"01,03,15,00,00,34", "01,03,15,9C,00,10", d};
    QTest::newRow("Energy2 current from 0")
        << 2 << 0 << 0 << true
        << QStringList{d, "01,03,10,8D,00,21", "01,03,13,24,00,48", level, d};
    QTest::newRow("Energy2 current, seal status lost")
        << 2 << 0 << 3 << false << QStringList{level, seal, d};
    // A past reactive month is one read of 0x68 = 104 words.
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
    // Energy1 reads decimals, seal status and the wiring register at the start; Energy2 does not
    // read decimals there.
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
    // The model rule is applied before the wiring answer, the same way the page receives them.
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
    // Net total follows the total-row flag, generated phase B follows the generated phase A flag,
    // and import tariffs are shown under every model and wiring.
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
    // In the dialog, consumed phase C of Es follows the flag of consumed phase C of Ep.
    QCOMPARE(shown(preset, "EsConsCLineEdit"), dialog.at(2) == QLatin1Char('1'));
    QCOMPARE(shown(preset, "EpImpTariff4Edit"), true);
}

void TestEnergy7200::reactiveVisibility_data()
{
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QString>("flags"); // Q1 total, A, B, C; Q4 C; a tariff row
    QTest::newRow("3LN") << 0 << "111111";
    QTest::newRow("1LL") << 2 << "111001";
    // 2LL and 1LN show only the totals. 1LL hides phase C only. Unread wiring shows everything.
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
    // The caption widgets "Label" and "label_13" are used by the names the form gives them.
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
        // Levels 2 and 0 open the dialog and level 3 gives the permission prompt. A seal value of
        // 10 gives the seal prompt whatever the level. Anything not yet read, or a past month,
        // keeps the button disabled.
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
    // The initial query starts the connection, so only answers after it count toward the gate.
    page->sendInitialQuery();
    if (decimalsRead)
        feed(*page, 0x021A, {2});
    if (seal >= 0)
        feed(*page, 0x0101, {quint16(seal)});
    if (level >= 0)
        feed(*page, 0x020A, {quint16(level)});
    const EnergyMonthReads &reads = page->table().energy.monthReads[std::size_t(month)];
    for (std::size_t r = 0; r < reads.reads.size(); ++r) {
        // readsAnswered is a bit mask over the month's reads: 1 answers only read 0, 2 only read
        // 1, 3 both.
        if (readsAnswered & (1 << r))
            feed(*page, reads.reads[r].start, Words(reads.reads[r].count, 0));
    }
    // Cleared so the click can be shown to send no query, whether a dialog or a prompt comes up.
    oneShotQueries.clear();
    QPushButton *button = initButton(*page);
    QCOMPARE(button->isEnabled(), outcome != QLatin1String("disabled"));
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    button->click();
    if (outcome == QLatin1String("disabled")) {
        // Clicking a disabled button can start no modal, and the wait gives a wrong one time to
        // appear and be counted.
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
    // One block of the current month is not enough; both reads must be answered again.
    feed(page, 0x106B, Words(34, 0));
    QVERIFY(!button->isEnabled());
    feed(page, 0x1300, Words(36, 0));
    QVERIFY(button->isEnabled());
    // Back from last month: the current month is read anew first.
    monthBox(page)->setCurrentIndex(1);
    answerMonth(page, 1);
    // Coming back to the current month forgets its earlier values and empties the labels until
    // they are read again.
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
    // Blocks answered after the reconnect, without seal status, level and decimals again, still
    // leave the button disabled.
    answerMonth(page, 0);
    QVERIFY(!button->isEnabled());
}

// After a reconnect the button waits for every read of the current month on the new
// connection: the seal status, level and decimals answered again and one block read is not
// enough, whichever block it is.
void TestEnergy7200::gateWaitsForEveryBlockAfterReconnect_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first"); // the read answered first on the new connection
    for (int kind : {1, 2}) {
        for (int first : {0, 1})
            QTest::addRow("Energy%d, read %d first", kind, first) << kind << first;
    }
}

void TestEnergy7200::gateWaitsForEveryBlockAfterReconnect()
{
    QFETCH(int, kind);
    QFETCH(int, first);
    auto page = makePage(kind);
    QPushButton *button = initButton(*page);
    // This file's reads are used, so the test does not depend on the page's table to know which
    // blocks it needs.
    const QList<MonthRead> &reads = (kind == 1 ? activeReads : reactiveReads)[0];
    const auto answerRead = [&page](const MonthRead &read) {
        feed(*page, read.start, Words(read.count, 0));
    };
    const auto answerState = [&page] {
        feed(*page, 0x021A, {2});
        feed(*page, 0x0101, {0});
        feed(*page, 0x020A, {2});
    };
    portConnected = true;
    page->sendInitialQuery();
    answerState();
    for (const MonthRead &read : reads)
        answerRead(read);
    QVERIFY(button->isEnabled());

    // The port closes and opens again.
    portConnected = false;
    page->updateButtonState();
    QVERIFY(!button->isEnabled());
    portConnected = true;
    page->sendInitialQuery();
    answerState();
    // The state alone, without blocks, does not reopen the gate on the new connection.
    QVERIFY(!button->isEnabled());
    answerRead(reads.at(first));
    QVERIFY(!button->isEnabled());
    answerRead(reads.at(1 - first));
    QVERIFY(button->isEnabled());

    // A disconnect requested while connected forgets it all the same.
    disconnectPending = true;
    page->updateButtonState();
    disconnectPending = false;
    page->sendInitialQuery();
    answerState();
    answerRead(reads.at(first));
    QVERIFY(!button->isEnabled());
    answerRead(reads.at(1 - first));
    QVERIFY(button->isEnabled());
}

void TestEnergy7200::toolTips_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unsignedTip");
    QTest::addColumn<QString>("signedTip");
    QTest::newRow("0") << 0 << "Range:0~999999999"
                       << "Range:-999999999~999999999";
    // The range is 999999999 counts scaled by decimals: d1 gives 0~99999999.9, and the signed
    // range mirrors it below zero.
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
        // -5 is passed as its 32-bit pattern. At d2 it shows as "-0.05" with the unit.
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
                // Each edit starts with the text its label shows, unit included, and has the tool
                // tip of its signedness.
                QCOMPARE(lineEdit->text(), labelText(*page, QLatin1String(value.label)));
                QCOMPARE(lineEdit->toolTip(), value.isSigned ? signedTip : unsignedTip);
                signedEdits += value.isSigned;
            }
        }
        // Each dialog must hold exactly five signed values, counted over the preset table's
        // writes.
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
    // d2 trace: "1234.56" gives 123456 = 0x0001E240 at value 4 of 0x106B. "0.005" rounds to 1 at
    // the last value of 0x107C. "-12.3 kWh" gives -1230 = 0xFFFFFB32 at value 5 of 0x1300, and
    // 9999999.99 gives 0x3B9AC9FF at value 17. Byte counts 0x20 and 0x48 are 32 and 72.
    QTest::newRow("Energy1 d2") << 1 << 2
                                << QStringList{"EpConsTLineEdit", "EsConsCLineEdit",
                                               "EpNetTotalEdit", "EpExpTariff4Edit"}
                                << QStringList{"1234.56", "0.005", "-12.3 kWh", "9999999.99"}
                                << QStringList{"01,10,10,6B,00,10,20" + zeros(4) + ",00,01,E2,40" +
                                                   zeros(3),
                                               "01,10,10,7C,00,10,20" + zeros(7) + ",00,00,00,01",
                                               "01,10,13,00,00,24,48" + zeros(5) + ",FF,FF,FB,32" +
                                                   zeros(11) + ",3B,9A,C9,FF"};
    // At d0, 999999999 and -999999999 (0xC4653601) are the limits. -0.5 for an unsigned edit
    // rounds to 0 and is accepted.
    QTest::newRow("Energy1 d0 top and halves")
        << 1 << 0 << QStringList{"EpGenerTLineEdit", "EpConsALineEdit", "EpNetTariff1Edit"}
        << QStringList{"999999999", "-0.5", "-999999999"}
        << QStringList{"01,10,10,6B,00,10,20,3B,9A,C9,FF" + zeros(7),
                       "01,10,10,7C,00,10,20" + zeros(8),
                       "01,10,13,00,00,24,48" + zeros(6) + ",C4,65,36,01" + zeros(11)};
    // At d1, "1234.5 kvarh" gives 12345 = 0x3039, "-10.0" gives 0xFFFFFF9C, and "3" gives 30 =
    // 0x1E at value 35 of 0x1324.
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
    // Wiring 3LN is answered first, so every edit is shown and its text is what gets written.
    feed(*page, 0x0211, {0});
    makeReady(*page, decimals);
    auto dialog = makeDialog(page.get());
    // Every other edit is set to "0", so only the listed edits put nonzero bytes into the queries.
    setAllEdits(*dialog, QStringLiteral("0"));
    for (qsizetype i = 0; i < edits.size(); ++i)
        edit(*dialog, edits[i])->setText(texts[i]);
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog->findChild<QPushButton *>("okButton")->click();
    // One confirmation box, and no error, comes before the writes are queued.
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QCOMPARE(boxes.texts,
             QStringList{"Are you sure you want to initialize the energy data of meter?"});
    QCOMPARE(oneShotQueries, queries);
    // The dialog closes as accepted once the writes are queued.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// Every value label holding its registers' own numbers (register r holds r) fills each edit of
// the dialog with the value of the edit's own registers as the meter holds them; each edit set to
// its first register's number writes that number there, in the writes listed here.
void TestEnergy7200::dialogEditsAtThePartsRegisters_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("InitalizeEnergy1") << 1;
    QTest::newRow("InitalizeEnergy2") << 2;
}

void TestEnergy7200::dialogEditsAtThePartsRegisters()
{
    QFETCH(int, kind);
    modelIndex = 4;
    auto page = makePage(kind);
    feed(*page, 0x0211, {0}); // 3LN: every edit shown
    // Decimals are 0, so an edit's text is the raw count with no point.
    makeReady(*page, 0);
    for (const MonthRead &read : (kind == 1 ? activeReads : reactiveReads)[0]) {
        Words words(read.count);
        for (int i = 0; i < read.count; ++i)
            words[i] = quint16(read.start + i);
        feed(*page, read.start, words);
    }
    const std::span<const EditRegister> edits =
        kind == 1 ? std::span<const EditRegister>(activeEditRegisters)
                  : std::span<const EditRegister>(reactiveEditRegisters);
    QCOMPARE(int(edits.size()), kind == 1 ? 34 : 52);
    auto dialog = makeDialog(page.get());
    for (const EditRegister &e : edits) {
        QLineEdit *lineEdit = edit(*dialog, QLatin1String(e.edit));
        QVERIFY2(lineEdit, e.edit);
        const quint32 value = (quint32(e.first) << 16) + e.first + 1;
        // The first space-separated section drops the unit, leaving only the number to compare.
        QCOMPARE(QLatin1String(e.edit) + QLatin1String(": ") + lineEdit->text().section(' ', 0, 0),
                 QLatin1String(e.edit) + QLatin1String(": ") + QString::number(value));
        // Each edit is set to its own first register's number, so the word pair that gets written
        // shows where that value landed.
        lineEdit->setText(QString::number(e.first));
    }
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog->findChild<QPushButton *>("okButton")->click();
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QList<WriteQuery> writes;
    QList<MonthRead> blocks;
    for (const QString &query : oneShotQueries.texts()) {
        writes << parseWrite(query);
        blocks << MonthRead{writes.last().start, writes.last().count};
        // Every write must carry exactly the words that its count declares.
        QCOMPARE(writes.last().words.size(), int(writes.last().count));
    }
    const QList<MonthRead> &expected = kind == 1 ? activeWrites : reactiveWrites;
    QCOMPARE(blocks.size(), expected.size());
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QCOMPARE(blocks[i].start, expected[i].start);
        QCOMPARE(blocks[i].count, expected[i].count);
    }
    for (const EditRegister &e : edits) {
        quint32 written = 0;
        bool found = false;
        for (const WriteQuery &write : std::as_const(writes)) {
            // The offset must leave both words inside the write. If two writes cover the same
            // register, the later one's value is kept.
            const int at = e.first - write.start;
            if (at >= 0 && at + 1 < write.words.size()) {
                written = quint32(write.words[at]) << 16 | write.words[at + 1];
                found = true;
            }
        }
        QVERIFY2(found, e.edit);
        QCOMPARE(QLatin1String(e.edit) + QLatin1String(": ") + QString::number(written),
                 QLatin1String(e.edit) + QLatin1String(": ") + QString::number(e.first));
    }
}

void TestEnergy7200::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("badEdits");
    QTest::addColumn<QStringList>("badTexts");
    // The bad texts are empty, a unit alone, a non-number, one count above 999999999 at d0, -0.6
    // for an unsigned edit (refused where -0.5 passes), below the signed range at d1, and 1000000
    // at d3.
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
    // Three bad edits still give only one Error box.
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
    // All edits are first set to a valid "1", so only the listed texts make the preset fail.
    setAllEdits(*dialog, QStringLiteral("1"));
    for (qsizetype i = 0; i < badEdits.size(); ++i)
        edit(*dialog, badEdits[i])->setText(badTexts[i]);
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog->findChild<QPushButton *>("okButton")->click();
    // The range check comes after the user confirms, so Confirm is followed by Error.
    QCOMPARE(boxes.titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes.texts.value(1), QStringLiteral("Energy data out of range!"));
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(dialog->isVisible());
    // Only the bad edits are cleared; the good ones keep their text, and the dialog stays open
    // with nothing sent.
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
        // No Confirm box appears: a change of decimals is caught before the user is asked.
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
    // At d2: EpGenerA is all bits set, EpConsC is 5, EpnetT is 0x80000000 and EpConsT is 7.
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
    // "0.08" at d2 gives 8.
    edit(dialog, "EpConsTLineEdit")->setText(QStringLiteral("0.08"));
    oneShotQueries.clear();
    BoxAnswers boxes;
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    // In write 1, value 1 (EpGenerA) goes back as 0xFFFFFFFF, value 4 (EpConsT) becomes 8, and
    // value 7 (EpConsC) goes back as 5 instead of "abc". In write 3, value 5 (net total) goes back
    // as 0x80000000.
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
    // At the meter's d2, -12.5 gives -1250 = 0xFFFFFB1E, which the meter reports as 65535 and
    // 64286. 1234.56 gives 123456 = 0x0001E240, reported as 1 and 57920.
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
    // Waiting for a value to change shows that polling is live before the dialog is opened.
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*page, growing) != before, patience::eventMs);
    QVERIFY(labelText(*page, kind == 1 ? "EpnetTari3Label" : "EqnetTari3Label")
                .startsWith(QLatin1Char('-')));

    std::unique_ptr<BoxAnswers> boxes;
    // Fills one edit, then sets up the box answerer before the OK click. The click is queued, so
    // it runs inside the dialog's own modal loop.
    ModalAnswerer dialogAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<EnergyPresetDialog *>(modal);
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(editName)->setText(text);
        boxes = std::make_unique<BoxAnswers>();
        QTimer::singleShot(0, dialog->findChild<QPushButton *>("okButton"), &QPushButton::click);
    });
    PRESS_WHEN_ENABLED(button);
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QCOMPARE(boxes->titles, QStringList{"Confirm"});
    boxes.reset();
    // The meter reads back two holding registers until the written value shows up.
    QTRY_COMPARE_WITH_TIMEOUT(meter->command("get hr " + reg + " 2"), words, patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, label), shownText, patience::eventMs);
    // The meter's log writes bytes separated by spaces, so writeHead finds the first write among
    // the requests.
    QVERIFY(!meter->requests().filter(QRegularExpression(writeHead)).isEmpty());

    // Sealed now: the next connection reads it, and presetting is refused with the prompt.
    QCOMPARE(meter->command("set hr 0x0101 10"), QStringLiteral("OK"));
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    window.on_actionConnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
    // Enabled again only once the new connection has read the seal status and every block.
    QVERIFY(waitUntilEnabled(button));
    BoxSeen seen;
    ModalAnswerer prompt(recordAndClose(&seen));
    button->click();
    QCOMPARE(seen.text, sealedText);
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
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
    // When the second function-10 query is sent, the simulated meter is told to refuse with
    // exception 2. commandFailed records whether it failed to answer OK.
    QueryWatch watch([&](const QString &text) {
        if (text.section(QLatin1Char(','), 1, 1) == QLatin1String("10") && ++writes == 2)
            commandFailed = meter->command(QStringLiteral("fault exception:2 1")) != "OK";
    });
    // The count before presetting, so only the requests that follow are searched for the third
    // write.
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
    PRESS_WHEN_ENABLED(initButton(*page));
    QCOMPARE(dialogAnswer.answered, 1);
    QVERIFY(boxes);
    QTRY_COMPARE_WITH_TIMEOUT(boxes->titles.size(), 2, longWait);
    QVERIFY(!commandFailed);
    // All three writes are sent even though the second one is refused.
    QCOMPARE(writes, 3);
    QCOMPARE(boxes->titles, (QStringList{"Confirm", "Error"}));
    QCOMPARE(boxes->texts.at(1),
             QStringLiteral("The meter did not acknowledge these writes:\n"
                            "Totals and phases of Es_generate and Es_consume (registers "
                            "0x107C-0x108B): refused by the meter"));
    // The net total written by the third write reached the meter.
    QCOMPARE(meter->command("get hr 0x130A 2"), QStringLiteral("VALUE 65535 64286"));
    QVERIFY(
        !meter->requests().mid(seen).filter(QRegularExpression("^01 10 13 00 00 24 ")).isEmpty());
    window.on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    // After the disconnect no further box may appear, so exactly the two recorded boxes remain.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    QCOMPARE(boxes->titles.size(), 2);
}

// The window connected to a simulated Orvex 7204 at high permission, showing the energy page
// of this kind with its presetting button enabled.
QWidget *TestEnergy7200::openOnMeter(MainWindow &window, int kind)
{
    // The simulated 7204 starts with level 2 at 0x020A, which lets the gate open the dialog.
    if (!loadRtulink() || !startMeter({"--model", "7204", "--set", "hr:0x020A=2"}) ||
        !connectWindow(window, 4, longWait))
        return nullptr;
    if (kind == 1)
        window.on_actionEnergy1_triggered();
    else
        window.on_actionEnergy2_triggered();
    const int pageKind = kind == 1 ? int(Orvex7200::Energy1) : int(Orvex7200::Energy2);
    // Waits for the requested page to be shown, not just for the action to return.
    if (!QTest::qWaitFor([&window, pageKind] { return window.shownPageKind() == pageKind; },
                         longWait))
        return nullptr;
    QWidget *page = window.shownPage();
    // The page is returned only once its presetting button is enabled, so every caller starts from
    // an open gate.
    if (!waitUntilEnabled(initButton(*page)))
        return nullptr;
    return page;
}

QTEST_MAIN(TestEnergy7200)
#include "tst_orvex7200_energy.moc"
