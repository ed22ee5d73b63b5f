/*
 * The time-of-use page reads the meter's time-of-use blocks into a form and writes the form back.
 * On a new connection it queues reads of the seal registers, the error flags and the seven written
 * blocks. handleF03Response matches each answer by start and count, fills the widgets, and records
 * the parameter words in parametersRead and the raw row blocks in rowsRead. Update is enabled only
 * once every block and the seal state are known. updateDevice then encodes the form into seven
 * word lists in writtenBlocks order, where unused rows and words no widget shows go back as read,
 * and queues tracked writes followed by fresh reads. Save and load go through a SettingsForm built
 * from the settingKeys table.
 */
#include "tousettingspage.h"

#include "comm.h"
#include "writereport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

using namespace TouBlocks;

namespace {

constexpr int errorBoxDelayMs = 100; // the box opens from the event loop, not the callback

// No is the default button, so the answer counts as yes only when Yes is chosen.
bool askYes(const QString &title, const QString &text)
{
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void refuse(const QString &text)
{
    QMessageBox::warning(nullptr, QCoreApplication::translate("TOUSettings", "Update Device"), text,
                         QMessageBox::Ok);
}

// Weekend boxes from Sunday (bit 0) to Saturday (bit 6).
const char *const weekdayBoxes[7] = {"SunCheckBox", "MonCheckBox", "TueCheckBox", "WedCheckBox",
                                     "ThuCheckBox", "FriCheckBox", "SatCheckBox"};

// Row numbers arrive counted from 1, as encodeTable passes them.
QString seasonRowName(int row)
{
    return QCoreApplication::translate("TOUSettings", "Season %1").arg(row);
}

QString holidayRowName(int row)
{
    return QCoreApplication::translate("TOUSettings", "Holiday %1").arg(row);
}

// Appends the words of the edits' rows to words, the first inUse from their texts and the
// others as read (see encodeRows); false, after naming the first row that does not parse
// (rowName gets its number from 1), when one does not.
bool encodeTable(const QList<QLineEdit *> &edits, RowKind kind,
                 const std::function<QString(int)> &rowName, int inUse,
                 std::span<const quint16> read, QList<quint16> &words)
{
    // texts[r] belongs to edits[r], so badRow indexes both lists.
    QStringList texts;
    for (const QLineEdit *edit : edits)
        texts.append(edit->text());
    const EncodedRows rows = encodeRows(kind, texts, inUse, read);
    // words grows only on success. After a failure, blockWords discards everything built so far.
    if (rows.badRow < 0) {
        words += rows.words;
        return true;
    }
    const QString form = kind == RowKind::Segment
                             ? QCoreApplication::translate(
                                   "TOUSettings", "HH:MM,T: three whole numbers, each 0-65535")
                             : QCoreApplication::translate(
                                   "TOUSettings", "MM-DD,S: three whole numbers, each 0-65535");
    // badRow is 0-based, so a bad first row is reported as "Season 1". The message quotes the text
    // as typed.
    refuse(QCoreApplication::translate("TOUSettings",
                                       "%1: \"%2\" is not a valid setting (%3); nothing was sent.")
               .arg(rowName(rows.badRow + 1), texts.at(rows.badRow), form));
    return false;
}

QByteArray scheduleEditName(int schedule, int segment)
{
    // Schedule 3, segment 12 gives "TOUSch312LineEdit". bindForm and settingKeys both use this
    // name, so it must match the form.
    return "TOUSch" + QByteArray::number(schedule) + QByteArray::number(segment) + "LineEdit";
}

// Element k (from 1) is on when k <= count; every element when count reaches the family's
// size. The count is the one the spin box shows, so a word beyond the range switches on the
// whole family instead of leaving its last element off.
template <class Switch> void switchFamily(int size, int count, Switch &&apply)
{
    // With size 14 and count 3, elements 0 to 2 are on and 3 to 13 are off. A count of 0 switches
    // them all off, and 20 switches all 14 on.
    for (int k = 1; k <= size; ++k)
        apply(k - 1, k <= count);
}

} // namespace

// Static, so every page instance shares it. It holds the last flags read, which errorMessageBox
// reads after its delay.
std::array<quint16, 2> TouSettingsPage::meterErrorFlags{0, 0};

struct TouSettingsPage::Widgets
{
    QSpinBox *seasonSpin, *scheduleSpin, *segmentSpin, *tariffSpin, *holidaySpin;
    QSpinBox *billingDay, *billingHour;
    QCheckBox *enableTou;
    std::array<QCheckBox *, 7> weekend;
    QComboBox *weekendSchedule, *fixedTariff;
    QRadioButton *byClock, *fixed;
    QLabel *currentTariff;
    QPushButton *update, *restore;
    QList<QLineEdit *> seasons, holidays;
    // schedules[s] holds the 14 segment edits of schedule s + 1. scheduleBoxes[s] is the group box
    // that scheduleCountChanged hides or shows.
    std::array<QList<QLineEdit *>, scheduleCount> schedules;
    std::array<QGroupBox *, scheduleCount> scheduleBoxes;
    QList<QWidget *> parameterWidgets; // every widget that shows a parameter word
};

// The table holds raw pointers into the names. A std::deque keeps existing elements in place as
// emplace_back adds more, so the pointers stay valid.
std::span<const SettingKey> TouSettingsPage::settingKeys()
{
    // Names built once and kept for the whole run: the table points into them.
    static std::deque<QByteArray> names;
    // The lambda runs once, on the first call. Every later call returns the same table.
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> table;
        auto keep = [](const QByteArray &text) { return names.emplace_back(text).constData(); };
        // Each entry gives the stored key, its kind, the object name of the widget it fills, and
        // the default text.
        table.insert(table.end(),
                     {{"EnableTOU", SettingKind::Flag, "enableTOUCheckBox", "false"},
                      {"CurTarClock", SettingKind::Flag, "curTarClockRadioButton", "false"},
                      {"curtarFixed", SettingKind::Flag, "curtarFixedRadioButton", "false"},
                      {"curTarFixedValue", SettingKind::Index, "curTarFixedComboBox", "0"},
                      {"monthlyBillDate", SettingKind::Number, "monthlyBillDateSpinBox", "1"},
                      {"monthlyBillTime", SettingKind::Number, "monthlyBillTimeSpinBox", "1"},
                      {"daySchScheduleNum", SettingKind::Number, "daySchSchNumSpinBox", "8"},
                      {"daySchSegmentNum", SettingKind::Number, "daySchSegNumSpinBox", "14"},
                      {"daySchTarNum", SettingKind::Number, "daySchTarNumSpinBox", "1"}});
        // Keys run "TOUSchedule1-1" to "TOUSchedule8-14", each naming the edit that
        // scheduleEditName builds for bindForm.
        for (int s = 1; s <= scheduleCount; ++s) {
            for (int n = 1; n <= segmentRows; ++n)
                table.push_back(
                    {keep("TOUSchedule" + QByteArray::number(s) + '-' + QByteArray::number(n)),
                     SettingKind::Text, keep(scheduleEditName(s, n)), ""});
        }
        table.push_back({"HolidayNum", SettingKind::Number, "holidayNumSpinBox", "30"});
        for (int k = 1; k <= holidayRows; ++k)
            table.push_back({keep("HolidaySet" + QByteArray::number(k)), SettingKind::Text,
                             keep("holidaySet" + QByteArray::number(k) + "LineEdit"), ""});
        table.push_back({"WeekendSchedule", SettingKind::Index, "weekendSchComboBox", "0"});
        table.insert(table.end(),
                     {{"WeekendSetMonday", SettingKind::Flag, "MonCheckBox", "false"},
                      {"WeekendSetTuesday", SettingKind::Flag, "TueCheckBox", "false"},
                      {"WeekendSetWednesday", SettingKind::Flag, "WedCheckBox", "false"},
                      {"WeekendSetThursday", SettingKind::Flag, "ThuCheckBox", "false"},
                      {"WeekendSetFriday", SettingKind::Flag, "FriCheckBox", "false"},
                      {"WeekendSetSaturday", SettingKind::Flag, "SatCheckBox", "false"},
                      {"WeekendSetSunday", SettingKind::Flag, "SunCheckBox", "false"}});
        table.push_back({"SeasonNum", SettingKind::Number, "seasonNumSpinBox", "14"});
        for (int k = 1; k <= seasonRows; ++k)
            table.push_back({keep("SeasonSet" + QByteArray::number(k)), SettingKind::Text,
                             keep("seasonSet" + QByteArray::number(k) + "LineEdit"), ""});
        return table;
    }();
    return keys;
}

