/*
 * Shows the device information page. The polling query asks for the 9-register summary at 0x0100,
 * and the wiring method at 0x0217 is queued once as an initial read. Answers are dropped unless
 * takesAnswer accepts them against decodedBlocks. A wiring answer only sets which per-phase
 * direction rows show. A summary answer drives the status-flag labels and is then decoded like
 * every other accepted block. Visibility depends on the model index, the last wiring method, and
 * the meter variant with its firmware version.
 */
#include "deviceinformation.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_deviceinformation.h"

#include <QCoreApplication>

#include <QLabel>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

namespace {

using namespace DeviceText;

constexpr quint16 summaryStart = 0x0100;
constexpr quint16 wiringRegister = 0x0217;

constexpr RegisterBlock decodedBlocks[] = {
    {summaryStart, 9},        {clockStart, 7},   {wiringRegister, 1},
    {identificationStart, 9}, {serialStart, 16}, {ratingRegister, 1},
};

// This is the value the meter-cover row of statusFlags is set against.
constexpr quint16 coverClosed = 10;
constexpr QRgb noColour = DeviceText::keepColour;

// The six per-phase direction rows test masks 1<<6, 1<<5, 1<<4 and 1<<2, 1<<1, 1<<0. Whether their
// labels show is decided by the wiring method and model, not here.
constexpr StatusFlag statusFlags[] = {
    DeviceFlags::reactiveDirection,
    DeviceFlags::activeDirection,
    DeviceFlags::demandMode,
    {1, 1u << 6, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "VAR3DirectionLabel"},
    {1, 1u << 5, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "VAR2DirectionLabel"},
    {1, 1u << 4, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "VAR1DirectionLabel"},
    {1, 1u << 2, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "Watt3DirectionLabel"},
    {1, 1u << 1, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "Watt2DirectionLabel"},
    {1, 1u << 0, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "Watt1DirectionLabel"},
    DeviceFlags::relay,
    DeviceFlags::programming,
    DeviceFlags::seal,
    {8, 0, coverClosed, QT_TRANSLATE_NOOP("DeviceInformation", "Closed"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Open"), noColour, noColour, "meterCoverStatusLabel"},
};

// Hands deviceTypeText this utility's two strings. identityRows calls it for the type row.
QString typeText(const quint16 *words)
{
    return DeviceText::deviceTypeText(words, "Orvex 710", "DF");
}

// Built once during static initialization; decoderRows returns this same vector.
const std::vector<DecoderRow> rows = joinRows({clockRows(), identityRows(&typeText)});

// Only model indices 3 and 4 count as full; every other value hides the full-model widgets.
bool fullModel()
{
    return modelIndex == 3 || modelIndex == 4;
}

} // namespace

// One FormBinding is shared by the page hooks, the decoder and the flag labels before it is
// recorded. finishForm runs only after all of them are bound.
DeviceInformation::DeviceInformation(QWidget *parent)
    : DeviceCommandPage(parent), ui(std::make_unique<Ui::DeviceInformation>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    bindForm(binding);
    decoder = RegisterDecoder(binding, rows);
    flagLabels = StatusFlagLabels(binding, statusFlags);
    recordBinding(binding);
    finishForm();
}

DeviceInformation::~DeviceInformation() = default;

std::span<const DecoderRow> DeviceInformation::decoderRows()
{
    return rows;
}

void DeviceInformation::updateFieldVisibility()
{
    const bool full = fullModel();
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->groupBox), static_cast<QWidget *>(ui->deviceClockLabel),
          static_cast<QWidget *>(ui->dateLabel), static_cast<QWidget *>(ui->weekLabel),
          static_cast<QWidget *>(ui->dmdComputeMode),
          static_cast<QWidget *>(ui->dmdComputeModeLabel), static_cast<QWidget *>(ui->VARDirection),
          static_cast<QWidget *>(ui->VARDirectionLabel)})
        widget->setVisible(full);
    // This is the same rule applyWiringMethod uses for the reactive rows, so whichever runs last
    // leaves them consistent.
    const bool phaseReactive = full && wiringMethod == 0;
    for (QWidget *widget : {ui->VAR1Direction, ui->VAR1DirectionLabel, ui->VAR2Direction,
                            ui->VAR2DirectionLabel, ui->VAR3Direction, ui->VAR3DirectionLabel})
        widget->setVisible(phaseReactive);
    // Versions compare as text, character by character.
    const bool cover =
        meterVariant == QLatin1String("HF") && firmwareVersion.compare(QLatin1String("2.01")) >= 0;
    // For example, variant HF with firmware 2.10 shows the cover row. Firmware 10.0 compares below
    // 2.01 as text, because '1' sorts before '2', so the row is hidden.
    ui->meterCoverStatus->setVisible(cover);
    ui->meterCoverStatusLabel->setVisible(cover);
}

// The method is stored so updateFieldVisibility can apply it again after a model change.
// Active-direction rows need only method 0; reactive rows also need a full model.
void DeviceInformation::applyWiringMethod(quint16 method)
{
    wiringMethod = method;
    const bool shown = method == 0;
    for (QWidget *widget : {ui->Watt1Direction, ui->Watt1DirectionLabel, ui->Watt2Direction,
                            ui->Watt2DirectionLabel, ui->Watt3Direction, ui->Watt3DirectionLabel})
        widget->setVisible(shown);
    for (QWidget *widget : {ui->VAR1Direction, ui->VAR1DirectionLabel, ui->VAR2Direction,
                            ui->VAR2DirectionLabel, ui->VAR3Direction, ui->VAR3DirectionLabel})
        widget->setVisible(shown && fullModel());
}

void DeviceInformation::sendInitialQuery()
{
    // One read of wiringRegister, count 1, so its answer passes the single-word entry in
    // decodedBlocks.
    queueDeviceReads(",03,02,17,00,01", nullptr);
}

void DeviceInformation::setPollingQuery()
{
    // The count 09 matches the summaryStart entry of decodedBlocks; any other count would be
    // dropped.
    setDevicePollingQuery(addressField() + QStringLiteral(",03,01,00,00,09"));
}

void DeviceInformation::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!takesAnswer(decodedBlocks, start, words, count))
        return;
    // The wiring answer is applied but not passed to the decoder.
    if (start == wiringRegister) {
        applyWiringMethod(words[0]);
        return;
    }
    // The summary feeds both the flag labels and the decoder's rows.
    if (start == summaryStart)
        flagLabels.show(words, count);
    decoder.decode(start, words, count);
}
