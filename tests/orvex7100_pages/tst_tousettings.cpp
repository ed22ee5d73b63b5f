// The time-of-use page. On its own: the form bound by name, the reads, the decoding with its
// clamps and table rows, the error box, the query texts of Update and Restore, the parameter
// words the widgets cannot show written back as read until the user changes them, the seal
// rule for both seal descriptors (also the daylight-saving page's), refusals of malformed rows,
// and settings files (round trip with awkward values, a golden file, the
// suffix cases through the dialogs, a file without the group refused). End to end: Update
// with no edit leaves the meter as it was, a table of edits reaches the registers, Restore,
// the meter's error flags and its refusal under seal.
#include "daylightsavingtimesettings.h"
#include "patience.h"
#include "pressing.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "settingspagerig.h"
#include "tousettings.h"
#include "ui_daylightsavingtimesettings.h"
#include "ui_tousettings.h"
#include "writtenwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using Words = QList<quint16>;

// Group name of the page's settings file and the page's object name; the refusal text of a load
// without this group must contain it.
const QString tou = QStringLiteral("TOUSettings");

// The Orvex 7200's page: the shared logic with the other seal registers, here on the Orvex
// 7100 form.
class Orvex7200Tou : public TouSettingsPage
{
public:
    // Passes the other seal descriptor, whose status and options registers are 0x0101 and 0x0209
    // instead of 0x0107 and 0x020F. bindForm runs after setupUi because it binds the form's
    // widgets by name, and those children only exist once setupUi has built them.
    Orvex7200Tou() : TouSettingsPage(orvex7200Seal, nullptr)
    {
        ui.setupUi(this);
        bindForm();
    }
    // Generated form owned by the subclass; the base page reaches its widgets only through
    // bindForm.
    Ui::TOUSettings ui;
};

class Orvex7200Dst : public DstSettingsPage
{
public:
    // Same pattern for the daylight-saving page, so sealRule can test both seal descriptors on
    // both pages.
    Orvex7200Dst() : DstSettingsPage(orvex7200Seal, nullptr)
    {
        ui.setupUi(this);
        bindForm();
    }
    Ui::DaylightSavingTimeSettings ui;
};

// Builds the 12-word parameter block read at 0x0402 with only the four counts varying. Word 3 is
// the tariff count (4). Word 4 holds the weekend bits; 0x003E shows Saturday ticked and Monday
// not. Word 5 is the weekend schedule (combo index = word - 1). Words 7 and 8 are the billing day
// and hour. Word 9 is TOU on, word 10 the tariff source (0 means by clock), and word 11 the fixed
// tariff.
Words parameterWords(quint16 seasons, quint16 schedules, quint16 segments, quint16 holidays)
{
    return {seasons, schedules, segments, 4, 0x003E, 2, holidays, 15, 6, 1, 0, 2};
}

// Answers the blocks the page writes: these parameters, every row zero.
// The blocks as an Orvex 7100 answers them, with (withSeal) its seal registers unsealed.
void answerBlocks(MeterPage &page, const Words &parameters, bool withSeal = true)
{
    // Hands words to the page as if the meter had answered a function 03 read at that start
    // address.
    const auto answer = [&page](quint16 start, const Words &words) {
        page.handleF03Response(start, words.constData(), quint16(words.size()));
    };
    // Zero in both seal registers reads as unsealed; sealRule passes false so that only its own
    // status and options answers count.
    if (withSeal) {
        answer(0x0107, {0});
        answer(0x020F, {0});
    }
    // The blocks are contiguous. 0x0402 plus 12 words ends at 0x040E, and the 42 season words (14
    // rows of 3) at 0x0420 end at 0x044A. Four 84-word schedule blocks follow (two schedules of 14
    // segments each), and the 90 holiday words at 0x059A end at 0x05F4.
    answer(0x0402, parameters);
    answer(0x0420, Words(42, 0));
    // 0x044A + 84 = 0x049E, + 84 = 0x04F2, + 84 = 0x0546; the holiday block then starts at 0x0546
    // + 84 = 0x059A.
    for (const quint16 start : {0x044A, 0x049E, 0x04F2, 0x0546})
        answer(start, Words(84, 0));
    answer(0x059A, Words(90, 0));
}

// A map that differs in every row: the identity test writes it back.
QStringList nonTrivialPlan()
{
    // All counts at their maximum, weekend bits 65, weekend schedule 3, 30 holidays, billing day
    // 28 at hour 23, TOU on, fixed source and tariff 3.
    QStringList commands{QStringLiteral("set hr 0x0402 14 8 14 4 65 3 30 28 23 1 1 3")};
    QString seasons = QStringLiteral("set hr 0x0420");
    // Season row k gets month 1 + k%12, day 1 + 2k and schedule 1 + k%8, so k = 13 gives
    // "02-27,6".
    for (int k = 0; k < 14; ++k)
        seasons += QStringLiteral(" %1 %2 %3").arg(1 + k % 12).arg(1 + 2 * k).arg(1 + k % 8);
    commands << seasons;
    for (int b = 0; b < 4; ++b) {
        QString block = QStringLiteral("set hr %1").arg(0x044A + 84 * b);
        // Block b, row r gets hour (b+r)%24, minute 5r%60 and tariff 1 + r%4. The last segment (b
        // = 3, r = 27) is 30%24 = 6, 135%60 = 15, tariff 4, which is the "06:15,4" the identity
        // test expects.
        for (int r = 0; r < 28; ++r)
            block += QStringLiteral(" %1 %2 %3").arg((b + r) % 24).arg((5 * r) % 60).arg(1 + r % 4);
        commands << block;
    }
    QString holidays = QStringLiteral("set hr 0x059A");
    // Holiday row k gets month 1 + k%12, day 1 + k%28 and schedule 1 + k%8.
    for (int k = 0; k < 30; ++k)
        holidays += QStringLiteral(" %1 %2 %3").arg(1 + k % 12).arg(1 + k % 28).arg(1 + k % 8);
    commands << holidays;
    return commands;
}

// Small counts; every row beyond them holds 0xFFFF, and a segment in use reads 24:00, which
// only the meter judges.
QStringList planWithUnusedRows()
{
    // An unused row holds 0xFFFF in all three words and is shown as "65535:65535,65535".
    const QString unused = QStringLiteral(" 65535 65535 65535");
    // Counts: 3 seasons, 2 schedules, 4 segments and 2 holidays, with the fixed source and tariff
    // 2.
    QStringList commands{QStringLiteral("set hr 0x0402 3 2 4 4 65 1 2 28 23 1 1 2")};
    QString seasons = QStringLiteral("set hr 0x0420");
    for (int k = 0; k < 14; ++k)
        seasons += k < 3 ? QStringLiteral(" %1 1 %2").arg(1 + 4 * k).arg(1 + k % 2) : unused;
    commands << seasons;
    for (int b = 0; b < 4; ++b) {
        QString block = QStringLiteral("set hr %1").arg(0x044A + 84 * b);
        for (int r = 0; r < 28; ++r) {
            // Only block 0 carries rows in use. Rows 0 to 3 are schedule 1, segments 1 to 4, and
            // rows 14 to 17 are schedule 2, segments 1 to 4.
            const bool inUse = b == 0 && r % 14 < 4;
            // Row 3 (segment 4 of schedule 1) is 24:00; other rows in use take hour 6r with tariff
            // 2, so rows 0 to 2 read 00:00, 06:00 and 12:00.
            block += !inUse   ? unused
                     : r == 3 ? QStringLiteral(" 24 0 1")
                              : QStringLiteral(" %1 0 %2").arg(6 * r).arg(2);
        }
        commands << block;
    }
    QString holidays = QStringLiteral("set hr 0x059A");
    for (int k = 0; k < 30; ++k)
        holidays += k < 2 ? QStringLiteral(" 12 %1 2").arg(24 + k) : unused;
    commands << holidays;
    return commands;
}

// The ten initial reads after the unit byte: address and word count for the two seal registers,
// the two words at 0x0400 (the error flags errorBox feeds), the parameters (0x0C), seasons (0x2A),
// four schedule blocks (0x54) and holidays (0x5A). Update re-reads from entry 2 on, Restore from
// entry 3 on.
const QStringList initialReadSuffixes = {
    ",03,01,07,00,01", ",03,02,0F,00,01", ",03,04,00,00,02", ",03,04,02,00,0C", ",03,04,20,00,2A",
    ",03,04,4A,00,54", ",03,04,9E,00,54", ",03,04,F2,00,54", ",03,05,46,00,54", ",03,05,9A,00,5A"};

// Request prefixes as the simulator logs them.
QString logged(const QString &queryText)
{
    // For example "01,03,04,02,00,0C" becomes "01 03 04 02 00 0C", the form the simulator's
    // request log and rig.count use.
    return queryText.split(QLatin1Char(',')).join(QLatin1Char(' '));
}

} // namespace

