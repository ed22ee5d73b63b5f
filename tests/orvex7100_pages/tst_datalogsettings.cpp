// The data-log settings page: the sector rule, the blocks decoded into the form and the
// snapshots, the settings file, and updates end to end against the simulated Orvex 7104
// (sectors 30, 20, 10; log 3 off with an empty list), also one the meter refuses.
#include "datalogsettings.h"
#include "logpagerig.h"
#include "patience.h"
#include "pressing.h"
#include "querywatch.h"
#include "rtulinkbinding.h"
#include "settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTimeEdit>

using namespace DataLogRegisters;

namespace {

using Words = QList<quint16>;

// Finds a widget of type W by object name anywhere under the page, returning null when no widget
// matches.
template <class W> W *child(QWidget *page, const QString &name)
{
    return page->findChild<W *>(name);
}

// Sector spin boxes are named sector1SpinBox to sector3SpinBox, so n is the log number from 1 to
// 3.
QSpinBox *sector(QWidget *page, int n)
{
    return child<QSpinBox>(page, QStringLiteral("sector%1SpinBox").arg(n));
}

// The register list of log n, which the meter's list block fills and whose contents an update
// writes back.
QListWidget *list(QWidget *page, int n)
{
    return child<QListWidget>(page, QStringLiteral("all%1ListWidget").arg(n));
}

// Collects the item texts of log n's list in row order, so a comparison also checks the order in
// which the registers were decoded or added.
QStringList items(QWidget *page, int n)
{
    QStringList texts;
    for (int i = 0; i < list(page, n)->count(); ++i)
        texts << list(page, n)->item(i)->text();
    return texts;
}

// The three sector values in log order, in one list so that a whole triple can be compared at
// once.
QList<int> sectors(QWidget *page)
{
    return {sector(page, 1)->value(), sector(page, 2)->value(), sector(page, 3)->value()};
}

// Hands the words to the page as the answer to a function 03 read at start; the count passed is
// the list's own length, so a short list stands for a short answer.
void answer(DataLogSettings &page, quint16 start, const Words &words)
{
    page.handleF03Response(start, words.constData(), quint16(words.size()));
}

// Builds a 118-word list block: word 0 is the used-word count, each code fills a pair with itself
// and the next register, and all remaining words are 0xFFFF. For codes 0x0800 and 0x0900 the block
// starts 4, 0x0800, 0x0801, 0x0900, 0x0901. A used value of zero or more replaces the count, so a
// test can send a count that does not match the pairs.
Words listBlock(const Words &codes, int used = -1)
{
    Words words(118, 0xFFFF);
    words[0] = quint16(used >= 0 ? used : 2 * codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        words[1 + 2 * i] = codes.at(i);
        words[2 + 2 * i] = quint16(codes.at(i) + 1);
    }
    return words;
}

// A meter's blocks, all seven, as the page's first reads bring them: logs off, lists empty.
const QList<std::pair<quint16, Words>> &meterBlocks()
{
    // Ten settings words per log: word 0 is zero, so the log is off, and both stamps read
    // 2016-01-01 00:00, the same byte layout the stamp in blocksAndSnapshots uses.
    static const Words settings = {0, 0, 1, 0x1001, 0x0100, 0, 0x1001, 0x0100, 0, 0};
    // The blocks come in the order the page asks for them: the sector triple at 0x2000, then for
    // each log its settings at 0x2100, 0x2200 or 0x2300 and its list ten words further on, at
    // 0x210A, 0x220A or 0x230A.
    static const QList<std::pair<quint16, Words>> blocks = {
        {0x2000, Words{10, 10, 10}}, {0x2100, settings},           {0x210A, listBlock(Words{})},
        {0x2200, settings},          {0x220A, listBlock(Words{})}, {0x2300, settings},
        {0x230A, listBlock(Words{})}};
    return blocks;
}

// Answers each of the seven blocks once, which is what the page needs before Update can run.
void readEverything(DataLogSettings &page)
{
    for (const auto &[start, words] : meterBlocks())
        answer(page, start, words);
}

} // namespace

class TestDataLogSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void formBindsEveryWidget();
    void sectorRuleOnEdits();
    void sectorTripleFromMeter_data();
    void sectorTripleFromMeter();
    void blocksAndSnapshots();
    void listFromMeter_data();
    void listFromMeter();
    void updateRefusesWhatCannotBeWritten();
    void meterWordsGoBackAsRead();
    void updateWaitsForEveryBlock();
    void noClassAddsNoRegister();
    void fileRoundTrip();
    void fileRefused_data();
    void fileRefused();

    void updates_data();
    void updates();
    void refusedWritesNamed();
};

