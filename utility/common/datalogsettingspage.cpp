/*
 * Edits the meter's data-log configuration: the sector split of the three logs, each log's enable,
 * mode, time and interval settings, and each log's list of logged registers. sendInitialQuery
 * queues function-03 reads of the sector block and of each log's settings and list blocks.
 * handleF03Response decodes each answer into the form, stores its query text in the process-wide
 * snapshots and sets one bit of blocksRead. update runs only once all seven bits are set; it
 * compares the form's words with the snapshots, asks before each clearing write, queues tracked
 * writes and re-reads every block it wrote. save and load move the same form state to and from a
 * settings file, and load checks the whole file before any widget changes.
 */
#include "datalogsettingspage.h"

#include "comm.h"
#include "settingsfile.h"
#include "writereport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

using namespace DataLogRegisters;

namespace {

// The sector counts of logs 1, 2 and 3 sit in three words starting here, and they are always read
// and written together.
constexpr quint16 SectorBlock = 0x2000;
constexpr quint16 SettingsWordCount = 10;
constexpr quint16 ListWordCount = 118;
constexpr int RecordBase = 65536;
// Sector-bar layout in pixels: each log's label is 3 pixels per sector plus a 14-pixel minimum,
// labels are 3 pixels apart, and the free-sector label runs up to x = 230.
constexpr int BarPixelsPerSector = 3;
constexpr int BarHeight = 20;
constexpr int BarMinWidth = 14;
constexpr int BarGap = 3;
constexpr int BarRight = 230;
// Delay before the sector-sum message box. The box then opens from the event loop after the
// response handler has returned, not inside it.
constexpr int MessageDelayMs = 10;
// Group name in the settings file; save writes under it and load reads only this group.
const QString settingsGroup = QStringLiteral("DataLogsettings");

// Titles of the 0x0800 codes in code order, one title per two codes, so a code's index is (code -
// 0x0800) / 2. energyTitles below carry no translation markers, though title() passes both tables
// through the same translate call.
const char *const realTimeTitles[] = {
    QT_TRANSLATE_NOOP("DataLogSettings", "Frequency"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts 1N"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts 2N"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts 3N"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts LN Average"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts 12"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts 23"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts 31"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Volts LL Average"),
    QT_TRANSLATE_NOOP("DataLogSettings", "I 1"),
    QT_TRANSLATE_NOOP("DataLogSettings", "I 2"),
    QT_TRANSLATE_NOOP("DataLogSettings", "I 3"),
    QT_TRANSLATE_NOOP("DataLogSettings", "I Average"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Watt Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Watt 1"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Watt 2"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Watt 3"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VAR Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VAR 1"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VAR 2"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VAR 3"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VA Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VA 1"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VA 2"),
    QT_TRANSLATE_NOOP("DataLogSettings", "VA 3"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Pwr Factor Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Pwr Factor 1"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Pwr Factor 2"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Pwr Factor 3"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Load Type"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Dmd Watt Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Dmd VAR Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Dmd VA Total"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Dmd I 1"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Dmd I 2"),
    QT_TRANSLATE_NOOP("DataLogSettings", "Dmd I 3"),
};

const char *const energyTitles[] = {
    "Ep_combi_total",  "Ep_combi_T1",  "Ep_combi_T2",  "Ep_combi_T3",  "Ep_combi_T4",
    "Ep_imp_total",    "Ep_imp_T1",    "Ep_imp_T2",    "Ep_imp_T3",    "Ep_imp_T4",
    "Ep_exp_total",    "Ep_exp_T1",    "Ep_exp_T2",    "Ep_exp_T3",    "Ep_exp_T4",
    "Eq_combi1_total", "Eq_combi1_T1", "Eq_combi1_T2", "Eq_combi1_T3", "Eq_combi1_T4",
    "Eq_combi2_total", "Eq_combi2_T1", "Eq_combi2_T2", "Eq_combi2_T3", "Eq_combi2_T4",
    "Eq_Q1_total",     "Eq_Q2_total",  "Eq_Q3_total",  "Eq_Q4_total",  "Es_imp_total",
    "Es_exp_total",
};

// One register class: its first code, its titles in code order and their count. Class codes run
// first, first + 2, and so on up to first + 2 × (count − 1).
struct RegisterClass
{
    int first;
    const char *const *titles;
    int count;
};

// The index into this array is the classify box index that classifyChanged, classCodes and
// readSettingsFile use; only 0 and 1 name a class.
const RegisterClass classes[] = {
    {0x0800, realTimeTitles, int(std::size(realTimeTitles))},
    {0x0900, energyTitles, int(std::size(energyTitles))},
};

QString text(const char *source)
{
    return QCoreApplication::translate("DataLogSettings", source);
}

// Log 1's ten settings words start at 0x2100, log 2's at 0x2200 and log 3's at 0x2300.
quint16 settingsBlock(int log)
{
    return quint16(0x2100 + 0x100 * (log - 1));
}

// The register list follows straight after the ten settings words, so log 1's list starts at
// 0x210A.
quint16 listBlock(int log)
{
    return quint16(settingsBlock(log) + 0x0A);
}

// Query text of a function-03 read: ",03", then the start and the word count as wordToQueryBytes
// formats them. Callers put the meter address in front.
QString read(quint16 start, quint16 count)
{
    return QStringLiteral(",03") + wordToQueryBytes(start) + wordToQueryBytes(count);
}

// Query text of a function-10 write: start, word count, then a byte count of twice the word count
// as a two-place hex field, so 118 words give 236 bytes. Callers append the data words.
QString write(quint16 start, quint16 count)
{
    return QStringLiteral(",10") + wordToQueryBytes(start) + wordToQueryBytes(count) +
           QLatin1Char(',') + toHexField(2 * count, 2);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// a's high byte plus 2000 is the year, a's low byte is the month and b's high byte is the day.
// Word b is shared with stampTimeText, which reads its low byte as the hour.
QString stampDateText(quint16 a, quint16 b)
{
    return QString::number((a >> 8) + 2000) + QLatin1Char('-') + twoDigits(a & 0xFF) +
           QLatin1Char('-') + twoDigits(b >> 8);
}

// b's low byte is the hour and c's high byte is the minute. The seconds always show as 00, and
// formSettingsWords writes the minute back with a zero low byte.
QString stampTimeText(quint16 b, quint16 c)
{
    return twoDigits(b & 0xFF) + QLatin1Char(':') + twoDigits(c >> 8) + QStringLiteral(":00");
}

// Hour in the high byte and minute in the low byte, so 0x0C1E gives "12:30".
QString specifyTimeText(quint16 w)
{
    return twoDigits(w >> 8) + QLatin1Char(':') + twoDigits(w & 0xFF);
}

// Modal Yes/No question with No as the default button; true only when Yes is chosen.
bool askYes(const QString &title, const QString &question)
{
    return QMessageBox::question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// Settings-file key of one value of one log: log 2 with "Sector" gives "DataLog2Sector".
QString keyOf(int log, const char *name)
{
    return QStringLiteral("DataLog%1%2").arg(log).arg(QLatin1String(name));
}

// An item read from the meter keeps its register pair as it came, to be written back so.
constexpr int PairRole = Qt::UserRole;

// The pair stored when the item came from a meter read. Items added from the catalogue or loaded
// from a file carry no data and give none. A missing list entry reads as 0.
std::optional<std::pair<quint16, quint16>> pairAsRead(const QListWidgetItem *item)
{
    const QVariant pair = item->data(PairRole);
    if (!pair.isValid())
        return std::nullopt;
    const QList<QVariant> words = pair.toList();
    return std::pair{quint16(words.value(0).toUInt()), quint16(words.value(1).toUInt())};
}

} // namespace

namespace DataLogRegisters {

// The code must be even and lie between a class's first code and its last title. For example
// 0x0904 gives energy index 2, "Ep_combi_T2", while 0x0801 and 0x0848 give an empty text.
QString title(int code)
{
    for (const RegisterClass &c : classes) {
        const int index = (code - c.first) / 2;
        if (code >= c.first && code % 2 == 0 && index < c.count)
            return text(c.titles[index]);
    }
    return {};
}

// The four-place hex field comes first so codeOfItem can read the code back from the first four
// characters. Masking with 0xFFFF keeps any int to 16 bits, and a code with no title shows "?".
QString itemText(int code)
{
    const QString name = title(code);
    return toHexField(code & 0xFFFF, 4) + QStringLiteral(": ") +
           (name.isEmpty() ? QStringLiteral("?") : name);
}

// Reads the first four characters as hex, but only when ": " stands behind them, so "0802: Volts
// 1N" gives 0x0802. toInt would also accept a sign such as "-001", so texts with a sign are
// refused. Shorter texts and non-hex characters give none.
std::optional<int> codeOfItem(const QString &item)
{
    if (item.size() < 6 || item.mid(4, 2) != QLatin1String(": "))
        return std::nullopt;
    bool ok = false;
    const int code = item.left(4).toInt(&ok, 16);
    if (!ok || item.left(4).contains(QLatin1Char('+')) || item.left(4).contains(QLatin1Char('-')))
        return std::nullopt;
    return code;
}

std::optional<int> registerCode(const QString &item)
{
    const std::optional<int> code = codeOfItem(item);
    // 0xFFFF marks a free slot; its pair would run past the last register.
    if (!code || *code >= FreeSlot)
        return std::nullopt;
    return code;
}

// Class 0 gives 0x0800, 0x0802 and so on, and class 1 gives 0x0900, 0x0902 and so on. Any other
// index gives an empty list, which addRegisters and readSettingsFile take as no usable class.
QList<int> classCodes(int classIndex)
{
    QList<int> codes;
    if (classIndex < 0 || classIndex >= int(std::size(classes)))
        return codes;
    const RegisterClass &c = classes[classIndex];
    for (int i = 0; i < c.count; ++i)
        codes << c.first + 2 * i;
    return codes;
}

// True only for a code that one of the classes lists, so odd codes and codes past a class's titles
// are not catalogued.
bool catalogued(int code)
{
    for (int classIndex = 0; classIndex < int(std::size(classes)); ++classIndex) {
        if (classCodes(classIndex).contains(code))
            return true;
    }
    return false;
}

// Each count must be non-negative, and the three together may reach MaxSectors but not pass it.
bool sectorsFit(int s1, int s2, int s3)
{
    return s1 >= 0 && s2 >= 0 && s3 >= 0 && s1 + s2 + s3 <= MaxSectors;
}

// Capacity is sectors × 65536 divided by 4 × registers + 14, computed in 64 bits so the product
// cannot overflow. Example: 10 sectors and 10 registers give 655360 / 54 = 12136. Callers pass the
// list's item count as registers.
int maxRecords(int sectors, int registers)
{
    return int(qint64(sectors) * RecordBase / (4 * registers + 14));
}

} // namespace DataLogRegisters

// The query texts of the blocks last read from the meter: index 0 holds the sectors, index n the
// settings of log n, and index Logs + n the list of log n. As a function-local static it outlives
// the page, so update compares against what the meter last sent even after the page is re-created.
std::array<QString, 7> &dataLogSettingsSnapshots()
{
    static std::array<QString, 7> snapshots;
    return snapshots;
}

DataLogSettingsPage::DataLogSettingsPage(QWidget *parent) : MeterPage(parent)
{
}

// Widget names carry the log number, e.g. "sector2SpinBox" for log 2, and each lambda captures n
// so one slot serves all three logs.
void DataLogSettingsPage::bindForm()
{
    for (int n = 1; n <= Logs; ++n) {
        const auto name = [n](const char *pattern) {
            return QString::fromLatin1(pattern).arg(n).toLatin1();
        };
        Log &log = logs[size_t(n - 1)];
        log.enable = form.get<QCheckBox>(name("enable%1CheckBox").constData());
        log.sector = form.get<QSpinBox>(name("sector%1SpinBox").constData());
        log.interval = form.get<QSpinBox>(name("interval%1SpinBox").constData());
        log.maxNum = form.get<QLabel>(name("maxNum%1Label").constData());
        log.used = form.get<QLabel>(name("reUsed%1Label").constData());
        log.remain = form.get<QLabel>(name("reRemain%1Label").constData());
        log.mode = form.get<QComboBox>(name("mode%1ComboBox").constData());
        log.classify = form.get<QComboBox>(name("classify%1ComboBox").constData());
        log.startDate = form.get<QDateEdit>(name("startDate%1Edit").constData());
        log.endDate = form.get<QDateEdit>(name("endDate%1Edit").constData());
        log.startTime = form.get<QTimeEdit>(name("startTime%1Edit").constData());
        log.endTime = form.get<QTimeEdit>(name("endTime%1Edit").constData());
        log.specify = form.get<QTimeEdit>(name("specifyT%1TimeEdit").constData());
        log.choose = form.get<QListWidget>(name("choose%1ListWidget").constData());
        log.all = form.get<QListWidget>(name("all%1ListWidget").constData());
        log.add = form.get<QPushButton>(name("add%1Button").constData());
        log.del = form.get<QPushButton>(name("del%1Button").constData());
        log.delAll = form.get<QPushButton>(name("delAll%1Button").constData());

        connect(log.add, &QPushButton::clicked, this, [this, n] { addRegisters(n); });
        connect(log.del, &QPushButton::clicked, this, [this, n] { deleteRegisters(n); });
        connect(log.delAll, &QPushButton::clicked, this, [this, n] { deleteAllRegisters(n); });
        connect(log.classify, &QComboBox::currentIndexChanged, this,
                [this, n](int index) { classifyChanged(n, index); });
        connect(log.sector, &QSpinBox::valueChanged, this,
                [this, n](int value) { sectorChanged(n, value); });
        connect(log.mode, &QComboBox::currentIndexChanged, this,
                [this, n](int index) { modeChanged(n, index); });
    }
    updateButton = form.get<QPushButton>("updateButton");
    connect(updateButton, &QPushButton::clicked, this, &DataLogSettingsPage::update);
    connect(form.get<QPushButton>("saveButton"), &QPushButton::clicked, this,
            &DataLogSettingsPage::save);
    connect(form.get<QPushButton>("loadButton"), &QPushButton::clicked, this,
            &DataLogSettingsPage::load);

    // Signals fire only on a change, so the start state comes from calling the handlers directly:
    // class 0 fills each choose list, and mode 0 disables the date, time and daily-time edits.
    for (int n = 1; n <= Logs; ++n) {
        classifyChanged(n, 0);
        modeChanged(n, 0);
    }
    updateButtonState();

    // The bar labels start at x = 0, 17, 34 and 51. Each log label starts at the minimum width,
    // and the last label spans from its start to x = 230 and shows MaxSectors as free.
    QWidget *holder = form.get<QWidget>("label1Widget");
    const int starts[] = {0, BarMinWidth + BarGap, 2 * (BarMinWidth + BarGap),
                          3 * (BarMinWidth + BarGap)};
    for (size_t i = 0; i < bar.size(); ++i) {
        bar[i] = new QLabel(holder);
        bar[i]->setAlignment(Qt::AlignCenter);
        bar[i]->setFrameShape(QFrame::StyledPanel);
        const bool free = i + 1 == bar.size();
        bar[i]->setGeometry(starts[i], 0, free ? BarRight - starts[i] : BarMinWidth, BarHeight);
        bar[i]->setText(free ? QString::number(MaxSectors) : QStringLiteral("0"));
    }
    recordBinding(form);
}

namespace {
constexpr quint8 allBlocks = 0x7F; // the sectors, then settings and list of each log
} // namespace

void DataLogSettingsPage::updateButtonState()
{
    // The form's start values are no meter's settings: nothing is written before every block.
    updateButton->setEnabled(portConnected && !disconnectPending && blocksRead == allBlocks);
    // Each log's two delete buttons are enabled only while its register list has an item.
    for (const Log &log : logs) {
        log.del->setEnabled(log.all->count() > 0);
        log.delAll->setEnabled(log.all->count() > 0);
    }
}

// Queues the sector read, then the settings and list reads of logs 1 to 3. Each answer sets one
// bit of blocksRead through handleF03Response.
void DataLogSettingsPage::sendInitialQuery()
{
    // A new connection may reach another meter.
    blocksRead = 0;
    updateButtonState();
    const QString address = addressField();
    oneShotQueries << address + read(SectorBlock, 3);
    for (int n = 1; n <= Logs; ++n) {
        oneShotQueries << address + read(settingsBlock(n), SettingsWordCount);
        oneShotQueries << address + read(listBlock(n), ListWordCount);
    }
}

// An answer is matched by its start register and its word count together, so an answer of another
// length at the same start is ignored and sets no bit.
void DataLogSettingsPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (start == SectorBlock && count == 3) {
        dataLogSettingsSnapshots()[0] =
            wordToQueryBytes(words[0]) + wordToQueryBytes(words[1]) + wordToQueryBytes(words[2]);
        // The three together: the meter's own triple is never judged against old values.
        setSectors(words[0], words[1], words[2]);
        // The delayed box is only a warning; the form keeps the meter's sectors.
        if (!sectorsFit(words[0], words[1], words[2]))
            QTimer::singleShot(MessageDelayMs, this, &DataLogSettingsPage::msgBoxSectorSum);
        blockRead(0);
        return;
    }
    // Log n's settings set bit 2n − 1 and its list sets bit 2n, so log 2 sets bits 3 and 4, and
    // all seven blocks together give 0x7F.
    for (int n = 1; n <= Logs; ++n) {
        if (start == settingsBlock(n) && count == SettingsWordCount) {
            decodeSettings(n, words);
            blockRead(2 * n - 1);
        } else if (start == listBlock(n) && count == ListWordCount) {
            decodeList(n, words);
            blockRead(2 * n);
        }
    }
}

// Bits are only added here; sendInitialQuery is what clears them.
void DataLogSettingsPage::blockRead(int bit)
{
    blocksRead |= quint8(1u << bit);
    updateButtonState();
}

// Fills log n's form from its ten words and keeps both the raw words and what the form then shows
// of them.
void DataLogSettingsPage::decodeSettings(int n, const quint16 *w)
{
    const Log &log = logs[size_t(n - 1)];
    log.enable->setChecked(w[0] != 0);
    // A mode word beyond the box's items leaves the box with no current item, and listProblems
    // accepts that as read.
    log.mode->setCurrentIndex(w[1]);
    log.interval->setValue(w[2]);
    ReadSettings read;
    QString snapshot;
    for (int i = 0; i < SettingsWordCount; ++i) {
        read.words[size_t(i)] = w[i];
        snapshot += wordToQueryBytes(w[i]);
    }
    dataLogSettingsSnapshots()[size_t(n)] = snapshot;
    const auto setDate = [](QDateEdit *edit, const QString &text) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // A stamp the parser refuses, such as month 0, leaves the edit's previous value in place.
        if (date.isValid())
            edit->setDate(date);
    };
    const auto setTime = [](QTimeEdit *edit, const QString &text, const QString &format) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            edit->setTime(time);
    };
    setDate(log.startDate, stampDateText(w[3], w[4]));
    setTime(log.startTime, stampTimeText(w[4], w[5]), QStringLiteral("hh:mm:ss"));
    setDate(log.endDate, stampDateText(w[6], w[7]));
    setTime(log.endTime, stampTimeText(w[7], w[8]), QStringLiteral("hh:mm:ss"));
    setTime(log.specify, specifyTimeText(w[9]), QStringLiteral("hh:mm"));
    // What the form shows of each word now: a word whose field still shows it goes back as read.
    read.shown = formSettingsWords(n);
    // Example: when a minute word has a nonzero low byte, the form shows it as minute × 256 with a
    // zero low byte. As long as that minute is left alone, settingsWords sends the raw word back
    // unchanged.
    readSettings[size_t(n - 1)] = read;
}