// Each test starts from a fresh default page with unsealed seal answers, made in init; the
// end-to-end tests replace it with the page shown by a connected shell.
class TestTouSettings : public QObject
{
    Q_OBJECT
private slots:
    // Stops the whole run when the library cannot be loaded, since every test here needs it.
    void initTestCase();
    void init();
    void cleanup();

    // The page on its own.
    void formBindsAndStarts();
    void focusChainAndHints();
    void initialReads();
    void parameterDecoding_data();
    void parameterDecoding();
    void tableDecoding();
    void errorBox_data();
    void errorBox();
    void updateQueries();
    void parameterWordsAsRead_data();
    void parameterWordsAsRead();
    void restoreQueries();
    void noAnswerQueuesNothing();
    void sealRule_data();
    void sealRule();
    void refusals_data();
    void refusals();
    void fileRoundTrip();
    void goldenFile();
    void fileKeepsOtherGroups();
    void fileWithoutGroupRefused();
    void failedSaveReported();
    void saveDialogSuffix_data();
    void saveDialogSuffix();
    void loadDialogShowsFilesWithoutDot();

    // End to end.
    void updateWithoutEditKeepsTheMeter_data();
    void updateWithoutEditKeepsTheMeter();
    void editsReachTheMeter_data();
    void editsReachTheMeter();
    void restoreOnTheMeter();
    void meterErrorFlagsShown();
    void sealedMeterRefused();

private:
    // Shortcut for feeding the current page a read answer.
    void feed(quint16 start, const Words &words)
    {
        page->handleF03Response(start, words.constData(), quint16(words.size()));
    }
    // findChild gives nullptr when no child of that type has the name, so callers check or rely on
    // the name being right.
    template <class W> W *widget(const char *name) const
    {
        return page->findChild<W *>(QLatin1String(name));
    }
    // Clicks a button with modal answers queued and returns only the queries the click added.
    QStringList clickAndAnswer(const char *button, std::deque<ModalSequence::Action> answers,
                               int expectedBoxes);
    // Starts the simulated meter with the given register commands and waits until the shown page
    // has read everything.
    void openOnMeter(const QStringList &setup);

    // Fresh temporary folder per test; the program directory and settings files point into it.
    std::unique_ptr<QTemporaryDir> dir;
    // Owns the standalone page; empty in end-to-end tests, where the shell window owns the page.
    std::unique_ptr<TouSettingsPage> ownPage;
    // Points at either ownPage or the shell's page; every helper goes through it.
    TouSettingsPage *page = nullptr;
    MeterRig rig;
};

void TestTouSettings::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestTouSettings::init()
{
    // The temporary folder must exist before prepareShell points the shell at it.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    prepareShell(dir->path());
    // The error flags are shared by all pages, so a previous test's flags would otherwise still be
    // set.
    TouSettingsPage::meterErrorFlags = {0, 0};
    ownPage = std::make_unique<TOUSettings>();
    page = ownPage.get();
    // A meter that is not sealed: Update and Restore wait for these answers.
    for (const quint16 reg : {0x0107, 0x020F}) {
        const quint16 word = 0;
        page->handleF03Response(reg, &word, 1);
    }
}

void TestTouSettings::cleanup()
{
    // The page goes before the rig stops and before the shared connection flags are reset; the
    // program directory is cleared before the folder it names is deleted.
    ownPage.reset();
    page = nullptr;
    rig.stop();
    portConnected = false;
    disconnectPending = false;
    setProgramDirectory(QString());
    dir.reset();
}

QStringList TestTouSettings::clickAndAnswer(const char *button,
                                            std::deque<ModalSequence::Action> answers,
                                            int expectedBoxes)
{
    // Queries already queued are skipped by taking the size first; only what the click added is
    // returned.
    const qsizetype before = oneShotQueries.size();
    ModalSequence sequence(std::move(answers));
    widget<QPushButton>(button)->click();
    // A box count that differs only warns, so the caller's checks on the returned queries report
    // the failure.
    if (sequence.answered != expectedBoxes)
        qWarning("%d boxes answered, %d expected", sequence.answered, expectedBoxes);
    return oneShotQueries.texts().mid(before);
}

// --- the page on its own -------------------------------------------------------------------

void TestTouSettings::formBindsAndStarts()
{
    // Lists every widget name the binding did not find, so a failure shows them.
    QVERIFY2(page->missingWidgets().isEmpty(),
             qPrintable(page->missingWidgets().join(QStringLiteral(", "))));
    QCOMPARE(page->objectName(), tou);
    QCOMPARE(page->accessibleDescription(), QStringLiteral("Time-of-Use Settings"));
    QCOMPARE(page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page->size(), QSize(670, 1287));
    // Each entry is {minimum, maximum, value} at start-up.
    const QList<QPair<const char *, QList<int>>> spins = {
        {"daySchSchNumSpinBox", {1, 8, 8}},    {"daySchSegNumSpinBox", {1, 14, 14}},
        {"daySchTarNumSpinBox", {1, 4, 1}},    {"holidayNumSpinBox", {0, 30, 30}},
        {"seasonNumSpinBox", {1, 14, 14}},     {"monthlyBillDateSpinBox", {1, 28, 1}},
        {"monthlyBillTimeSpinBox", {0, 23, 0}}};
    for (const auto &[name, range] : spins) {
        auto *spin = widget<QSpinBox>(name);
        QVERIFY2(spin, name);
        QCOMPARE((QList<int>{spin->minimum(), spin->maximum(), spin->value()}), range);
    }
    QCOMPARE(widget<QComboBox>("weekendSchComboBox")->currentText(), QStringLiteral("1"));
    QCOMPARE(widget<QComboBox>("curTarFixedComboBox")->currentText(), QStringLiteral("Tariff 1"));
    QVERIFY(widget<QComboBox>("curTarFixedComboBox")->isEnabled());
    QVERIFY(!widget<QRadioButton>("curTarClockRadioButton")->isChecked());
    QVERIFY(!widget<QRadioButton>("curtarFixedRadioButton")->isChecked());
    QCOMPARE(widget<QPushButton>("updateButton")->text(), QStringLiteral("  Update Device "));
    QCOMPARE(widget<QPushButton>("restoreButton")->text(), QStringLiteral(" Restore to Defaults "));
    const QPalette palette = widget<QLabel>("currentTariffLabel")->palette();
    QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(0, 70, 213));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::WindowText), QColor(0, 70, 213));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(120, 120, 120));
    // 8 schedules × 14 segments + 30 holidays + 14 seasons = 156 row edits.
    int rows = 0;
    for (const QLineEdit *edit : page->findChildren<QLineEdit *>())
        rows += edit->objectName().endsWith(QLatin1String("LineEdit")) ? 1 : 0;
    QCOMPARE(rows, 156);

    // Without a port Update and Restore are disabled, while Save and Load stay enabled because
    // they work on files only.
    portConnected = false;
    page->updateButtonState();
    QVERIFY(!widget<QPushButton>("updateButton")->isEnabled());
    QVERIFY(!widget<QPushButton>("restoreButton")->isEnabled());
    QVERIFY(widget<QPushButton>("saveButton")->isEnabled());
    QVERIFY(widget<QPushButton>("loadButton")->isEnabled());
}

void TestTouSettings::focusChainAndHints()
{
    QStringList expected;
    // The 112 schedule edits come first, schedule by schedule and segment by segment.
    for (int s = 1; s <= 8; ++s)
        for (int n = 1; n <= 14; ++n)
            expected << QStringLiteral("TOUSch%1%2LineEdit").arg(s).arg(n);
    expected << "holidayNumSpinBox";
    for (int k = 1; k <= 30; ++k)
        expected << QStringLiteral("holidaySet%1LineEdit").arg(k);
    expected << "weekendSchComboBox"
             << "MonCheckBox"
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

    // A name of 16 characters such as "TOUSch31LineEdit" has a one-digit segment, and index 7 is
    // that digit. The check therefore picks segment 1 of each schedule; those rows, and the first
    // season and holiday rows, carry the hint, and all others carry none.
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        const QString name = edit->objectName();
        QString hint;
        if (name.startsWith(QLatin1String("TOUSch")) && name.size() == 16 &&
            name.at(7) == QLatin1Char('1'))
            hint = QStringLiteral("HH:MM,T");
        if (name == QLatin1String("seasonSet1LineEdit") ||
            name == QLatin1String("holidaySet1LineEdit"))
            hint = QStringLiteral("MM-DD,S");
        QCOMPARE(edit->placeholderText(), hint);
        QCOMPARE(edit->toolTip(), hint);
    }
}

void TestTouSettings::initialReads()
{
    // The reads go out in the order of initialReadSuffixes, each with unit 01.
    page->sendInitialQuery();
    QStringList expected;
    for (const QString &suffix : initialReadSuffixes)
        expected << QStringLiteral("01") + suffix;
    QCOMPARE(oneShotQueries.texts(), expected);

    oneShotQueries.clear();
    // Only the two seal reads differ for the other descriptor (0x0101 and 0x0209); the eight reads
    // after them are the same.
    Orvex7200Tou other;
    other.sendInitialQuery();
    QCOMPARE(oneShotQueries.texts().mid(0, 2),
             (QStringList{"01,03,01,01,00,01", "01,03,02,09,00,01"}));
    QCOMPARE(oneShotQueries.texts().mid(2), expected.mid(2));
}