void TestDataLogSettings::initTestCase()
{
    // A failure in initTestCase stops the whole suite, so a missing library is reported once
    // instead of once for every test.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDataLogSettings::init()
{
    // The communication state and the snapshots are globals shared across pages, so each test
    // resets both before it builds its own page.
    resetCommState();
    dataLogSettingsSnapshots().fill(QString());
}

void TestDataLogSettings::formBindsEveryWidget()
{
    DataLogSettings page;
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Data Log Settings"));
    // Log 1's chooser starts with 36 registers, while log 2's start date and log 3's delete button
    // start disabled before any block is read.
    QCOMPARE(child<QListWidget>(&page, "choose1ListWidget")->count(), 36);
    QVERIFY(!child<QDateEdit>(&page, "startDate2Edit")->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "del3Button")->isEnabled());
    // Each query reads as device address 1, function 03, start address and word count: 0x2000 for
    // 3 sector words, then for each log 0x0A = 10 settings words and 0x76 = 118 list words.
    page.sendInitialQuery();
    QCOMPARE(oneShotQueries.texts(),
             (QStringList{"01,03,20,00,00,03", "01,03,21,00,00,0A", "01,03,21,0A,00,76",
                          "01,03,22,00,00,0A", "01,03,22,0A,00,76", "01,03,23,00,00,0A",
                          "01,03,23,0A,00,76"}));
}

void TestDataLogSettings::sectorRuleOnEdits()
{
    DataLogSettings page;
    sector(&page, 2)->setValue(10);
    sector(&page, 3)->setValue(10);
    ModalScript script;
    // With the other two sectors at 10, a value of 41 makes the sum 61: one Prompt box opens and
    // sector 1 is set to 0. A value of 40 makes the sum exactly 60, and it is kept with no box.
    sector(&page, 1)->setValue(41);
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(script.seen.at(0).title, QStringLiteral("Prompt"));
    QCOMPARE(script.seen.at(0).text,
             QStringLiteral("The sum of three sectors should be less than 60!"));
    QCOMPARE(sector(&page, 1)->value(), 0);
    sector(&page, 1)->setValue(40);
    QCOMPARE(sector(&page, 1)->value(), 40);
    QCOMPARE(script.seen.size(), 1);

    // Five registers and ten sectors hold 19275 records.
    auto *choose = child<QListWidget>(&page, "choose1ListWidget");
    for (int row = 0; row < 5; ++row)
        choose->item(row)->setSelected(true);
    // Five selected registers take two list words each, so 10 words are used; 107 is what remains
    // of the 117 words that follow the list block's count word.
    child<QPushButton>(&page, "add1Button")->click();
    QCOMPARE(child<QLabel>(&page, "reUsed1Label")->text(), QStringLiteral("10"));
    QCOMPARE(child<QLabel>(&page, "reRemain1Label")->text(), QStringLiteral("107"));
    // The record count is read after the sector change, so the label reflects both the five
    // registers and the ten sectors.
    sector(&page, 1)->setValue(10);
    QCOMPARE(child<QLabel>(&page, "maxNum1Label")->text(), QStringLiteral("19275"));
}

void TestDataLogSettings::sectorTripleFromMeter_data()
{
    QTest::addColumn<Words>("before");
    QTest::addColumn<Words>("read");
    QTest::addColumn<bool>("message");
    // Applying 30, 15, 15 one spin box at a time over 20, 20, 20 would pass through 30 + 20 + 20 =
    // 70, so the page has to take the triple as a whole.
    QTest::newRow("valid together, not one by one")
        << Words{20, 20, 20} << Words{30, 15, 15} << false;
    // A sum of exactly 60 is accepted with no box.
    QTest::newRow("sum of exactly 60") << Words{0, 0, 0} << Words{0, 0, 60} << false;
    // Here 40 + 30 + 0 = 70 is still shown as read, but a box is due afterwards.
    QTest::newRow("the meter's own sum above 60") << Words{0, 0, 0} << Words{40, 30, 0} << true;
}

