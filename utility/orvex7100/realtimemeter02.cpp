/*
 * Basic-model real-time page. It polls the measurements, the active-energy block and the
 * permission level, adds In_rms on "HF" meters, and gates the energy-presetting button on what it
 * has read. Three RegisterDecoders share one form binding: one for measurements and In_rms, and
 * one for each energy layout, chosen per answer by the display mode flag. The PresetGate collects
 * the seal status, the permission level and the conditions under which energy texts were shown,
 * and updateButtonState asks it, along with the port state, whether the button may be used. Each
 * answer that feeds the gate recomputes the button at once.
 */
#include "realtimemeter02.h"

#include "alterenergdata02.h"
#include "comm.h"
#include "energypreset.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"
#include "ui_realtimemeter02.h"

#include <QPointer>

namespace {

constexpr quint16 measurementStart = 0x0800;
// 34 words hold seventeen two-word floats at offsets 0 to 32.
constexpr quint16 measurementCount = 34;
constexpr quint16 rmsInStart = 0x0848;
constexpr quint16 rmsInCount = 2;
constexpr quint16 energyStart = 0x0900;
// 32 words hold energy values at offsets 0, 10, 20 and 30, so the four-value layout's last total
// ends at word 32.
constexpr quint16 energyCount = 32;
constexpr quint16 sealRegister = 0x0107;
constexpr quint16 permissionRegister = 0x0210;
constexpr quint16 wiringRegister = 0x0217;
constexpr quint16 rmsInFlagRegister = 0xF21D;

const DecoderRow measurementRows[] = {
    {measurementStart, 0, RegisterType::Float, 1.0, 2, " Hz", "frequencyLabel"},
    {measurementStart, 2, RegisterType::Float, 1.0, 1, " V", "Volts1NLabel"},
    {measurementStart, 4, RegisterType::Float, 1.0, 1, " V", "Volts2NLabel"},
    {measurementStart, 6, RegisterType::Float, 1.0, 1, " V", "Volts3NLabel"},
    {measurementStart, 8, RegisterType::Float, 1.0, 1, " V", "VoltsLNAverageLabel"},
    {measurementStart, 10, RegisterType::Float, 1.0, 1, " V", "Volts12Label"},
    {measurementStart, 12, RegisterType::Float, 1.0, 1, " V", "Volts23Label"},
    {measurementStart, 14, RegisterType::Float, 1.0, 1, " V", "Volts31Label"},
    {measurementStart, 16, RegisterType::Float, 1.0, 1, " V", "VoltsLLAverageLabel"},
    {measurementStart, 18, RegisterType::Float, 1.0, 3, " A", "I1Label"},
    {measurementStart, 20, RegisterType::Float, 1.0, 3, " A", "I2Label"},
    {measurementStart, 22, RegisterType::Float, 1.0, 3, " A", "I3Label"},
    {measurementStart, 24, RegisterType::Float, 1.0, 3, " A", "IAverageLabel"},
    {measurementStart, 26, RegisterType::Float, 1.0, 4, " kW", "WattTotalLabel"},
    {measurementStart, 28, RegisterType::Float, 1.0, 4, " kW", "Watt1Label"},
    {measurementStart, 30, RegisterType::Float, 1.0, 4, " kW", "Watt2Label"},
    {measurementStart, 32, RegisterType::Float, 1.0, 4, " kW", "Watt3Label"},
    // This page shows In_rms without a unit.
    {rmsInStart, 0, RegisterType::Float, 1.0, 3, "", "rmsInLabel"},
};

// Display mode flag non-zero: combined (signed), imported and exported totals.
const DecoderRow threeEnergyRows[] = {
    {energyStart, 0, RegisterType::Long, 1.0, kByVariant, " kWh", "Ep_combiTotalLabel"},
    {energyStart, 10, RegisterType::ULong, 1.0, kByVariant, " kWh", "Ep_impTotalLabel"},
    {energyStart, 20, RegisterType::ULong, 1.0, kByVariant, " kWh", "Ep_expTotalLabel"},
};

// Flag 0: total, net (signed), consumed and generated; the same words mean other things.
const DecoderRow fourEnergyRows[] = {
    {energyStart, 0, RegisterType::ULong, 1.0, kByVariant, " kWh", "Ep_totalLabel"},
    {energyStart, 10, RegisterType::Long, 1.0, kByVariant, " kWh", "Ep_netLabel"},
    {energyStart, 20, RegisterType::ULong, 1.0, kByVariant, " kWh", "Ep_impLabel"},
    {energyStart, 30, RegisterType::ULong, 1.0, kByVariant, " kWh", "Ep_expLabel"},
};

int energyLayout()
{
    // Returns 1 for the three-value layout (flag non-zero) and 0 for the four-value one.
    // decodeEnergy uses it to pick the decoder.
    return displayModeFlag != 0 ? 1 : 0;
}

// What the energy texts shown depend on.
QString energyConditions()
{
    // For example, a non-zero flag on an "HF" meter gives "1HF". The gate is given this string
    // when values are shown and is asked with it when the button is updated, so a change of flag
    // or variant gives a different string.
    return QString::number(energyLayout()) + meterVariant;
}

} // namespace