void TestTouSettings::parameterDecoding_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("name");
    // "enabled rows N": rows 1..N enabled; "shown tables N": schedule boxes 1..N visible;
    // otherwise a spin value, combo index, check state or label text.
    QTest::addColumn<QString>("shown"); // value, "checked", "enabled rows N", "shown tables N"
    // 4 seasons, 3 schedules, 6 segments and 5 holidays; the remaining words are parameterWords'
    // fixed ones.
    const Words plain = parameterWords(4, 3, 6, 5);
    QTest::newRow("season count") << plain << "seasonNumSpinBox"
                                  << "4";
    QTest::newRow("season rows") << plain << "seasonSet"
                                 << "enabled rows 4";
    QTest::newRow("schedule tables") << plain << "TOUSch"
                                     << "shown tables 3";
    // Segment rows follow the segment count even in schedule 5, whose box is hidden with 3
    // schedules.
    QTest::newRow("segment rows") << plain << "TOUSch5"
                                  << "enabled rows 6";
    QTest::newRow("holiday rows") << plain << "holidaySet"
                                  << "enabled rows 5";
    // Counts out of range are clamped for display: 0 seasons enables one row, 15 enables all 14, 9
    // schedules shows all 8 tables and 31 holidays enables all 30.
    QTest::newRow("no season clamps to one") << parameterWords(0, 8, 14, 30) << "seasonSet"
                                             << "enabled rows 1";
    QTest::newRow("fifteen seasons enable all") << parameterWords(15, 8, 14, 30) << "seasonSet"
                                                << "enabled rows 14";
    QTest::newRow("nine schedules show all") << parameterWords(14, 9, 14, 30) << "TOUSch"
                                             << "shown tables 8";
    QTest::newRow("31 holidays enable all") << parameterWords(14, 8, 14, 31) << "holidaySet"
                                            << "enabled rows 30";
    QTest::newRow("weekend Saturday") << plain << "SatCheckBox"
                                      << "checked";
    QTest::newRow("weekend Monday") << plain << "MonCheckBox"
                                    << "unchecked";
    // Weekend schedule word 2 shows as index 1.
    QTest::newRow("weekend schedule") << plain << "weekendSchComboBox"
                                      << "1";
    QTest::newRow("billing day") << plain << "monthlyBillDateSpinBox"
                                 << "15";
    QTest::newRow("billing hour") << plain << "monthlyBillTimeSpinBox"
                                  << "6";
    // The label shows word 11, the fixed tariff, even with the source by clock.
    QTest::newRow("tariff label") << plain << "currentTariffLabel"
                                  << "Tariff2";
    QTest::newRow("by clock") << plain << "curTarClockRadioButton"
                              << "checked";
    QTest::newRow("by clock disables the box") << plain << "curTarFixedComboBox"
                                               << "disabled";
    Words fixed = plain;
    // Source 1 selects the fixed tariff: the combo shows word 11 (2) as index 1 and is enabled.
    fixed[10] = 1;
    QTest::newRow("fixed tariff") << fixed << "curTarFixedComboBox"
                                  << "1";
    QTest::newRow("fixed radio") << fixed << "curtarFixedRadioButton"
                                 << "checked";
    Words none = plain;
    // Words 5 and 11 at zero have no combo entry, so both combos show index -1 and the label reads
    // "Tariff0".
    none[5] = 0;
    none[10] = 1;
    none[11] = 0;
    QTest::newRow("weekend schedule 0") << none << "weekendSchComboBox"
                                        << "-1";
    QTest::newRow("fixed tariff 0") << none << "curTarFixedComboBox"
                                    << "-1";
    QTest::newRow("tariff 0 label") << none << "currentTariffLabel"
                                    << "Tariff0";
    Words odd = plain;
    // A source word other than 0 or 1 leaves both radio buttons unchecked.
    odd[10] = 2;
    QTest::newRow("source 2 leaves the radios") << odd << "curTarClockRadioButton"
                                                << "unchecked";
}

void TestTouSettings::parameterDecoding()
{
    QFETCH(Words, words);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Every case feeds the parameter block alone; no other block is needed for this decoding.
    feed(0x0402, words);
    if (shown.startsWith(QLatin1String("enabled rows"))) {
        const int enabled = shown.section(QLatin1Char(' '), 2).toInt();
        // Holiday rows run to 30, season and segment rows to 14.
        const int size = name == QLatin1String("holidaySet") ? 30 : 14;
        for (int k = 1; k <= size; ++k) {
            const QString edit = name + QString::number(k) + QStringLiteral("LineEdit");
            auto *line = page->findChild<QLineEdit *>(edit);
            QVERIFY2(line, qPrintable(edit));
            QCOMPARE(line->isEnabled(), k <= enabled);
        }
    } else if (shown.startsWith(QLatin1String("shown tables"))) {
        const int tables = shown.section(QLatin1Char(' '), 2).toInt();
        for (int s = 1; s <= 8; ++s)
            QCOMPARE(page->findChild<QGroupBox *>(QStringLiteral("TOUSch%1GroupBox").arg(s))
                         ->isVisibleTo(page),
                     s <= tables);
    } else if (auto *spin = page->findChild<QSpinBox *>(name)) {
        QCOMPARE(QString::number(spin->value()), shown);
    } else if (auto *combo = page->findChild<QComboBox *>(name)) {
        if (shown == QLatin1String("disabled"))
            QVERIFY(!combo->isEnabled());
        else
            QCOMPARE(QString::number(combo->currentIndex()), shown);
    } else if (auto *button = page->findChild<QAbstractButton *>(name)) {
        QCOMPARE(button->isChecked(), shown == QLatin1String("checked"));
    } else if (auto *label = page->findChild<QLabel *>(name)) {
        QCOMPARE(label->text(), shown);
    } else {
        QFAIL(qPrintable(QStringLiteral("no widget ") + name));
    }
}

void TestTouSettings::tableDecoding()
{
    Words seasons(42, 0);
    // A season row is month, day and schedule, shown zero-padded as "MM-DD,S".
    seasons[0] = 3, seasons[1] = 21, seasons[2] = 2;
    feed(0x0420, seasons);
    QCOMPARE(widget<QLineEdit>("seasonSet1LineEdit")->text(), QStringLiteral("03-21,2"));
    QCOMPARE(widget<QLineEdit>("seasonSet14LineEdit")->text(), QStringLiteral("00-00,0"));

    Words schedules(84, 0);
    // 0x049E is the block of schedules 3 and 4; word 0 is schedule 3, segment 1. Hour 123 is not
    // clamped and shows as "123:00,1".
    schedules[0] = 123, schedules[2] = 1;   // schedule 3, segment 1
    // Words 81 and 82 are schedule 4, segment 14 (42 + 13×3 = 81); tariff word 83 stays 0, so the
    // row shows "23:59,0".
    schedules[81] = 23, schedules[82] = 59; // schedule 4, segment 14
    feed(0x049E, schedules);
    QCOMPARE(widget<QLineEdit>("TOUSch31LineEdit")->text(), QStringLiteral("123:00,1"));
    QCOMPARE(widget<QLineEdit>("TOUSch414LineEdit")->text(), QStringLiteral("23:59,0"));
    // A block not fed leaves its rows empty.
    QCOMPARE(widget<QLineEdit>("TOUSch11LineEdit")->text(), QString());

    // Unknown start or count: nothing changes.
    feed(0x0420, Words(41, 7));
    feed(0x0450, Words(84, 7));
    feed(0x059A, Words(89, 7));
    QCOMPARE(widget<QLineEdit>("seasonSet1LineEdit")->text(), QStringLiteral("03-21,2"));
    QCOMPARE(widget<QLineEdit>("TOUSch11LineEdit")->text(), QString());
    QCOMPARE(widget<QLineEdit>("holidaySet1LineEdit")->text(), QString());
}

void TestTouSettings::errorBox_data()
{
    QTest::addColumn<int>("word0");
    QTest::addColumn<int>("word1");
    QTest::addColumn<QString>("text"); // empty: no box
    // Word 0 of 0x0081 gives two messages, each ending in a newline.
    QTest::newRow("0x0081") << 0x0081 << 0
                            << "Tariff number out of range!\nWeekend setting error!\n";
    QTest::newRow("schedule 8") << 0 << 0x0080 << "TOU schedule # 8 setting error!";
    // 0x0100 sets no flag the page reports, so no box appears.
    QTest::newRow("0x0100 shows none") << 0x0100 << 0 << "";
}