void TestDataLogSettings::sectorTripleFromMeter()
{
    QFETCH(Words, before);
    QFETCH(Words, read);
    QFETCH(bool, message);
    DataLogSettings page;
    // The first answer sets up the starting triple before the modal script begins recording.
    answer(page, 0x2000, before);
    ModalScript script;
    answer(page, 0x2000, read); // inside the library's callback: no box may open here
    QCOMPARE(script.seen.size(), 0);
    // The triple is shown just as the meter sent it, even when its sum is above 60, and snapshot 0
    // holds its three words as query-byte text.
    QCOMPARE(sectors(&page), (QList<int>{read[0], read[1], read[2]}));
    QCOMPARE(dataLogSettingsSnapshots()[0],
             wordToQueryBytes(read[0]) + wordToQueryBytes(read[1]) + wordToQueryBytes(read[2]));
    // The box for an oversized sum opens later from the event loop, so the test waits for it; with
    // no box due, a short wait still gives a late box the chance to appear and break the count.
    if (message)
        QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 1, patience::eventMs);
    else
        QTest::qWait(50);
    QCOMPARE(script.seen.size(), message ? 1 : 0);
}

void TestDataLogSettings::blocksAndSnapshots()
{
    DataLogSettings page;
    // Word 0 is enable, 1 mode, 2 interval, 3 to 5 the start stamp, 6 and 7 the end date and 9 the
    // specify time. The stamp 0x1006, 0x0F08, 0x1E2D reads byte by byte as year 2000 + 0x10, month
    // 6, day 15, hour 8 and minute 30, and its seconds byte is not shown.
    answer(page, 0x2100, Words{0, 1, 5, 0x1006, 0x0F08, 0x1E2D, 0x1000, 0x0F08, 0, 0x1730});
    QVERIFY(!child<QCheckBox>(&page, "enable1CheckBox")->isChecked());
    QCOMPARE(child<QDateEdit>(&page, "startDate1Edit")->date(), QDate(2016, 6, 15));
    QCOMPARE(child<QTimeEdit>(&page, "startTime1Edit")->time(), QTime(8, 30));
    // The end date's month byte is 0, which gives no valid date, and the edit then shows
    // 2000-01-01.
    QCOMPARE(child<QDateEdit>(&page, "endDate1Edit")->date(), QDate(2000, 1, 1)); // month 0
    // The word 0x1730 splits into hour 0x17 = 23 and minute 0x30 = 48.
    QCOMPARE(child<QTimeEdit>(&page, "specifyT1TimeEdit")->time(), QTime(23, 48));
    QVERIFY(child<QDateEdit>(&page, "startDate1Edit")->isEnabled()); // mode 1
    // The block word for word, as the meter sent it.
    QCOMPARE(dataLogSettingsSnapshots()[1],
             QStringLiteral(",00,00,00,01,00,05,10,06,0F,08,1E,2D,10,00,0F,08,00,00,17,30"));
    // The enable word 7 checks the box, where 0 had left it clear.
    answer(page, 0x2100, Words{7, 1, 5, 0x1006, 0x0F08, 0x1E2D, 0x1000, 0x0F08, 0, 0x1730});
    QVERIFY(child<QCheckBox>(&page, "enable1CheckBox")->isChecked());
    // Other counts are ignored.
    answer(page, 0x2100, Words{0, 2, 5});
    QVERIFY(child<QCheckBox>(&page, "enable1CheckBox")->isChecked());
}

void TestDataLogSettings::listFromMeter_data()
{
    QTest::addColumn<Words>("block");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("snapshot");
    Words mixed(118, 0xFFFF);
    // A used count of 6 covers three pairs, and each item shows only the pair's first word, so
    // 0x0801, 0x0804 and 0x0901 never appear; 0x0803 has no title and is kept as "0803: ?".
    const Words head = {6, 0x0800, 0x0801, 0x0803, 0x0804, 0x0900, 0x0901};
    std::copy(head.begin(), head.end(), mixed.begin());
    // The snapshot keeps the count and the first word of each pair, two bytes per word.
    QTest::newRow("a code without a title is kept")
        << mixed << QStringList{"0800: Frequency", "0803: ?", "0900: Ep_combi_total"}
        << ",00,06,08,00,08,03,09,00";
    // 58 pairs fill 116 of the 117 slot words; a used count of 500 points past the block, yet only
    // those 58 pairs are listed.
    Words huge = listBlock(Words(58, 0x0802));
    huge[0] = 500;
    QTest::newRow("a used count past the block")
        << huge << QStringList(58, "0802: Volts 1N") << QString();
}

