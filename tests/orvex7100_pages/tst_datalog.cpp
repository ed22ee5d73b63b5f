// The data-log page: cell texts and the export file name as plain functions, then reads end to
// end against the simulated Orvex 7104 (log 1 holds records 1 to 1000, logged every 15
// minutes from 2016-03-01, with frequency, current 1 and combined active energy).
#include "datalog.h"
#include "datalogrecords.h"
#include "filesizelimit.h"
#include "logpagerig.h"
#include "patience.h"
#include "pressing.h"
#include "rtulinkbinding.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>

#include <bit>
#include <limits>

using namespace DataLogRecords;

namespace {

using Words = QList<quint16>;

Words floatWords(float value)
{
    // std::bit_cast copies the float's 32-bit IEEE pattern unchanged and the high half goes first,
    // so 1.0f (0x3F800000) becomes {0x3F80, 0x0000}.
    const auto bits = std::bit_cast<quint32>(value);
    return {quint16(bits >> 16), quint16(bits & 0xFFFF)};
}

// Record r as the simulator makes it up, written as the export writes it.
QString expectedRow(int r, const QString &separator)
{
    // Record r is stamped (r - 1) * 15 minutes after the base. Record 1000 is 14985 minutes later,
    // which is 2016-03-11 09:45:00, the time the page shows as the last record time.
    const QDateTime base(QDate(2016, 3, 1), QTime(0, 0));
    const QString stamp = base.addSecs(qint64(r - 1) * 15 * 60).toString("yyyy-MM-dd hh:mm:ss");
    // The frequency steps by 0.01 with r % 11, so record 1000 (1000 % 11 = 10) gives 50.05. The
    // current adds r % 100 quarters to 28.5, so record 951 gives 41.25, written as "41.250".
    const float frequency = 49.95f + float(r % 11) * 0.01f;
    const float current = float(0x12 + 1) * 1.5f + float(r % 100) / 4.0f;
    // The energy is r quarters printed with 'g' and 6 digits, so record 951 gives "237.75" and
    // record 1000 gives "250".
    return QStringList{QString::number(r), stamp, QString::number(double(frequency), 'f', 2),
                       QString::number(double(current), 'f', 3),
                       QString::number(r * 25 / 100.0, 'g', 6)}
        .join(separator);
}

QByteArray expectedFile(int first, int last, const QString &separator)
{
    // The layout is a title line, one empty line and the column titles, then one row per record.
    // Every line, the last one too, ends in '\n'.
    QStringList lines = {QStringLiteral("Data Log 1 (%1~%2)").arg(first).arg(last), QString(),
                         QStringList{"Record Number", "Record Time", "Frequency (Hz)", "I 1 (A)",
                                     "Ep_combi_total (kWh)"}
                             .join(separator)};
    // The range is inclusive: expectedFile(951, 1000, ...) yields three header lines and 50 rows.
    for (int r = first; r <= last; ++r)
        lines << expectedRow(r, separator);
    return (lines.join('\n') + '\n').toUtf8();
}

template <class W> W *child(QWidget *page, const char *name)
{
    // Widgets are found by object name. findChild returns null when no child has that name.
    return page->findChild<W *>(QString::fromLatin1(name));
}

QTableWidget *tableOf(QWidget *page)
{
    return child<QTableWidget>(page, "dataTableWidget");
}

QStringList column(QTableWidget *table, int c)
{
    // A cell with no item counts as an empty string, so a gap shows up in the comparison instead
    // of as a null dereference.
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

QStringList numbers(int first, int last, int skip = -1)
{
    QStringList texts;
    for (int r = first; r <= last; ++r) {
        if (r != skip)
            texts << QString::number(r);
    }
    return texts;
}

// Chooses log and read mode (and the start record for modes 1 and 2), then presses Read; false
// when Read stays disabled (it follows the connection and the read under way).
bool startRead(QWidget *page, int log, int mode, int start = 0)
{
    auto *read = child<QPushButton>(page, "readButton");
    // Read is waited for before anything is set, so the combo boxes are never changed while an
    // earlier read is still running.
    if (!waitUntilEnabled(read))
        return false;
    // The log combo box is zero-based, so log 1 is index 0. Mode 0 ("newest 50") leaves the spin
    // box alone, since the page fills it in itself.
    child<QComboBox>(page, "dataLogComboBox")->setCurrentIndex(log - 1);
    child<QComboBox>(page, "recordsNumComboBox")->setCurrentIndex(mode);
    if (mode != 0)
        child<QSpinBox>(page, "startRNSpinBox")->setValue(start);
    read->click();
    return true;
}

bool waitForStatus(QWidget *page)
{
    return QTest::qWaitFor(
        [page] { return child<QLabel>(page, "usedR1Label")->text() == QLatin1String("1000"); },
        patience::eventMs);
}

// Opens the page and reads the newest 50 records of log 1 into the table.
bool readNewestFifty(LogPageRig &rig)
{
    // The three steps run in order: open the page, wait for the status, then press Read. Any step
    // that times out makes the whole helper return false, and QVERIFY reports it.
    if (!rig.open(Orvex7100::DataLog) || !waitForStatus(rig.page()) || !startRead(rig.page(), 1, 0))
        return false;
    // The read counts as done once the shared state says it has stopped. Exactly 50 rows must then
    // be in the table, which is the simulator's records 951 to 1000.
    return QTest::qWaitFor([] { return !dataLogState().reading; }, patience::eventMs) &&
           tableOf(rig.page())->rowCount() == 50;
}

} // namespace

class TestDataLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void cellTexts_data();
    void cellTexts();
    void stampAndDuration();
    void registerListBounded();
    void exportName_data();
    void exportName();
    void formBindsEveryWidget();
    void recordArithmetic_data();
    void recordArithmetic();
    void exportOnAFullDisk();