// Each item keeps its pair's second word in PairRole, so listWords can write the pair back exactly
// as it was read.
void DataLogSettingsPage::decodeList(int n, const quint16 *w)
{
    const Log &log = logs[size_t(n - 1)];
    log.all->clear();
    QString snapshot = wordToQueryBytes(w[0]);
    // The used-slot count never leads past the 58 pairs the block holds; a code without a
    // title stays in the list, so a later write keeps it on the meter.
    const int used = qMin<int>(w[0], 2 * MaxItems);
    // used counts words, two per pair, so a count of 4 gives items from words 1–2 and 3–4.
    for (int i = 0; i < used; i += 2) {
        auto *item = new QListWidgetItem(itemText(w[1 + i]), log.all);
        item->setData(PairRole, QList<QVariant>{w[1 + i], w[2 + i]});
        snapshot += wordToQueryBytes(w[1 + i]);
    }
    // The snapshot holds the count word and each pair's first word, the same shape listWords(n,
    // false) builds for comparison.
    dataLogSettingsSnapshots()[size_t(Logs + n)] = snapshot;
}

// settingSectors stops sectorChanged from testing each new value against the two old ones while
// the three are set one at a time. The bar is drawn from the spin boxes' values, so a value a
// box's range clamps is drawn clamped.
void DataLogSettingsPage::setSectors(int s1, int s2, int s3)
{
    settingSectors = true;
    logs[0].sector->setValue(s1);
    logs[1].sector->setValue(s2);
    logs[2].sector->setValue(s3);
    settingSectors = false;
    updateSectorBar(logs[0].sector->value(), logs[1].sector->value(), logs[2].sector->value());
    for (int n = 1; n <= Logs; ++n)
        updateMaxRecords(n);
}

