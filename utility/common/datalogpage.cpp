/*
 * Reads the meter's three data logs into a table window by window, shows each log's status, clears
 * a log on request and saves the table as a text or CSV file. A read is a chain of one-shot
 * queries: the log's register list, then a function-10 request naming log, start record and
 * records per window, followed by a read of the window block. Each window answer, routed by
 * handleF03Response, either adds rows and queues the next read, is asked again through
 * retryOrGiveUp, or ends the read through endRead. Progress lives in the function-local static
 * DataLogReadState, and setPollingQuery notices a window that never came back.
 */
#include "datalogpage.h"

#include "comm.h"
#include "datalogrecords.h"
#include "rtulinkbinding.h"
#include "settingsfile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using namespace DataLogRecords;

namespace {

// The status block holds StatusWords words, StatusWordsPerLog for each of the Logs logs: 3 × 16 =
// 48.
constexpr quint16 StatusBlock = 0x2500;
constexpr quint16 StatusWords = 48;
constexpr quint16 WindowBlock = 0x2600;
constexpr int StatusWordsPerLog = 16;
constexpr int Logs = 3;
// Mode 0 uses this both as its record limit and as the count handed to newestStart.
constexpr int NewestRecords = 50;
constexpr int MessageDelayMs = 10;
// The least time remainingTime counts per window when the query interval is shorter.
constexpr int MinWindowMs = 500;

QString text(const char *source)
{
    return QCoreApplication::translate("DataLog", source);
}

quint16 listBlock(int log)
{
    // Each log's list block lies 0x100 above the previous one: log 1 gives 0x210A, log 3 gives
    // 0x230A.
    return quint16(0x210A + 0x100 * (log - 1));
}

QString listRead(int log)
{
    return addressField() + QStringLiteral(",03") + wordToQueryBytes(listBlock(log)) +
           QStringLiteral(",00,76");
}

QString statusRead()
{
    // Reads the 0x30 = 48 words at 0x2500, the StatusBlock and StatusWords that handleF03Response
    // matches.
    return addressField() + QStringLiteral(",03,25,00,00,30");
}

QString windowRead()
{
    return addressField() + QStringLiteral(",03,26,00,00,7C");
}

QString windowRequest(int log, qint32 start, int perWindow)
{
    // Writes four words at the window block: the log number in the high byte of the first, the
    // start record as two words, and the records per window in the high byte of the last, masked
    // to 16 bits; 10 per window gives 0x0A00.
    return addressField() + QStringLiteral(",10,26,00,00,04,08") + wordToQueryBytes(log * 256) +
           dwordToQueryBytes(quint32(start)) + wordToQueryBytes(quint32(perWindow * 256) & 0xFFFF);
}

bool askYesNo(const QString &title, const QString &question, QMessageBox::StandardButton dflt)
{
    // dflt is the button preselected in the box.
    return QMessageBox::question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No,
                                 dflt) == QMessageBox::Yes;
}

} // namespace

DataLogReadState &dataLogState()
{
    // Made on the first call and shared by every DataLogPage, so a read's state outlives any one
    // page object.
    static DataLogReadState state;
    return state;
}

DataLogPage::DataLogPage(QWidget *parent) : MeterPage(parent)
{
}

int DataLogPage::recordLimit(int mode)
{
    // Mode 0 reads the newest 50 records, mode 1 up to 1000 and mode 2 up to 64000; any other
    // index gives a limit of 0.
    static constexpr int limits[] = {NewestRecords, 1000, 64000};
    return mode >= 0 && mode < int(std::size(limits)) ? limits[mode] : 0;
}