RealTimeMeter02::RealTimeMeter02(QWidget *parent)
    : MeterPage(parent), ui(std::make_unique<Ui::RealTimeMeter02>())
{
    // setupUi runs first so the labeled widgets exist. All three decoders and the energy layout
    // share one binding, which is recorded once.
    ui->setupUi(this);
    FormBinding binding(this);
    measurements = RegisterDecoder(binding, measurementRows);
    threeEnergies = RegisterDecoder(binding, threeEnergyRows);
    fourEnergies = RegisterDecoder(binding, fourEnergyRows);
    energyRows = EnergyLayout(binding);
    recordBinding(binding);
    updateButtonState();
    updateFieldVisibility();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

RealTimeMeter02::~RealTimeMeter02() = default;

const std::vector<DecoderRow> &RealTimeMeter02::decoderRows()
{
    // Built on the first call by joining the three tables in order, then kept.
    static const std::vector<DecoderRow> rows =
        joinRows({measurementRows, threeEnergyRows, fourEnergyRows});
    return rows;
}

QString RealTimeMeter02::energyText(const char *label) const
{
    // The two energy tables name different labels. The three-value decoder is asked first, and its
    // empty text falls back to the four-value decoder.
    const QString three = threeEnergies.shownText(label);
    return three.isEmpty() ? fourEnergies.shownText(label) : three;
}

void RealTimeMeter02::updateButtonState()
{
    // Enabled only while connected, with no disconnect pending, and with the gate ready for the
    // current layout and variant.
    ui->alterEnergyDataButton->setEnabled(portConnected && !disconnectPending &&
                                          gate.ready(energyConditions()));
}

void RealTimeMeter02::updateFieldVisibility()
{
    // Shows the row set of the current layout. In_rms shows for every variant except "HD",
    // including one not yet identified.
    energyRows.show(displayModeFlag != 0);
    const bool rmsIn = meterVariant != QLatin1String("HD");
    ui->rmsIn->setVisible(rmsIn);
    ui->rmsInLabel->setVisible(rmsIn);
    // The energy texts now shown may belong to the other layout.
    updateButtonState();
}

void RealTimeMeter02::setPollingQuery()
{
    // A fifth step asks for what the preset gate still lacks (a lost answer) until it is known.
    const QString missing = gate.missingRead();
    // With nothing missing, steps run 0 to 3. While the gate lacks a read, step 4 is added. For
    // example, pollingStep 4 with nothing missing restarts at 0.
    if (pollingStep > (missing.isEmpty() ? 3 : 4))
        pollingStep = 0;
    switch (pollingStep) {
    case 0:
        // The measurement block: function 03, 0x0800, 0x22 (34) words.
        pollingQuery = addressField() + QStringLiteral(",03,08,00,00,22");
        break;
    case 1:
        // The energy block: 0x0900, 0x20 (32) words.
        pollingQuery = addressField() + QStringLiteral(",03,09,00,00,20");
        break;
    case 2:
        // The permission level, one word at 0x0210, is read on every cycle rather than once.
        pollingQuery = addressField() + QStringLiteral(",03,02,10,00,01");
        break;
    case 4:
        // The gate's own query text is sent as it is.
        pollingQuery = missing;
        break;
    default:
        // Only "HF" meters measure In_rms; for the others this cycle sends nothing of ours.
        if (meterVariant == QLatin1String("HF"))
            pollingQuery = addressField() + QStringLiteral(",03,08,48,00,02");
        break;
    }
    ++pollingStep;
}

void RealTimeMeter02::sendInitialQuery()
{
    // A (re)connection may reach another meter: what was known before no longer counts.
    gate.forget();
    // Recomputed at once, so the button follows the cleared gate.
    updateButtonState();
    // The In_rms flag, the wiring method and the seal status are read once here. The permission
    // level comes from the polling cycle instead.
    oneShotQueries.append(addressField() + QStringLiteral(",03,F2,1D,00,01"));
    oneShotQueries.append(addressField() + QStringLiteral(",03,02,17,00,01"));
    oneShotQueries.append(addressField() + QStringLiteral(",03,01,07,00,01"));
}

void RealTimeMeter02::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    // Every single-word answer is handled here and returns, even one from an unknown register, so
    // none of them reaches the block decoders.
    if (count == 1) {
        switch (start) {
        case sealRegister:
            // Each gate input recomputes the button immediately.
            gate.setSealStatus(words[0]);
            updateButtonState();
            return;
        case permissionRegister:
            gate.setPermissionLevel(words[0]);
            updateButtonState();
            return;
        case wiringRegister:
            // A wiring word of 0 shows the phase-to-neutral voltages and the per-phase powers, and
            // any other value hides them.
            for (QWidget *widget : std::initializer_list<QWidget *>{
                     (ui->Volts1N), ui->Volts1NLabel, ui->Volts2N, ui->Volts2NLabel, ui->Volts3N,
                     ui->Volts3NLabel, ui->VoltsLNAverage, ui->VoltsLNAverageLabel, ui->Watt1,
                     ui->Watt1Label, ui->Watt2, ui->Watt2Label, ui->Watt3, ui->Watt3Label})
                widget->setVisible(words[0] == 0);
            return;
        case rmsInFlagRegister:
            // A non-zero flag shows In_rms and its label.
            rmsInEnabled = words[0] != 0;
            ui->rmsIn->setVisible(rmsInEnabled);
            ui->rmsInLabel->setVisible(rmsInEnabled);
            return;
        default:
            return;
        }
    }
    // The 32-bit values need the library's joining functions.
    if (!rtulinkApi())
        return;
    // Only the exact polled blocks are decoded, so a partial answer never runs past the table's
    // offsets.
    if ((start == measurementStart && count == measurementCount) ||
        (start == rmsInStart && count == rmsInCount))
        measurements.decode(start, words, count);
    else if (start == energyStart && count == energyCount)
        decodeEnergy(words, count);
}

void RealTimeMeter02::decodeEnergy(const quint16 *words, quint16 count)
{
    // The layout is read when the answer arrives, so after a flag change the next block goes to
    // the other decoder.
    const int layout = energyLayout();
    (layout == 1 ? threeEnergies : fourEnergies).decode(energyStart, words, count);
    // For a variant whose energyScale is 0, the values are not recorded as shown, and the gate
    // drops any earlier record.
    if (energyScale(meterVariant) != 0)
        gate.setValuesShown(energyConditions());
    else
        gate.clearValues();
    updateButtonState();
}

void RealTimeMeter02::on_alterEnergyDataButton_clicked()
{
    // Nothing opens when the gate refuses.
    if (gate.refuse())
        return;
    // The page may be replaced while the dialog runs (it takes the dialog with it).
    QPointer<AlterEnergData02> dialog = new AlterEnergData02(this);
    dialog->exec();
    // If the dialog was destroyed with the page, the QPointer is null and this delete does
    // nothing.
    delete dialog;
}