void TestTouSettings::errorBox()
{
    QFETCH(int, word0);
    QFETCH(int, word1);
    QFETCH(QString, text);
    BoxSeen seen;
    // The answer is queued before the feed so that a box shown later is pressed.
    ModalSequence sequence({press(QMessageBox::Ok, &seen)});
    feed(0x0400, {quint16(word0), quint16(word1)});
    QCOMPARE(TouSettingsPage::meterErrorFlags,
             (std::array<quint16, 2>{quint16(word0), quint16(word1)}));
    // The response handler never opens the box itself; it is shown afterwards from the event loop.
    QCOMPARE(sequence.answered, 0); // never from inside the answer
    if (text.isEmpty()) {
        // What the timer runs finds nothing to show: it returns without a box.
        page->errorMessageBox();
        QCOMPARE(sequence.answered, 0);
        return;
    }
    // QTRY spins the event loop, which lets the deferred box appear and be answered.
    QTRY_COMPARE_WITH_TIMEOUT(sequence.answered, 1, patience::eventMs);
    QCOMPARE(seen.title, QStringLiteral("Error"));
    QCOMPARE(seen.text, text);
}

void TestTouSettings::updateQueries()
{
    // The worked example: 14, 8, 14, 4; Saturday and Sunday; schedule 1; 30 holidays; day 1,
    // hour 0; TOU on; tariff by clock; fixed tariff 1. Read with one tariff, no weekend day,
    // TOU off and the fixed tariff, then edited.
    answerBlocks(*page, {14, 8, 14, 1, 0x7F, 1, 30, 1, 0, 0, 1, 1});
    widget<QSpinBox>("daySchTarNumSpinBox")->setValue(4);
    widget<QCheckBox>("SatCheckBox")->setChecked(true);
    widget<QCheckBox>("SunCheckBox")->setChecked(true);
    widget<QCheckBox>("enableTOUCheckBox")->setChecked(true);
    widget<QRadioButton>("curTarClockRadioButton")->setChecked(true);
    widget<QLineEdit>("TOUSch214LineEdit")->setText(QStringLiteral("08:30,2"));
    widget<QLineEdit>("holidaySet30LineEdit")->setText(QStringLiteral("12-25,3"));
    // 15 queries: seven block writes, then eight reads starting at the error flags.
    const QStringList queued = clickAndAnswer("updateButton", {press(QMessageBox::Yes)}, 1);
    QCOMPARE(queued.size(), 15);
    // Function 10 to 0x0402, 12 words, 0x18 = 24 bytes. The words are 14, 8, 14, 4, then weekend
    // 0x3E (0x7F with the Saturday and Sunday bits 0 and 6 cleared), weekend schedule 1, 30
    // holidays, day 1, hour 0, TOU 1, source 0 by clock and fixed tariff 1.
    QCOMPARE(queued.at(0),
             QStringLiteral("01,10,04,02,00,0C,18,00,0E,00,08,00,0E,00,04,00,3E,00,01,00,1E,00,01,"
                            "00,00,00,01,00,00,00,01"));
    QVERIFY(queued.at(1).startsWith(QStringLiteral("01,10,04,20,00,2A,54,00,00")));
    // The block at 0x044A holds schedules 1 and 2; its last row is schedule 2, segment 14,
    // "08:30,2", written as 8, 30, 2.
    QVERIFY(queued.at(2).endsWith(QStringLiteral(",00,08,00,1E,00,02"))); // schedule 2, row 14
    // 0x5A = 90 words and 0xB4 = 180 bytes. The last holiday "12-25,3" is written as 12, 25, 3.
    QVERIFY(queued.at(6).startsWith(QStringLiteral("01,10,05,9A,00,5A,B4")));
    QVERIFY(queued.at(6).endsWith(QStringLiteral(",00,0C,00,19,00,03")));
    // "01" plus six ",XX" header fields (18 characters) plus 180 bytes of ",XX" (540 characters).
    QCOMPARE(queued.at(6).size(), 2 + 18 + 540);
    // Every write carries the words its header announces.
    for (int i = 0; i < 7; ++i) {
        const QStringList fields = queued.at(i).split(QLatin1Char(','));
        // After the seven header fields the data bytes must number twice the word count in fields
        // 4 and 5; for the parameters 2 × 0x000C = 24.
        QCOMPARE(fields.size() - 7, 2 * (fields.at(4) + fields.at(5)).toInt(nullptr, 16));
    }
    QStringList reads;
    // The re-read skips both seal registers and starts at the error flags.
    for (const QString &suffix : initialReadSuffixes.mid(2))
        reads << QStringLiteral("01") + suffix;
    QCOMPARE(queued.mid(7), reads);
}

void TestTouSettings::parameterWordsAsRead_data()
{
    using WordMap = QMap<int, int>;       // word of the block -> value
    // Keys are word indexes of the 12-word parameter block.
    QTest::addColumn<WordMap>("read");    // what differs from a plan with the fixed tariff 2
    QTest::addColumn<QString>("edited");  // a widget the user changes, or none
    QTest::addColumn<int>("setTo");       // index or value; a button is clicked
    QTest::addColumn<WordMap>("written"); // what then differs from the words read
    QTest::newRow("no season, shown as 1") << WordMap{{0, 0}} << "" << 0 << WordMap{};
    QTest::newRow("nine schedules") << WordMap{{1, 9}} << "" << 0 << WordMap{};
    // Bits 7 to 15 have no check box. Ticking Monday clears only bit 1 (0xFF3E to 0xFF3C) and
    // keeps the rest as read.
    QTest::newRow("weekend bits 7 to 15") << WordMap{{4, 0xFF3E}} << "" << 0 << WordMap{};
    QTest::newRow("Monday ticked, bits 7 to 15 kept")
        << WordMap{{4, 0xFF3E}} << "MonCheckBox" << 0 << WordMap{{4, 0xFF3C}};
    QTest::newRow("weekend schedule 0") << WordMap{{5, 0}} << "" << 0 << WordMap{};
    QTest::newRow("weekend schedule picked")
        << WordMap{{5, 0}} << "weekendSchComboBox" << 3 << WordMap{{5, 4}};
    QTest::newRow("billing day 0") << WordMap{{7, 0}} << "" << 0 << WordMap{};
    QTest::newRow("billing hour 30") << WordMap{{8, 30}} << "" << 0 << WordMap{};
    QTest::newRow("billing hour set")
        << WordMap{{8, 30}} << "monthlyBillTimeSpinBox" << 5 << WordMap{{8, 5}};
    QTest::newRow("TOU on as 2") << WordMap{{9, 2}} << "" << 0 << WordMap{};
    QTest::newRow("tariff source 2") << WordMap{{10, 2}} << "" << 0 << WordMap{};
    QTest::newRow("tariff source clicked")
        << WordMap{{10, 2}} << "curTarClockRadioButton" << 0 << WordMap{{10, 0}};
    QTest::newRow("fixed tariff 7") << WordMap{{11, 7}} << "" << 0 << WordMap{};
    QTest::newRow("fixed tariff picked")
        << WordMap{{11, 7}} << "curTarFixedComboBox" << 2 << WordMap{{11, 3}};
    // By clock the box never showed the word read: choosing the fixed tariff writes the box.
    QTest::newRow("fixed tariff unused by clock")
        << WordMap{{10, 0}, {11, 3}} << "" << 0 << WordMap{};
    // By clock the combo never took word 11, so it stays on its first entry; choosing the fixed
    // source then writes source 1 with tariff 1, not the 3 read.
    QTest::newRow("fixed chosen, the box's tariff")
        << WordMap{{10, 0}, {11, 3}} << "curtarFixedRadioButton" << 0 << WordMap{{10, 1}, {11, 1}};
}

// What the widgets cannot show goes back as the meter holds it, unless the user changes the
// widget; nothing is refused.
void TestTouSettings::parameterWordsAsRead()
{
    using WordMap = QMap<int, int>;
    QFETCH(WordMap, read);
    QFETCH(QString, edited);
    QFETCH(int, setTo);
    QFETCH(WordMap, written);
    // All counts at maximum, source fixed and tariff 2: the plan that each row's map changes.
    Words parameters = {14, 8, 14, 4, 0x003E, 2, 30, 15, 6, 1, 1, 2};
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        parameters[it.key()] = quint16(it.value());
    answerBlocks(*page, parameters);
    // The edit goes to the widget that matches first by type: combo, then spin box, then button.
    if (auto *combo = page->findChild<QComboBox *>(edited))
        combo->setCurrentIndex(setTo);
    else if (auto *spin = page->findChild<QSpinBox *>(edited))
        spin->setValue(setTo);
    else if (auto *button = page->findChild<QAbstractButton *>(edited))
        button->click();
    // Only the words in "written" may differ from what was read.
    Words expected = parameters;
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        expected[it.key()] = quint16(it.value());
    const QStringList queued = clickAndAnswer("updateButton", {press(QMessageBox::Yes)}, 1);
    QCOMPARE(queued.size(), 15);
    // writtenWords decodes the data words of the parameter write, the first query.
    QCOMPARE(writtenWords(queued.first()), expected);
}