void DataLogPage::bindForm()
{
    describeLabel = form.get<QLabel>("dataLogDescribeLabel");
    remainLabel = form.get<QLabel>("remainTimeLabel");
    progress = form.get<QProgressBar>("progressBar");
    logCombo = form.get<QComboBox>("dataLogComboBox");
    modeCombo = form.get<QComboBox>("recordsNumComboBox");
    startSpin = form.get<QSpinBox>("startRNSpinBox");
    readButton = form.get<QPushButton>("readButton");
    stopButton = form.get<QPushButton>("stopButton");
    saveButton = form.get<QPushButton>("saveButton");
    table = form.get<QTableWidget>("dataTableWidget");
    // Log n's widgets carry n in their names, e.g. "maxR2Label" for log 2, and go into slot n - 1.
    for (int n = 1; n <= Logs; ++n) {
        const auto name = [n](const char *pattern) {
            return QString::fromLatin1(pattern).arg(n).toLatin1();
        };
        StatusLabels &labels = status[size_t(n - 1)];
        labels.maxRecords = form.get<QLabel>(name("maxR%1Label").constData());
        labels.usedRecords = form.get<QLabel>(name("usedR%1Label").constData());
        labels.firstRecord = form.get<QLabel>(name("firstRN%1Label").constData());
        labels.lastRecord = form.get<QLabel>(name("lastRN%1Label").constData());
        labels.firstTime = form.get<QLabel>(name("firstRTS%1Label").constData());
        labels.lastTime = form.get<QLabel>(name("lastRTS%1Label").constData());
        labels.state = form.get<QLabel>(name("windowSta%1Label").constData());
        clearButtons[size_t(n - 1)] =
            form.get<QPushButton>(name("dataLog%1ClearButton").constData());
        // n is captured by value, so each Clear button clears its own log.
        connect(clearButtons[size_t(n - 1)], &QPushButton::clicked, this,
                [this, n] { clearLog(n); });
    }
    connect(modeCombo, &QComboBox::currentIndexChanged, this, &DataLogPage::readModeChanged);
    connect(readButton, &QPushButton::clicked, this, &DataLogPage::read);
    connect(stopButton, &QPushButton::clicked, this, &DataLogPage::stop);
    connect(saveButton, &QPushButton::clicked, this, &DataLogPage::saveToFile);

    // A newly bound form starts with no read under way, whatever the shared state held;
    // readModeChanged(0) sets the start spin as for mode 0.
    dataLogState().reading = false;
    readModeChanged(0);
    updateButtonState();
    recordBinding(form);
}

void DataLogPage::updateButtonState()
{
    DataLogReadState &s = dataLogState();
    // A pending disconnect counts as not connected, and losing the connection ends a read here
    // without any message.
    const bool connected = portConnected && !disconnectPending;
    if (!connected)
        s.reading = false;
    const bool reading = s.reading;
    // The start spin is editable only in the by-number modes 1 and 2, and only while no read runs.
    const bool byNumber = modeCombo->currentIndex() == 1 || modeCombo->currentIndex() == 2;
    readButton->setEnabled(connected && !reading);
    stopButton->setEnabled(connected && reading);
    for (QPushButton *button : clearButtons)
        button->setEnabled(connected);
    logCombo->setEnabled(!reading);
    modeCombo->setEnabled(!reading);
    startSpin->setEnabled(!reading && byNumber);
    saveButton->setEnabled(!reading && table->rowCount() > 0);
    describeLabel->setVisible(!reading);
    progress->setVisible(reading);
    remainLabel->setVisible(reading);
}

void DataLogPage::setPollingQuery()
{
    // Each periodic poll reads the status block, so the labels and the shared per-window size and
    // record bounds stay current during a read.
    pollingQuery = statusRead();
    // The window read went out in an earlier exchange and no window came back.
    DataLogReadState &s = dataLogState();
    // A window read still in the queue has not gone out yet; only an awaited read that is gone
    // from the queue counts as unanswered and costs a retry.
    if (s.reading && s.awaitingWindow && !oneShotQueries.contains(windowRead())) {
        s.awaitingWindow = false;
        retryOrGiveUp("msgBoxNoAnswer");
    }
}

void DataLogPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    // Answers are told apart only by start address and word count; a window is handled only while
    // a read runs.
    if (start == StatusBlock && count == StatusWords) {
        handleStatus(words);
        return;
    }
    for (int log = 1; log <= Logs; ++log) {
        if (start == listBlock(log) && count == ListWords) {
            handleRegisterList(log, words, count);
            return;
        }
    }
    if (start == WindowBlock && count == WindowWords && dataLogState().reading)
        handleWindow(words);
}

// Each log's sixteen words: 0–1 maximum records, 2–3 used, 4 records per window, 5–6 last record,
// 7–8 first record, timestamps from 9 and 12, the state in the low byte of 15.
void DataLogPage::handleStatus(const quint16 *words)
{
    DataLogReadState &s = dataLogState();
    for (int n = 1; n <= Logs; ++n) {
        const quint16 *w = words + StatusWordsPerLog * (n - 1);
        const auto i = size_t(n - 1);
        const StatusLabels &labels = status[i];
        labels.maxRecords->setText(QString::number(quint32(modToLong(w))));
        labels.usedRecords->setText(QString::number(quint32(modToLong(w + 2))));
        s.recordsPerWindow[i] = w[4];
        s.lastRecord[i] = modToLong(w + 5);
        s.firstRecord[i] = modToLong(w + 7);
        labels.lastRecord->setText(QString::number(s.lastRecord[i]));
        labels.firstRecord->setText(QString::number(s.firstRecord[i]));
        labels.lastTime->setText(timeStampText(w + 9));
        labels.firstTime->setText(timeStampText(w + 12));
        labels.state->setText((w[15] & 0xFF) == 0xFE
                                  ? text(QT_TRANSLATE_NOOP("DataLog", "Being erased"))
                                  : text(QT_TRANSLATE_NOOP("DataLog", "Normal")));
    }
}

void DataLogPage::handleRegisterList(int log, const quint16 *words, quint16 count)
{
    DataLogReadState &s = dataLogState();
    const auto i = size_t(log - 1);
    // The list is kept per log and marked known; handleWindow needs it before it can cut records
    // apart.
    s.columnCodes[i] = listCodes(words, count);
    s.columnsKnown[i] = true;
    // Only the columns of the log being read go into the table.
    if (s.reading && s.log == log)
        setColumns(log);
}

void DataLogPage::setColumns(int log)
{
    const QList<int> &codes = dataLogState().columnCodes[size_t(log - 1)];
    // Two fixed columns come before one column per register code, so the count is codes + 2, which
    // addRows checks.
    QStringList headers = {text(QT_TRANSLATE_NOOP("DataLog", "Record Number")),
                           text(QT_TRANSLATE_NOOP("DataLog", "Record Time"))};
    for (int code : codes)
        headers << registerTitle(code);
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
}