// Tests the new value with the other two boxes' current values. A value that breaks the sum is
// refused with the message and its box reset to 0, and the signal blocker keeps that reset from
// re-entering this slot. Only this log's maximum is recomputed, since it depends on its own
// sectors and list alone.
void DataLogSettingsPage::sectorChanged(int n, int value)
{
    if (settingSectors)
        return;
    std::array<int, 3> sectors = {logs[0].sector->value(), logs[1].sector->value(),
                                  logs[2].sector->value()};
    sectors[size_t(n - 1)] = value;
    if (!sectorsFit(sectors[0], sectors[1], sectors[2])) {
        msgBoxSectorSum();
        sectors[size_t(n - 1)] = 0;
        const QSignalBlocker blocker(logs[size_t(n - 1)].sector);
        logs[size_t(n - 1)].sector->setValue(0);
    }
    updateSectorBar(sectors[0], sectors[1], sectors[2]);
    updateMaxRecords(n);
}

void DataLogSettingsPage::msgBoxSectorSum()
{
    QMessageBox::about(nullptr, text(QT_TRANSLATE_NOOP("DataLogSettings", "Prompt")),
                       text(QT_TRANSLATE_NOOP("DataLogSettings",
                                              "The sum of three sectors should be less than %1!"))
                           .arg(MaxSectors));
}