void TestTouSettings::restoreQueries()
{
    BoxSeen question;
    const QStringList queued =
        clickAndAnswer("restoreButton", {press(QMessageBox::Yes, &question)}, 1);
    QCOMPARE(question.title, QStringLiteral("Restore to Default"));
    QCOMPARE(question.text,
             QStringLiteral("Are you sure you want to restore TOU settings to default?"));
    // Restore writes one word to 0x040E, the register just past the parameter block; its reads
    // then start at the parameters, so the error flags are not re-read.
    QStringList expected{QStringLiteral("01,10,04,0E,00,01,02,00,0A")};
    for (const QString &suffix : initialReadSuffixes.mid(3))
        expected << QStringLiteral("01") + suffix;
    QCOMPARE(queued, expected);
}

void TestTouSettings::noAnswerQueuesNothing()
{
    // Every block is answered so that Update opens its question.
    answerBlocks(*page, parameterWords(14, 8, 14, 30));
    BoxSeen question;
    QVERIFY(clickAndAnswer("updateButton", {press(QMessageBox::No, &question)}, 1).isEmpty());
    QCOMPARE(question.title, QStringLiteral("Update Device"));
    QCOMPARE(question.text,
             QStringLiteral("Are you sure you want to send these parameters to the device?"));
    // Restore answered with Cancel also queues nothing.
    QVERIFY(clickAndAnswer("restoreButton", {press(QMessageBox::Cancel)}, 1).isEmpty());
    // A connection lost while the question was open: nothing is queued for the next one.
    ModalSequence sequence({[](QWidget *modal) {
        portConnected = false;
        press(QMessageBox::Yes)(modal);
    }});
    widget<QPushButton>("updateButton")->click();
    QCOMPARE(sequence.answered, 1);
    QVERIFY(oneShotQueries.isEmpty());
}

void TestTouSettings::sealRule_data()
{
    // "tou" rows use the time-of-use page, "dst" rows the daylight-saving page; "update" and
    // "restore" pick the button.
    QTest::addColumn<QString>("action"); // "tou update", "tou restore", "dst update"
    QTest::addColumn<bool>("orvex7200");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("refused");
    for (const char *action : {"tou update", "tou restore", "dst update"}) {
        const QByteArray a(action);
        // With the default descriptor, status 10 and any non-zero options (1 or 6) refuse writes,
        // status 9 allows them, and -1 means the answer is never fed.
        QTest::newRow(a + ": 7100 sealed, options set") << QString(a) << false << 10 << 1 << true;
        QTest::newRow(a + ": 7100 sealed, options 0") << QString(a) << false << 10 << 0 << false;
        QTest::newRow(a + ": 7100 open, options set")
            << QString(a) << false << 9 << 0xFFFF << false;
        QTest::newRow(a + ": 7100 no answers yet") << QString(a) << false << -1 << -1 << false;
        QTest::newRow(a + ": 7100 sealed, options not yet read")
            << QString(a) << false << 10 << -1 << false;
        QTest::newRow(a + ": 7200 options set, status not yet read")
            << QString(a) << true << -1 << 1 << false;
        QTest::newRow(a + ": 7100 options 6 count") << QString(a) << false << 10 << 6 << true;
        // With the other descriptor only options bit 0 refuses under status 10; options 6 (bits 1
        // and 2) does not.
        QTest::newRow(a + ": 7200 sealed, bit 0") << QString(a) << true << 10 << 1 << true;
        QTest::newRow(a + ": 7200 sealed, bits 1-2") << QString(a) << true << 10 << 6 << false;
        QTest::newRow(a + ": 7200 open, all bits") << QString(a) << true << 9 << 0xFFFF << false;
    }
}

void TestTouSettings::sealRule()
{
    QFETCH(QString, action);
    QFETCH(bool, orvex7200);
    QFETCH(int, status);
    QFETCH(int, options);
    QFETCH(bool, refused);
    // The page made by init is dropped so that only the tested page can queue queries.
    ownPage.reset();
    std::unique_ptr<MeterPage> tested;
    if (action.startsWith(QLatin1String("dst")))
        tested = orvex7200 ? std::unique_ptr<MeterPage>(new Orvex7200Dst)
                           : std::unique_ptr<MeterPage>(new DaylightSavingTimeSettings);
    else
        tested = orvex7200 ? std::unique_ptr<MeterPage>(new Orvex7200Tou)
                           : std::unique_ptr<MeterPage>(new TOUSettings);
    if (action.startsWith(QLatin1String("dst"))) {
        // The daylight-saving page gets its block at 0x0350, and the TOU pages get theirs without
        // the seal answers, so only the row's status and options remain to decide.
        const Words block = {1, 1, 3, 30, 2, 0,  60, 10, 31, 3, 0, 60,
                             3, 0, 2, 2,  0, 60, 11, 0,  1,  2, 0, 60};
        tested->handleF03Response(0x0350, block.constData(), quint16(block.size()));
    } else {
        answerBlocks(*tested, parameterWords(14, 8, 14, 30), false);
    }
    // Each descriptor reads its own status and options registers.
    const quint16 statusRegister = orvex7200 ? 0x0101 : 0x0107;
    const quint16 optionsRegister = orvex7200 ? 0x0209 : 0x020F;
    if (status >= 0) {
        const quint16 word = quint16(status);
        tested->handleF03Response(statusRegister, &word, 1);
    }
    if (options >= 0) {
        const quint16 word = quint16(options);
        tested->handleF03Response(optionsRegister, &word, 1);
    }
    auto *button = tested->findChild<QPushButton *>(action.endsWith(QLatin1String("restore"))
                                                        ? QStringLiteral("restoreButton")
                                                        : QStringLiteral("updateButton"));
    // Until both seal answers are in, the seal rule cannot be applied: nothing is written.
    QCOMPARE(button->isEnabled(), status >= 0 && options >= 0);
    if (!button->isEnabled()) {
        button->click();
        QVERIFY(oneShotQueries.isEmpty());
        return;
    }
    BoxSeen second;
    ModalSequence sequence({press(QMessageBox::Yes), press(QMessageBox::Ok, &second)});
    button->click();
    // Refused: the question and then the Prompt box, with nothing queued. Allowed: only the
    // question.
    QCOMPARE(sequence.answered, refused ? 2 : 1);
    QCOMPARE(oneShotQueries.isEmpty(), refused);
    if (refused) {
        QCOMPARE(second.title, QStringLiteral("Prompt"));
        QCOMPARE(second.text,
                 action.startsWith(QLatin1String("dst"))
                     ? QStringLiteral("Daylight Saving Time can't be set under seal status!")
                     : QStringLiteral("TOU can't be set under seal status!"));
    }
}

void TestTouSettings::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The message names the row, quotes the text as typed and states the rule.
    const QString segment = QStringLiteral("\" is not a valid setting (HH:MM,T: three whole "
                                           "numbers, each 0-65535); nothing was sent.");
    const QString date = QStringLiteral("\" is not a valid setting (MM-DD,S: three whole "
                                        "numbers, each 0-65535); nothing was sent.");
    // Each row's text breaks the "HH:MM,T" or "MM-DD,S" form in one way; 65536 exceeds 16 bits.
    QTest::newRow("no comma") << "TOUSch35LineEdit"
                              << "8:30"
                              << "TOU Schedule #3, segment 5: \"8:30" + segment;
    QTest::newRow("negative hour") << "TOUSch814LineEdit"
                                   << "-1:00,1"
                                   << "TOU Schedule #8, segment 14: \"-1:00,1" + segment;
    QTest::newRow("no separator") << "TOUSch11LineEdit"
                                  << "8"
                                  << "TOU Schedule #1, segment 1: \"8" + segment;
    QTest::newRow("extra field") << "TOUSch27LineEdit"
                                 << "8:30,2,1"
                                 << "TOU Schedule #2, segment 7: \"8:30,2,1" + segment;
    QTest::newRow("number over 16 bits") << "TOUSch12LineEdit"
                                         << "8:00,65536"
                                         << "TOU Schedule #1, segment 2: \"8:00,65536" + segment;
    QTest::newRow("holiday letter") << "holidaySet2LineEdit"
                                    << "12-2x,1"
                                    << "Holiday 2: \"12-2x,1" + date;
}

void TestTouSettings::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // All counts at maximum, so every edited row is in use.
    answerBlocks(*page, parameterWords(14, 8, 14, 30));
    page->findChild<QLineEdit *>(name)->setText(text);
    BoxSeen refusal;
    const QStringList queued = clickAndAnswer(
        "updateButton", {press(QMessageBox::Yes), press(QMessageBox::Ok, &refusal)}, 2);
    QVERIFY(queued.isEmpty());
    QCOMPARE(refusal.title, QStringLiteral("Update Device"));
    QCOMPARE(refusal.text, message);
}

// --- settings files ------------------------------------------------------------------------

