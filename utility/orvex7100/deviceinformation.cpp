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

constexpr quint16 summaryStart = 0x0100;
constexpr quint16 clockStart = 0x0300;
constexpr quint16 wiringRegister = 0x0217;
constexpr quint16 identificationStart = 0xF000;
constexpr quint16 serialStart = 0xF040;
constexpr quint16 ratingRegister = 0xF204;

// The blocks the page decodes; an answer of another length is not one of them.
struct Block
{
    quint16 start;
    quint16 count;
};
constexpr Block decodedBlocks[] = {
    {summaryStart, 9},        {clockStart, 7},   {wiringRegister, 1},
    {identificationStart, 9}, {serialStart, 16}, {ratingRegister, 1},
};

constexpr quint16 sealed = 10;
constexpr quint16 coverClosed = 10;
constexpr QRgb noColour = 0; // the label keeps the form's colours

// One state of the settings summary block: a bit of a word, or a word equal to a value.
struct StatusFlag
{
    quint16 word;
    quint16 mask;   // bit test when non-zero
    quint16 equals; // else the whole word is compared
    const char *whenTrue;
    const char *whenFalse;
    QRgb trueColour;
    QRgb falseColour;
    const char *widget;

    constexpr bool holds(quint16 value) const
    {
        return mask != 0 ? (value & mask) != 0 : value == equals;
    }
};

constexpr StatusFlag statusFlags[] = {
    {0, 1u << 5, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "VARDirectionLabel"},
    {0, 1u << 4, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Positive"), noColour, noColour, "WattDirectionLabel"},
    {0, 1u << 1, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Interval"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Sliding"), noColour, noColour, "dmdComputeModeLabel"},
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
    {2, 1u << 4, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Off"),
     QT_TRANSLATE_NOOP("DeviceInformation", "On"), noColour, noColour, "relayStatusLabel"},
    {2, 1u << 3, 0, QT_TRANSLATE_NOOP("DeviceInformation", "Enabled"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Disabled"), DeviceText::blueText, DeviceText::redText,
     "IfProgrammeAllowLabel"},
    {7, 0, sealed, QT_TRANSLATE_NOOP("DeviceInformation", "Sealed"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Open"), DeviceText::redText, DeviceText::blueText,
     "sealsStatusLabel"},
    {8, 0, coverClosed, QT_TRANSLATE_NOOP("DeviceInformation", "Closed"),
     QT_TRANSLATE_NOOP("DeviceInformation", "Open"), noColour, noColour, "meterCoverStatusLabel"},
};

template <std::size_t I> QString flagText(const quint16 *words)
{
    const StatusFlag &flag = statusFlags[I];
    return QCoreApplication::translate("DeviceInformation",
                                       flag.holds(words[0]) ? flag.whenTrue : flag.whenFalse);
}

template <std::size_t... I> std::vector<DecoderRow> flagRows(std::index_sequence<I...>)
{
    return {DecoderRow{summaryStart, statusFlags[I].word, RegisterType::Custom, 1.0, 0, "",
                       statusFlags[I].widget, &flagText<I>, 1}...};
}

QString typeText(const quint16 *words)
{
    return DeviceText::deviceTypeText(words, "Orvex 710", "DF");
}

QString versionText(const quint16 *words)
{
    return QString::fromLatin1(DeviceText::registerChars(words, 2));
}

QString weekText(const quint16 *words)
{
    return DeviceText::weekdayName(words[0]);
}

// Codes 0 and 1 name the same rating (handleF03Response passes no other code).
QString ratingText(const quint16 *)
{
    return QStringLiteral("10(80) A");
}

std::vector<DecoderRow> buildRows()
{
    using RT = RegisterType;
    std::vector<DecoderRow> rows = flagRows(std::make_index_sequence<std::size(statusFlags)>());
    const DecoderRow others[] = {
        {clockStart, 0, RT::Custom, 1.0, 0, "", "dateLabel", &DeviceText::clockText, 6},
        {clockStart, 6, RT::Custom, 1.0, 0, "", "weekLabel", &weekText, 1},
        {identificationStart, 0, RT::Custom, 1.0, 0, "", "deviseTypeLabel", &typeText, 2},
        {identificationStart, 2, RT::Custom, 1.0, 0, "", "hardwareVersionLabel", &versionText, 2},
        {identificationStart, 4, RT::Custom, 1.0, 0, "", "softWareVersionLabel", &versionText, 2},
        {identificationStart, 6, RT::Custom, 1.0, 0, "", "releaseDataLabel",
         &DeviceText::releaseDateText, 3},
        {serialStart, 0, RT::Custom, 1.0, 0, "", "serialNumberLabel", &DeviceText::serialNumberText,
         16},
        {ratingRegister, 0, RT::Custom, 1.0, 0, "", "CTTypeLabel", &ratingText, 1},
    };
    rows.insert(rows.end(), std::begin(others), std::end(others));
    return rows;
}

bool fullModel()
{
    return modelIndex == 3 || modelIndex == 4;
}

} // namespace

DeviceInformation::DeviceInformation(QWidget *parent)
    : DeviceCommandPage(parent), ui(std::make_unique<Ui::DeviceInformation>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    bindForm(binding);
    decoder = RegisterDecoder(binding, decoderRows());
    for (const StatusFlag &flag : statusFlags)
        statusLabels.push_back(binding.get<QLabel>(flag.widget));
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
    static const std::vector<DecoderRow> rows = buildRows();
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
    const bool phaseReactive = full && wiringMethod == 0;
    for (QWidget *widget : {ui->VAR1Direction, ui->VAR1DirectionLabel, ui->VAR2Direction,
                            ui->VAR2DirectionLabel, ui->VAR3Direction, ui->VAR3DirectionLabel})
        widget->setVisible(phaseReactive);
    // Versions compare as text, character by character.
    const bool cover =
        meterVariant == QLatin1String("HF") && firmwareVersion.compare(QLatin1String("2.01")) >= 0;
    ui->meterCoverStatus->setVisible(cover);
    ui->meterCoverStatusLabel->setVisible(cover);
}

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
    const QString address = addressField();
    for (const char *read : {",03,02,17,00,01", ",03,F0,00,00,09", ",03,F0,40,00,10",
                             ",03,F2,04,00,01", ",01,00,00,00,01"})
        oneShotQueries.append(address + QLatin1String(read));
}