void TestDataLogSettings::listFromMeter()
{
    QFETCH(Words, block);
    QFETCH(QStringList, items);
    QFETCH(QString, snapshot);
    DataLogSettings page;
    answer(page, 0x220A, block);
    QCOMPARE(::items(&page, 2), items);
    // An empty expected snapshot skips this check; snapshot 5 is the one that log 2's list block
    // fills.
    if (!snapshot.isEmpty())
        QCOMPARE(dataLogSettingsSnapshots()[5], snapshot);
}

void TestDataLogSettings::updateRefusesWhatCannotBeWritten()
{
    DataLogSettings page;
    readEverything(page);
    // A settings file's mode beyond the three leaves the box without one.
    QTemporaryDir dir;
    const QString path = dir.filePath("mode.conf");
    // The page's own file supplies every key, and then three keys are rewritten: log 2's mode
    // becomes 7 and the lists of logs 1 and 3 become empty.
    QCOMPARE(page.writeSettingsFile(path), QString());
    QCOMPARE(
        SettingsFile::writeGroup(path, "DataLogsettings",
                                 {{"DataLog2Mode", 7}, {"DataLog1List", ""}, {"DataLog3List", ""}}),
        QString());
    QCOMPARE(page.readSettingsFile(path), QString());
    // These items go straight into the lists and bypass the chooser, so only the check that Update
    // makes can catch them.
    list(&page, 1)->addItem(QStringLiteral("Frequency"));
    list(&page, 3)->addItem(QStringLiteral("FFFE: ?")); // typed, not read: no register
    QCOMPARE(child<QComboBox>(&page, "mode2ComboBox")->currentIndex(), -1);
    // Yes answers the opening question and OK closes the report, which names all three problems in
    // one box; no write follows.
    ModalScript script;
    script.push(ModalScript::button(QMessageBox::Yes));
    script.push(ModalScript::button(QMessageBox::Ok));
    page.update();
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(1).text,
             QStringLiteral("Data log 1 holds \"Frequency\", which is no register.\n"
                            "Choose a logging mode for data log 2.\n"
                            "Data log 3 holds \"FFFE: ?\", which is no register."));
    QCOMPARE(oneShotQueries.texts(), QStringList());
}

// What the meter sent goes back on Update as it was read, whatever the form can show: a
// mode word beyond the three modes, the enable word 7, the seconds byte of a time stamp, and
// register pairs the catalogue does not build (0xFFFE with the free-slot word, 0x0001 with a
// second word that is not the next register). Only the fields edited are written from the form.
void TestDataLogSettings::meterWordsGoBackAsRead()
{
    DataLogSettings page;
    // Log 2 arrives with enable 7, mode 7, interval 5 and 0x0011 in word 8, and none of these
    // values has to fit the form to be written back.
    const Words settings2 = {7, 7, 5, 0x1006, 0x0F08, 0x1E2D, 0x1000, 0x0F08, 0x0011, 0x1730};
    answer(page, 0x2000, Words{10, 10, 10});
    answer(page, 0x2100, Words{0, 0, 1, 0x1001, 0x0100, 0, 0x1001, 0x0100, 0, 0});
    answer(page, 0x2200, settings2);
    answer(page, 0x2300, Words{0, 0, 1, 0x1001, 0x0100, 0, 0x1001, 0x0100, 0, 0});
    Words oddPairs(118, 0xFFFF);
    // A used count of 4 holds two pairs: 0xFFFE with the free-slot word 0xFFFF, and 0x0001 with
    // 0x0005 where 0x0002 would be the next register.
    const Words head = {4, 0xFFFE, 0xFFFF, 0x0001, 0x0005};
    std::copy(head.begin(), head.end(), oddPairs.begin());
    answer(page, 0x210A, listBlock(Words{}));
    answer(page, 0x220A, oddPairs);
    answer(page, 0x230A, listBlock(Words{}));
    QCOMPARE(items(&page, 2), (QStringList{"FFFE: ?", "0001: ?"}));
    // The mode word 7 selects no item in the combo box.
    QCOMPARE(child<QComboBox>(&page, "mode2ComboBox")->currentIndex(), -1);

    // Nothing edited: nothing written.
    {
        ModalScript script;
        script.push(ModalScript::button(QMessageBox::Yes));
        page.update();
        // Only the opening question is asked; with nothing changed, no log gets a question of its
        // own.
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(oneShotQueries.texts(), QStringList());
    }

    // The interval edited: its word from the form, every other word as read.
    child<QSpinBox>(&page, "interval2SpinBox")->setValue(9);
    ModalScript script;
    script.push(ModalScript::button(QMessageBox::Yes));
    script.push(ModalScript::button(QMessageBox::Yes));
    page.update();
    // The second box is log 2's question; the unchanged logs are not asked about.
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(1).title, QStringLiteral("Set Data Log 2"));
    // The expected frames are a function 0x10 write of 0x0A words with byte count 0x14 = 20, then
    // a read of the same block, then the list block written whole as it was read, 118 words with
    // byte count 0xEC = 236, and a read of it.
    Words written = settings2;
    written[2] = 9;
    QString settingsText;
    for (quint16 w : written)
        settingsText += wordToQueryBytes(w);
    QString listText;
    for (quint16 w : oddPairs)
        listText += wordToQueryBytes(w);
    QCOMPARE(oneShotQueries.texts(),
             (QStringList{"01,10,22,00,00,0A,14" + settingsText, "01,03,22,00,00,0A",
                          "01,10,22,0A,00,76,EC" + listText, "01,03,22,0A,00,76"}));
}

