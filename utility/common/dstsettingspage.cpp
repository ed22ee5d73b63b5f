/*
 * Binds the 24 widgets of the DST form to the meter's block at 0x0350 through two tables: rows
 * gives each register's widget and encoding, and keys gives the settings-file entries.
 * sendInitialQuery queues reads of the block and of the seal registers. handleF03Response lets the
 * seal state take its answers first; otherwise it paints a whole block into the widgets and notes
 * it in blockRead. Update stays disabled until the block and the seal are known on this
 * connection; updateDevice then asks, checks the seal and queues a write built by formWords,
 * followed by a read-back. bindForm must run first; until then the response handler and the slots
 * return early.
 */
#include "dstsettingspage.h"

#include "comm.h"
#include "toublocks.h"
#include "writereport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

using E = DstSettingsPage::Encoding;

// Register order: entry i is register 0x0350 + i, so words[i] of a block answer and wordWidgets[i]
// belong to it. Entry 1 must stay the format combo box, because bindForm connects wordWidgets[1].
// IndexPlusOne maps word 3 to item 2, and item 2 back to word 3.
const DstSettingsPage::WordRow rows[DstSettingsPage::blockWords] = {
    {"DSTEnabledCheckBox", E::Checked},         {"DSTFormatComboBox", E::Index},
    {"format1SMonthComboBox", E::IndexPlusOne}, {"format1SDaySpinBox", E::Value},
    {"format1SHourSpinBox", E::Value},          {"format1SMinSpinBox", E::Value},
    {"format1SAdjustSpinBox", E::Value},        {"format1EMonthComboBox", E::IndexPlusOne},
    {"format1EDaySpinBox", E::Value},           {"format1EHourSpinBox", E::Value},
    {"format1EMinSpinBox", E::Value},           {"format1EAdjustSpinBox", E::Value},
    {"format2SMonthComboBox", E::IndexPlusOne}, {"format2SWeekComboBox", E::Index},
    {"format2SthComboBox", E::IndexPlusOne},    {"format2SHourSpinBox", E::Value},
    {"format2SMinSpinBox", E::Value},           {"format2SAdjustSpinBox", E::Value},
    {"format2EMonthComboBox", E::IndexPlusOne}, {"format2EWeekComboBox", E::Index},
    {"format2EthComboBox", E::IndexPlusOne},    {"format2EHourSpinBox", E::Value},
    {"format2EMinSpinBox", E::Value},           {"format2EAdjustSpinBox", E::Value},
};

// Settings-file entries with their defaults. The order differs from rows: the format comes before
// the enabled flag, and the "th" box comes before the week box. So an index into one table is not
// an index into the other.
const SettingKey keys[DstSettingsPage::blockWords] = {
    {"DSTFormat", SettingKind::Index, "DSTFormatComboBox", "0"},
    {"DSTEnabled", SettingKind::Flag, "DSTEnabledCheckBox", "false"},
    {"Format1SMonth", SettingKind::Index, "format1SMonthComboBox", "0"},
    {"Format1SDay", SettingKind::Number, "format1SDaySpinBox", "1"},
    {"Format1SHour", SettingKind::Number, "format1SHourSpinBox", "0"},
    {"Format1SMin", SettingKind::Number, "format1SMinSpinBox", "0"},
    {"Format1SAdjust", SettingKind::Number, "format1SAdjustSpinBox", "60"},
    {"Format1EMonth", SettingKind::Index, "format1EMonthComboBox", "0"},
    {"Format1EDay", SettingKind::Number, "format1EDaySpinBox", "1"},
    {"Format1EHour", SettingKind::Number, "format1EHourSpinBox", "0"},
    {"Format1EMin", SettingKind::Number, "format1EMinSpinBox", "0"},
    {"Format1EAdjust", SettingKind::Number, "format1EAdjustSpinBox", "60"},
    {"Format2SMonth", SettingKind::Index, "format2SMonthComboBox", "0"},
    {"Format2Sth", SettingKind::Index, "format2SthComboBox", "0"},
    {"Format2SWeek", SettingKind::Index, "format2SWeekComboBox", "0"},
    {"Format2SHour", SettingKind::Number, "format2SHourSpinBox", "0"},
    {"Format2SMin", SettingKind::Number, "format2SMinSpinBox", "0"},
    {"Format2SAdjust", SettingKind::Number, "format2SAdjustSpinBox", "60"},
    {"Format2EMonth", SettingKind::Index, "format2EMonthComboBox", "0"},
    {"Format2Eth", SettingKind::Index, "format2EthComboBox", "0"},
    {"Format2EWeek", SettingKind::Index, "format2EWeekComboBox", "0"},
    {"Format2EHour", SettingKind::Number, "format2EHourSpinBox", "0"},
    {"Format2EMin", SettingKind::Number, "format2EMinSpinBox", "0"},
    {"Format2EAdjust", SettingKind::Number, "format2EAdjustSpinBox", "60"},
};

