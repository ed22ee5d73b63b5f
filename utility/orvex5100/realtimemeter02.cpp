#include "realtimemeter02.h"

#include "alterenergdata02.h"
#include "comm.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"
#include "ui_realtimemeter02.h"

#include <QPointer>

namespace {

constexpr quint16 measurementStart = 0x0800;
constexpr quint16 measurementCount = 8;
constexpr quint16 energyStart = 0x0900;
constexpr quint16 energyCount = 32;
constexpr quint16 sealRegister = 0x0107;
constexpr quint16 permissionRegister = 0x0210;
constexpr double perKwh = 100; // an energy count is 0.01 kWh

const DecoderRow measurementRows[] = {
    {measurementStart, 0, RegisterType::Float, 1.0, 2, " Hz", "frequencyLabel"},
    {measurementStart, 2, RegisterType::Float, 1.0, 1, " V", "voltageLabel"},
    {measurementStart, 4, RegisterType::Float, 1.0, 3, " A", "currentLabel"},
    {measurementStart, 6, RegisterType::Float, 1.0, 4, " kW", "WattLabel"},
};

// Display mode flag non-zero: combined (signed), imported and exported totals.
const DecoderRow threeEnergyRows[] = {
    {energyStart, 0, RegisterType::Long, perKwh, 2, " kWh", "Ep_combiTotalLabel"},
    {energyStart, 10, RegisterType::ULong, perKwh, 2, " kWh", "Ep_impTotalLabel"},
    {energyStart, 20, RegisterType::ULong, perKwh, 2, " kWh", "Ep_expTotalLabel"},
};

// Flag 0: total, net (signed), consumed and generated; the same words mean other things.
const DecoderRow fourEnergyRows[] = {
    {energyStart, 0, RegisterType::ULong, perKwh, 2, " kWh", "Ep_totalLabel"},
    {energyStart, 10, RegisterType::Long, perKwh, 2, " kWh", "Ep_netLabel"},
    {energyStart, 20, RegisterType::ULong, perKwh, 2, " kWh", "Ep_impLabel"},
    {energyStart, 30, RegisterType::ULong, perKwh, 2, " kWh", "Ep_expLabel"},
};

// What the energy texts shown depend on: the layout.
QString energyConditions()
{
    return QString::number(displayModeFlag != 0 ? 1 : 0);
}

} // namespace

RealTimeMeter02::RealTimeMeter02(QWidget *parent)
    : MeterPage(parent), ui(std::make_unique<Ui::RealTimeMeter02>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    measurements = RegisterDecoder(binding, measurementRows);
    threeEnergies = RegisterDecoder(binding, threeEnergyRows);
    fourEnergies = RegisterDecoder(binding, fourEnergyRows);
    energyRows = EnergyLayout(binding);
    recordBinding(binding);
    connect(ui->alterEnergyDataButton, &QPushButton::clicked, this,
            &RealTimeMeter02::onAlterEnergyDataClicked);
    updateButtonState();
    updateFieldVisibility();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

RealTimeMeter02::~RealTimeMeter02() = default;

const std::vector<DecoderRow> &RealTimeMeter02::decoderRows()
{
    static const std::vector<DecoderRow> rows =
        joinRows({measurementRows, threeEnergyRows, fourEnergyRows});
    return rows;
}

QString RealTimeMeter02::energyText(const char *label) const
{
    const QString three = threeEnergies.shownText(label);
    return three.isEmpty() ? fourEnergies.shownText(label) : three;
}

void RealTimeMeter02::updateButtonState()
{
    // What was read belongs to the connection that is ending.
    if (!portConnected || disconnectPending)
        gate.forget();
    ui->alterEnergyDataButton->setEnabled(portConnected && !disconnectPending &&
                                          gate.ready(energyConditions()));
}

void RealTimeMeter02::updateFieldVisibility()
{
    energyRows.show(displayModeFlag != 0);
    // The energy texts now shown may belong to the other layout.
    updateButtonState();
}

void RealTimeMeter02::setPollingQuery()
{
    static const char *const reads[] = {",03,08,00,00,08", ",03,09,00,00,20", ",03,02,10,00,01"};
    // A fourth step asks for what the preset gate still lacks (a lost answer) until it is known.
    const QString missing = gate.missingRead();
    if (pollingStep > (missing.isEmpty() ? 2 : 3))
        pollingStep = 0;
    if (pollingStep == 3)
        pollingQuery = missing;
    else if (pollingStep >= 0)
        pollingQuery = addressField() + QLatin1String(reads[pollingStep]);
    ++pollingStep;
}

void RealTimeMeter02::sendInitialQuery()
{
    // A (re)connection may reach another meter: what was known before no longer counts.
    gate.forget();
    updateButtonState();
    oneShotQueries.append(addressField() + QStringLiteral(",03,01,07,00,01"));
}

void RealTimeMeter02::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (start == sealRegister && count == 1) {
        gate.setSealStatus(words[0]);
        updateButtonState();
        return;
    }
    if (start == permissionRegister && count == 1) {
        gate.setPermissionLevel(words[0]);
        updateButtonState();
        return;
    }
    // The 32-bit values need the library's joining functions: without them the last texts
    // stay rather than zeros.
    if (!rtulinkApi())
        return;
    if (start == measurementStart && count == measurementCount)
        measurements.decode(start, words, count);
    else if (start == energyStart && count == energyCount) {
        (displayModeFlag != 0 ? threeEnergies : fourEnergies).decode(start, words, count);
        gate.setValuesShown(energyConditions());
        updateButtonState();
    }
}

void RealTimeMeter02::onAlterEnergyDataClicked()
{
    if (gate.refuse())
        return;
    // The page may be replaced while the dialog runs (it takes the dialog with it).
    QPointer<AlterEnergData02> dialog = new AlterEnergData02(this);
    dialog->exec();
    delete dialog;
}