    void newestFiftyAndExport_data();
    void newestFiftyAndExport();
    void failedExportKeepsTheTable();
    void recordsAreNotCut();
    void windowAnomalies_data();
    void windowAnomalies();
    void droppedWindowIsAskedAgain();
    void stopKeepsAQueuedClear();
    void recordNumbersAtTheEnds();
};

void TestDataLog::initTestCase()
{
    // The link library is loaded once, before any test. Every test that uses the rig or the
    // simulator depends on it.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDataLog::cellTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Float registers are rounded to a fixed number of decimals per register: two for frequency,
    // one for volts and three for power factor.
    QTest::newRow("frequency") << 0x0800 << floatWords(50.004f) << "Frequency (Hz)"
                               << "50.00";
    QTest::newRow("volts") << 0x0810 << floatWords(230.26f) << "Volts LL Average (V)"
                           << "230.3";
    QTest::newRow("power factor") << 0x0838 << floatWords(-0.9876f) << "Pwr Factor 3"
                                  << "-0.988";
    QTest::newRow("load type L") << 0x083A << floatWords(76.0f) << "Load Type"
                                 << "L";
    // Load Type maps only certain values to a letter. Any other value shows an empty cell instead
    // of a number.
    QTest::newRow("load type other") << 0x083A << floatWords(77.0f) << "Load Type"
                                     << "";
    // The energy registers are 32-bit counts of hundredths, high word first, so {0, 987} is 987,
    // shown as "9.87".
    QTest::newRow("energy hundredths") << 0x0900 << Words{0, 987} << "Ep_combi_total (kWh)"
                                       << "9.87";
    // This register is read as signed: 0xFFFFFC19 is -999, so -9.99.
    QTest::newRow("signed energy") << 0x091E << Words{0xFFFF, 0xFC19} << "Eq_combi1_total (kvarh)"
                                   << "-9.99";
    // This register is read as unsigned: 0xFFFFFFFF is 4294967295 hundredths, printed with six
    // significant digits.
    QTest::newRow("unsigned energy") << 0x090A << Words{0xFFFF, 0xFFFF} << "Ep_imp_total (kWh)"
                                     << "4.29497e+07";
    // 0x05F5E0FF is 99999999 hundredths, which is 999999.99. Six significant digits round it up to
    // "1e+06".
    QTest::newRow("a million shows as exponent")
        << 0x093C << Words{0x05F5, 0xE0FF} << "Es_exp_total (kWh)"
        << "1e+06";
    // Odd codes and codes just past each table get no title and no text, so a bad code in the log
    // list gives an empty column instead of a wrong one.
    QTest::newRow("odd code") << 0x0801 << Words{0, 1} << ""
                              << "";
    QTest::newRow("past the real-time codes") << 0x0848 << Words{0, 1} << ""
                                              << "";
    QTest::newRow("past the energies") << 0x093E << Words{0, 1} << ""
                                       << "";
}

