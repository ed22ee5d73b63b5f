/*
 * Sets up the Orvex 5100 device page. One decoder table covers the clock and identity blocks, and
 * the status flags come from the eight-word block at 0x0100. Each answer is first checked against
 * the listed blocks before anything is decoded. The constructor binds the form, builds the decoder
 * and flag labels from that same binding, records the binding and finishes the form, in that
 * order.
 */
#include "deviceinformation.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_deviceinformation.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

using namespace DeviceText;

constexpr quint16 statusStart = 0x0100;
constexpr quint16 statusCount = 8;

// The blocks the page decodes; an answer of another length is not one of them.
constexpr RegisterBlock decodedBlocks[] = {
    {statusStart, statusCount}, {clockStart, 7},     {identificationStart, 9},
    {serialStart, 16},          {ratingRegister, 1},
};

constexpr StatusFlag flags[] = {
    DeviceFlags::reactiveDirection, DeviceFlags::activeDirection,
    DeviceFlags::demandMode,        DeviceFlags::relay,
    DeviceFlags::programming,       DeviceFlags::seal,
};

QString typeText(const quint16 *words)
{
    return DeviceText::deviceTypeText(words, "Orvex 510", "E");
}

// handleF03Response passes codes 0 and 1 only.
QString ratingText(const quint16 *words)
{
    return words[0] == 0 ? QStringLiteral("10(50) A") : QStringLiteral("20(80) A");
}

const std::vector<DecoderRow> rows = joinRows({clockRows(), identityRows(&typeText, &ratingText)});

} // namespace

DeviceInformation::DeviceInformation(QWidget *parent)
    : DeviceCommandPage(parent, RefusalRule::ClockWriteOnly),
      ui(std::make_unique<Ui::DeviceInformation>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    bindForm(binding);
    decoder = RegisterDecoder(binding, rows);
    flagLabels = StatusFlagLabels(binding, flags);
    recordBinding(binding);
    finishForm();
}

DeviceInformation::~DeviceInformation() = default;

std::span<const DecoderRow> DeviceInformation::decoderRows()
{
    return rows;
}

std::span<const StatusFlag> DeviceInformation::statusFlags()
{
    return flags;
}

void DeviceInformation::updateFieldVisibility()
{
    // Only model indexes 2, 3 and 4 change visibility, and any other index leaves the widgets as
    // they are. Index 2 hides the clock group and the reactive-direction and demand-mode rows; 3
    // and 4 show them.
    if (modelIndex != 2 && modelIndex != 3 && modelIndex != 4)
        return;
    const bool full = modelIndex != 2;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->groupBox, ui->deviceClockLabel, ui->dateLabel, ui->weekLabel, ui->VARDirection,
             ui->VARDirectionLabel, ui->dmdComputeMode, ui->dmdComputeModeLabel})
        widget->setVisible(full);
}

void DeviceInformation::sendInitialQuery()
{
    queueDeviceReads(nullptr, nullptr);
}

void DeviceInformation::setPollingQuery()
{
    // Polls the status block with function 03 from 0x0100 for 8 words, matching statusStart and
    // statusCount.
    setDevicePollingQuery(addressField() + QStringLiteral(",03,01,00,00,08"));
}

void DeviceInformation::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!takesAnswer(decodedBlocks, start, words, count))
        return;
    // The status block feeds the flag labels and then still goes on to the decoder.
    if (start == statusStart)
        flagLabels.show(words, count);
    decoder.decode(start, words, count);
}