void TestTouSettings::fileRoundTrip()
{
    // Strings with INI separators, quotes, brackets, a hash, a backslash, non-Latin text and an
    // empty string.
    const QStringList awkward = {QStringLiteral("08:30,2"),
                                 QStringLiteral("a,b;c=d"),
                                 QStringLiteral("  blank  "),
                                 QStringLiteral("\"quoted\""),
                                 QStringLiteral("Zeit\u00e4 \u65f6\u6bb5"),
                                 QStringLiteral("[group]"),
                                 QStringLiteral("#hash"),
                                 QStringLiteral("back\\slash"),
                                 QString()};
    const auto edits = page->findChildren<QLineEdit *>();
    for (qsizetype i = 0; i < edits.size(); ++i)
        edits[i]->setText(awkward.at(i % awkward.size()) + QString::number(i % 3 ? i : 0));
    widget<QCheckBox>("enableTOUCheckBox")->setChecked(true);
    widget<QRadioButton>("curtarFixedRadioButton")->setChecked(true);
    widget<QComboBox>("curTarFixedComboBox")->setCurrentIndex(3);
    widget<QComboBox>("weekendSchComboBox")->setCurrentIndex(7);
    widget<QSpinBox>("monthlyBillDateSpinBox")->setValue(28);
    widget<QSpinBox>("monthlyBillTimeSpinBox")->setValue(23);
    widget<QSpinBox>("daySchSchNumSpinBox")->setValue(2);
    widget<QSpinBox>("holidayNumSpinBox")->setValue(0);
    widget<QCheckBox>("WedCheckBox")->setChecked(true);
    // 175 values: the 112 schedule rows, 30 holiday rows and 14 season rows, plus 19 other keys.
    const SettingValues saved = page->settingsForm().values();
    QCOMPARE(saved.size(), 175);
    const QString path = dir->filePath(QStringLiteral("tou.conf"));
    QCOMPARE(page->settingsForm().save(path), QString());

    // A fresh page must read back every value exactly.
    TOUSettings fresh;
    QCOMPARE(fresh.settingsForm().load(path), QString());
    QCOMPARE(fresh.settingsForm().values(), saved);
    // Loading also applies the counts: 0 holidays disables holiday row 1, and 2 schedules hides
    // schedule box 3.
    QVERIFY(!fresh.findChild<QLineEdit *>(QStringLiteral("holidaySet1LineEdit"))->isEnabled());
    QVERIFY(!fresh.findChild<QGroupBox *>(QStringLiteral("TOUSch3GroupBox"))->isVisibleTo(&fresh));
}

void TestTouSettings::goldenFile()
{
    // Written by hand from the key table: every key in its spelling, in a file of its own.
    QByteArray text = "[TOUSettings]\nEnableTOU=true\nCurTarClock=false\ncurtarFixed=true\n"
                      "curTarFixedValue=2\nmonthlyBillDate=9\nmonthlyBillTime=7\n"
                      "daySchScheduleNum=5\ndaySchSegmentNum=6\ndaySchTarNum=3\n";
    // Schedule s, segment n holds "ss:nn,t" with t = 1 + n%4; segment 10 of schedule 1 is
    // "01:10,3".
    for (int s = 1; s <= 8; ++s)
        for (int n = 1; n <= 14; ++n)
            text += QStringLiteral("TOUSchedule%1-%2=\"%3:%4,%5\"\n")
                        .arg(s)
                        .arg(n)
                        .arg(s, 2, 10, QLatin1Char('0'))
                        .arg(n, 2, 10, QLatin1Char('0'))
                        .arg(1 + n % 4)
                        .toLatin1();
    text += "HolidayNum=7\n";
    // Holiday k holds "12-kk,s" with s = 1 + k%8; k = 30 gives "12-30,7".
    for (int k = 1; k <= 30; ++k)
        text += QStringLiteral("HolidaySet%1=\"12-%2,%3\"\n")
                    .arg(k)
                    .arg(k, 2, 10, QLatin1Char('0'))
                    .arg(1 + k % 8)
                    .toLatin1();
    text += "WeekendSchedule=4\nWeekendSetMonday=false\nWeekendSetTuesday=true\n"
            "WeekendSetWednesday=false\nWeekendSetThursday=false\nWeekendSetFriday=false\n"
            "WeekendSetSaturday=true\nWeekendSetSunday=true\nSeasonNum=2\n";
    // Season k holds month k%12 + 1 with day 01 and schedule 1 + k%8; k = 14 gives "03-01,7".
    for (int k = 1; k <= 14; ++k)
        text += QStringLiteral("SeasonSet%1=\"%2-01,%3\"\n")
                    .arg(k)
                    .arg(k % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(1 + k % 8)
                    .toLatin1();
    const QString path = dir->filePath(QStringLiteral("golden.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    // An empty string returned by load means success.
    QCOMPARE(page->settingsForm().load(path), QString());
    QVERIFY(widget<QCheckBox>("enableTOUCheckBox")->isChecked());
    QVERIFY(widget<QRadioButton>("curtarFixedRadioButton")->isChecked());
    // curTarFixedValue is the combo index: 2 shows "Tariff 3".
    QCOMPARE(widget<QComboBox>("curTarFixedComboBox")->currentText(), QStringLiteral("Tariff 3"));
    QCOMPARE(widget<QSpinBox>("monthlyBillDateSpinBox")->value(), 9);
    QCOMPARE(widget<QSpinBox>("monthlyBillTimeSpinBox")->value(), 7);
    QCOMPARE(widget<QSpinBox>("daySchSchNumSpinBox")->value(), 5);
    QCOMPARE(widget<QSpinBox>("daySchSegNumSpinBox")->value(), 6);
    QCOMPARE(widget<QSpinBox>("daySchTarNumSpinBox")->value(), 3);
    QCOMPARE(widget<QLineEdit>("TOUSch110LineEdit")->text(), QStringLiteral("01:10,3"));
    QCOMPARE(widget<QLineEdit>("TOUSch814LineEdit")->text(), QStringLiteral("08:14,3"));
    QCOMPARE(widget<QSpinBox>("holidayNumSpinBox")->value(), 7);
    QCOMPARE(widget<QLineEdit>("holidaySet30LineEdit")->text(), QStringLiteral("12-30,7"));
    // WeekendSchedule is also an index: 4 shows "5".
    QCOMPARE(widget<QComboBox>("weekendSchComboBox")->currentText(), QStringLiteral("5"));
    QVERIFY(widget<QCheckBox>("TueCheckBox")->isChecked());
    QVERIFY(!widget<QCheckBox>("MonCheckBox")->isChecked());
    QVERIFY(widget<QCheckBox>("SunCheckBox")->isChecked());
    QCOMPARE(widget<QSpinBox>("seasonNumSpinBox")->value(), 2);
    QCOMPARE(widget<QLineEdit>("seasonSet14LineEdit")->text(), QStringLiteral("03-01,7"));
    // SeasonNum 2 disables season rows 3 onwards.
    QVERIFY(!widget<QLineEdit>("seasonSet3LineEdit")->isEnabled());
    QVERIFY(widget<QComboBox>("curTarFixedComboBox")->isEnabled()); // follows the radio button

    // Saving the loaded form gives the same keys and values back, in the table's order.
    const QString again = dir->filePath(QStringLiteral("again.conf"));
    // Values are compared as strings, key by key, against the hand-written file.
    QCOMPARE(page->settingsForm().save(again), QString());
    QSettings reread(again, QSettings::IniFormat);
    QSettings golden(path, QSettings::IniFormat);
    reread.beginGroup(tou);
    golden.beginGroup(tou);
    QCOMPARE(reread.childKeys().size(), 175);
    for (const SettingKey &key : TouSettingsPage::settingKeys())
        QCOMPARE(reread.value(QLatin1String(key.key)).toString(),
                 golden.value(QLatin1String(key.key)).toString());
    QStringList order;
    for (const SettingKey &key : TouSettingsPage::settingKeys())
        order << QLatin1String(key.key);
    // The key table orders the keys as follows. Nine header keys come first, then the 112 schedule
    // keys at 9 to 120. HolidayNum is at 121 and its 30 rows at 122 to 151. The weekend keys fill
    // 152 to 159, SeasonNum is at 160, and the season rows end the table at 174.
    QCOMPARE(order.mid(0, 10),
             (QStringList{"EnableTOU", "CurTarClock", "curtarFixed", "curTarFixedValue",
                          "monthlyBillDate", "monthlyBillTime", "daySchScheduleNum",
                          "daySchSegmentNum", "daySchTarNum", "TOUSchedule1-1"}));
    QCOMPARE(order.at(121), QStringLiteral("HolidayNum"));
    QCOMPARE(order.at(152), QStringLiteral("WeekendSchedule"));
    QCOMPARE(order.at(153), QStringLiteral("WeekendSetMonday"));
    QCOMPARE(order.at(159), QStringLiteral("WeekendSetSunday"));
    QCOMPARE(order.at(160), QStringLiteral("SeasonNum"));
    QCOMPARE(order.last(), QStringLiteral("SeasonSet14"));
}

void TestTouSettings::fileKeepsOtherGroups()
{
    const QString path = dir->filePath(QStringLiteral("several.conf"));
    {
        // The scope makes QSettings write the file when it is destroyed, before the page saves to
        // it.
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("DaylightSTsettings/DSTFormat"), 1);
        other.setValue(QStringLiteral("TOUSettings/SomeoneElsesKey"), QStringLiteral("kept"));
        other.setValue(QStringLiteral("TOUSettings/SeasonSet1"), QStringLiteral("old"));
    }
    widget<QLineEdit>("seasonSet1LineEdit")->setText(QStringLiteral("01-01,1"));
    // Saving replaces only this page's own keys: another group and an unknown key in this group
    // remain.
    QCOMPARE(page->settingsForm().save(path), QString());
    QSettings after(path, QSettings::IniFormat);
    QCOMPARE(after.value(QStringLiteral("DaylightSTsettings/DSTFormat")).toInt(), 1);
    QCOMPARE(after.value(QStringLiteral("TOUSettings/SomeoneElsesKey")).toString(),
             QStringLiteral("kept"));
    QCOMPARE(after.value(QStringLiteral("TOUSettings/SeasonSet1")).toString(),
             QStringLiteral("01-01,1"));
}

void TestTouSettings::fileWithoutGroupRefused()
{
    const QString path = dir->filePath(QStringLiteral("dst-only.conf"));
    {
        QSettings other(path, QSettings::IniFormat);
        // The file holds only the daylight-saving group.
        other.setValue(QStringLiteral("DaylightSTsettings/DSTFormat"), 1);
    }
    widget<QLineEdit>("TOUSch11LineEdit")->setText(QStringLiteral("06:00,1"));
    widget<QSpinBox>("seasonNumSpinBox")->setValue(3);
    const SettingValues before = page->settingsForm().values();
    BoxSeen failure;
    // The file dialog is answered with the path, and the failure box with Ok.
    ModalSequence sequence({chooseFile(path), press(QMessageBox::Ok, &failure)});
    widget<QPushButton>("loadButton")->click();
    QCOMPARE(sequence.answered, 2);
    QCOMPARE(failure.title, QStringLiteral("Load Failed"));
    QVERIFY2(failure.text.contains(tou), qPrintable(failure.text));
    // A refused load leaves every form value as it was and sends nothing to the meter.
    QCOMPARE(page->settingsForm().values(), before);
    QVERIFY(oneShotQueries.isEmpty());
}

void TestTouSettings::failedSaveReported()
{
    // A file standing where the folder should be: nothing can be written below it.
    const QString blocker = dir->filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept\n");
    file.close();
    // The save goes to a path under a plain file, so the folder cannot be created; it must return
    // a reason and leave that file untouched.
    const QString reason = page->settingsForm().save(blocker + QStringLiteral("/tou.conf"));
    QVERIFY2(!reason.isEmpty(), "a failed save must be reported");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept\n"));
}

void TestTouSettings::saveDialogSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // empty: nothing written
    QTest::addColumn<QString>("message"); // box after the dialog, if any
    // Any suffix other than .conf is replaced: a.txt becomes a.conf, which exists, so the page
    // asks; the answer No writes nothing.
    QTest::newRow("a.txt asks before replacing a.conf")
        << "a.txt"
        << ""
        << "a.conf already exists.\nDo you want to replace it?";
    // The suffix is matched without regard to case and written in lower case.
    QTest::newRow("x.CONF") << "x.CONF"
                            << "x.conf"
                            << "";
    QTest::newRow("x") << "x"
                       << "x.conf"
                       << "";
    // A dot in a folder name is not a suffix, so .conf is appended.
    QTest::newRow("dir.v1/x") << "dir.v1/x"
                              << "dir.v1/x.conf"
                              << "";
    // A name that is only the suffix is refused as empty.
    QTest::newRow(".conf") << ".conf"
                           << ""
                           << "File name cannot be empty!";
}

void TestTouSettings::saveDialogSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, message);
    // Needed by the dir.v1 row; a.conf with known contents is recreated in every row.
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("dir.v1")));
    const QByteArray old = "[TOUSettings]\nSeasonNum=5\n";
    QFile existing(dir->filePath(QStringLiteral("a.conf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write(old);
    existing.close();

    QString proposed;
    BoxSeen box;
    ModalSequence sequence(
        {chooseFile(dir->filePath(chosen), &proposed), press(QMessageBox::No, &box)});
    widget<QPushButton>("saveButton")->click();
    // The dialog's proposed file name.
    QCOMPARE(proposed, QStringLiteral("Orvex 7103 Time-of-Use Settings"));
    QCOMPARE(box.text, message);
    QCOMPARE(sequence.answered, message.isEmpty() ? 1 : 2);
    if (!written.isEmpty()) {
        QSettings file(dir->filePath(written), QSettings::IniFormat);
        // The written file holds the default season count, 14.
        QCOMPARE(file.value(QStringLiteral("TOUSettings/SeasonNum")).toInt(), 14);
    }
    QVERIFY(!QFileInfo::exists(dir->filePath(chosen)) || chosen == written);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    // a.conf keeps its old contents in every row.
    QCOMPARE(existing.readAll(), old);
}

void TestTouSettings::loadDialogShowsFilesWithoutDot()
{
    ModalSequence sequence({[](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // The load filter is "*", so files without a suffix are listed; rejecting the dialog ends
        // the load.
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("All Files (*)")});
        dialog->reject();
    }});
    widget<QPushButton>("loadButton")->click();
    QCOMPARE(sequence.answered, 1);
}