// Uses the item count of the log's register list as the register count.
void DataLogSettingsPage::updateMaxRecords(int n)
{
    const Log &log = logs[size_t(n - 1)];
    log.maxNum->setText(QString::number(maxRecords(log.sector->value(), log.all->count())));
}

// Lays the labels out left to right: each log label's width is 3 × sectors + 14, with 3 pixels
// between labels, and the free label fills the rest up to 230. Example: 5, 0 and 10 sectors give
// widths 29, 14 and 44 at x = 0, 32 and 49, and a free label 134 wide at x = 96. A log with no
// sectors is drawn transparent.
void DataLogSettingsPage::updateSectorBar(int s1, int s2, int s3)
{
    static const char *const colours[] = {"background-color: rgb(20, 133, 216);",
                                          "background-color: rgb(150, 212, 245);",
                                          "background-color: rgb(100, 199, 94);"};
    const int sectors[] = {s1, s2, s3};
    int x = 0;
    for (int i = 0; i < Logs; ++i) {
        const int width = BarPixelsPerSector * sectors[i] + BarMinWidth;
        bar[size_t(i)]->setGeometry(x, 0, width, BarHeight);
        bar[size_t(i)]->setText(QString::number(sectors[i]));
        bar[size_t(i)]->setStyleSheet(sectors[i] != 0 ? QString::fromLatin1(colours[i])
                                                      : QStringLiteral("background:transparent"));
        x += width + BarGap;
    }
    const int total = s1 + s2 + s3;
    bar[3]->setGeometry(x, 0, BarRight - x, BarHeight);
    bar[3]->setText(QString::number(MaxSectors - total));
}

