// The energy pages of the meter utilities: one month's energy block at a time, chosen in a
// combo box, decoded by the page's block layout, and presetting of the current month through
// the utility's dialog. Each utility's page derives from it, builds its own form and hands
// itself over; its table names the widgets and the blocks.
//
// Presetting is offered only on the current month, once its block, the seal status and the
// permission level have been read on this connection; a month change clears the values, and
// an answer is shown only when it is the selected month's block.
#pragma once

#include "energypreset.h"
#include "meterpage.h"
#include "presetgate.h"

#include <QHash>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;

struct EnergyPageTable
{
    EnergyMonths energy;       // month blocks, index = the combo box's index
    const char *monthComboBox; // object names in the utility's form
    const char *initButton;
    int (*decimals)(); // decimals of the meter's counts now; negative: unknown
};

class EnergyPage : public MeterPage
{
    Q_OBJECT
public:
    void updateButtonState() override;
    void setPollingQuery() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    const EnergyPageTable &table() const { return pageTable; }
    // The text a value label shows now (empty for a name the table does not hold).
    QString shownText(const char *label) const;

protected:
    EnergyPage(const EnergyPageTable &table, QWidget *parent);

    // Called by the page's constructor once its form is built.
    void bindForm();
    // The utility's presetting dialog, with this page as parent.
    virtual QDialog *createPresetDialog() = 0;

private:
    void onMonthChanged();
    void onInitClicked();
    int month() const;
    void clearValues();

    EnergyPageTable pageTable;
    QComboBox *monthBox = nullptr;
    QPushButton *initButton = nullptr;
    QHash<QString, QLabel *> labels;
    PresetGate gate;
};