// Fetches the row's widget with the type its encoding reads: a check box, a combo box for both
// index encodings, or a spin box. The final nullptr is reached only with a value outside the
// enumeration.
QWidget *bindWord(const DstSettingsPage::WordRow &row, FormBinding &binding)
{
    switch (row.encoding) {
    case E::Checked:
        return binding.get<QCheckBox>(row.widget);
    case E::Index:
    case E::IndexPlusOne:
        return binding.get<QComboBox>(row.widget);
    case E::Value:
        return binding.get<QSpinBox>(row.widget);
    }
    return nullptr;
}

// The word a widget gives; nothing for a combo box without an item.
std::optional<quint16> encodedWord(E encoding, const QWidget *widget)
{
    // Inverse of what handleF03Response sets: an IndexPlusOne box at item 4 gives 5, and a ticked
    // box gives 1 whatever nonzero word ticked it. Index -1 yields nothing, so blockRead.word gets
    // no encoding for that widget.
    switch (encoding) {
    case E::Checked:
        return quint16(static_cast<const QCheckBox *>(widget)->isChecked() ? 1 : 0);
    case E::Index:
    case E::IndexPlusOne: {
        const int index = static_cast<const QComboBox *>(widget)->currentIndex();
        if (index < 0)
            return std::nullopt;
        return quint16(encoding == E::Index ? index : index + 1);
    }
    case E::Value:
        return quint16(static_cast<const QSpinBox *>(widget)->value());
    }
    return std::nullopt;
}

} // namespace

// The span covers all 24 rows, in register order.
std::span<const DstSettingsPage::WordRow> DstSettingsPage::wordRows()
{
    return rows;
}

// The span covers all 24 keys, in the order of the keys table rather than register order.
std::span<const SettingKey> DstSettingsPage::settingKeys()
{
    return keys;
}

// Only seal is set up here; the widgets are bound later by bindForm, once the utility's form
// exists.
DstSettingsPage::DstSettingsPage(const SealRegisters &sealRegisters, QWidget *parent)
    : MeterPage(parent), seal(sealRegisters)
{
}

DstSettingsPage::~DstSettingsPage() = default;

void DstSettingsPage::bindForm()
{
    FormBinding binding(this);
    // Appended in rows order, so wordWidgets[i] matches register 0x0350 + i.
    for (const WordRow &row : rows)
        wordWidgets.append(bindWord(row, binding));
    format1Group = binding.get<QGroupBox>("format1GroupBox");
    format2Group = binding.get<QGroupBox>("format2GroupBox");
    updateButton = binding.get<QPushButton>("updateButton");
    auto *save = binding.get<QPushButton>("saveButton");
    auto *load = binding.get<QPushButton>("loadButton");
    settings = std::make_unique<SettingsForm>(settingsGroup(), settingKeys(), binding);
    recordBinding(binding);

    connect(updateButton, &QPushButton::clicked, this, &DstSettingsPage::updateDevice);
    connect(save, &QPushButton::clicked, this, &DstSettingsPage::saveSettings);
    connect(load, &QPushButton::clicked, this, &DstSettingsPage::loadSettings);
    // The format combo box is wordWidgets[1].
    connect(static_cast<QComboBox *>(wordWidgets[1]), &QComboBox::currentIndexChanged, this,
            &DstSettingsPage::formatChanged);
    // Sets Update from updateAllowed, which needs a block and the seal read on this connection.
    updateButtonState();
    // Enables the format 1 group and disables format 2, whatever the combo box shows, until a
    // block answer sets the format.
    formatChanged(0);
}

bool DstSettingsPage::writesAllowed() const
{
    return portConnected && !disconnectPending;
}

bool DstSettingsPage::updateAllowed() const
{
    return writesAllowed() && blockRead.isRead() && seal.isKnown();
}

void DstSettingsPage::updateButtonState()
{
    // Before the block answer the form holds its start values, which must not reach the meter;
    // before the seal answers the seal rule cannot be applied.
    if (updateButton)
        updateButton->setEnabled(updateAllowed());
}

// Built from the address field at the time of the call; updateDevice does not use it for its
// read-back, so that the read-back goes to the captured address.
QString DstSettingsPage::readQuery() const
{
    return addressField() + TouBlocks::readQuery({blockStart, blockWords});
}

