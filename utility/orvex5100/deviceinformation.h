// The Orvex 5100 device information page: the meter's identity, its status flags, on the
// Orvex 5103 and Orvex 5104 the meter clock; with the clock and relay commands it shares with
// the other utilities' device pages.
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

    void updateFieldVisibility() override;
    void sendInitialQuery() override;
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    // The decoded blocks and the status flags, for the test that every name finds its widget.
    static std::span<const DecoderRow> decoderRows();
    static std::span<const StatusFlag> statusFlags();

private:
    std::unique_ptr<Ui::DeviceInformation> ui;
    RegisterDecoder decoder;
    StatusFlagLabels flagLabels;
};
