/*
 * Shows the device information page by decoding the status, clock, run/load time, identification,
 * serial and rating blocks into labels through a row table and a RegisterDecoder. sendInitialQuery
 * queues the device reads. setPollingQuery then cycles through the status, clock and run/load
 * reads, and a pending clock write goes first. handleF03Response checks each answer against
 * decodedBlocks before decoding, and the status answer also colours the seal label.
 */
#include "deviceinformation.h"

#include "comm.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"
#include "ui_deviceinformation.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

namespace {

using namespace DeviceText;

constexpr quint16 statusStart = 0x0100;
constexpr quint16 runLoadStart = 0x0310;

// The blocks and word counts the page accepts; handleF03Response drops any answer that takesAnswer
// rejects against this list.
constexpr RegisterBlock decodedBlocks[] = {
    {statusStart, 3},         {clockStart, 7},   {runLoadStart, 4},
    {identificationStart, 9}, {serialStart, 16}, {ratingRegister, 1},
};

// A seal or cover word equal to 10 shows Sealed or Closed; any other value shows Open.
constexpr quint16 sealed = 10;
constexpr quint16 coverClosed = 10;

// Bits of the wiring-check word and their lines, in the order they are listed.
struct WiringFault
{
    int bit;
    const char *text;
};
const WiringFault wiringFaults[] = {
    {0, QT_TRANSLATE_NOOP("DeviceInformation", "Phase current C wired error\n")},
    {1, QT_TRANSLATE_NOOP("DeviceInformation", "Phase current B wired error\n")},
    {2, QT_TRANSLATE_NOOP("DeviceInformation", "Phase current A wired error\n")},
    {4, QT_TRANSLATE_NOOP("DeviceInformation", "Phase current C reversed\n")},
    {5, QT_TRANSLATE_NOOP("DeviceInformation", "Phase current B reversed\n")},
    {6, QT_TRANSLATE_NOOP("DeviceInformation", "Phase current A reversed\n")},
    {8, QT_TRANSLATE_NOOP("DeviceInformation", "Phase voltage C wired error\n")},
    {9, QT_TRANSLATE_NOOP("DeviceInformation", "Phase voltage B wired error\n")},
    {10, QT_TRANSLATE_NOOP("DeviceInformation", "Phase voltage A wired error\n")},
    {12, QT_TRANSLATE_NOOP("DeviceInformation", "Phase voltage C lacked phase\n")},
    {13, QT_TRANSLATE_NOOP("DeviceInformation", "Phase voltage B lacked phase\n")},
    {14, QT_TRANSLATE_NOOP("DeviceInformation", "Phase voltage A lacked phase\n")},
};

// Local tr, so the plain functions below translate in the class's context.
QString tr(const char *text)
{
    return QCoreApplication::translate("DeviceInformation", text);
}

QString sealText(const quint16 *words)
{
    return words[0] == sealed ? tr(QT_TRANSLATE_NOOP("DeviceInformation", "Sealed"))
                              : tr(QT_TRANSLATE_NOOP("DeviceInformation", "Open"));
}

QString coverText(const quint16 *words)
{
    return words[0] == coverClosed ? tr(QT_TRANSLATE_NOOP("DeviceInformation", "Closed"))
                                   : tr(QT_TRANSLATE_NOOP("DeviceInformation", "Open"));
}

// Hundredths of an hour, unsigned, "h" right behind the number.
QString hoursText(const quint16 *words)
{
    // modToLong joins the two words into one count, which is taken unsigned, so a count of 12345
    // shows as 123.45h.
    return QString::number(double(quint32(modToLong(words))) / 100.0, 'f', 2) + QLatin1Char('h');
}

QString typeText(const quint16 *words)
{
    return DeviceText::deviceTypeText(words, "Orvex 720", "DF");
}

using RT = RegisterType;
const DecoderRow statusRows[] = {
    {statusStart, 0, RT::Custom, 1.0, 0, "", "resultsofWiringLabel",
     &DeviceInformation::wiringCheckText, 1},
    {statusStart, 1, RT::Custom, 1.0, 0, "", "sealsStatusLabel", &sealText, 1},
    {statusStart, 2, RT::Custom, 1.0, 0, "", "meterCoverStatusLabel", &coverText, 1},
};
const DecoderRow runLoadRows[] = {
    {runLoadStart, 0, RT::Custom, 1.0, 0, "", "runTimeLabel", &hoursText, 2},
    {runLoadStart, 2, RT::Custom, 1.0, 0, "", "loadTimeLabel", &hoursText, 2},
};
// One row list in the order status, clock, run/load, identity; decoderRows hands out this same
// list.
const std::vector<DecoderRow> rows =
    joinRows({statusRows, clockRows(), runLoadRows, identityRows(&typeText)});

} // namespace

QString DeviceInformation::wiringCheckText(const quint16 *words)
{
    // A zero word returns Normal. Otherwise each set bit in the table adds its line in table
    // order, so 0x0005 gives current C wired error and then current A wired error. Bits 3, 7, 11
    // and 15 are not in the table and add nothing, so a word with only those bits set shows empty
    // text.
    if (words[0] == 0)
        return tr(QT_TRANSLATE_NOOP("DeviceInformation", "Normal"));
    QString text;
    for (const WiringFault &fault : wiringFaults) {
        if (words[0] & (1u << fault.bit))
            text += tr(fault.text);
    }
    return text;
}

DeviceInformation::DeviceInformation(QWidget *parent)
    : DeviceCommandPage(parent), ui(std::make_unique<Ui::DeviceInformation>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    bindForm(binding);
    decoder = RegisterDecoder(binding, rows);
    // The seal label is kept so the status answer can colour it.
    sealLabel = binding.get<QLabel>("sealsStatusLabel");
    recordBinding(binding);
    finishForm();
}

DeviceInformation::~DeviceInformation() = default;

std::span<const DecoderRow> DeviceInformation::decoderRows()
{
    return rows;
}

void DeviceInformation::sendInitialQuery()
{
    queueDeviceReads(nullptr, ",03,10,02,00,41");
}

void DeviceInformation::setPollingQuery()
{
    // A pending clock write takes this polling slot, and the read step does not advance.
    if (placePendingClockWrite())
        return;
    // pollingStep runs 0, 1, 2 and then wraps. A negative step leaves pollingQuery as it was but
    // still counts up.
    if (pollingStep > 2)
        pollingStep = 0;
    static const char *const blocks[] = {",03,01,00,00,03", ",03,03,00,00,07", ",03,03,10,00,04"};
    if (pollingStep >= 0)
        pollingQuery = addressField() + QLatin1String(blocks[pollingStep]);
    ++pollingStep;
}

void DeviceInformation::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!takesAnswer(decodedBlocks, start, words, count))
        return;
    if (start == runLoadStart && !rtulinkApi())
        return; // the times need the library's joining function
    // words[1] is the seal word of the status block: red when sealed, blue otherwise.
    if (start == statusStart)
        DeviceText::setTextColour(sealLabel,
                                  words[1] == sealed ? DeviceText::redText : DeviceText::blueText);
    decoder.decode(start, words, count);
}