void TestDataLog::cellTexts()
{
    QFETCH(int, code);
    QFETCH(Words, words);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Both functions take the code directly. registerValueText reads the words through a raw
    // pointer, two words per value.
    QCOMPARE(registerTitle(code), title);
    QCOMPARE(registerValueText(code, words.constData()), text);
}

void TestDataLog::stampAndDuration()
{
    // Each word packs two fields, high byte first: 0x10 0x03 is the year 2016 (as 2000 + 16) and
    // month 3, 0x01 0x08 is day 1 at hour 8, and 0x05 0x00 is minutes and seconds.
    const Words stamp = {0x1003, 0x0108, 0x0500};
    QCOMPARE(timeStampText(stamp.constData()), QStringLiteral("2016-03-01 08:05:00"));
    // No field is checked against its range: 0xFF gives year 2255, 0x0D gives month 13, 0x19 gives
    // hour 25 and 0x3C gives 60 minutes and 60 seconds.
    const Words unchecked = {0xFF0D, 0x0019, 0x3C3C};
    QCOMPARE(timeStampText(unchecked.constData()), QStringLiteral("2255-13-00 25:60:60"));
    // Durations are in milliseconds: 155000 ms is 155 s, shown as 00:02:35. Hours do not wrap at
    // 24 or stop at 99.
    QCOMPARE(durationText(155000), QStringLiteral("00:02:35"));
    QCOMPARE(durationText(qint64(100) * 3600 * 1000), QStringLiteral("100:00:00"));
}

void TestDataLog::registerListBounded()
{
    // Every word is 0x0800, so whatever pairs listCodes reads all come back as the frequency code.
    Words block(118, 0x0800);
    block[0] = 6;
    // A used count of 6 gives three codes, which means the count is in words, two words per code.
    QCOMPARE(listCodes(block.constData(), 118), (QList<int>{0x0800, 0x0800, 0x0800}));
    // A used count past the block gives the 58 pairs it can hold, and their records fit.
    block[0] = 500;
    QCOMPARE(listCodes(block.constData(), 118).size(), 58);
    // A full list of 58 registers still leaves room for one record.
    QCOMPARE(recordsThatFit(58), 1);
    // A block one word short of 118 is refused entirely and yields no codes, even though its used
    // count is the same.
    QCOMPARE(listCodes(block.constData(), 117), QList<int>());
}

void TestDataLog::exportName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("separator");
    const QString text = QStringLiteral("Text Files (*.txt)");
    const QString csv = QStringLiteral("CSV Files (*.csv)");
    // An explicit .csv or .txt suffix wins over the chosen filter, whatever its case. The
    // separator follows the final name: comma for csv, tab for txt.
    QTest::newRow("csv") << "/t/a.csv" << text << "/t/a.csv"
                         << ",";
    QTest::newRow("upper-case CSV") << "/t/a.CSV" << text << "/t/a.CSV"
                                    << ",";
    QTest::newRow("txt") << "/t/a.txt" << csv << "/t/a.txt"
                         << "\t";
    // A name with no suffix takes the filter's suffix. An unknown suffix is kept, and the filter's
    // suffix is added after it.
    QTest::newRow("no suffix, csv filter") << "/t/a" << csv << "/t/a.csv"
                                           << ",";
    QTest::newRow("other suffix, text filter") << "/t/a.dat" << text << "/t/a.dat.txt"
                                               << "\t";
}

void TestDataLog::exportName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QString, separator);
    QCOMPARE(exportFileName(chosen, filter), name);
    QCOMPARE(separatorOf(name), separator);
}

void TestDataLog::formBindsEveryWidget()
{
    DataLog page;
    // missingWidgets is empty when every widget the page looks up by name exists in its form.
    QCOMPARE(page.missingWidgets(), QStringList());
    QCOMPARE(page.accessibleDescription(), QStringLiteral("Data Log"));
    // The page starts in mode 0 (newest records), so there is no start record to type in and the
    // spin box is disabled.
    QVERIFY(!child<QSpinBox>(&page, "startRNSpinBox")->isEnabled());
}

