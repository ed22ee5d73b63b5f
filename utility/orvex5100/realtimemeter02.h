// Real-time page of the Orvex 5102: frequency, voltage, current, active power and the
// active-energy totals in the layout of the meter's display, and the energy presetting it
// gates on the seal status and the permission level.
#pragma once

#include "energylayout.h"
#include "meterpage.h"
#include "presetgate.h"
#include "registerdecoder.h"

#include <memory>
#include <vector>

namespace Ui {
class RealTimeMeter02;
}

class RealTimeMeter02 : public MeterPage
{
    Q_OBJECT
public:
    explicit RealTimeMeter02(QWidget *parent = nullptr);
    ~RealTimeMeter02() override;

    void updateButtonState() override;
    void updateFieldVisibility() override;
    void setPollingQuery() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    // Every row the page decodes (measurements and both energy layouts).
    static const std::vector<DecoderRow> &decoderRows();
    // The text an energy value label shows now (the presetting dialog starts from it).
    QString energyText(const char *label) const;

private:
    void onAlterEnergyDataClicked();

    std::unique_ptr<Ui::RealTimeMeter02> ui;
    RegisterDecoder measurements;
    RegisterDecoder threeEnergies;
    RegisterDecoder fourEnergies;
    EnergyLayout energyRows;
    // Seal status, permission level and the energy texts as read on this connection; unknown
    // grants nothing. The texts count only in the layout (display mode flag) they were
    // decoded in.
    PresetGate gate;
};