void DeviceInformation::setPollingQuery()
{
    if (placePendingClockWrite())
        return;
    const QString address = addressField();
    if (fullModel()) {
        if (pollingStep > 1)
            pollingStep = 0;
        if (pollingStep == 0)
            pollingQuery = address + QStringLiteral(",03,01,00,00,09");
        else if (pollingStep == 1)
            pollingQuery = address + QStringLiteral(",03,03,00,00,07");
    } else if (modelIndex == 2) {
        pollingQuery = address + QStringLiteral(",03,01,00,00,09");
    }
    pollingStep = pollingStep < INT_MAX ? pollingStep + 1 : 0;
}

void DeviceInformation::colourStatusLabels(const quint16 *summary)
{
    for (std::size_t i = 0; i < std::size(statusFlags); ++i) {
        const StatusFlag &flag = statusFlags[i];
        const QRgb colour = flag.holds(summary[flag.word]) ? flag.trueColour : flag.falseColour;
        if (colour != noColour)
            DeviceText::setTextColour(statusLabels[i], colour);
    }
}

void DeviceInformation::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    const bool known = std::any_of(std::begin(decodedBlocks), std::end(decodedBlocks),
                                   [start, count](const Block &block) {
                                       return block.start == start && block.count == count;
                                   });
    if (!known)
        return;
    if (start == wiringRegister) {
        applyWiringMethod(words[0]);
        return;
    }
    if (start == ratingRegister && words[0] > 1)
        return; // a code of another rating leaves the label as it was
    if (start == summaryStart)
        colourStatusLabels(words);
    decoder.decode(start, words, count);
}
