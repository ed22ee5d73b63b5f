#include "energypage.h"

#include "comm.h"
#include "formbinding.h"
#include "registerdecoder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr quint16 orvex7100InitialReads[] = {0x0107};

// The conditions the shown values were decoded under: the meter's decimals.
QString decodedWith(int decimals)
{
    return QString::number(decimals);
}

} // namespace

const EnergyStateRegisters orvex7100EnergyState = {0x0107, 0x0210, orvex7100InitialReads};

EnergyPage::EnergyPage(const EnergyPageTable &table, QWidget *parent)
    : MeterPage(parent), pageTable(table), state(*table.state),
      gate(table.state->seal, table.state->level)
{
}

void EnergyPage::bindForm()
{
    FormBinding binding(this);
    monthBox = binding.get<QComboBox>(pageTable.monthComboBox);
    initButton = binding.get<QPushButton>(pageTable.initButton);
    for (int m = 0; m < monthCount(); ++m) {
        for (const EnergyBlock &block : layoutOf(m).blocks) {
            for (const EnergyValue &value : block.values) {
                const QString name = QString::fromLatin1(value.label);
                if (!labels.contains(name))
                    labels.insert(name, binding.get<QLabel>(value.label));
            }
        }
    }
    recordBinding(binding);
    // Connected once the form has its items, so building it changed no month.
    connect(monthBox, &QComboBox::currentIndexChanged, this, &EnergyPage::onMonthChanged);
    connect(initButton, &QPushButton::clicked, this, &EnergyPage::onInitClicked);
    updateButtonState();
}

QString EnergyPage::shownText(const char *label) const
{
    const QLabel *widget = labels.value(QString::fromLatin1(label));
    return widget ? widget->text() : QString();
}

std::optional<quint32> EnergyPage::shownBits(const char *label) const
{
    const auto found = bits.constFind(QString::fromLatin1(label));
    if (found == bits.cend())
        return std::nullopt;
    return *found;
}

int EnergyPage::decimals() const
{
    if (state.decimals < 0)
        return pageTable.decimals ? pageTable.decimals() : -1;
    return energyDecimals;
}

int EnergyPage::month() const
{
    return monthBox ? monthBox->currentIndex() : -1;
}

int EnergyPage::monthCount() const
{
    const EnergyMonths &energy = pageTable.energy;
    return int(energy.monthReads.empty() ? energy.months.size() : energy.monthReads.size());
}

EnergyPage::MonthLayout EnergyPage::layoutOf(int month) const
{
    const EnergyMonths &energy = pageTable.energy;
    if (energy.monthReads.empty()) {
        const EnergyBlock &block = energy.months[std::size_t(month)];
        return {{{block.start, block.count}}, {&block, 1}};
    }
    const EnergyMonthReads &reads = energy.monthReads[std::size_t(month)];
    return {QList<EnergyRead>(reads.reads.begin(), reads.reads.end()), reads.blocks};
}

QString EnergyPage::oneRegisterRead(quint16 reg) const
{
    return addressField() + QStringLiteral(",03") + wordToQueryBytes(reg) +
           QStringLiteral(",00,01");
}

void EnergyPage::updateButtonState()
{
    if (!initButton)
        return;
    // What was read belongs to the connection that is ending.
    if (!portConnected || disconnectPending)
        forgetConnection();
    // Only the current month is preset, and only from values read on this connection.
    initButton->setEnabled(portConnected && !disconnectPending && month() == 0 &&
                           gate.ready(decodedWith(decimals())));
}

void EnergyPage::setPollingQuery()
{
    const int selected = month();
    if (selected < 0 || selected >= monthCount())
        return;
    // The decimals first (where the meter keeps them), the month's blocks, and with the
    // current month the permission level and what the preset gate still lacks (a lost answer)
    // until it is known.
    QStringList cycle;
    if (state.decimals >= 0)
        cycle << oneRegisterRead(quint16(state.decimals));
    for (const EnergyRead &read : layoutOf(selected).reads)
        cycle << addressField() + QStringLiteral(",03") + wordToQueryBytes(read.start) +
                     wordToQueryBytes(read.count);
    if (selected == 0) {
        cycle << oneRegisterRead(state.level);
        if (const QString missing = gate.missingRead(); !missing.isEmpty())
            cycle << missing;
    }
    if (pollingStep < 0 || pollingStep >= cycle.size())
        pollingStep = 0;
    pollingQuery = cycle.at(pollingStep);
    ++pollingStep;
}

