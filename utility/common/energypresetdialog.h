// The energy presetting dialogs of the meter utilities: one edit per value of the blocks the
// dialog writes, pre-filled with what the opening page shows; on OK, after the confirmation,
// every edit must hold a number that lies in its range once scaled to the meter's decimals and
// rounded, else the bad edits are emptied and nothing is written; then one function-10 write
// per block is queued. Nothing is queued while the meter is not connected: a write left in the
// queue would reach whatever meter the next connection finds. Each utility's dialog derives
// from it, builds its own form and hands itself over.
#pragma once

#include "energypreset.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

struct EnergyPresetTable
{
    std::span<const EnergyBlock> writes; // one write each, in this order
    std::span<const PresetLimitsRow> limits;
    int (*decimals)(); // decimals of the meter's counts now; negative: unknown; nullptr: the
                       // page's (PageSource::decimals)
    // The form's own range tool tips stay as they are (fixed decimals); else each edit gets
    // the range of the meter's decimals.
    bool keepFormToolTips = false;
    // The confirmation asked before writing (QT_TRANSLATE_NOOP in context EnergyPresetDialog);
    // nullptr: the common wording.
    const char *question = nullptr;
};

class EnergyPresetDialog : public QDialog
{
    Q_OBJECT
public:
    // The text the opening page shows for a value label.
    using PageText = std::function<QString(const char *label)>;

    // What the dialog takes from the opening page: the texts, the 32 bits behind them as read
    // (an edit the user cannot see goes back with them; may be empty) and the decimals the
    // values are shown with (empty: the table's).
    struct PageSource
    {
        PageText text;
        std::function<std::optional<quint32>(const char *label)> bits;
        std::function<int()> decimals;
    };

    // Names the form lacks (empty when the form fits the table).
    const QStringList &missingWidgets() const { return missing; }

protected:
    EnergyPresetDialog(const EnergyPresetTable &table, QWidget *page);

    // Called by the dialog's constructor once its form is built.
    void bindForm(const PageText &pageText);
    void bindForm(const PageSource &source);
    // Edits of another layout that the form holds hidden: filled and given their ranges like
    // the table's, never tested nor written.
    void bindOther(const EnergyPresetTable &other, const PageText &pageText);
    // Names of further widgets the form lacks.
    void noteMissing(const QStringList &names) { missing += names; }

private:
    void onOk();
    // False, after saying so, when nothing may be written now.
    bool connectedOrRefuse();

    EnergyPresetTable presetTable;
    std::function<int()> decimalsNow;
    int openedWith = -1;             // the decimals the edits were filled and ranged with
    QList<QList<QLineEdit *>> edits; // per write, per value
    QList<QList<std::optional<quint32>>> asRead;
    QStringList missing;
};
