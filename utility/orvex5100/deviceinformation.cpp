#include "deviceinformation.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_deviceinformation.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr quint16 statusStart = 0x0100;
constexpr quint16 statusCount = 8;
constexpr quint16 clockStart = 0x0300;
constexpr quint16 identificationStart = 0xF000;
constexpr quint16 serialStart = 0xF040;
constexpr quint16 ratingRegister = 0xF204;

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

using RT = RegisterType;
const DecoderRow rows[] = {
    {clockStart, 0, RT::Custom, 1.0, 0, "", "dateLabel", &DeviceText::clockText, 6},
    {clockStart, 6, RT::Custom, 1.0, 0, "", "weekLabel", &DeviceText::weekdayText, 1},
    {identificationStart, 0, RT::Custom, 1.0, 0, "", "deviseTypeLabel", &typeText, 2},
    {identificationStart, 2, RT::Custom, 1.0, 0, "", "hardwareVersionLabel",
     &DeviceText::versionText, 2},
    {identificationStart, 4, RT::Custom, 1.0, 0, "", "softWareVersionLabel",
     &DeviceText::versionText, 2},
    {identificationStart, 6, RT::Custom, 1.0, 0, "", "releaseDataLabel",
     &DeviceText::releaseDateText, 3},
    {serialStart, 0, RT::Custom, 1.0, 0, "", "serialNumberLabel", &DeviceText::serialNumberText,
     16},
    {ratingRegister, 0, RT::Custom, 1.0, 0, "", "CTTypeLabel", &ratingText, 1},
};

} // namespace

DeviceInformation::DeviceInformation(QWidget *parent)
    : DeviceCommandPage(parent), ui(std::make_unique<Ui::DeviceInformation>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    bindForm(binding);
    decoder = RegisterDecoder(binding, rows);
    flagLabels = StatusFlagLabels(binding, flags);
    recordBinding(binding);
    updateFieldVisibility();
    updateButtonState();
    ui->dateEdit->setCalendarPopup(true);
    // Nothing shows the rating row; its label is still filled.
    ui->CTType->hide();
    ui->CTTypeLabel->hide();
    if (mainWindow)
        mainWindow->updatePageLabel();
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
    const QString address = addressField();
    for (const char *read :
         {",03,F0,00,00,09", ",03,F0,40,00,10", ",03,F2,04,00,01", ",01,00,00,00,01"})
        oneShotQueries.append(address + QLatin1String(read));
}

void DeviceInformation::setPollingQuery()
{
    setDevicePollingQuery(addressField() + QStringLiteral(",03,01,00,00,08"));
}

void DeviceInformation::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (!containsBlock(decodedBlocks, start, count))
        return;
    if (start == ratingRegister && !DeviceText::knownRating(words[0]))
        return; // a code of another rating leaves the label as it was
    if (start == statusStart)
        flagLabels.show(words, count);
    decoder.decode(start, words, count);
}