TouSettingsPage::TouSettingsPage(const SealRegisters &sealRegisters, QWidget *parent)
    : MeterPage(parent), seal(sealRegisters)
{
}

TouSettingsPage::~TouSettingsPage() = default;

void TouSettingsPage::bindForm()
{
    // Widgets are found by object name. ui must exist before any slot runs, and each slot returns
    // early while it is null.
    FormBinding b(this);
    ui = std::make_unique<Widgets>();
    ui->seasonSpin = b.get<QSpinBox>("seasonNumSpinBox");
    ui->scheduleSpin = b.get<QSpinBox>("daySchSchNumSpinBox");
    ui->segmentSpin = b.get<QSpinBox>("daySchSegNumSpinBox");
    ui->tariffSpin = b.get<QSpinBox>("daySchTarNumSpinBox");
    ui->holidaySpin = b.get<QSpinBox>("holidayNumSpinBox");
    ui->billingDay = b.get<QSpinBox>("monthlyBillDateSpinBox");
    ui->billingHour = b.get<QSpinBox>("monthlyBillTimeSpinBox");
    ui->enableTou = b.get<QCheckBox>("enableTOUCheckBox");
    // weekend[0] is Sunday, matching bit 0 in weekendWord and weekendChecked.
    for (int day = 0; day < 7; ++day)
        ui->weekend[day] = b.get<QCheckBox>(weekdayBoxes[day]);
    ui->weekendSchedule = b.get<QComboBox>("weekendSchComboBox");
    ui->fixedTariff = b.get<QComboBox>("curTarFixedComboBox");
    ui->byClock = b.get<QRadioButton>("curTarClockRadioButton");
    ui->fixed = b.get<QRadioButton>("curtarFixedRadioButton");
    ui->currentTariff = b.get<QLabel>("currentTariffLabel");
    ui->update = b.get<QPushButton>("updateButton");
    ui->restore = b.get<QPushButton>("restoreButton");
    for (int k = 1; k <= seasonRows; ++k)
        ui->seasons.append(b.get<QLineEdit>("seasonSet" + QByteArray::number(k) + "LineEdit"));
    for (int k = 1; k <= holidayRows; ++k)
        ui->holidays.append(b.get<QLineEdit>("holidaySet" + QByteArray::number(k) + "LineEdit"));
    for (int s = 1; s <= scheduleCount; ++s) {
        ui->scheduleBoxes[s - 1] = b.get<QGroupBox>("TOUSch" + QByteArray::number(s) + "GroupBox");
        for (int n = 1; n <= segmentRows; ++n)
            ui->schedules[s - 1].append(b.get<QLineEdit>(scheduleEditName(s, n)));
    }
    // The order of this list is the order in which parametersRead.note receives the widgets that
    // show parameter words.
    ui->parameterWidgets = {ui->seasonSpin, ui->scheduleSpin,    ui->segmentSpin,
                            ui->tariffSpin, ui->weekendSchedule, ui->holidaySpin,
                            ui->billingDay, ui->billingHour,     ui->enableTou,
                            ui->byClock,    ui->fixed,           ui->fixedTariff};
    ui->parameterWidgets.append(QList<QWidget *>(ui->weekend.begin(), ui->weekend.end()));
    auto *save = b.get<QPushButton>("saveButton");
    auto *load = b.get<QPushButton>("loadButton");
    // Built from the same binding before recordBinding takes it, so the settings table refers to
    // the widgets found here.
    settings = std::make_unique<SettingsForm>(settingsGroup(), settingKeys(), b);
    recordBinding(b);

    connect(ui->seasonSpin, &QSpinBox::valueChanged, this, &TouSettingsPage::seasonCountChanged);
    connect(ui->scheduleSpin, &QSpinBox::valueChanged, this,
            &TouSettingsPage::scheduleCountChanged);
    connect(ui->segmentSpin, &QSpinBox::valueChanged, this, &TouSettingsPage::segmentCountChanged);
    connect(ui->holidaySpin, &QSpinBox::valueChanged, this, &TouSettingsPage::holidayCountChanged);
    connect(ui->update, &QPushButton::clicked, this, &TouSettingsPage::updateDevice);
    connect(ui->restore, &QPushButton::clicked, this, &TouSettingsPage::restoreDefaults);
    connect(save, &QPushButton::clicked, this, &TouSettingsPage::saveSettings);
    connect(load, &QPushButton::clicked, this, &TouSettingsPage::loadSettings);
    // Clicks only: setting a radio button by code (an answer, a file) runs neither.
    connect(ui->fixed, &QRadioButton::clicked, this, &TouSettingsPage::fixedTariffClicked);
    connect(ui->byClock, &QRadioButton::clicked, this, &TouSettingsPage::clockTariffClicked);
    // Sets both buttons from the current state at once, instead of waiting for the first answer.
    updateButtonState();
}