// The int32 extremes check that record arithmetic neither overflows nor wraps silently.
constexpr qint32 lowest = std::numeric_limits<qint32>::min();
constexpr qint32 highest = std::numeric_limits<qint32>::max();

void TestDataLog::recordArithmetic_data()
{
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("last");
    QTest::addColumn<qint32>("newest"); // start of "newest 50"
    QTest::addColumn<qint32>("record");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<qint64>("after"); // -1: no record follows
    // newestStart gives last - 50 + 1 when the log holds at least 50 records, so 1000 - 49 = 951.
    // recordAfter(5, 10) gives 15.
    QTest::newRow("records 1 to 1000") << 1 << 1000 << 951 << 5 << qint64(10) << qint64(15);
    // Only 11 records are held, fewer than 50, so the newest read starts at the first record.
    QTest::newRow("fewer than 50") << 990 << 1000 << 990 << 0 << qint64(1) << qint64(1);
    // When the last record is the lowest int32, there is nothing below it, so the newest read
    // starts there. The next record is lowest + 1.
    QTest::newRow("last record 0x80000000")
        << lowest << lowest << lowest << lowest << qint64(1) << qint64(lowest + 1);
    // A first record above the last, as after a wrap, still starts the newest read at the first
    // record. Stepping from highest - 1 by 1 reaches highest exactly.
    QTest::newRow("last record 0x80000000, stale first")
        << 1 << lowest << 1 << highest - 1 << qint64(1) << qint64(highest);
    // No record number follows highest, so recordAfter returns no value instead of wrapping to the
    // lowest int32.
    QTest::newRow("the highest record, first + 1")
        << highest - 15 << highest << highest - 15 << highest << qint64(1) << qint64(-1);
    // A step of 252 from highest - 100 would pass highest, so again no record follows.
    QTest::newRow("a window past the highest record")
        << 1 << highest << highest - 49 << highest - 100 << qint64(252) << qint64(-1);
}

void TestDataLog::recordArithmetic()
{
    QFETCH(qint32, first);
    QFETCH(qint32, last);
    QFETCH(qint32, newest);
    QFETCH(qint32, record);
    QFETCH(qint64, step);
    QFETCH(qint64, after);
    QCOMPARE(newestStart(first, last, 50), newest);
    const std::optional<qint32> next = recordAfter(record, step);
    // An empty optional is turned into -1 so that it can be compared with the data column.
    QCOMPARE(next ? qint64(*next) : qint64(-1), after);
}

void TestDataLog::exportOnAFullDisk()
{
    QTemporaryDir dir;
    // An earlier export is written at the target path first. A failed write must leave it
    // untouched.
    const QString path = dir.filePath("log.csv");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the last export\n");
    }
    // 400 rows of stamp text come to well over 1024 bytes, so the write must run into the size
    // limit.
    QTableWidget table(400, 2);
    for (int r = 0; r < table.rowCount(); ++r) {
        table.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        table.setItem(r, 1, new QTableWidgetItem(QStringLiteral("2016-03-01 08:05:00")));
    }
    QString reason;
    bool written = true;
    {
        // The limit is scoped to the write alone, so the checks below run without it.
        const FileSizeLimit fullDisk(1024);
        written = writeExport(path, QStringLiteral("Data Log 1 (1~400)"), table, &reason);
    }
    QVERIFY(!written);
    // The reported reason must name the size limit, not a generic failure.
    QCOMPARE(reason, QStringLiteral("File too large")); // the reason, not "Unknown error"
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the last export\n"));
    // The directory must hold only log.csv afterwards, so a failed write leaves no other file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.csv"});
}