// A class box left at no item names no register: Add adds nothing, and a typed free-slot item
// never reaches a write.
// The form's start values are no meter's settings: Update waits for every block of this
// connection, and a new connection forgets them.
void TestDataLogSettings::updateWaitsForEveryBlock()
{
    DataLogSettings page;
    portConnected = true;
    page.sendInitialQuery();
    // The initial reads are cleared here, so the later check sees only what Update itself would
    // send.
    oneShotQueries.clear();
    auto *update = child<QPushButton>(&page, "updateButton");
    const auto &blocks = meterBlocks();
    // Update stays disabled while any of the seven blocks is still unanswered.
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QVERIFY(!update->isEnabled());
        answer(page, blocks.at(i).first, blocks.at(i).second);
    }
    QVERIFY(update->isEnabled());
    // A new initial query starts a fresh set of reads and disables Update again, so values from
    // the earlier reads cannot be written.
    page.sendInitialQuery();
    QVERIFY(!update->isEnabled());
    // Called all the same, it asks nothing and writes nothing.
    oneShotQueries.clear();
    ModalScript script;
    page.update();
    QCOMPARE(script.seen.size(), 0);
    QCOMPARE(oneShotQueries.texts(), QStringList());
}

void TestDataLogSettings::noClassAddsNoRegister()
{
    DataLogSettings page;
    readEverything(page);
    // Index -1 leaves the class combo with no class, so the chooser's selection has nothing to
    // add.
    child<QComboBox>(&page, "classify1ComboBox")->setCurrentIndex(-1);
    auto *choose = child<QListWidget>(&page, "choose1ListWidget");
    choose->item(0)->setSelected(true);
    child<QPushButton>(&page, "add1Button")->click();
    QCOMPARE(items(&page, 1), QStringList());

    // A typed item shaped like a register entry but carrying the free-slot code 0xFFFF is refused
    // at Update: Yes gets past the question and OK closes the report.
    list(&page, 1)->addItem(QStringLiteral("FFFF: Frequency"));
    ModalScript script;
    script.push(ModalScript::button(QMessageBox::Yes));
    script.push(ModalScript::button(QMessageBox::Ok));
    page.update();
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(1).text,
             QStringLiteral("Data log 1 holds \"FFFF: Frequency\", which is no register."));
    QCOMPARE(oneShotQueries.texts(), QStringList());
}