bool TouSettingsPage::writesAllowed() const
{
    // Both flags come from the page's connection state. A pending disconnect blocks writes just as
    // a closed port does.
    return portConnected && !disconnectPending;
}

bool TouSettingsPage::restoreAllowed() const
{
    return writesAllowed() && seal.isKnown();
}

bool TouSettingsPage::updateAllowed() const
{
    // Update also needs every row block in rowsRead: seasons, the four schedule blocks and
    // holidays. The parameter block is tracked by parametersRead instead.
    if (!writesAllowed() || !parametersRead.isRead() || !seal.isKnown())
        return false;
    for (const Block &block : writtenBlocks()) {
        if (block.start != parameters.start && !rowsRead.contains(block.start))
            return false;
    }
    return true;
}

void TouSettingsPage::updateButtonState()
{
    // Can run before bindForm has created the widgets.
    if (!ui)
        return;
    // Before the blocks are read the form holds its start values, which must not reach the
    // meter. Restore writes nothing of the form, but like Update it waits for the seal answers.
    ui->update->setEnabled(updateAllowed());
    ui->restore->setEnabled(restoreAllowed());
}

void TouSettingsPage::sendInitialQuery()
{
    // A new connection may reach another meter.
    parametersRead.forget();
    // Clearing the recorded blocks disables Update until all blocks are read again from this
    // connection.
    rowsRead.clear();
    seal.forget();
    updateButtonState();
    const QString address = addressField();
    // Queued in this order: seal status, seal options, error flags, then the seven blocks in
    // writtenBlocks order.
    oneShotQueries.append(seal.statusRead());
    oneShotQueries.append(seal.optionsRead());
    oneShotQueries.append(address + readQuery(TouBlocks::errorFlags));
    for (const Block &block : writtenBlocks())
        oneShotQueries.append(address + readQuery(block));
}

void TouSettingsPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!ui || !words)
        return;
    // Seal answers are claimed first. Any other answer whose start and count match no block
    // changes only the button state.
    if (seal.take(start, words, count)) {
        updateButtonState();
        return;
    }
    if (start == TouBlocks::errorFlags.start && count == TouBlocks::errorFlags.count) {
        // Stored before the timer starts, so the box shows the flags from the latest read.
        meterErrorFlags = {words[0], words[1]};
        // The box is scheduled only for nonzero flags. If only bits 8 to 15 are set, errorText is
        // empty and the box stays closed.
        if (words[0] != 0 || words[1] != 0)
            QTimer::singleShot(errorBoxDelayMs, this, &TouSettingsPage::errorMessageBox);
    } else if (start == parameters.start && count == parameters.count) {
        decodeParameters(words);
    } else if (start == seasons.start && count == seasons.count) {
        // The raw words are kept so encodeRows can write back the rows the meter does not use.
        rowsRead.insert(start, QList<quint16>(words, words + count));
        decodeRows(ui->seasons, RowKind::Date, words);
    } else if (start == holidays.start && count == holidays.count) {
        rowsRead.insert(start, QList<quint16>(words, words + count));
        decodeRows(ui->holidays, RowKind::Date, words);
    } else {
        for (int b = 0; b < int(schedules.size()); ++b) {
            if (start != schedules[b].start || count != schedules[b].count)
                continue;
            rowsRead.insert(start, QList<quint16>(words, words + count));
            // Schedule block b holds schedules 2b + 1 and 2b + 2. Their 28 edits read the block's
            // 84 words, 3 per edit. For example, b = 1 at 0x049E fills schedules 3 and 4.
            decodeRows(ui->schedules[2 * b] + ui->schedules[2 * b + 1], RowKind::Segment, words);
        }
    }
    updateButtonState();
}