// Mode 1 enables only the start and end dates and times, mode 2 only the daily time, and mode 0
// neither. An index of -1, as an unmatched mode word leaves, changes nothing.
void DataLogSettingsPage::modeChanged(int n, int index)
{
    const Log &log = logs[size_t(n - 1)];
    if (index < 0 || index > 2)
        return;
    for (QWidget *edit :
         {static_cast<QWidget *>(log.startDate), static_cast<QWidget *>(log.startTime),
          static_cast<QWidget *>(log.endDate), static_cast<QWidget *>(log.endTime)})
        edit->setEnabled(index == 1);
    log.specify->setEnabled(index == 2);
}

// Classes 0 and 1 refill the choose list with their titles in code order, so a row there is the
// position in classCodes that addRegisters uses. Any other index leaves the list as it is.
void DataLogSettingsPage::classifyChanged(int n, int index)
{
    const Log &log = logs[size_t(n - 1)];
    if (index == 0 || index == 1) {
        log.choose->clear();
        for (int code : classCodes(index))
            log.choose->addItem(title(code));
    }
    log.choose->setCurrentRow(0);
}

// Refuses the whole selection when the list would then hold more than MaxItems items. Each
// selected row becomes "code: title" by its position in the current class, and a row whose text an
// item already contains is skipped. New items carry no read pair, so listWords writes each one as
// the code and the code plus one.
void DataLogSettingsPage::addRegisters(int n)
{
    const Log &log = logs[size_t(n - 1)];
    const QList<QListWidgetItem *> selected = log.choose->selectedItems();
    if ((selected.size() + log.all->count()) * 2 > 2 * MaxItems) {
        QMessageBox::about(
            nullptr, text(QT_TRANSLATE_NOOP("DataLogSettings", "Error")),
            n == 2 ? text(QT_TRANSLATE_NOOP("DataLogSettings",
                                            "The number of registers is outof range!"))
                   : text(QT_TRANSLATE_NOOP("DataLogSettings",
                                            "The number of registers is out of range!")));
    } else {
        // Without a class the rows name no register: nothing is added.
        const QList<int> codes = classCodes(log.classify->currentIndex());
        for (const QListWidgetItem *item : selected) {
            const int row = log.choose->row(item);
            if (row < 0 || row >= codes.size())
                continue;
            const QString itemText =
                toHexField(codes.at(row), 4) + QStringLiteral(": ") + item->text();
            if (log.all->findItems(itemText, Qt::MatchContains).isEmpty())
                log.all->addItem(itemText);
        }
    }
    updateRegisterCountLabels();
    updateButtonState();
}

void DataLogSettingsPage::deleteRegisters(int n)
{
    const Log &log = logs[size_t(n - 1)];
    // Deleting a QListWidgetItem also takes it out of its list.
    qDeleteAll(log.all->selectedItems());
    updateRegisterCountLabels();
    updateButtonState();
}

void DataLogSettingsPage::deleteAllRegisters(int n)
{
    logs[size_t(n - 1)].all->clear();
    updateRegisterCountLabels();
    updateButtonState();
}

// Counts words, two per item, so 10 items show 20 used and ListSlots − 20 remaining.
void DataLogSettingsPage::updateRegisterCountLabels()
{
    for (const Log &log : logs) {
        const int used = 2 * log.all->count();
        log.used->setText(QString::number(used));
        log.remain->setText(QString::number(ListSlots - used));
    }
}

// Built in the same layout as snapshot[0], so update can spot a sector change by comparing texts.
QString DataLogSettingsPage::sectorWords() const
{
    QString words;
    for (const Log &log : logs)
        words += wordToQueryBytes(quint32(log.sector->value()));
    return words;
}