void TestDataLog::newestFiftyAndExport_data()
{
    // An empty filter is passed with names that already carry a suffix, so only the name decides
    // the separator.
    QTest::addColumn<QString>("name");   // as chosen in the dialog
    QTest::addColumn<QString>("filter"); // chosen in the dialog
    QTest::addColumn<QString>("file");   // as written
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("existing"); // the file is there before: asked under its name
    QTest::newRow("csv") << "log.csv"
                         << ""
                         << "log.csv"
                         << "," << false;
    QTest::newRow("txt") << "log.txt"
                         << ""
                         << "log.txt"
                         << "\t" << false;
    QTest::newRow("CSV") << "log.CSV"
                         << ""
                         << "log.CSV"
                         << "," << false;
    QTest::newRow("no suffix takes the filter's") << "log"
                                                  << "CSV Files (*.csv)"
                                                  << "log.csv"
                                                  << "," << false;
    QTest::newRow("no suffix, log.csv there: asked, Yes") << "log"
                                                          << "CSV Files (*.csv)"
                                                          << "log.csv"
                                                          << "," << true;
}

void TestDataLog::newestFiftyAndExport()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(QString, separator);
    QFETCH(bool, existing);

    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::DataLog));
    QWidget *page = rig.page();
    // The page label names the simulated model, which shows that the rig opened the Data Log page
    // on the meter's connection.
    QCOMPARE(rig.window->pageLabel->text(), QStringLiteral("Orvex 7104: Data Log"));
    QVERIFY(waitForStatus(page));
    QCOMPARE(child<QLabel>(page, "firstRN1Label")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLabel>(page, "lastRTS1Label")->text(), QStringLiteral("2016-03-11 09:45:00"));
    QCOMPARE(child<QLabel>(page, "windowSta1Label")->text(), QStringLiteral("Normal"));

    QVERIFY(startRead(page, 1, 0));
    // Pressing Read in mode 0 fills the spin box with the newest start (951) at once, before any
    // record arrives.
    QCOMPARE(child<QSpinBox>(page, "startRNSpinBox")->value(), 951);
    QTRY_VERIFY_WITH_TIMEOUT(!dataLogState().reading, patience::eventMs);
    QTableWidget *table = tableOf(page);
    QCOMPARE(column(table, 0), numbers(951, 1000));
    QCOMPARE(child<QLabel>(page, "dataLogDescribeLabel")->text(),
             QStringLiteral("Data Log 1 (951~1000)"));
    // After the read, the spin box shows the record after the last one read, so another Read in
    // mode 1 would carry on from there.
    QCOMPARE(child<QSpinBox>(page, "startRNSpinBox")->value(), 1001);
    // The progress bar counts records read, which is 50 here.
    QCOMPARE(child<QProgressBar>(page, "progressBar")->value(), 50);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Frequency (Hz)"));
    QVERIFY(child<QPushButton>(page, "saveButton")->isEnabled());

    // A file at the final name, including a name the suffix rule produced, is asked about under
    // that final name. The expected box count grows from 2 to 3.
    if (existing) {
        QFile old(rig.dir.filePath(file));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ModalScript script;
    const QString path = rig.dir.filePath(name);
    // The modal script answers dialogs in the order pushed: the save dialog, the optional replace
    // box with Yes, then the success box with Ok.
    script.push(ModalScript::saveAs(path, filter));
    if (existing)
        script.push(ModalScript::button(QMessageBox::Yes));
    script.push(ModalScript::button(QMessageBox::Ok));
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "saveButton"));
    const int done = existing ? 3 : 2;
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), done, patience::eventMs);
    if (existing)
        QCOMPARE(script.seen.at(1).text,
                 QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file));
    // The last box confirms the export with the full written path, which is the one with the
    // suffix added.
    QCOMPARE(script.seen.at(done - 1).title, QStringLiteral("Export Succees"));
    QCOMPARE(script.seen.at(done - 1).text,
             QStringLiteral("The data log saved as %1 !").arg(rig.dir.filePath(file)));
    QFile written(rig.dir.filePath(file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file must match byte for byte, with header lines, separator and number formats all as in
    // expectedFile.
    QCOMPARE(written.readAll(), expectedFile(951, 1000, separator));
    // A successful export empties the table, so a later Read does not ask to save again.
    QCOMPARE(table->rowCount(), 0);
}

void TestDataLog::failedExportKeepsTheTable()
{
    LogPageRig rig;
    QVERIFY(readNewestFifty(rig));
    QWidget *page = rig.page();

    ModalScript script;
    // No file can be made in /proc.
    script.push(ModalScript::saveAs(QStringLiteral("/proc/log.csv")));
    script.push(ModalScript::button(QMessageBox::Ok));
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "saveButton"));
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 2, patience::eventMs);
    QCOMPARE(script.seen.at(1).title, QStringLiteral("Open File"));
    // The box text starts with the fixed message and goes on with the path, so only the prefix is
    // compared.
    QVERIFY(script.seen.at(1).text.startsWith(QStringLiteral("Cann't save as ")));
    QCOMPARE(tableOf(page)->rowCount(), 50);

    // Read asks to save first; a cancelled save leaves the table and starts nothing.
    script.push(ModalScript::button(QMessageBox::Yes));
    script.push(ModalScript::cancel());
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "readButton"));
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 4, patience::eventMs);
    QCOMPARE(script.seen.at(2).title, QStringLiteral("Read Data Log"));
    QCOMPARE(tableOf(page)->rowCount(), 50);
    // Cancelling the save must also cancel the read that asked for it.
    QVERIFY(!dataLogState().reading);

    // A name without suffix becomes kept.csv, which is there: asked under that name, No keeps
    // both the file and the table.
    QFile kept(rig.dir.filePath(QStringLiteral("kept.csv")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("old");
    kept.close();
    script.push(ModalScript::saveAs(rig.dir.filePath(QStringLiteral("kept")),
                                    QStringLiteral("CSV Files (*.csv)")));
    script.push(ModalScript::button(QMessageBox::No));
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "saveButton"));
    // Boxes 4 and 5 are the save dialog and the replace question, which is answered No.
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 6, patience::eventMs);
    QCOMPARE(script.seen.at(5).text,
             QStringLiteral("kept.csv already exists.\nDo you want to replace it?"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    QCOMPARE(tableOf(page)->rowCount(), 50);
}

void TestDataLog::recordsAreNotCut()
{
    LogPageRig rig;
    QVERIFY(readNewestFifty(rig));
    QTableWidget *table = tableOf(rig.page());
    // The header is hidden: a column the page leaves narrow stays cut. A cell's text needs the
    // style's text margin either side.
    const int margin =
        table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int c = 0; c < table->columnCount(); ++c) {
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString text = table->item(r, c)->text();
            // Each cell must fit its text plus both margins, checked cell by cell, so a single
            // long value fails the column.
            const int needed = table->fontMetrics().horizontalAdvance(text) + 2 * margin;
            QVERIFY2(table->columnWidth(c) >= needed,
                     qPrintable(QStringLiteral("column %1 is %2 wide, '%3' needs %4")
                                    .arg(c)
                                    .arg(table->columnWidth(c))
                                    .arg(text)
                                    .arg(needed)));
        }
    }
}