void TouSettingsPage::decodeParameters(const quint16 *w)
{
    // Each count slot runs with the count its spin box shows after the box has brought the
    // word into its range (the box's own signal may already have run it).
    ui->seasonSpin->setValue(w[SeasonCount]);
    seasonCountChanged(ui->seasonSpin->value());
    ui->scheduleSpin->setValue(w[ScheduleCount]);
    scheduleCountChanged(ui->scheduleSpin->value());
    ui->segmentSpin->setValue(w[SegmentCount]);
    segmentCountChanged(ui->segmentSpin->value());
    ui->tariffSpin->setValue(w[TariffCount]);
    const std::array<bool, 7> checked = weekendChecked(w[WeekendDays]);
    for (int day = 0; day < 7; ++day)
        ui->weekend[day]->setChecked(checked[day]);
    // Word 1 selects item 0. Word 0 gives index -1, which leaves no item selected, and
    // parameterWords then sends the read word back.
    ui->weekendSchedule->setCurrentIndex(int(w[WeekendSchedule]) - 1);
    ui->holidaySpin->setValue(w[HolidayCount]);
    holidayCountChanged(ui->holidaySpin->value());
    ui->billingDay->setValue(w[BillingDay]);
    ui->billingHour->setValue(w[BillingHour]);
    ui->enableTou->setChecked(w[TouEnabled] != 0);
    // 0 means by clock and 1 means fixed. Any other value leaves the radio buttons and the
    // fixed-tariff box as they were.
    if (w[TariffSource] == 0) {
        ui->byClock->setChecked(true);
        ui->fixedTariff->setEnabled(false);
    } else if (w[TariffSource] == 1) {
        ui->fixed->setChecked(true);
        ui->fixedTariff->setEnabled(true);
        ui->fixedTariff->setCurrentIndex(int(w[FixedTariff]) - 1);
    }
    // The label shows the fixed-tariff word whatever the tariff source is.
    ui->currentTariff->setText(QCoreApplication::translate("TOUSettings", "Tariff") +
                               QString::number(w[FixedTariff]));
    // Gives parametersRead the words as read along with the widgets that show them. parameterWords
    // consults it later.
    parametersRead.note(
        std::span<const quint16>(w, parameters.count),
        std::span<QWidget *const>(ui->parameterWidgets.constData(), ui->parameterWidgets.size()));
}

void TouSettingsPage::decodeRows(const QList<QLineEdit *> &edits, RowKind kind,
                                 const quint16 *words)
{
    // One row per edit, so words must hold 3 words for each edit.
    const QStringList texts = TouBlocks::rowTexts(kind, words, int(edits.size()));
    for (qsizetype r = 0; r < edits.size(); ++r)
        edits[r]->setText(texts[r]);
}

void TouSettingsPage::seasonCountChanged(int count)
{
    if (ui)
        switchFamily(seasonRows, count, [this](int i, bool on) { ui->seasons[i]->setEnabled(on); });
}

void TouSettingsPage::holidayCountChanged(int count)
{
    if (ui)
        switchFamily(holidayRows, count,
                     [this](int i, bool on) { ui->holidays[i]->setEnabled(on); });
}

void TouSettingsPage::segmentCountChanged(int count)
{
    if (!ui)
        return;
    // One segment count applies to all eight schedules alike.
    for (const QList<QLineEdit *> &schedule : std::as_const(ui->schedules))
        switchFamily(segmentRows, count,
                     [&schedule](int i, bool on) { schedule[i]->setEnabled(on); });
}

void TouSettingsPage::scheduleCountChanged(int count)
{
    // Schedules past the count are hidden rather than disabled.
    if (ui)
        switchFamily(scheduleCount, count,
                     [this](int i, bool on) { ui->scheduleBoxes[i]->setVisible(on); });
}

