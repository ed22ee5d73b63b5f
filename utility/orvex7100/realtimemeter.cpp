/*
 * Real-time page that polls the meter's measurement block and, on "HF" meters, the In_rms pair,
 * and decodes both through one RegisterDecoder built from the row table below. The constructor
 * binds the form and builds the decoder. sendInitialQuery queues one-shot reads of the In_rms flag
 * and the wiring method, and their single-word answers decide which widgets are shown.
 * setPollingQuery alternates between the two block reads, and handleF03Response passes only
 * answers that match a block's exact start and count to the decoder.
 */
#include "realtimemeter.h"

#include "comm.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"
#include "ui_realtimemeter.h"

namespace {

constexpr quint16 measurementStart = 0x0800;
// 72 words hold 36 two-word floats, the offsets 0 to 70 in the table below.
constexpr quint16 measurementCount = 72;
constexpr quint16 rmsInStart = 0x0848;
// One two-word float, read by the table's single In_rms row.
constexpr quint16 rmsInCount = 2;
constexpr quint16 wiringRegister = 0x0217;
constexpr quint16 rmsInFlagRegister = 0xF21D;

// Short aliases keep each row of the table on one line.
constexpr quint16 M = measurementStart;
constexpr auto F = RegisterType::Float;

// Each row names its block start and its word offset within that block. Each value takes two
// words, so offsets step by 2. The load-type row is the only Custom one and turns its words into
// text through loadTypeText.
const DecoderRow rows[] = {
    {M, 0, F, 1.0, 2, " Hz", "frequencyLabel"},
    {M, 2, F, 1.0, 1, " V", "Volts1NLabel"},
    {M, 4, F, 1.0, 1, " V", "Volts2NLabel"},
    {M, 6, F, 1.0, 1, " V", "Volts3NLabel"},
    {M, 8, F, 1.0, 1, " V", "VoltsLNAverageLabel"},
    {M, 10, F, 1.0, 1, " V", "Volts12Label"},
    {M, 12, F, 1.0, 1, " V", "Volts23Label"},
    {M, 14, F, 1.0, 1, " V", "Volts31Label"},
    {M, 16, F, 1.0, 1, " V", "VoltsLLAverageLabel"},
    {M, 18, F, 1.0, 3, " A", "I1Label"},
    {M, 20, F, 1.0, 3, " A", "I2Label"},
    {M, 22, F, 1.0, 3, " A", "I3Label"},
    {M, 24, F, 1.0, 3, " A", "IAverageLabel"},
    {M, 26, F, 1.0, 4, " kW", "WattTotalLabel"},
    {M, 28, F, 1.0, 4, " kW", "Watt1Label"},
    {M, 30, F, 1.0, 4, " kW", "Watt2Label"},
    {M, 32, F, 1.0, 4, " kW", "Watt3Label"},
    {M, 34, F, 1.0, 4, " kvar", "VARTotalLabel"},
    {M, 36, F, 1.0, 4, " kvar", "VAR1Label"},
    {M, 38, F, 1.0, 4, " kvar", "VAR2Label"},
    {M, 40, F, 1.0, 4, " kvar", "VAR3Label"},
    {M, 42, F, 1.0, 4, " kVA", "VATotalLabel"},
    {M, 44, F, 1.0, 4, " kVA", "VA1Label"},
    {M, 46, F, 1.0, 4, " kVA", "VA2Label"},
    {M, 48, F, 1.0, 4, " kVA", "VA3Label"},
    {M, 50, F, 1.0, 3, "", "PwrFTotalLabel"},
    {M, 52, F, 1.0, 3, "", "PwrF1Label"},
    {M, 54, F, 1.0, 3, "", "PwrF2Label"},
    {M, 56, F, 1.0, 3, "", "PwrF3Label"},
    {M, 58, RegisterType::Custom, 1.0, 0, "", "loadTypeLabel", &loadTypeText, 2},
    {M, 60, F, 1.0, 4, " kW", "dmdWattTLabel"},
    {M, 62, F, 1.0, 4, " kvar", "dmdVARTLabel"},
    {M, 64, F, 1.0, 4, " kVA", "dmdVATLabel"},
    {M, 66, F, 1.0, 3, " A", "dmdI1Label"},
    {M, 68, F, 1.0, 3, " A", "dmdI2Label"},
    {M, 70, F, 1.0, 3, " A", "dmdI3Label"},
    {rmsInStart, 0, F, 1.0, 3, " A", "rmsInLabel"},
};

} // namespace

