// The Orvex 7200 device information page: identity, clock, run and load time, seal, cover and
// wiring-check results; with the clock and relay commands the device pages share.
#pragma once

#include "devicecommandpage.h"
#include "registerdecoder.h"

#include <memory>
#include <span>

namespace Ui {
class DeviceInformation;
}

class DeviceInformation : public DeviceCommandPage
{
    Q_OBJECT
public:
    explicit DeviceInformation(QWidget *parent = nullptr);
    ~DeviceInformation() override;

    void sendInitialQuery() override;
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    static std::span<const DecoderRow> decoderRows();
    // The wiring-check word as the page shows it: one line per fault, or "Normal".
    static QString wiringCheckText(const quint16 *words);

private:
    std::unique_ptr<Ui::DeviceInformation> ui;
    RegisterDecoder decoder;
    QLabel *sealLabel = nullptr;
};