void EnergyPage::sendInitialQuery()
{
    // A (re)connection may reach another meter: what was read before no longer counts.
    forgetConnection();
    updateButtonState();
    for (quint16 reg : state.initialReads)
        oneShotQueries.append(oneRegisterRead(reg));
}

bool EnergyPage::takeStateAnswer(quint16 start, quint16 word)
{
    if (start == state.seal) {
        gate.setSealStatus(word);
    } else if (start == state.level) {
        gate.setPermissionLevel(word);
    } else if (state.decimals >= 0 && start == quint16(state.decimals)) {
        // The meter's word is unchecked: a number format gets no more than it can show.
        energyDecimals = boundedDecimals(word);
        decimalsKnown = true;
    } else if (state.wiring >= 0 && start == quint16(state.wiring)) {
        wiring = word;
        applyWiring(word);
        return true;
    } else {
        return false;
    }
    updateButtonState();
    return true;
}

void EnergyPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (count == 1 && takeStateAnswer(start, words[0]))
        return;
    const int selected = month();
    if (selected < 0 || selected >= monthCount())
        return;
    // Another month's block (asked for before the selection changed) is not this month's.
    const MonthLayout layout = layoutOf(selected);
    int read = 0;
    while (read < layout.reads.size() &&
           (layout.reads[read].start != start || layout.reads[read].count != count))
        ++read;
    if (read == layout.reads.size())
        return;
    const int shownWith = decimals();
    for (const EnergyBlock &block : layout.blocks) {
        if (block.start >= start && block.start + block.values.size() * 2 <= start + count)
            showBlock(block, words + (block.start - start), shownWith);
    }
    noteRead(read, int(layout.reads.size()), shownWith);
}

void EnergyPage::showBlock(const EnergyBlock &block, const quint16 *words, int decimals)
{
    for (std::size_t k = 0; k < block.values.size(); ++k) {
        const EnergyValue &value = block.values[k];
        const QString name = QString::fromLatin1(value.label);
        if (QLabel *label = labels.value(name))
            label->setText(
                energyText(words[2 * k], words[2 * k + 1], value.isSigned, decimals, value.unit));
        bits.insert(name, energyBits(words, k));
    }
}

void EnergyPage::noteRead(int read, int readCount, int decimals)
{
    // Values count for presetting once every read of the month was shown with the decimals
    // that hold now, read on this connection.
    if (decimals < 0 || (state.decimals >= 0 && !decimalsKnown)) {
        readsShown.clear();
        gate.clearValues();
    } else {
        if (decimals != readsDecimals)
            readsShown.clear();
        readsDecimals = decimals;
        readsShown.insert(read);
        if (readsShown.size() == readCount)
            gate.setValuesShown(decodedWith(decimals));
        else
            gate.clearValues();
    }
    updateButtonState();
}

void EnergyPage::forgetConnection()
{
    gate.forget();
    readsShown.clear();
    decimalsKnown = false;
}

void EnergyPage::clearValues()
{
    for (QLabel *label : std::as_const(labels))
        label->clear();
    bits.clear();
    readsShown.clear();
    gate.clearValues();
}

void EnergyPage::onMonthChanged()
{
    clearValues();
    updateButtonState();
}

void EnergyPage::onInitClicked()
{
    if (gate.refuse())
        return;
    if (!initButton->isEnabled())
        return;
    // The page may be replaced while the dialog runs (it takes the dialog with it).
    QPointer<QDialog> dialog = createPresetDialog();
    dialog->exec();
    delete dialog;
}
