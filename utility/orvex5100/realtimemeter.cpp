/*
 * Shows twelve live values of the single-phase meter from one read of 24 registers at 0x0800. Each
 * row of the table maps a register offset to a type, scale, decimals, unit and label. The
 * constructor binds the rows to the form through a RegisterDecoder, and a matching answer is
 * decoded into those labels.
 */
#include "realtimemeter.h"

#include "comm.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"
#include "ui_realtimemeter.h"

namespace {

constexpr quint16 M = 0x0800;
constexpr quint16 measurementCount = 24;
constexpr auto F = RegisterType::Float;

// Offsets count words from M, two per value: 12 rows cover offsets 0 to 22, which is 24 words. The
// load-type row is decoded by loadTypeText rather than as a float.
const DecoderRow rows[] = {
    {M, 0, F, 1.0, 2, " Hz", "frequencyLabel"},
    {M, 2, F, 1.0, 1, " V", "voltageLabel"},
    {M, 4, F, 1.0, 3, " A", "currentLabel"},
    {M, 6, F, 1.0, 4, " kW", "WattLabel"},
    {M, 8, F, 1.0, 4, " kvar", "VARLabel"},
    {M, 10, F, 1.0, 4, " kVA", "VALabel"},
    {M, 12, F, 1.0, 3, "", "PwrFactorLabel"},
    {M, 14, RegisterType::Custom, 1.0, 0, "", "loadTypeLabel", &loadTypeText, 2},
    {M, 16, F, 1.0, 4, " kW", "dmdWattTLabel"},
    {M, 18, F, 1.0, 4, " kvar", "dmdVARTLabel"},
    {M, 20, F, 1.0, 4, " kVA", "dmdVATLabel"},
    {M, 22, F, 1.0, 3, " A", "dmdITLabel"},
};

} // namespace

RealTimeMeter::RealTimeMeter(QWidget *parent)
    : MeterPage(parent), ui(std::make_unique<Ui::RealTimeMeter>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    decoder = RegisterDecoder(binding, rows);
    recordBinding(binding);
    // mainWindow may be null, for example when no main window exists yet.
    if (mainWindow)
        mainWindow->updatePageLabel();
}

RealTimeMeter::~RealTimeMeter() = default;

std::span<const DecoderRow> RealTimeMeter::decoderRows()
{
    return rows;
}

// The query asks for function 03 at 08 00, count 00 18. 0x18 is 24, which is measurementCount, so
// the answer matches the check in handleF03Response.
void RealTimeMeter::setPollingQuery()
{
    // One block, every time; the shared step is left as it is.
    pollingQuery = addressField() + QStringLiteral(",03,08,00,00,18");
}

// Anything other than the full block at M is dropped, including a short count or a null buffer.
// The labels then keep their last texts.
void RealTimeMeter::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    // The floats need the library's joining function: without it the last texts stay.
    if (!words || !rtulinkApi() || start != M || count != measurementCount)
        return;
    decoder.decode(start, words, count);
}