RealTimeMeter::RealTimeMeter(QWidget *parent)
    : MeterPage(parent), ui(std::make_unique<Ui::RealTimeMeter>())
{
    // setupUi must run first, so that the labels the rows name by object name, such as
    // "frequencyLabel", exist when the binding and decoder are built.
    ui->setupUi(this);
    FormBinding binding(this);
    decoder = RegisterDecoder(binding, rows);
    recordBinding(binding);
    updateFieldVisibility();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

RealTimeMeter::~RealTimeMeter() = default;

// The same table the page decodes, available without a page instance.
std::span<const DecoderRow> RealTimeMeter::decoderRows()
{
    return rows;
}

void RealTimeMeter::updateFieldVisibility()
{
    // Before the first identification the variant is unknown: the form's state stands.
    if (meterVariant == QLatin1String("HD")) {
        ui->rmsIn->hide();
        ui->rmsInLabel->hide();
    } else if (meterVariant == QLatin1String("HF")) {
        ui->rmsIn->show();
        ui->rmsInLabel->show();
    }
}

void RealTimeMeter::setPollingQuery()
{
    // Steps run 0, 1, 0, 1, and any larger value restarts at 0.
    if (pollingStep > 1)
        pollingStep = 0;
    // Step 0 asks with function 03 for 0x48 (72) words from 0x0800, the measurement block. Step 1
    // asks for the two In_rms words at 0x0848, but only on "HF" meters; other variants leave
    // pollingQuery as it was in this step.
    if (pollingStep == 0)
        pollingQuery = addressField() + QStringLiteral(",03,08,00,00,48");
    else if (meterVariant == QLatin1String("HF"))
        pollingQuery = addressField() + QStringLiteral(",03,08,48,00,02");
    ++pollingStep;
}

void RealTimeMeter::sendInitialQuery()
{
    // The In_rms flag and the wiring method are read once per connection, and both answers come
    // back through handleF03Response.
    oneShotQueries.append(addressField() + QStringLiteral(",03,F2,1D,00,01"));
    oneShotQueries.append(addressField() + QStringLiteral(",03,02,17,00,01"));
}

void RealTimeMeter::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (start == wiringRegister && count == 1) {
        // A wiring word of 0 shows the per-phase voltages, powers and power factors, and any other
        // value hides them.
        const bool perPhase = words[0] == 0;
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 (ui->Volts1N),    ui->Volts2N,      ui->Volts3N,      ui->VoltsLNAverage,
                 ui->Volts1NLabel, ui->Volts2NLabel, ui->Volts3NLabel, ui->VoltsLNAverageLabel,
                 ui->Watt1,        ui->Watt2,        ui->Watt3,        ui->VAR1,
                 ui->VAR2,         ui->VAR3,         ui->VA1,          ui->VA2,
                 ui->VA3,          ui->Watt1Label,   ui->Watt2Label,   ui->Watt3Label,
                 ui->VAR1Label,    ui->VAR2Label,    ui->VAR3Label,    ui->VA1Label,
                 ui->VA2Label,     ui->VA3Label,     ui->PwrF1,        ui->PwrF2,
                 ui->PwrF3,        ui->PwrF1Label,   ui->PwrF2Label,   ui->PwrF3Label})
            widget->setVisible(perPhase);
        return;
    }
    if (start == rmsInFlagRegister && count == 1) {
        // A non-zero flag shows the In_rms field and its label. Whichever runs last, this answer
        // or updateFieldVisibility, decides what shows.
        rmsInEnabled = words[0] != 0;
        ui->rmsIn->setVisible(rmsInEnabled);
        ui->rmsInLabel->setVisible(rmsInEnabled);
        return;
    }
    // The floats need the library's joining function.
    if (!rtulinkApi())
        return;
    // Only the exact blocks that are polled reach the decoder, so the table's offsets never run
    // past the words received.
    if ((start == measurementStart && count == measurementCount) ||
        (start == rmsInStart && count == rmsInCount))
        decoder.decode(start, words, count);
}