void TestDataLogSettings::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logs.conf");
    DataLogSettings page;
    // The saved state mixes words from the meter, the sectors and log 1's list, with form edits,
    // log 2's mode and log 3's class, and the file keeps both kinds.
    answer(page, 0x2000, Words{30, 15, 15});
    answer(page, 0x210A, listBlock(Words{0x0800, 0x0802, 0x0900}));
    child<QComboBox>(&page, "mode2ComboBox")->setCurrentIndex(2);
    child<QComboBox>(&page, "classify3ComboBox")->setCurrentIndex(1);
    QCOMPARE(page.writeSettingsFile(path), QString());

    DataLogSettings other;
    // The other page starts from a different triple, so a match proves that the file's sectors
    // were applied.
    answer(other, 0x2000, Words{20, 20, 20});
    QCOMPARE(other.readSettingsFile(path), QString());
    QCOMPARE(sectors(&other), (QList<int>{30, 15, 15}));
    QCOMPARE(items(&other, 1),
             (QStringList{"0800: Frequency", "0802: Volts 1N", "0900: Ep_combi_total"}));
    QCOMPARE(child<QComboBox>(&other, "mode2ComboBox")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(&other, "classify3ComboBox")->currentIndex(), 1);
    // Mode index 2 on log 2 enables its specify-time edit.
    QVERIFY(child<QTimeEdit>(&other, "specifyT2TimeEdit")->isEnabled());
    int missing = -1;
    // Reading a complete file with the optional counter reports zero missing values.
    QCOMPARE(other.readSettingsFile(path, &missing), QString());
    QCOMPARE(missing, 0);

    // A file cut short: the values it lacks are counted.
    const QString cut = dir.filePath("cut.conf");
    QCOMPARE(SettingsFile::writeGroup(cut, "DataLogsettings", {{"DataLog1Sector", 20}}), QString());
    QCOMPARE(other.readSettingsFile(cut, &missing), QString());
    // Three logs with 14 keys each make 42 keys; the cut file holds only DataLog1Sector, so 41 are
    // counted as missing and the read still succeeds.
    QCOMPARE(missing, 3 * 14 - 1);

    // A register the meter held outside the catalogue is saved as shown, but a file cannot
    // bring it back: the meter's own list is the only way it is written.
    answer(page, 0x210A, listBlock(Words{0x0800, 0x0803}));
    QCOMPARE(page.writeSettingsFile(path), QString());
    // The code 0x0803 comes from the meter as "0803: ?" and is saved that way, and reading the
    // file back returns the refusal text.
    QCOMPARE(other.readSettingsFile(path),
             QStringLiteral("Data log 1 holds \"0803: ?\", which is no register."));
}

void TestDataLogSettings::fileRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QStringList many;
    // 59 items, one more than the 58 pairs a log can hold.
    for (int i = 0; i < 59; ++i)
        many << QStringLiteral("0800: Frequency");
    QTest::newRow("59 registers") << "DataLog2List" << many.join(',')
                                  << "Data log 2 holds more than 58 registers.";
    QTest::newRow("an item that is no register")
        << "DataLog1List"
        << "0800: Frequency,Frequency"
        << "Data log 1 holds \"Frequency\", which is no register.";
    QTest::newRow("an unknown code under a title")
        << "DataLog3List"
        << "0803: Volts"
        << "Data log 3 holds \"0803: Volts\", which is no register.";
    // A class value is refused unless it is a whole number that names a class, and the reason
    // quotes the raw text as found in the file.
    QTest::newRow("classify index 5") << "DataLog1Classify"
                                      << "5"
                                      << "Data log 1 names no register class (5).";
    QTest::newRow("classify index -1") << "DataLog3Classify"
                                       << "-1"
                                       << "Data log 3 names no register class (-1).";
    QTest::newRow("the free-slot code") << "DataLog2List"
                                        << "FFFF: ?"
                                        << "Data log 2 holds \"FFFF: ?\", which is no register.";
    // 0xFFFE is refused because the second word of its pair would be 0xFFFF, the free-slot word.
    QTest::newRow("the last code, whose pair word is the free slot")
        << "DataLog2List"
        << "FFFE: ?"
        << "Data log 2 holds \"FFFE: ?\", which is no register.";
    QTest::newRow("a code below the catalogue")
        << "DataLog1List"
        << "0800: Frequency,0001: ?"
        << "Data log 1 holds \"0001: ?\", which is no register.";
    QTest::newRow("an odd code inside the real-time class")
        << "DataLog3List"
        << "0803: ?"
        << "Data log 3 holds \"0803: ?\", which is no register.";
    QTest::newRow("a code past the energy class")
        << "DataLog3List"
        << "093E: ?"
        << "Data log 3 holds \"093E: ?\", which is no register.";
    QTest::newRow("classify not a number") << "DataLog2Classify"
                                           << "abc"
                                           << "Data log 2 names no register class (abc).";
    QTest::newRow("classify not whole") << "DataLog1Classify"
                                        << "1.5"
                                        << "Data log 1 names no register class (1.5).";
    // 45, with the file's other two sectors at 10, makes a sum of 65.
    QTest::newRow("sectors above 60") << "DataLog1Sector"
                                      << "45"
                                      << "The sum of three sectors should be less than 60!";
}