void TestDataLog::windowAnomalies_data()
{
    // Each command goes to the simulator before Read is pressed, and each must answer "OK".
    QTest::addColumn<QStringList>("commands"); // to the simulator before the read
    QTest::addColumn<int>("log");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("records"); // record numbers in the table afterwards
    QTest::addColumn<QString>("message");     // text of the box, empty for none

    QTest::newRow("out of step: asked again")
        << QStringList{"set hr 0xEF12 1"} << 1 << 0 << 0 << numbers(951, 1000) << "";
    // A record the meter marks as unreadable is left out, and no box is shown. Here record 960 is
    // missing from 951 to 1000.
    QTest::newRow("unreadable record skipped")
        << QStringList{"set hr 0xEF10 0 960"} << 1 << 0 << 0 << numbers(951, 1000, 960) << "";
    // A start past the last record reads nothing and shows no box.
    QTest::newRow("no records after the start")
        << QStringList() << 1 << 1 << 5000 << QStringList() << "";
    // Log 2 holds no record 5, so the page rejects the start with a box.
    QTest::newRow("outside the log") << QStringList() << 2 << 1 << 5 << QStringList()
                                     << "Invalid start record number. Please try again!";
    QTest::newRow("another log's window")
        << QStringList{"set hr 0xEF12 2"} << 1 << 0 << 0 << QStringList()
        << "The number of data log is not match.Please try again!";
    QTest::newRow("more records than a window holds")
        << QStringList{"set hr 0xEF12 3"} << 1 << 0 << 0 << QStringList()
        << "Undefined status. Please try again!";
}