void DstSettingsPage::sendInitialQuery()
{
    // A new connection may reach another meter.
    blockRead.forget();
    seal.forget();
    updateButtonState();
    // Three one-shot reads: the block, then the seal status and options. updateAllowed holds only
    // once all three have been answered.
    oneShotQueries.append(readQuery());
    oneShotQueries.append(seal.statusRead());
    oneShotQueries.append(seal.optionsRead());
}

// Seal answers are taken first and only refresh the button. Any other answer counts only when it
// is exactly the whole block, so a partial or shifted read near 0x0350 changes nothing.
void DstSettingsPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (wordWidgets.isEmpty() || !words)
        return;
    if (seal.take(start, words, count)) {
        updateButtonState();
        return;
    }
    if (start != blockStart || count != blockWords)
        return;
    // Word 0 in an IndexPlusOne box gives index -1, a combo box with no item. A word above a spin
    // box's range lands at its bound. Any nonzero word ticks the check box.
    for (int i = 0; i < blockWords; ++i) {
        QWidget *widget = wordWidgets[i];
        const int word = words[i];
        switch (rows[i].encoding) {
        case E::Checked:
            static_cast<QCheckBox *>(widget)->setChecked(word != 0);
            break;
        case E::Index:
            static_cast<QComboBox *>(widget)->setCurrentIndex(word);
            break;
        case E::IndexPlusOne:
            static_cast<QComboBox *>(widget)->setCurrentIndex(word - 1);
            break;
        case E::Value:
            static_cast<QSpinBox *>(widget)->setValue(word);
            break;
        }
    }
    // Noted after the widgets are set, so what they show now is what formWords later treats as
    // unchanged.
    blockRead.note(std::span<const quint16>(words, blockWords),
                   std::span<QWidget *const>(wordWidgets.constData(), wordWidgets.size()));
    updateButtonState();
}

// Builds the 24 words in register order. A missing widget gives 0; any other goes through
// blockRead.word with the widget's present encoding. Example: a month box moved from item 2 to
// item 5 gives 6, while an untouched box that got word 0 and shows no item gives the word as read.
QList<quint16> DstSettingsPage::formWords() const
{
    QList<quint16> block;
    for (int i = 0; i < blockWords; ++i) {
        const QWidget *widget = wordWidgets.value(i);
        block.append(widget ? blockRead.word(i, {widget}, encodedWord(rows[i].encoding, widget))
                            : 0);
    }
    return block;
}

void DstSettingsPage::updateDevice()
{
    if (wordWidgets.isEmpty())
        return;
    const QString address = addressField(); // the address in force when Update was pressed
    // The question is modal, so the connection, the seal state and the address field can change
    // before it returns; hence the address taken above and the check after it.
    if (QMessageBox::question(
            nullptr, QCoreApplication::translate("DaylightSavingTimeSettings", "Update Device"),
            QCoreApplication::translate(
                "DaylightSavingTimeSettings",
                "Are you sure you want to send these parameters to the device?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The connection may have gone while the question was open.
    if (!updateAllowed())
        return;
    // seal is known here because updateAllowed requires it. A sealed meter gets no write, only the
    // notice.
    if (seal.refusesWrites()) {
        QMessageBox::information(
            nullptr, QCoreApplication::translate("DaylightSavingTimeSettings", "Prompt"),
            QCoreApplication::translate("DaylightSavingTimeSettings",
                                        "Daylight Saving Time can't be set under seal status!"),
            QMessageBox::Ok);
        return;
    }
    // The write and the read-back both go to the captured address. The read-back is the whole
    // block, so its answer repaints the form and becomes the new blockRead.
    queueTrackedWrite(
        newWriteReport(),
        QCoreApplication::translate("DaylightSavingTimeSettings", "Daylight Saving Time Settings"),
        address + TouBlocks::writeQuery(blockStart, formWords()));
    oneShotQueries.append(address + TouBlocks::readQuery({blockStart, blockWords}));
}

void DstSettingsPage::formatChanged(int index)
{
    // A call before bindForm finds no group and returns. Index -1, from a format box with no item,
    // leaves both groups as they are.
    if (!format1Group || (index != 0 && index != 1))
        return;
    format1Group->setEnabled(index == 0);
    format2Group->setEnabled(index == 1);
}

// Does nothing before bindForm has created the settings form.
void DstSettingsPage::saveSettings()
{
    if (settings)
        settings->runSave(this);
}

// Does nothing before bindForm has created the settings form.
void DstSettingsPage::loadSettings()
{
    if (settings)
        settings->runLoad(this);
}