void TestDataLogSettings::fileRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("logs.conf");
    DataLogSettings page;
    // The file is written from sectors 10, 10, 10 and log 1 holding 0x0900, and then the row's one
    // key is overwritten.
    answer(page, 0x2000, Words{10, 10, 10});
    answer(page, 0x210A, listBlock(Words{0x0900}));
    QCOMPARE(page.writeSettingsFile(path), QString());
    QCOMPARE(SettingsFile::writeGroup(path, "DataLogsettings", {{key, value}}), QString());

    // The page's list changes after the write, so an applied file would replace "0800: Frequency";
    // after a refusal, the list and the sectors must stay as they were.
    answer(page, 0x210A, listBlock(Words{0x0800}));
    QCOMPARE(page.readSettingsFile(path), reason);
    QCOMPARE(items(&page, 1), QStringList{"0800: Frequency"});
    QCOMPARE(sectors(&page), (QList<int>{10, 10, 10}));
}

void TestDataLogSettings::updates_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QStringList>("questions"); // asked after "Update Device", answered Yes
    QTest::addColumn<int>("noAt");              // the question answered No, -1 none
    QTest::addColumn<QStringList>("registers"); // "get hr ..." command, then its answer

    // With no change, only the opening question is asked and the meter keeps its sectors 30, 20,
    // 10.
    QTest::newRow("no change") << 0 << QStringList() << -1
                               << QStringList{"get hr 0x2000 3", "VALUE 30 20 10"};
    QTest::newRow("sectors") << 1 << QStringList{"Set Sector"} << -1
                             << QStringList{"get hr 0x2000 3", "VALUE 30 20 5"};
    // Deleting item 2 leaves two pairs and a used count of 4: 2048 = 0x0800 with 2049, and 2066 =
    // 0x0812 with 2067; the next words read 65535, the free slot.
    QTest::newRow("a list change")
        << 2 << QStringList{"Set Data Log 1"} << -1
        << QStringList{"get hr 0x210A 7", "VALUE 4 2048 2049 2066 2067 65535 65535"};
    QTest::newRow("enable only") << 3 << QStringList{"Set Data Log 3"} << -1
                                 << QStringList{"get hr 0x2300", "VALUE 1"};
    // Answering No at log 2 ends the update: log 3 is never asked, so the meter's enable for it
    // stays 0 though the form has it checked, while log 1's list, cut to one pair, was already
    // written.
    QTest::newRow("No at log 2") << 4 << QStringList{"Set Data Log 1", "Set Data Log 2"} << 1
                                 << QStringList{"get hr 0x210A 3", "VALUE 2 2048 2049",
                                                "get hr 0x2200",   "VALUE 1",
                                                "get hr 0x2300",   "VALUE 0"};
    // The meter's pair 2051 = 0x0803 with 4660 = 0x1234 survives the enable change unchanged.
    QTest::newRow("a pair outside the catalogue written back as read")
        << 5 << QStringList{"Set Data Log 3"} << -1
        << QStringList{"get hr 0x230A 5", "VALUE 2 2051 4660 65535 65535", "get hr 0x2300",
                       "VALUE 1"};
}