void TouSettingsPage::fixedTariffClicked()
{
    // Acts only when the click left the button checked.
    if (ui && ui->fixed->isChecked())
        ui->fixedTariff->setEnabled(true);
}

void TouSettingsPage::clockTariffClicked()
{
    if (ui && ui->byClock->isChecked())
        ui->fixedTariff->setEnabled(false);
}

// Called only from loadSettings, after the settings form exists, which bindForm creates after ui.
// If neither button is checked, the box keeps its state.
void TouSettingsPage::syncFixedTariffBox()
{
    if (ui->fixed->isChecked())
        ui->fixedTariff->setEnabled(true);
    else if (ui->byClock->isChecked())
        ui->fixedTariff->setEnabled(false);
}

void TouSettingsPage::errorMessageBox()
{
    // Reads the flags at the moment the timer fires, which may be later than the read that started
    // it.
    const QString text = TouBlocks::errorText(meterErrorFlags[0], meterErrorFlags[1]);
    if (!text.isEmpty())
        QMessageBox::information(nullptr, QCoreApplication::translate("TOUSettings", "Error"), text,
                                 QMessageBox::Ok);
}

bool TouSettingsPage::refusedUnderSeal() const
{
    // Returns true after showing the prompt, so both callers stop without queueing anything.
    if (!seal.refusesWrites())
        return false;
    QMessageBox::information(
        nullptr, QCoreApplication::translate("TOUSettings", "Prompt"),
        QCoreApplication::translate("TOUSettings", "TOU can't be set under seal status!"),
        QMessageBox::Ok);
    return true;
}

QList<quint16> TouSettingsPage::parameterWords() const
{
    // Builds the 12 parameter words in ParameterWord order: entry i is word i, so the list below
    // must keep that order. Each entry pairs the widgets that show the word with the form's value.
    // parametersRead.word receives the index, the widgets and the value, and its result is the
    // word sent.
    const Widgets &w = *ui;
    // A combo box without an item gives nothing: its word goes back as read.
    auto itemNumber = [](const QComboBox *combo) -> std::optional<quint16> {
        if (combo->currentIndex() < 0)
            return std::nullopt;
        return quint16(combo->currentIndex() + 1);
    };
    auto value = [](const QSpinBox *spin) { return quint16(spin->value()); };
    std::array<bool, 7> checked{};
    for (int day = 0; day < 7; ++day)
        checked[day] = w.weekend[day]->isChecked();
    // Bits 7 to 15 belong to no day: they stay as the meter holds them.
    const quint16 weekend =
        quint16((parametersRead.readWord(WeekendDays) & ~0x7Fu) | weekendWord(checked));
    const QList<QPair<QList<const QWidget *>, std::optional<quint16>>> shown = {
        {{w.seasonSpin}, value(w.seasonSpin)},
        {{w.scheduleSpin}, value(w.scheduleSpin)},
        {{w.segmentSpin}, value(w.segmentSpin)},
        {{w.tariffSpin}, value(w.tariffSpin)},
        {QList<const QWidget *>(w.weekend.begin(), w.weekend.end()), weekend},
        {{w.weekendSchedule}, itemNumber(w.weekendSchedule)},
        {{w.holidaySpin}, value(w.holidaySpin)},
        {{w.billingDay}, value(w.billingDay)},
        {{w.billingHour}, value(w.billingHour)},
        {{w.enableTou}, quint16(w.enableTou->isChecked() ? 1 : 0)},
        {{w.byClock, w.fixed}, quint16(w.fixed->isChecked() ? 1 : 0)},
        // The box shows the word read only when the tariff was read as fixed: once the fixed
        // tariff is chosen, the box counts.
        {{w.fixedTariff, w.fixed}, itemNumber(w.fixedTariff)},
    };
    QList<quint16> words;
    for (qsizetype i = 0; i < shown.size(); ++i)
        words.append(parametersRead.word(int(i), shown[i].first, shown[i].second));
    return words;
}