void TestDataLog::windowAnomalies()
{
    QFETCH(QStringList, commands);
    QFETCH(int, log);
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(QStringList, records);
    QFETCH(QString, message);

    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::DataLog));
    QWidget *page = rig.page();
    QVERIFY(waitForStatus(page));
    for (const QString &command : commands)
        QCOMPARE(rig.meter.command(command), QStringLiteral("OK"));
    ModalScript script;
    QVERIFY(startRead(page, log, mode, start));
    QTRY_VERIFY_WITH_TIMEOUT(!dataLogState().reading, patience::eventMs);
    QCOMPARE(column(tableOf(page), 0), records);
    if (message.isEmpty()) {
        // When no box is expected, the test waits 100 ms so that a box arriving late would still
        // be counted.
        QTest::qWait(100);
        QCOMPARE(script.seen.size(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 1, patience::eventMs);
        QCOMPARE(script.seen.at(0).text, message);
    }
    // When the read ends with nothing found, the progress bar is full at 1000, the remaining time
    // is zero and the description label is empty.
    if (records.isEmpty() && message.isEmpty()) {
        QCOMPARE(child<QProgressBar>(page, "progressBar")->value(), 1000);
        QCOMPARE(child<QLabel>(page, "remainTimeLabel")->text(), QStringLiteral("00:00:00"));
        QCOMPARE(child<QLabel>(page, "dataLogDescribeLabel")->text(), QString());
    }
}

void TestDataLog::droppedWindowIsAskedAgain()
{
    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::DataLog));
    QWidget *page = rig.page();
    QVERIFY(waitForStatus(page));
    ModalScript script;

    // Two answers lost during a read of 1000 records: asked again, nothing lost or doubled.
    QVERIFY(startRead(page, 1, 1, 1));
    // The fault is injected only once rows have arrived, so it hits a read already under way.
    QTRY_VERIFY_WITH_TIMEOUT(tableOf(page)->rowCount() > 0, patience::eventMs);
    QCOMPARE(rig.meter.command("fault noanswer 2"), QStringLiteral("OK"));
    // Twice the usual patience leaves time for the retries.
    QTRY_VERIFY_WITH_TIMEOUT(!dataLogState().reading, 2 * patience::eventMs);
    // Every record from 1 to 1000 must appear exactly once, in order, even with the repeated
    // windows.
    QCOMPARE(column(tableOf(page), 0), numbers(1, 1000));
    QCOMPARE(script.seen.size(), 0);

    // The meter falls silent: a few more tries, then the read ends and keeps its rows.
    QVERIFY(!dataLogState().reading);
    // The table is emptied by hand, so the kept rows come only from this second read. This also
    // avoids the save question when Read is pressed.
    tableOf(page)->setRowCount(0);
    QVERIFY(startRead(page, 1, 1, 1));
    QTRY_VERIFY_WITH_TIMEOUT(tableOf(page)->rowCount() > 0, patience::eventMs);
    QCOMPARE(rig.meter.command("fault noanswer"), QStringLiteral("OK"));
    QTRY_VERIFY_WITH_TIMEOUT(!dataLogState().reading, 2 * patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(script.seen.size(), 1, patience::eventMs);
    QCOMPARE(script.seen.at(0).title, QStringLiteral("Error"));
    // However far the read got, the rows must run 1, 2, 3 and so on without gaps.
    const QStringList kept = column(tableOf(page), 0);
    QVERIFY(!kept.isEmpty());
    QCOMPARE(kept, numbers(1, int(kept.size())));
    // The fault is switched off at the end, so the simulator answers normally again.
    QCOMPARE(rig.meter.command("fault none"), QStringLiteral("OK"));
}

