#include "energypage.h"

#include "comm.h"
#include "formbinding.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr quint16 sealRegister = 0x0107;
constexpr quint16 permissionRegister = 0x0210;

// The conditions the shown values were decoded under: the meter's decimals.
QString decodedWith(int decimals)
{
    return QString::number(decimals);
}

} // namespace

EnergyPage::EnergyPage(const EnergyPageTable &table, QWidget *parent)
    : MeterPage(parent), pageTable(table)
{
}

void EnergyPage::bindForm()
{
    FormBinding binding(this);
    monthBox = binding.get<QComboBox>(pageTable.monthComboBox);
    initButton = binding.get<QPushButton>(pageTable.initButton);
    for (const EnergyBlock &block : pageTable.energy.months) {
        for (const EnergyValue &value : block.values) {
            const QString name = QString::fromLatin1(value.label);
            if (!labels.contains(name))
                labels.insert(name, binding.get<QLabel>(value.label));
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

int EnergyPage::month() const
{
    return monthBox ? monthBox->currentIndex() : -1;
}

void EnergyPage::updateButtonState()
{
    if (!initButton)
        return;
    // What was read belongs to the connection that is ending.
    if (!portConnected || disconnectPending)
        gate.forget();
    // Only the current month is preset, and only from values read on this connection.
    initButton->setEnabled(portConnected && !disconnectPending && month() == 0 &&
                           gate.ready(decodedWith(pageTable.decimals())));
}

void EnergyPage::setPollingQuery()
{
    const int selected = month();
    if (selected < 0 || selected >= int(pageTable.energy.months.size()))
        return;
    const EnergyBlock &block = pageTable.energy.months[selected];
    const QString blockRead = addressField() + QStringLiteral(",03") +
                              wordToQueryBytes(block.start) + wordToQueryBytes(block.count);
    if (selected != 0) {
        pollingQuery = blockRead;
        return;
    }
    // The current month alternates with the permission level, and with what the preset gate
    // still lacks (a lost answer) until it is known.
    const QString missing = gate.missingRead();
    if (pollingStep > (missing.isEmpty() ? 1 : 2))
        pollingStep = 0;
    if (pollingStep == 0)
        pollingQuery = blockRead;
    else if (pollingStep == 1)
        pollingQuery = addressField() + QStringLiteral(",03,02,10,00,01");
    else
        pollingQuery = missing;
    ++pollingStep;
}

void EnergyPage::sendInitialQuery()
{
    // A (re)connection may reach another meter: what was read before no longer counts.
    gate.forget();
    updateButtonState();
    oneShotQueries.append(addressField() + QStringLiteral(",03,01,07,00,01"));
}

void EnergyPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (count == 1 && (start == sealRegister || start == permissionRegister)) {
        if (start == sealRegister)
            gate.setSealStatus(words[0]);
        else
            gate.setPermissionLevel(words[0]);
        updateButtonState();
        return;
    }
    const int selected = month();
    if (selected < 0 || selected >= int(pageTable.energy.months.size()))
        return;
    // Another month's block (asked for before the selection changed) is not this month's.
    const EnergyBlock &block = pageTable.energy.months[selected];
    if (start != block.start || count != block.count)
        return;
    const int decimals = pageTable.decimals();
    const QStringList texts = decodeEnergyBlock(block, words, count, decimals);
    for (std::size_t k = 0; k < block.values.size() && k < std::size_t(texts.size()); ++k) {
        if (QLabel *label = labels.value(QString::fromLatin1(block.values[k].label)))
            label->setText(texts[qsizetype(k)]);
    }
    if (decimals >= 0)
        gate.setValuesShown(decodedWith(decimals));
    else
        gate.clearValues();
    updateButtonState();
}

void EnergyPage::clearValues()
{
    for (QLabel *label : std::as_const(labels))
        label->clear();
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