QList<QList<quint16>> TouSettingsPage::blockWords() const
{
    // Seven lists in writtenBlocks order, or none when any row fails to parse, in which case
    // encodeTable has already named that row. words is reused and cleared for each block.
    QList<QList<quint16>> blocks{parameterWords()};
    QList<quint16> words;
    const QList<quint16> seasonsRead = rowsRead.value(seasons.start);
    // Only the first value-of-the-spin-box rows are parsed. The rest are copied from the words
    // read.
    if (!encodeTable(ui->seasons, RowKind::Date, seasonRowName, ui->seasonSpin->value(),
                     seasonsRead, words))
        return {};
    blocks.append(words);
    for (int b = 0; b < int(schedules.size()); ++b) {
        words.clear();
        const QList<quint16> blockRead = rowsRead.value(schedules[b].start);
        for (int s = 2 * b; s < 2 * b + 2; ++s) {
            const auto rowName = [s](int row) {
                return QCoreApplication::translate("TOUSettings", "TOU Schedule #%1, segment %2")
                    .arg(s + 1)
                    .arg(row);
            };
            // A schedule beyond the schedule count has no row in use.
            const int inUse = s < ui->scheduleSpin->value() ? ui->segmentSpin->value() : 0;
            // The second schedule of a block starts at word 42, which is 14 rows of 3 words.
            const std::span<const quint16> read =
                blockRead.isEmpty() ? std::span<const quint16>()
                                    : std::span<const quint16>(blockRead).subspan(
                                          std::size_t((s - 2 * b) * segmentRows * rowWords),
                                          std::size_t(segmentRows * rowWords));
            if (!encodeTable(ui->schedules[s], RowKind::Segment, rowName, inUse, read, words))
                return {};
        }
        blocks.append(words);
    }
    words.clear();
    const QList<quint16> holidaysRead = rowsRead.value(holidays.start);
    if (!encodeTable(ui->holidays, RowKind::Date, holidayRowName, ui->holidaySpin->value(),
                     holidaysRead, words))
        return {};
    blocks.append(words);
    return blocks;
}

void TouSettingsPage::updateDevice()
{
    // The question comes first, and the state is checked again after it.
    if (!ui || !askYes(QCoreApplication::translate("TOUSettings", "Update Device"),
                       QCoreApplication::translate(
                           "TOUSettings",
                           "Are you sure you want to send these parameters to the device?")))
        return;
    // The connection may have gone while the question was open.
    if (!updateAllowed() || refusedUnderSeal())
        return;
    const QString address = addressField();
    const QList<QList<quint16>> data = blockWords();
    // Empty means a row failed to parse, and nothing has been queued.
    if (data.isEmpty())
        return;
    const QList<Block> blocks = writtenBlocks();
    const std::shared_ptr<WriteReport> report = newWriteReport();
    // blocks[i] and data[i] are both in writtenBlocks order, so each write carries its own block's
    // words.
    for (qsizetype i = 0; i < blocks.size(); ++i)
        queueTrackedWrite(report, QCoreApplication::translate("TOUSettings", blocks[i].name),
                          address + writeQuery(blocks[i].start, data[i]));
    // The error flags and all blocks are read again after the writes, so the form shows what the
    // meter kept and any errors it reports.
    oneShotQueries.append(address + readQuery(TouBlocks::errorFlags));
    for (const Block &block : blocks)
        oneShotQueries.append(address + readQuery(block));
}

void TouSettingsPage::restoreDefaults()
{
    if (!ui ||
        !askYes(QCoreApplication::translate("TOUSettings", "Restore to Default"),
                QCoreApplication::translate(
                    "TOUSettings", "Are you sure you want to restore TOU settings to default?")))
        return;
    if (!restoreAllowed() || refusedUnderSeal())
        return;
    const QString address = addressField();
    // Writes restoreValue to restoreRegister, then reads back the blocks. The error flags are not
    // queued here.
    queueTrackedWrite(newWriteReport(), QCoreApplication::translate("TOUSettings", restoreName),
                      address + writeQuery(restoreRegister, {restoreValue}));
    for (const Block &block : writtenBlocks())
        oneShotQueries.append(address + readQuery(block));
}

void TouSettingsPage::saveSettings()
{
    if (settings)
        settings->runSave(this);
}

void TouSettingsPage::loadSettings()
{
    if (!settings)
        return;
    // Loading sets radio buttons by code, which runs no click slot.
    settings->runLoad(this);
    // The radio buttons are set without their click slots: the fixed-tariff box follows them.
    syncFixedTariffBox();
}