void DataLogPage::handleWindow(const quint16 *words)
{
    DataLogReadState &s = dataLogState();
    // Any window answer clears awaitingWindow, so setPollingQuery will not count it as lost.
    s.awaitingWindow = false;
    const WindowHeader h = windowHeader(words);
    // A log number outside 1 to 3 cannot index the shared arrays, so it is asked again like other
    // unexplained answers.
    if (h.log < 1 || h.log > Logs) {
        retryOrGiveUp("msgBoxUndefinedState");
        return;
    }
    const auto i = size_t(h.log - 1);
    const int perWindow = s.recordsPerWindow[i];
    const qint32 last = s.lastRecord[i];
    // A window of another log ends the read at once, with no retry.
    if (h.log != s.log) {
        endRead("msgBoxDataLogNotMatch");
        return;
    }
    // A count above this log's per-window size but not above MaxRecordsPerWindow is inconsistent;
    // larger counts go on to the code checks below.
    if (h.records > perWindow && h.records <= MaxRecordsPerWindow) {
        endRead("msgBoxUndefinedState");
        return;
    }
    if (h.records == BeingErased) {
        endRead("msgBoxBeingErased");
        return;
    }
    if (h.records == InvalidStart) {
        endRead("msgBoxInvalidStart");
        return;
    }
    // The window is asked again from nextRecord when it starts elsewhere than the record asked for
    // or uses another per-window size.
    if (h.first != s.nextRecord || h.perWindow != perWindow) {
        // A records-per-window of its own means the status is stale: read it again too.
        retryOrGiveUp("msgBoxUndefinedState", h.perWindow != perWindow);
        return;
    }
    // An unreadable record is skipped: the request moves one record on and the failure count
    // restarts.
    if (h.records == UnreadableRecord) {
        s.failures = 0;
        const std::optional<qint32> next = recordAfter(h.first, 1);
        if (!next) {
            // No record number follows: the log cannot go on.
            endRead();
            return;
        }
        s.nextRecord = *next;
        queueWindowFrom(s.nextRecord);
        return;
    }
    // No more records ends the read with the bar full, however far it got.
    if (h.records == NoMoreRecords) {
        progress->setValue(s.limit);
        remainLabel->setText(durationText(0));
        endRead();
        return;
    }
    if (!s.columnsKnown[i]) {
        // Without the log's register list the records cannot be cut apart: ask for it.
        queue(listRead(s.log));
        retryOrGiveUp("msgBoxUndefinedState");
        return;
    }
    // More records than a window with this many columns can hold cannot be cut apart; the read
    // ends.
    if (h.records > recordsThatFit(int(s.columnCodes[i].size()))) {
        endRead("msgBoxUndefinedState");
        return;
    }
    // A good window resets the count, so MaxRetries limits consecutive failures only.
    s.failures = 0;
    addRows(h.first, h.records, words);

    // In 64 bits: a window near the highest record number must not wrap to negative ones.
    const qint64 limitEnd = qint64(s.startRecord) + s.limit;
    // From start 100 with limit 50, a window of 20 records from 140 gives limitEnd 150 and reached
    // min(160, 150) = 150, so the read ends after rows 140 to 149.
    const qint64 reached = qMin(qint64(h.first) + h.records, limitEnd); // past the last row
    const std::optional<qint32> next = recordAfter(h.first, reached - h.first);
    const bool ended = reached >= limitEnd || !next;
    if (!ended) {
        s.nextRecord = *next;
        // Once the read passes the last record the status showed, the status is read again, so
        // lastRecord and remainingTime follow a growing log.
        if (last < reached)
            queue(statusRead());
        // Unlike queueWindowFrom, no request is written first; the check on h.first against
        // nextRecord catches a window that starts elsewhere.
        queue(windowRead());
        s.awaitingWindow = true;
        progress->setValue(int(reached - s.startRecord));
        remainLabel->setText(remainingTime());
    } else {
        // At the end nextRecord is the record after the last shown, or the window's first when
        // none follows, and goes into the start spin.
        s.nextRecord = next.value_or(h.first);
        progress->setValue(s.limit);
        remainLabel->setText(durationText(0));
    }
    // The label reads as the log's name with the range read, e.g. "(100~149)"; saveToFile offers
    // it as the file name.
    describeLabel->setText(logCombo->currentText() + QStringLiteral(" (") +
                           QString::number(s.startRecord) + QLatin1Char('~') +
                           QString::number(reached - 1) + QLatin1Char(')'));
    startSpin->setValue(s.nextRecord);
    if (ended)
        endRead();
}

