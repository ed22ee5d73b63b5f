// The Orvex 7100 device information page: the meter's identity, a summary of its settings
// and states, on the full models the meter clock; with the clock and relay commands it
// shares with the other utilities' device pages.
#pragma once

#include "devicecommandpage.h"
#include "registerdecoder.h"

#include <memory>
#include <span>
#include <vector>

class QLabel;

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

    int lastWiringMethod() const { return wiringMethod; }

    // The decoded blocks, for the test that every row finds its widget.
    static std::span<const DecoderRow> decoderRows();

private:
    void applyWiringMethod(quint16 method);

    std::unique_ptr<Ui::DeviceInformation> ui;
    RegisterDecoder decoder;
    StatusFlagLabels flagLabels;
    int wiringMethod = 0; // the last wiring-method answer: 0 shows the per-phase rows
};