// Packs the form back into the ten words in the order decodeSettings reads them. The values stay
// int, so an empty mode box gives -1 and a year before 2000 gives a negative word. Example: a
// daily time of 12:30 gives 12 × 256 + 30 = 3102.
std::array<int, 10> DataLogSettingsPage::formSettingsWords(int n) const
{
    const Log &log = logs[size_t(n - 1)];
    const QDate start = log.startDate->date();
    const QDate end = log.endDate->date();
    const QTime startTime = log.startTime->time();
    const QTime endTime = log.endTime->time();
    const QTime specify = log.specify->time();
    return {log.enable->isChecked() ? 1 : 0,
            log.mode->currentIndex(),
            log.interval->value(),
            (start.year() - 2000) * 256 + start.month(),
            start.day() * 256 + startTime.hour(),
            startTime.minute() * 256,
            (end.year() - 2000) * 256 + end.month(),
            end.day() * 256 + endTime.hour(),
            endTime.minute() * 256,
            specify.hour() * 256 + specify.minute()};
}

// For each word, the meter's raw word is sent when the form still shows exactly what it showed
// after the last read; otherwise the form's value is cut to 16 bits. When this log has not been
// read yet, every word comes from the form.
QString DataLogSettingsPage::settingsWords(int n) const
{
    const std::array<int, 10> words = formSettingsWords(n);
    const std::optional<ReadSettings> &read = readSettings[size_t(n - 1)];
    QString text;
    for (size_t i = 0; i < words.size(); ++i) {
        const bool asRead = read && words[i] == read->shown[i];
        text += wordToQueryBytes(asRead ? read->words[i] : quint16(words[i]));
    }
    return text;
}

// payload: the 118 words as written (count, code pairs, 0xFFFF); else the comparison text
// (count, one code per item).
QString DataLogSettingsPage::listWords(int n, bool payload) const
{
    const QListWidget *list = logs[size_t(n - 1)].all;
    // Both forms start with a count of twice the item count, whatever count the meter last sent.
    QString text = wordToQueryBytes(quint32(2 * list->count()));
    int words = 1;
    for (int i = 0; i < list->count(); ++i) {
        // A pair read from the meter goes back as it came; a register of the catalogue is
        // written as its code and the next.
        const QListWidgetItem *item = list->item(i);
        // An item with no read pair and no parsable code becomes the pair 0, 1. listProblems stops
        // update before such a list is written.
        const int code = registerCode(item->text()).value_or(0);
        const auto pair = pairAsRead(item).value_or(std::pair{quint16(code), quint16(code + 1)});
        text += wordToQueryBytes(pair.first);
        ++words;
        if (payload) {
            text += wordToQueryBytes(pair.second);
            ++words;
        }
    }
    // Pads the payload with FreeSlot words up to the full 118: 3 items give 1 + 6 words and then
    // 111 free-slot words.
    for (; payload && words < ListWordCount; ++words)
        text += wordToQueryBytes(FreeSlot);
    return text;
}

// Collects every reason the form cannot be written. The break keeps it to at most one bad-item
// message per log.
QStringList DataLogSettingsPage::listProblems() const
{
    QStringList problems;
    for (int n = 1; n <= Logs; ++n) {
        const QListWidget *list = logs[size_t(n - 1)].all;
        if (list->count() > MaxItems)
            problems << text(QT_TRANSLATE_NOOP("DataLogSettings",
                                               "Data log %1 holds more than %2 registers."))
                            .arg(n)
                            .arg(MaxItems);
        // What came from the meter goes back as it was read; anything else must be a register
        // of the catalogue.
        for (int i = 0; i < list->count(); ++i) {
            const std::optional<int> code = registerCode(list->item(i)->text());
            if (!pairAsRead(list->item(i)) && !(code && catalogued(*code))) {
                problems << text(QT_TRANSLATE_NOOP("DataLogSettings",
                                                   "Data log %1 holds \"%2\", which is no "
                                                   "register."))
                                .arg(n)
                                .arg(list->item(i)->text());
                break;
            }
        }
        // A mode word the meter sent beyond the three modes leaves the box without one, and goes
        // back as read; a box emptied otherwise (a settings file's mode) names no mode.
        const std::optional<ReadSettings> &read = readSettings[size_t(n - 1)];
        const bool modeAsRead = read && read->shown[1] < 0;
        if (logs[size_t(n - 1)].mode->currentIndex() < 0 && !modeAsRead)
            problems << text(QT_TRANSLATE_NOOP("DataLogSettings",
                                               "Choose a logging mode for data log %1."))
                            .arg(n);
    }
    return problems;
}