void DataLogPage::addRows(qint32 first, int records, const quint16 *words)
{
    const DataLogReadState &s = dataLogState();
    const QList<int> &codes = s.columnCodes[size_t(s.log - 1)];
    // The header is set again whenever its column count no longer matches the list, e.g. after the
    // table was cleared.
    if (table->columnCount() != codes.size() + 2)
        setColumns(s.log);
    const qint64 limitEnd = qint64(s.startRecord) + s.limit;
    const int size = recordWords(int(codes.size()));
    int row = table->rowCount();
    int shown = 0;
    // Records at or past startRecord + limit are dropped: with limit 50 from 100, a window of 20
    // from 140 shows 10 rows.
    while (shown < records && qint64(first) + shown < limitEnd)
        ++shown;
    table->setRowCount(row + shown);
    for (int j = 0; j < shown; ++j, ++row) {
        // Each record takes recordWords words after the window header: a timestamp of StampWords
        // words, then two words per register.
        const quint16 *record = words + WindowHeaderWords + j * size;
        table->setItem(row, 0, new QTableWidgetItem(QString::number(qint64(first) + j)));
        table->setItem(row, 1, new QTableWidgetItem(timeStampText(record)));
        for (int c = 0; c < codes.size(); ++c) {
            const quint16 *value = record + StampWords + 2 * c;
            table->setItem(row, c + 2, new QTableWidgetItem(registerValueText(codes.at(c), value)));
        }
    }
    widenColumns(row - shown, row);
}

void DataLogPage::widenColumns(int firstRow, int endRow)
{
    // With the header hidden the user cannot widen a cut column. Only the new rows are
    // measured: resizing to all contents on every window would slow a long read down.
    const int grid = table->showGrid() ? 1 : 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        int width = table->columnWidth(c);
        for (int r = firstRow; r < endRow; ++r)
            width =
                qMax(width, table->sizeHintForIndex(table->model()->index(r, c)).width() + grid);
        if (width != table->columnWidth(c))
            table->setColumnWidth(c, width);
    }
}

void DataLogPage::queue(const QString &query)
{
    DataLogReadState &s = dataLogState();
    // Forget what has gone out already, so the list stays short on a long read.
    if (s.ownQueries.size() > 16) {
        QStringList waiting;
        for (const QString &own : std::as_const(s.ownQueries)) {
            if (oneShotQueries.contains(own))
                waiting << own;
        }
        s.ownQueries = waiting;
    }
    oneShotQueries.append(query);
    s.ownQueries.append(query);
}

void DataLogPage::queueWindowFrom(qint32 record, bool withStatus)
{
    DataLogReadState &s = dataLogState();
    if (withStatus)
        queue(statusRead());
    // The request goes in ahead of the read, so the read fetches the window just asked for;
    // withStatus puts a status read before both.
    queue(windowRequest(s.log, record, s.recordsPerWindow[size_t(s.log - 1)]));
    queue(windowRead());
    s.awaitingWindow = true;
}

void DataLogPage::retryOrGiveUp(const char *message, bool withStatus)
{
    DataLogReadState &s = dataLogState();
    // Failures 1 to MaxRetries ask again from nextRecord; the next one ends the read with message.
    if (++s.failures > MaxRetries) {
        endRead(message);
        return;
    }
    queueWindowFrom(s.nextRecord, withStatus);
}

void DataLogPage::endRead(const char *message)
{
    // Rows in the table and queries already queued are left as they are; only stop removes the
    // read's queries.
    DataLogReadState &s = dataLogState();
    s.reading = false;
    s.awaitingWindow = false;
    s.failures = 0;
    updateButtonState();
    // Boxes are not opened inside the library's callback.
    if (message)
        QTimer::singleShot(MessageDelayMs, this,
                           [this, message] { QMetaObject::invokeMethod(this, message); });
}

