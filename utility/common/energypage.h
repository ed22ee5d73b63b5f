// The energy pages of the meter utilities: one month's energy blocks at a time, chosen in a
// combo box, decoded by the page's block layout, and presetting of the current month through
// the utility's dialog. Each utility's page derives from it, builds its own form and hands
// itself over; its table names the widgets, the blocks and the meter's state registers.
//
// Presetting is offered only on the current month, once all its blocks, the seal status and
// the permission level have been read on this connection (and the decimals, where the meter
// keeps them); a month change clears the values, and an answer is shown only when it is one
// of the selected month's reads.
#pragma once

#include "energypreset.h"
#include "meterpage.h"
#include "presetgate.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;

// Registers of the meter's state that an energy page reads besides its blocks.
struct EnergyStateRegisters
{
    quint16 seal;
    quint16 level;
    std::span<const quint16> initialReads; // one-register reads on opening and connecting
    int decimals = -1; // the meter's energy decimals, read first in every polling cycle; -1: the
                       // page table's decimals() instead
    int wiring = -1;   // the wiring method (-1: none)
};

// The Orvex 7100 and Orvex 5100 meters: the seal status is read once, the level polled.
extern const EnergyStateRegisters orvex7100EnergyState;

struct EnergyPageTable
{
    EnergyMonths energy;       // month blocks, index = the combo box's index
    const char *monthComboBox; // object names in the utility's form
    const char *initButton;
    int (*decimals)(); // decimals of the meter's counts now; negative: unknown
    const EnergyStateRegisters *state = &orvex7100EnergyState;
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
    // The 32 bits behind that text, as read (nullopt before any answer held it).
    std::optional<quint32> shownBits(const char *label) const;
    // The decimals values are shown with now; negative: unknown.
    int decimals() const;
    // The meter's wiring method, once read.
    std::optional<int> wiringMethod() const { return wiring; }

protected:
    EnergyPage(const EnergyPageTable &table, QWidget *parent);

    // Called by the page's constructor once its form is built.
    void bindForm();
    // The utility's presetting dialog, with this page as parent.
    virtual QDialog *createPresetDialog() = 0;
    // The wiring method has been read (every answer): shows what the wiring has.
    virtual void applyWiring(int method) { Q_UNUSED(method) }

private:
    // The reads of a month and the value blocks they hold.
    struct MonthLayout
    {
        QList<EnergyRead> reads;
        std::span<const EnergyBlock> blocks;
    };

    void onMonthChanged();
    void onInitClicked();
    int month() const;
    int monthCount() const;
    MonthLayout layoutOf(int month) const;
    QString oneRegisterRead(quint16 reg) const;
    bool takeStateAnswer(quint16 start, quint16 word);
    void showBlock(const EnergyBlock &block, const quint16 *words, int decimals);
    void noteRead(int read, int readCount, int decimals);
    void forgetConnection();
    void clearValues();

    EnergyPageTable pageTable;
    const EnergyStateRegisters &state;
    QComboBox *monthBox = nullptr;
    QPushButton *initButton = nullptr;
    QHash<QString, QLabel *> labels;
    QHash<QString, quint32> bits;
    PresetGate gate;
    int energyDecimals = 0;     // as last read (pages that read them), 0 until then
    bool decimalsKnown = false; // read on this connection
    std::optional<int> wiring;
    QSet<int> readsShown; // reads of the current month shown with readsDecimals
    int readsDecimals = 0;
};