// The checks run in order: all blocks read, one general confirmation, the list problems, then a
// separate confirmation for a sector change and for each changed log. Declining a later question
// returns at once, and writes already queued for the sectors or earlier logs stay queued. Each
// write is followed by a read of the same block, whose answer refreshes the form and its snapshot.
void DataLogSettingsPage::update()
{
    if (blocksRead != allBlocks)
        return;
    if (!askYes(text(QT_TRANSLATE_NOOP("DataLogSettings", "Update Device")),
                text(QT_TRANSLATE_NOOP(
                    "DataLogSettings",
                    "Are you sure you want to send these parameters to the device?"))))
        return;
    // A list that does not fit the meter's block is never written.
    const QStringList problems = listProblems();
    if (!problems.isEmpty()) {
        QMessageBox::about(nullptr, text(QT_TRANSLATE_NOOP("DataLogSettings", "Error")),
                           problems.join(QLatin1Char('\n')));
        return;
    }
    const QString address = addressField();
    const auto &snapshot = dataLogSettingsSnapshots();
    const QString sectors = sectorWords();
    const std::shared_ptr<WriteReport> report = newWriteReport();
    if (sectors != snapshot[0]) {
        if (!askYes(text(QT_TRANSLATE_NOOP("DataLogSettings", "Set Sector")),
                    text(QT_TRANSLATE_NOOP("DataLogSettings",
                                           "This operation will clear all data logs. Are you "
                                           "sure you want to continue?"))))
            return;
        queueTrackedWrite(
            report, text(QT_TRANSLATE_NOOP("DataLogSettings", "Sectors of Data Log 1, 2 and 3")),
            address + write(SectorBlock, 3) + sectors);
        oneShotQueries << address + read(SectorBlock, 3);
    }
    static const char *const titles[] = {QT_TRANSLATE_NOOP("DataLogSettings", "Set Data Log 1"),
                                         QT_TRANSLATE_NOOP("DataLogSettings", "Set Data Log 2"),
                                         QT_TRANSLATE_NOOP("DataLogSettings", "Set Data Log 3")};
    static const char *const questions[] = {
        QT_TRANSLATE_NOOP("DataLogSettings", "This operation will clear data log 1. Are you "
                                             "sure you want to continue?"),
        QT_TRANSLATE_NOOP("DataLogSettings", "This operation will clear data log 2. Are you "
                                             "sure you want to continue?"),
        QT_TRANSLATE_NOOP("DataLogSettings", "This operation will clear data log 3. Are you "
                                             "sure you want to continue?")};
    // What the writes of each log carry, as the form calls it.
    static const char *const settingsNames[] = {
        QT_TRANSLATE_NOOP("DataLogSettings", "Enabled and Time Setting of Data Log 1"),
        QT_TRANSLATE_NOOP("DataLogSettings", "Enabled and Time Setting of Data Log 2"),
        QT_TRANSLATE_NOOP("DataLogSettings", "Enabled and Time Setting of Data Log 3")};
    static const char *const listNames[] = {
        QT_TRANSLATE_NOOP("DataLogSettings", "Registers of Data Log 1"),
        QT_TRANSLATE_NOOP("DataLogSettings", "Registers of Data Log 2"),
        QT_TRANSLATE_NOOP("DataLogSettings", "Registers of Data Log 3")};
    for (int n = 1; n <= Logs; ++n) {
        const QString settings = settingsWords(n);
        // The enable flag counts: switching a log on or off is a change.
        if (settings == snapshot[size_t(n)] && listWords(n, false) == snapshot[size_t(Logs + n)])
            continue;
        if (!askYes(text(titles[n - 1]), text(questions[n - 1])))
            return;
        queueTrackedWrite(report, text(settingsNames[n - 1]),
                          address + write(settingsBlock(n), SettingsWordCount) + settings);
        oneShotQueries << address + read(settingsBlock(n), SettingsWordCount);
        queueTrackedWrite(report, text(listNames[n - 1]),
                          address + write(listBlock(n), ListWordCount) + listWords(n, true));
        oneShotQueries << address + read(listBlock(n), ListWordCount);
    }
}

// Stores the form as shown, label texts included, with each list as its item texts joined by
// commas, such as "0800: Frequency,0802: Volts 1N". An empty result means the write succeeded.
QString DataLogSettingsPage::writeSettingsFile(const QString &path) const
{
    SettingValues values;
    for (int n = 1; n <= Logs; ++n) {
        const Log &log = logs[size_t(n - 1)];
        QStringList items;
        for (int i = 0; i < log.all->count(); ++i)
            items << log.all->item(i)->text();
        values << qMakePair(keyOf(n, "Classify"), QVariant(log.classify->currentIndex()))
               << qMakePair(keyOf(n, "Enable"), QVariant(log.enable->isChecked()))
               << qMakePair(keyOf(n, "Sector"), QVariant(log.sector->value()))
               << qMakePair(keyOf(n, "MaxNum"), QVariant(log.maxNum->text()))
               << qMakePair(keyOf(n, "RegisterUsed"), QVariant(log.used->text()))
               << qMakePair(keyOf(n, "RegisterRemain"), QVariant(log.remain->text()))
               << qMakePair(keyOf(n, "Mode"), QVariant(log.mode->currentIndex()))
               << qMakePair(keyOf(n, "Interval"), QVariant(log.interval->value()))
               << qMakePair(keyOf(n, "StartDate"),
                            QVariant(log.startDate->date().toString(QStringLiteral("yyyy-MM-dd"))))
               << qMakePair(keyOf(n, "StartTime"),
                            QVariant(log.startTime->time().toString(QStringLiteral("hh:mm:ss"))))
               << qMakePair(keyOf(n, "EndDate"),
                            QVariant(log.endDate->date().toString(QStringLiteral("yyyy-MM-dd"))))
               << qMakePair(keyOf(n, "EndTime"),
                            QVariant(log.endTime->time().toString(QStringLiteral("hh:mm:ss"))))
               << qMakePair(keyOf(n, "SpecifyTime"),
                            QVariant(log.specify->time().toString(QStringLiteral("hh:mm:ss"))))
               << qMakePair(keyOf(n, "ListCount"), QVariant(int(items.size())))
               << qMakePair(keyOf(n, "List"), QVariant(items.join(QLatin1Char(','))));
    }
    return SettingsFile::writeGroup(path, settingsGroup, values);
}