QString DataLogPage::remainingTime() const
{
    const DataLogReadState &s = dataLogState();
    const auto i = size_t(s.log - 1);
    // At least 1, so a zero per-window size from the status cannot divide by zero.
    const int perWindow = qMax(1, s.recordsPerWindow[i]);
    // Records left are min(last − start, limit) less those read (next − start); from start 100,
    // last 400, limit 1000, next 200 and 20 per window: 200 records, 10 windows, at a 300 ms
    // interval counted as 500, 5000 ms.
    const qint64 toRead = qMin<qint64>(qint64(s.lastRecord[i]) - s.startRecord, s.limit) +
                          s.startRecord - s.nextRecord;
    const qint64 windows = toRead / perWindow;
    int interval = 0;
    if (const RtulinkApi *api = rtulinkApi())
        interval = api->GetQueryInterval(rtulinkHandle);
    return durationText(windows * qMax(interval, MinWindowMs));
}

void DataLogPage::msgBoxDataLogNotMatch()
{
    QMessageBox::about(nullptr, text(QT_TRANSLATE_NOOP("DataLog", "Error")),
                       text(QT_TRANSLATE_NOOP(
                           "DataLog", "The number of data log is not match.Please try again!")));
}

void DataLogPage::msgBoxUndefinedState()
{
    QMessageBox::about(nullptr, text(QT_TRANSLATE_NOOP("DataLog", "Error")),
                       text(QT_TRANSLATE_NOOP("DataLog", "Undefined status. Please try again!")));
}

void DataLogPage::msgBoxBeingErased()
{
    QMessageBox::about(nullptr, text(QT_TRANSLATE_NOOP("DataLog", "Prompt")),
                       text(QT_TRANSLATE_NOOP(
                           "DataLog", "The data log is being erased. Please try again later!")));
}

void DataLogPage::msgBoxInvalidStart()
{
    QMessageBox::about(
        nullptr, text(QT_TRANSLATE_NOOP("DataLog", "Error")),
        text(QT_TRANSLATE_NOOP("DataLog", "Invalid start record number. Please try again!")));
}

void DataLogPage::msgBoxNoAnswer()
{
    QMessageBox::about(
        nullptr, text(QT_TRANSLATE_NOOP("DataLog", "Error")),
        text(QT_TRANSLATE_NOOP("DataLog",
                               "The meter did not answer. Reading stopped; the records read are "
                               "kept in the table.")));
}

void DataLogPage::readModeChanged(int index)
{
    // Indices other than 0, 1 and 2 leave the spin as it is.
    if (index == 0)
        startSpin->setEnabled(false);
    else if (index == 1 || index == 2)
        startSpin->setEnabled(true);
}

void DataLogPage::read()
{
    // Rows already there are either saved first, and the read goes on only when saving emptied the
    // table, or dropped together with their columns.
    if (table->rowCount() > 0) {
        if (askYesNo(text(QT_TRANSLATE_NOOP("DataLog", "Read Data Log")),
                     text(QT_TRANSLATE_NOOP(
                         "DataLog",
                         "This operation will clear data in the table. Do you want to save it "
                         "first?")),
                     QMessageBox::Yes)) {
            saveToFile();
            if (table->rowCount() > 0)
                return;
        } else {
            table->setColumnCount(0);
            table->setRowCount(0);
        }
    }
    DataLogReadState &s = dataLogState();
    const int limit = recordLimit(modeCombo->currentIndex());
    describeLabel->clear();
    progress->setRange(0, limit);
    progress->setValue(0);
    remainLabel->clear();

    const int log = logCombo->currentIndex() + 1;
    // An unselected log box gives 0 here, and the read returns without starting.
    if (log < 1 || log > Logs)
        return;
    const auto i = size_t(log - 1);
    // A log whose status shows no used records, or whose status was never read (an empty label
    // gives 0), is not read.
    if (status[i].usedRecords->text().toLongLong() <= 0)
        return;

    s.reading = true;
    s.log = log;
    s.limit = limit;
    s.failures = 0;
    // Emptied so that stop removes only this read's queries.
    s.ownQueries.clear();
    updateButtonState();
    // The register list is queued ahead of the first window so the columns are known when it
    // answers.
    queue(listRead(log));
    qint32 start = startSpin->value();
    if (modeCombo->currentIndex() == 0) {
        // Mode 0 ignores the spin and works out the start from the status's first and last
        // records.
        start = newestStart(s.firstRecord[i], s.lastRecord[i], NewestRecords);
        startSpin->setValue(start);
    }
    s.startRecord = start;
    s.nextRecord = start;
    queueWindowFrom(start);
}

