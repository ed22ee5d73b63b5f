/*
 * Runs one presetting from opening to writing. bindForm fills every edit from the opening page's
 * text, gives it a range tool tip for the decimals read at that moment, and keeps the page's raw
 * bits for edits the user cannot see. onOk checks the connection, that the decimals still match
 * those the edits were filled with, and the user's confirmation. It tests each write's edits
 * through checkPreset, empties the refused ones, and only when none is refused queues one
 * function-10 write per block under one shared write report.
 */
#include "energypresetdialog.h"

#include "comm.h"
#include "formbinding.h"
#include "writereport.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

EnergyPresetDialog::EnergyPresetDialog(const EnergyPresetTable &table, QWidget *page)
    : QDialog(page), presetTable(table)
{
}

namespace {

// Binds the edits of a table's writes, gives each its range and the page's text (unit
// included; the dialog never reads the page again).
QList<QList<QLineEdit *>> bindEdits(FormBinding &binding, const EnergyPresetTable &table,
                                    int decimals, const EnergyPresetDialog::PageText &pageText)
{
    // Without a limits row for these decimals every edit gets an empty tool tip, since no range
    // can be shown.
    const std::optional<PresetLimits> limits = limitsFor(table.limits, decimals);
    QList<QList<QLineEdit *>> edits;
    for (const EnergyBlock &block : table.writes) {
        QList<QLineEdit *> blockEdits;
        for (const EnergyValue &value : block.values) {
            auto *edit = binding.get<QLineEdit>(value.edit);
            edit->setText(pageText(value.label));
            blockEdits << edit;
            // With keepFormToolTips the form's own tool tip stays untouched, though the edit's
            // text is still filled.
            if (table.keepFormToolTips)
                continue;
            const RangeBounds bounds =
                limits ? rangeBounds(value.isSigned,
                                     value.isSigned ? limits->signedLimit : limits->unsignedLimit,
                                     decimals)
                       : RangeBounds{};
            edit->setToolTip(
                bounds.isEmpty()
                    ? QString()
                    : EnergyPresetDialog::tr("Range:%1~%2").arg(bounds.low, bounds.high));
        }
        edits << blockEdits;
    }
    return edits;
}

} // namespace

void EnergyPresetDialog::bindForm(const PageText &pageText)
{
    bindForm(PageSource{pageText, {}, {}});
}

void EnergyPresetDialog::bindForm(const PageSource &source)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The page's decimals take precedence over the table's function; with neither, openedWith is
    // -1, and onOk then refuses every edit not kept as read, since its scale is 0.
    decimalsNow = source.decimals ? source.decimals : std::function<int()>(presetTable.decimals);
    openedWith = decimalsNow ? decimalsNow() : -1;
    FormBinding binding(this);
    edits = bindEdits(binding, presetTable, openedWith, source.text);
    for (const EnergyBlock &block : presetTable.writes) {
        QList<std::optional<quint32>> blockBits;
        for (const EnergyValue &value : block.values)
            blockBits << (source.bits ? source.bits(value.label) : std::nullopt);
        asRead << blockBits;
    }
    auto *okButton = binding.get<QPushButton>("okButton");
    auto *cancelButton = binding.get<QPushButton>("cancelButton");
    // Names the form lacks are gathered here and reported through missingWidgets.
    missing += binding.missing();
    connect(okButton, &QPushButton::clicked, this, &EnergyPresetDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
}

void EnergyPresetDialog::bindOther(const EnergyPresetTable &other, const PageText &pageText)
{
    FormBinding binding(this);
    // The other layout falls back to openedWith when it has no decimals function, and the edits
    // bindEdits returns are dropped, which is why they are never tested or written.
    bindEdits(binding, other, other.decimals ? other.decimals() : openedWith, pageText);
    missing += binding.missing();
}

bool EnergyPresetDialog::connectedOrRefuse()
{
    // A pending disconnect counts as not connected, so nothing is queued while the connection is
    // ending.
    if (portConnected && !disconnectPending)
        return true;
    QMessageBox::warning(nullptr, tr("Error"),
                         tr("The meter is not connected. Nothing was written."));
    return false;
}

void EnergyPresetDialog::onOk()
{
    if (!connectedOrRefuse())
        return;
    // The edits hold numbers of the decimals they were filled with: under other decimals they
    // would write counts off by a power of ten.
    const int decimals = decimalsNow ? decimalsNow() : -1;
    if (decimals != openedWith) {
        QMessageBox::warning(nullptr, tr("Error"),
                             tr("The meter's energy decimals have changed. Please open this "
                                "dialog again."));
        return;
    }
    const char *question =
        presetTable.question
            ? presetTable.question
            : QT_TR_NOOP("Are you sure you want to initialize the energy data of meter?");
    if (QMessageBox::question(nullptr, tr("Confirm"), tr(question),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
        // Answering No closes the dialog without writing anything.
        close();
        return;
    }
    // Every edit must hold a number in range; an empty or unreadable one is refused like an
    // out-of-range one rather than written as 0. Without known decimals nothing is written.
    // An edit the user cannot see goes back as it was read.
    const PresetLimits limits = limitsFor(presetTable.limits, decimals).value_or(PresetLimits{});
    QList<QList<quint32>> words;
    QLineEdit *firstBad = nullptr;
    for (qsizetype w = 0; w < edits.size(); ++w) {
        QStringList texts;
        QList<bool> isSigned;
        QList<std::optional<quint32>> kept;
        for (qsizetype k = 0; k < edits[w].size(); ++k) {
            texts << edits[w][k]->text();
            isSigned << presetTable.writes[w].values[k].isSigned;
            // Only a hidden edit takes its as-read bits; a visible edit is always tested against
            // the range, whatever the page read.
            kept << (edits[w][k]->isHidden() ? asRead[w][k] : std::nullopt);
        }
        const PresetCheck check = checkPreset(texts, isSigned, decimals, limits, kept);
        for (int bad : check.refused) {
            // Refused edits are emptied, and the focus later goes to the first of them across all
            // writes; no write is queued while any edit is refused.
            edits[w][bad]->clear();
            if (!firstBad)
                firstBad = edits[w][bad];
        }
        words << check.bits;
    }
    if (firstBad) {
        QMessageBox::warning(nullptr, tr("Error"), tr("Energy data out of range!"));
        firstBad->setFocus();
        return;
    }
    // The question box ran an event loop: the connection may have ended meanwhile.
    if (!connectedOrRefuse())
        return;
    // One report covers all writes of this presetting; each write is named by its block's
    // translated name, or left unnamed when the block has none.
    const std::shared_ptr<WriteReport> report = newWriteReport();
    for (qsizetype w = 0; w < edits.size(); ++w) {
        const EnergyBlock &block = presetTable.writes[w];
        queueTrackedWrite(report, block.name ? tr(block.name) : QString(),
                          presetWriteQuery(deviceAddress, block.start, words[w]));
    }
    // The dialog is accepted right after the writes are queued.
    accept();
}