// --- end to end ----------------------------------------------------------------------------

void TestTouSettings::openOnMeter(const QStringList &setup)
{
    // The standalone page goes; from here on the shell's window owns the page.
    ownPage.reset();
    portConnected = false;
    QVERIFY(rig.start(setup));
    // Opens the page through its menu action and page index on the connected shell.
    rig.connectAndOpen("actionTOUSettings", int(Orvex7100::TOUSettings));
    if (QTest::currentTestFailed())
        return;
    // The page under test is the one the window shows, not one made by the test.
    page = qobject_cast<TouSettingsPage *>(rig.window->shownPage());
    QVERIFY(page);
    QVERIFY(rig.window->pageLabel->text().endsWith(QStringLiteral(": Time-of-Use Settings")));
    // The initial reads are done when the holiday table has been asked for and decoded.
    QTRY_VERIFY_WITH_TIMEOUT(rig.count(QStringLiteral("01 03 05 9A 00 5A")) == 1 &&
                                 oneShotQueries.isEmpty() &&
                                 !widget<QLineEdit>("holidaySet1LineEdit")->text().isEmpty(),
                             patience::eventMs);
    // Update and Restore open once the seal answers and every block are in; the tests edit after.
    for (const char *name : {"updateButton", "restoreButton"}) {
        // The buttons open only after both seal answers and every block are in.
        auto *button = widget<QPushButton>(name);
        QVERIFY(waitUntilEnabled(button));
    }
}