void DataLogPage::stop()
{
    DataLogReadState &s = dataLogState();
    // Rows read so far stay, and a window answer that arrives later is ignored, since
    // handleF03Response handles windows only during a read.
    s.reading = false;
    s.awaitingWindow = false;
    s.failures = 0;
    updateButtonState();
    // Only the read's own queries go: a waiting Clear or another page's write stays.
    for (const QString &own : std::as_const(s.ownQueries))
        oneShotQueries.removeOne(own);
    s.ownQueries.clear();
}

void DataLogPage::saveToFile()
{
    const QString description = describeLabel->text();
    QString filter;
    // The suffix is settled first, then the question asked under the name written.
    const QString chosen = QFileDialog::getSaveFileName(
        this, text(QT_TRANSLATE_NOOP("DataLog", "Save As")), description,
        text(QT_TRANSLATE_NOOP("DataLog", "Text Files (*.txt);;CSV Files (*.csv)")), &filter,
        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    // exportFileName settles the suffix from the name and the chosen filter; only then is the
    // existing-file question asked under that final name.
    const QString fileName = exportFileName(chosen, filter);
    if (!SettingsFile::mayReplace(this, fileName))
        return;
    QString reason;
    if (!writeExport(fileName, description, *table, &reason)) {
        QMessageBox::warning(
            this, text(QT_TRANSLATE_NOOP("DataLog", "Open File")),
            text(QT_TRANSLATE_NOOP("DataLog", "Cann't save as %1 :\n%2")).arg(fileName, reason));
        return;
    }
    QMessageBox::information(
        this, text(QT_TRANSLATE_NOOP("DataLog", "Export Succees")),
        text(QT_TRANSLATE_NOOP("DataLog", "The data log saved as %1 !")).arg(fileName));
    // A saved table is emptied, which read and closeEvent take as the sign that saving succeeded.
    table->setColumnCount(0);
    table->setRowCount(0);
}

void DataLogPage::clearLog(int log)
{
    // The default answer is No; the clear is a function-10 write of one word, the log number, at
    // 0x2003, and stop never removes it since it is not in ownQueries.
    if (!askYesNo(
            text(QT_TRANSLATE_NOOP("DataLog", "Clear DataLog")),
            text(QT_TRANSLATE_NOOP("DataLog", "Are you sure you want to clear all data logs?")),
            QMessageBox::No))
        return;
    oneShotQueries.append(addressField() + QStringLiteral(",10,20,03,00,01,02") +
                          wordToQueryBytes(quint32(log)));
}

void DataLogPage::closeEvent(QCloseEvent *event)
{
    if (dataLogState().reading) {
        QMessageBox::warning(
            nullptr, text(QT_TRANSLATE_NOOP("DataLog", "Warning")),
            text(QT_TRANSLATE_NOOP("DataLog",
                                   "A data log is being read. Please stop reading first if you "
                                   "want to go to other page!")));
        event->ignore();
        return;
    }
    // An empty table lets the page go without asking.
    if (table->rowCount() == 0) {
        event->accept();
        return;
    }
    // Answering No leaves without saving; answering Yes leaves only if saving emptied the table.
    if (askYesNo(
            text(QT_TRANSLATE_NOOP("DataLog", "Go To Other Page")),
            text(QT_TRANSLATE_NOOP(
                "DataLog", "This operation will clear data in the table. Do you want to save it "
                           "first?")),
            QMessageBox::Yes)) {
        saveToFile();
        if (table->rowCount() > 0) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