void TestDataLog::stopKeepsAQueuedClear()
{
    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::DataLog));
    QWidget *page = rig.page();
    QVERIFY(waitForStatus(page));
    QVERIFY(startRead(page, 1, 1, 1));
    QTRY_VERIFY_WITH_TIMEOUT(tableOf(page)->rowCount() > 0, patience::eventMs);

    ModalScript script;
    script.push(ModalScript::button(QMessageBox::Yes));
    // The clear is confirmed with Yes while the read of log 1 is running. The confirmation box
    // appears synchronously, so it is counted without waiting.
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "dataLog2ClearButton"));
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(script.seen.at(0).title, QStringLiteral("Clear DataLog"));
    const QString clear = QStringLiteral("01,10,20,03,00,01,02,00,02");
    // The clear is queued as a one-shot query before Stop is pressed.
    QVERIFY(oneShotQueries.contains(clear));
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "stopButton"));
    // Stop ends the read but keeps the queued clear, and the clear is the only query left in the
    // queue.
    QCOMPARE(oneShotQueries.texts(), QStringList{clear});
    QVERIFY(!dataLogState().reading);
    QTRY_VERIFY_WITH_TIMEOUT(
        !rig.meter.requests().filter(QStringLiteral("01 10 20 03 00 01 02 00 02 ")).isEmpty(),
        patience::eventMs);
    // After the clear is sent, the next status shows log 2 with no used records.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(page, "usedR2Label")->text(), QStringLiteral("0"),
                              patience::eventMs);
}

void TestDataLog::recordNumbersAtTheEnds()
{
    LogPageRig rig;
    QVERIFY(rig.open(Orvex7100::DataLog));
    // The page is cast to its concrete class so that meter answers can be fed into it directly.
    auto *page = qobject_cast<DataLogPage *>(rig.page());
    QVERIFY(page);
    QVERIFY(waitForStatus(page));

    // A status block whose log 1 holds records up to the highest number, answered and read
    // at once (nothing else runs in between).
    Words status(48, 0);
    status[3] = 16;     // used records
    status[4] = 5;      // records per window
    status[5] = 0x7FFF; // last record 2147483647
    status[6] = 0xFFFF;
    status[7] = 0x7FFF; // first record 2147483632
    status[8] = 0xFFF0;
    // The status block is handled synchronously, so Read uses these numbers before the simulator's
    // next status can replace them.
    page->handleF03Response(0x2500, status.constData(), 48);
    QVERIFY(startRead(page, 1, 0));
    QVERIFY(dataLogState().reading);
    // With 16 used records, fewer than 50, the newest read starts at the first record, highest -
    // 15.
    QCOMPARE(dataLogState().startRecord, highest - 15);
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "stopButton"));

    // The meter cannot read the highest record: no record number follows it.
    QVERIFY(startRead(page, 1, 1, highest));
    QVERIFY(dataLogState().reading);
    // Queries queued up to now are dropped, so the check below sees only queries caused by this
    // window.
    oneShotQueries.clear();
    // Words 1 and 2 carry the highest record number, high word first as in the status block. The
    // last word marks that record as unreadable.
    const Words window = {0x0100, 0x7FFF, 0xFFFF, quint16(5 << 8 | UnreadableRecord)};
    Words block(WindowWords, 0);
    std::copy(window.begin(), window.end(), block.begin());
    // This window answers the read from highest. No record follows it, so the read must stop
    // instead of asking for a wrapped number.
    page->handleF03Response(0x2600, block.constData(), WindowWords);
    QVERIFY(!dataLogState().reading);
    QVERIFY(oneShotQueries.isEmpty());

    // Last record 0x80000000: the newest 50 start at the log's first record.
    status[5] = 0x8000;
    status[6] = 0x0000;
    status[7] = 0x8000;
    status[8] = 0x0000;
    // The status now puts both the first and last record at the lowest int32.
    page->handleF03Response(0x2500, status.constData(), 48);
    tableOf(page)->setRowCount(0);
    QVERIFY(startRead(page, 1, 0));
    QVERIFY(dataLogState().reading);
    QCOMPARE(dataLogState().startRecord, lowest);
    // Exactly one queued query carries this text. The message prints every queued query when the
    // count is wrong.
    QVERIFY2(oneShotQueries.texts().filter(",10,26,00,00,04,08,01,00,80,00,00,00,").size() == 1,
             qPrintable(oneShotQueries.texts().join(' ')));
    PRESS_WHEN_ENABLED(child<QPushButton>(page, "stopButton"));
}

QTEST_MAIN(TestDataLog)
#include "tst_datalog.moc"