// A QVERIFY failing inside openOnMeter returns only from the helper; the macro also returns from
// the calling test.
#define OPEN_ON_METER(...)                                                                         \
    do {                                                                                           \
        openOnMeter(__VA_ARGS__);                                                                  \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

void TestTouSettings::updateWithoutEditKeepsTheMeter_data()
{
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QString>("lastSegment"); // as TOUSch814LineEdit shows it
    QTest::newRow("every row in use") << nonTrivialPlan() << "06:15,4";
    // Rows beyond the counts hold 0xFFFF and must be written back unchanged.
    QTest::newRow("0xFFFF rows beyond the counts") << planWithUnusedRows() << "65535:65535,65535";
}

void TestTouSettings::updateWithoutEditKeepsTheMeter()
{
    QFETCH(QStringList, plan);
    QFETCH(QString, lastSegment);
    OPEN_ON_METER(plan);
    // 0x05F4 - 0x0402 = 498 registers, from the parameters through the end of the holidays.
    const QList<int> before = rig.registers(0x0402, 0x05F4 - 0x0402);
    QCOMPARE(widget<QLineEdit>("TOUSch814LineEdit")->text(), lastSegment);
    // One more holiday read than before marks the end of the re-read after Update.
    const int readsBefore = rig.count(QStringLiteral("01 03 05 9A 00 5A"));
    QVERIFY(clickAndAnswer("updateButton", {press(QMessageBox::Yes)}, 1).size() == 15);
    QTRY_VERIFY_WITH_TIMEOUT(rig.count(QStringLiteral("01 03 05 9A 00 5A")) == readsBefore + 1 &&
                                 oneShotQueries.isEmpty(),
                             patience::eventMs);
    QCOMPARE(rig.registers(0x0402, 0x05F4 - 0x0402), before);

    // The log: the ten reads, then seven writes, then eight reads.
    QStringList tou;
    for (const QString &request : rig.meter->requests()) {
        // Reads and writes of the seal and TOU registers; the shell's own reads left out.
        const QString head = request.left(17);
        const QString reg = head.mid(6, 5);
        if (reg == QLatin1String("01 07") || reg == QLatin1String("02 0F") ||
            reg.startsWith(QLatin1String("04")) || reg.startsWith(QLatin1String("05")))
            tou << head;
    }
    QStringList expected;
    for (const QString &suffix : initialReadSuffixes)
        expected << logged(QStringLiteral("01") + suffix);
    for (const char *write :
         {"01 10 04 02 00 0C", "01 10 04 20 00 2A", "01 10 04 4A 00 54", "01 10 04 9E 00 54",
          "01 10 04 F2 00 54", "01 10 05 46 00 54", "01 10 05 9A 00 5A"})
        expected << QString::fromLatin1(write);
    // After the writes come the eight re-reads, from the error flags through the holidays.
    expected += expected.mid(2, 8);
    // (The real-time page shown before may have read the seal status too.)
    QCOMPARE(tou.mid(tou.size() - expected.size()).join(QLatin1Char('\n')),
             expected.join(QLatin1Char('\n')));
}

void TestTouSettings::editsReachTheMeter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value"); // text, number or index; "click" for a button
    // The start register and the words the meter must hold there after Update.
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<int>>("words");
    QTest::newRow("season count") << "seasonNumSpinBox"
                                  << "3" << 0x0402 << QList<int>{3};
    QTest::newRow("tariff count") << "daySchTarNumSpinBox"
                                  << "2" << 0x0405 << QList<int>{2};
    QTest::newRow("Monday a weekend day") << "MonCheckBox"
                                          << "click" << 0x0406 << QList<int>{0x3C};
    QTest::newRow("weekend schedule") << "weekendSchComboBox"
                                      << "4" << 0x0407 << QList<int>{5};
    QTest::newRow("billing hour") << "monthlyBillTimeSpinBox"
                                  << "23" << 0x040A << QList<int>{23};
    QTest::newRow("TOU off") << "enableTOUCheckBox"
                             << "click" << 0x040B << QList<int>{0};
    // Choosing the fixed source writes source 1 and the combo's tariff 1 to 0x040C and 0x040D.
    QTest::newRow("fixed tariff") << "curtarFixedRadioButton"
                                  << "click" << 0x040C << QList<int>{1, 1};
    QTest::newRow("season row") << "seasonSet1LineEdit"
                                << "1-2,3" << 0x0420 << QList<int>{1, 2, 3};
    // The meter holds 2 seasons, 2 schedules of 4 segments and 3 holidays.
    QTest::newRow("last segment in use") << "TOUSch24LineEdit"
                                         << "23:59,4" << 0x047D << QList<int>{23, 59, 4};
    // The page writes hour 24 as typed and does not judge it.
    QTest::newRow("hour 24 left to the meter") << "TOUSch11LineEdit"
                                               << "24:00,1" << 0x044A << QList<int>{24, 0, 1};
    // Schedule 8, segment 14 lies at 0x0546 + 81 = 0x0597. It is beyond the meter's counts, so the
    // meter keeps its zeros.
    QTest::newRow("row beyond the counts kept") << "TOUSch814LineEdit"
                                                << "23:59,4" << 0x0597 << QList<int>{0, 0, 0};
    // Blanks around the text are accepted; schedule 2, segment 1 starts at 0x044A + 42.
    QTest::newRow("segment with blanks") << "TOUSch21LineEdit"
                                         << " 6:05,1 " << 0x044A + 42 << QList<int>{6, 5, 1};
    QTest::newRow("empty row is unused") << "holidaySet2LineEdit"
                                         << "" << 0x059D << QList<int>{0, 0, 0};
    QTest::newRow("last holiday in use") << "holidaySet3LineEdit"
                                         << "12-31,8" << 0x05A0 << QList<int>{12, 31, 8};
    // A refused row leaves the meter's words as they were: 16, 0, 4 at schedule 2, segment 3
    // (0x047A).
    QTest::newRow("no comma refused") << "TOUSch23LineEdit"
                                      << "8:30" << 0x047A << QList<int>{16, 0, 4};
    QTest::newRow("negative refused") << "TOUSch11LineEdit"
                                      << "-1:00,1" << 0x044A << QList<int>{0, 0, 3};
}

void TestTouSettings::editsReachTheMeter()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, address);
    QFETCH(QList<int>, words);
    OPEN_ON_METER({});
    QWidget *edited = page->findChild<QWidget *>(name);
    QVERIFY(edited);
    if (auto *edit = qobject_cast<QLineEdit *>(edited))
        edit->setText(value);
    else if (auto *spin = qobject_cast<QSpinBox *>(edited))
        spin->setValue(value.toInt());
    else if (auto *combo = qobject_cast<QComboBox *>(edited))
        combo->setCurrentIndex(value.toInt());
    else if (auto *button = qobject_cast<QAbstractButton *>(edited))
        button->click();
    // Rows whose tag ends in "refused" expect the refusal box and no writes.
    const bool refused =
        QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).endsWith("refused");
    // Writes counted before Update; a successful Update adds exactly seven.
    const int writes = rig.count(QStringLiteral("01 10"));
    const QStringList queued = clickAndAnswer(
        "updateButton", {press(QMessageBox::Yes), press(QMessageBox::Ok)}, refused ? 2 : 1);
    QCOMPARE(queued.isEmpty(), refused);
    // On success the wait ends when the second holiday read has run and the queue is empty.
    if (!refused)
        QTRY_VERIFY_WITH_TIMEOUT(rig.count(QStringLiteral("01 03 05 9A 00 5A")) == 2 &&
                                     oneShotQueries.isEmpty(),
                                 patience::eventMs);
    QCOMPARE(rig.count(QStringLiteral("01 10")), refused ? writes : writes + 7);
    QCOMPARE(rig.registers(address, int(words.size())), words);
}

void TestTouSettings::restoreOnTheMeter()
{
    OPEN_ON_METER(nonTrivialPlan());
    // The plan sets 14 segments; after Restore the meter's defaults are read back.
    QCOMPARE(widget<QSpinBox>("daySchSegNumSpinBox")->value(), 14);
    clickAndAnswer("restoreButton", {press(QMessageBox::Yes)}, 1);
    QTRY_COMPARE_WITH_TIMEOUT(widget<QSpinBox>("daySchSegNumSpinBox")->value(), 4,
                              patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(widget<QLineEdit>("holidaySet3LineEdit")->text(),
                              QStringLiteral("12-25,2"), patience::eventMs);
    // After Restore the meter holds 2 seasons, 2 schedules and 4 segments.
    QCOMPARE(rig.registers(0x0402, 3), (QList<int>{2, 2, 4}));
    QCOMPARE(widget<QLineEdit>("TOUSch12LineEdit")->text(), QStringLiteral("08:00,2"));
    // With 2 schedules the third box is hidden, and with 4 segments segment 5 is disabled.
    QVERIFY(!widget<QGroupBox>("TOUSch3GroupBox")->isVisibleTo(page));
    QVERIFY(!widget<QLineEdit>("TOUSch15LineEdit")->isEnabled());
    // Restore re-reads from the parameters on, so the error flags are read only once, at opening.
    QCOMPARE(rig.count(QStringLiteral("01 03 04 00 00 02")), 1); // no error read after restore
}

void TestTouSettings::meterErrorFlagsShown()
{
    OPEN_ON_METER({});
    // The meter finds fault with what it holds: the read-back after Update reports it.
    QCOMPARE(rig.meter->command(QStringLiteral("set hr 0x0400 0x81 0")), QStringLiteral("OK"));
    BoxSeen seen;
    ModalSequence sequence({press(QMessageBox::Yes), press(QMessageBox::Ok, &seen)});
    PRESS_WHEN_ENABLED(widget<QPushButton>("updateButton"));
    // Two boxes: the Update question, then the error box from the flags re-read.
    QTRY_COMPARE_WITH_TIMEOUT(sequence.answered, 2, patience::eventMs);
    QCOMPARE(seen.title, QStringLiteral("Error"));
    QCOMPARE(seen.text, QStringLiteral("Tariff number out of range!\nWeekend setting error!\n"));
}

void TestTouSettings::sealedMeterRefused()
{
    // Status 10 with options 1 is a sealed meter under the default descriptor.
    OPEN_ON_METER({QStringLiteral("set hr 0x0107 10"), QStringLiteral("set hr 0x020F 1")});
    // The button opens before the seal rule is known to refuse, so the test waits for the seal
    // state first.
    QTRY_VERIFY_WITH_TIMEOUT(page->sealState().refusesWrites(), patience::eventMs);
    widget<QSpinBox>("seasonNumSpinBox")->setValue(1);
    BoxSeen refusal;
    QVERIFY(clickAndAnswer("updateButton",
                           {press(QMessageBox::Yes), press(QMessageBox::Ok, &refusal)}, 2)
                .isEmpty());
    QCOMPARE(refusal.text, QStringLiteral("TOU can't be set under seal status!"));
    // No write of any kind reaches the meter, and 0x0402 keeps its 2 seasons.
    QCOMPARE(rig.count(QStringLiteral("01 10")), 0);
    QCOMPARE(rig.registers(0x0402, 1), QList<int>{2});
}

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(TestTouSettings)
#include "tst_tousettings.moc"