void TestDataLogSettings::updates()
{
    QFETCH(int, edit);
    QFETCH(QStringList, questions);
    QFETCH(int, noAt);
    QFETCH(QStringList, registers);

    LogPageRig rig;
    // Log 3 of the meter holds a pair outside the catalogue: 0x0803 and 0x1234.
    const QStringList meterArgs =
        edit == 5 ? QStringList{"--set", "hr:0x230A=2",     "--set", "hr:0x230B=0x0803",
                                "--set", "hr:0x230C=0x1234"}
                  : QStringList();
    // Only case 5 starts the simulator with log 3's list preset to a count of 2 and that one pair.
    QVERIFY(rig.open(Orvex7100::DataLogSettings, meterArgs));
    QWidget *page = rig.page();
    QCOMPARE(rig.window->pageLabel->text(), QStringLiteral("Orvex 7104: Data Log Settings"));
    // Snapshot 6 is filled by the last block, log 3's list, so the page has read everything.
    QTRY_VERIFY_WITH_TIMEOUT(!dataLogSettingsSnapshots()[6].isEmpty(), patience::eventMs);
    // Update opens once every block is answered; edits come after, a later answer would undo them.
    auto *update = child<QPushButton>(page, "updateButton");
    QVERIFY(waitUntilEnabled(update));
    QCOMPARE(sectors(page), (QList<int>{30, 20, 10}));

    switch (edit) {
    case 1:
        sector(page, 3)->setValue(5);
        break;
    case 2: // frequency and current 1 in place of frequency, current 1, energy
        delete list(page, 1)->takeItem(2);
        break;
    case 3:
    case 5:
        child<QCheckBox>(page, "enable3CheckBox")->setChecked(true);
        break;
    case 4:
        // Two deletions at row 1 remove the second and then the third item, leaving only
        // frequency.
        delete list(page, 1)->takeItem(1);
        delete list(page, 1)->takeItem(1);
        child<QCheckBox>(page, "enable2CheckBox")->setChecked(false);
        child<QCheckBox>(page, "enable3CheckBox")->setChecked(true);
        break;
    default:
        break;
    }
    if (edit == 5)
        QCOMPARE(items(page, 3), QStringList{"0803: ?"});

    // The first Yes answers the opening question; each following answer goes to one log's
    // question, with No at noAt.
    ModalScript script;
    script.push(ModalScript::button(QMessageBox::Yes));
    for (int i = 0; i < questions.size(); ++i)
        script.push(ModalScript::button(i == noAt ? QMessageBox::No : QMessageBox::Yes));
    update->click();
    QCOMPARE(script.seen.size(), 1 + questions.size());
    for (int i = 0; i < questions.size(); ++i)
        QCOMPARE(script.seen.at(1 + i).title, questions.at(i));
    // When no question was asked, nothing is queued at all.
    if (questions.isEmpty())
        QCOMPARE(oneShotQueries.texts(), QStringList());
    // Writes and their reads run from the queue; once it is empty the meter's registers are
    // checked, each one retried until it matches.
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty(), patience::eventMs);
    for (int i = 0; i + 1 < registers.size(); i += 2)
        QTRY_COMPARE_WITH_TIMEOUT(rig.meter.command(registers.at(i)), registers.at(i + 1),
                                  patience::eventMs);
}

// The meter refuses every write of an update: one box names each by what it carries.
void TestDataLogSettings::refusedWritesNamed()
{
    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::DataLogSettings, {}));
    QWidget *page = rig.page();
    QTRY_VERIFY_WITH_TIMEOUT(!dataLogSettingsSnapshots()[6].isEmpty(), patience::eventMs);
    auto *update = child<QPushButton>(page, "updateButton");
    QVERIFY(waitUntilEnabled(update));
    sector(page, 3)->setValue(5);
    child<QCheckBox>(page, "enable3CheckBox")->setChecked(true);
    bool commandFailed = false;
    // Every query passing through is watched, and on each write frame, function 0x10, the
    // simulator is told to fault, so every write of this update is refused; commandFailed records
    // a simulator that did not accept that command.
    QueryWatch watch([&](const QString &text) {
        if (text.startsWith(QLatin1String("01,10,")))
            commandFailed = rig.meter.command(QStringLiteral("fault exception:2 1")) != "OK";
    });
    ModalScript script;
    for (int i = 0; i < 4; ++i) // the update, the sectors, log 3, then the report
        script.push(ModalScript::button(i < 3 ? QMessageBox::Yes : QMessageBox::Ok));
    update->click();
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 4, patience::eventMs);
    QVERIFY(!commandFailed);
    QCOMPARE(script.seen.at(3).title, QStringLiteral("Error"));
    // Three writes are named: the sector triple, log 3's ten settings words, and its list at
    // 0x230A to 0x230A + 118 - 1 = 0x237F, which is written along with the settings though it was
    // not edited.
    QCOMPARE(script.seen.at(3).text,
             QStringLiteral("The meter did not acknowledge these writes:\n"
                            "Sectors of Data Log 1, 2 and 3 (registers 0x2000-0x2002): refused "
                            "by the meter\n"
                            "Enabled and Time Setting of Data Log 3 (registers 0x2300-0x2309): "
                            "refused by the meter\n"
                            "Registers of Data Log 3 (registers 0x230A-0x237F): refused by the "
                            "meter"));
    // The refused write left the meter's sectors as they were.
    QCOMPARE(rig.meter.command("get hr 0x2000 3"), QStringLiteral("VALUE 30 20 10"));
}

QTEST_MAIN(TestDataLogSettings)
#include "tst_datalogsettings.moc"