// Returns an empty text on success or the reason on failure. When given, missing receives how many
// of the 14 keys per log were absent.
QString DataLogSettingsPage::readSettingsFile(const QString &path, int *missing)
{
    QString error;
    const std::optional<QVariantHash> group = SettingsFile::readGroup(path, settingsGroup, &error);
    if (!group)
        return error;
    const auto value = [&group](int n, const char *name, const QVariant &fallback) {
        return group->value(keyOf(n, name), fallback);
    };
    // Check everything before a widget changes: a list the meter cannot take, or sectors that
    // cannot stand together, refuse the whole file.
    std::array<QStringList, 3> lists;
    std::array<int, 3> sectors{};
    std::array<int, 3> classIndexes{};
    for (int n = 1; n <= Logs; ++n) {
        const QString joined = value(n, "List", QString()).toString();
        const QStringList parts = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
        if (parts.size() > MaxItems)
            return text(QT_TRANSLATE_NOOP("DataLogSettings",
                                          "Data log %1 holds more than %2 registers."))
                .arg(n)
                .arg(MaxItems);
        // Only the registers the catalogue builds: a file is no way to write other words.
        for (const QString &part : parts) {
            const std::optional<int> code = registerCode(part);
            if (!code || !catalogued(*code))
                return text(QT_TRANSLATE_NOOP("DataLogSettings",
                                              "Data log %1 holds \"%2\", which is no register."))
                    .arg(n)
                    .arg(part);
            // The item text is rebuilt from the code, so only the code of each file entry counts,
            // and the item gets no read pair.
            lists[size_t(n - 1)] << itemText(*code);
        }
        sectors[size_t(n - 1)] = SettingsFile::toNumber(value(n, "Sector", 0));
        // A class the box does not have would leave the choose list naming no register: only a
        // whole 0 or 1 names one.
        const QString classText = value(n, "Classify", 0).toString().trimmed();
        bool whole = false;
        const int classIndex = classText.toInt(&whole);
        // Text that is no whole number, such as "1x", is refused, and so is a whole number such as
        // 2 that has no class codes.
        if (!whole || classCodes(classIndex).isEmpty())
            return text(QT_TRANSLATE_NOOP("DataLogSettings",
                                          "Data log %1 names no register class (%2)."))
                .arg(n)
                .arg(classText);
        classIndexes[size_t(n - 1)] = classIndex;
    }
    if (!sectorsFit(sectors[0], sectors[1], sectors[2]))
        return text(QT_TRANSLATE_NOOP("DataLogSettings",
                                      "The sum of three sectors should be less than %1!"))
            .arg(MaxSectors);

    for (int n = 1; n <= Logs; ++n) {
        const Log &log = logs[size_t(n - 1)];
        // Setting the class fires classifyChanged, which refills the choose list. A mode number
        // outside the box's items leaves the box empty, and listProblems reports that before any
        // write.
        log.classify->setCurrentIndex(classIndexes[size_t(n - 1)]);
        log.enable->setChecked(SettingsFile::toFlag(value(n, "Enable", false)));
        log.mode->setCurrentIndex(SettingsFile::toNumber(value(n, "Mode", 0)));
        log.interval->setValue(SettingsFile::toNumber(value(n, "Interval", 1)));
        const auto date = [&](const char *name) {
            return QDate::fromString(value(n, name, QStringLiteral("2000-01-01")).toString(),
                                     QStringLiteral("yyyy-MM-dd"));
        };
        const auto time = [&](const char *name) {
            return QTime::fromString(value(n, name, QStringLiteral("00:00:00")).toString(),
                                     QStringLiteral("hh:mm:ss"));
        };
        // A value that does not parse leaves the edit's current value.
        if (date("StartDate").isValid())
            log.startDate->setDate(date("StartDate"));
        if (time("StartTime").isValid())
            log.startTime->setTime(time("StartTime"));
        if (date("EndDate").isValid())
            log.endDate->setDate(date("EndDate"));
        if (time("EndTime").isValid())
            log.endTime->setTime(time("EndTime"));
        if (time("SpecifyTime").isValid())
            log.specify->setTime(time("SpecifyTime"));
        log.all->clear();
        log.all->addItems(lists[size_t(n - 1)]);
    }
    // Sectors are set after the lists, so the maximum records are computed with the new register
    // counts.
    setSectors(sectors[0], sectors[1], sectors[2]);
    for (int n = 1; n <= Logs; ++n) {
        const Log &log = logs[size_t(n - 1)];
        // The file's label texts then replace what setSectors just computed; a missing key leaves
        // the label empty.
        log.maxNum->setText(value(n, "MaxNum", QString()).toString());
        log.used->setText(value(n, "RegisterUsed", QString()).toString());
        log.remain->setText(value(n, "RegisterRemain", QString()).toString());
    }
    if (missing) {
        static const char *const read[] = {
            "List",        "Sector",    "Classify",     "Enable",        "Mode",
            "Interval",    "StartDate", "StartTime",    "EndDate",       "EndTime",
            "SpecifyTime", "MaxNum",    "RegisterUsed", "RegisterRemain"};
        *missing = 0;
        // Counts absent keys over all three logs, so a file that lacks only "MaxNum" for every log
        // gives 3.
        for (int n = 1; n <= Logs; ++n) {
            for (const char *name : read)
                *missing += group->contains(keyOf(n, name)) ? 0 : 1;
        }
    }
    return {};
}

void DataLogSettingsPage::save()
{
    const QString path = SettingsFile::askSavePath(this);
    // An empty path is taken as no choice, and nothing is written.
    if (path.isEmpty())
        return;
    const QString error = writeSettingsFile(path);
    if (!error.isEmpty())
        SettingsFile::reportFailure(text(QT_TRANSLATE_NOOP("DataLogSettings", "Save Failed")),
                                    error);
}

void DataLogSettingsPage::load()
{
    const QString path = SettingsFile::askLoadPath(this);
    if (path.isEmpty())
        return;
    int missing = 0;
    const QString error = readSettingsFile(path, &missing);
    // A failure leaves the count of missing keys unreported. On success reportMissing gets the
    // count, even when it is 0.
    if (!error.isEmpty())
        SettingsFile::reportFailure(text(QT_TRANSLATE_NOOP("DataLogSettings", "Load Failed")),
                                    error);
    else
        SettingsFile::reportMissing(missing);
}
