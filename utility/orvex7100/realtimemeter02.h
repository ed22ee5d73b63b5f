// Real-time page of the basic model (Orvex 7102): measurements, In_rms, the active-energy
// totals in the layout of the meter's display, and the energy presetting it gates.
#pragma once

#include "energylayout.h"
#include "meterpage.h"
#include "presetgate.h"
#include "registerdecoder.h"

#include <memory>
#include <optional>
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

    // Every row the page decodes (measurements, In_rms and both energy layouts).
    static const std::vector<DecoderRow> &decoderRows();
    // The text an energy value label shows now (the presetting dialog starts from it).
    QString energyText(const char *label) const;

private slots:
    void on_alterEnergyDataButton_clicked();

private:
    void decodeEnergy(const quint16 *words, quint16 count);

    std::unique_ptr<Ui::RealTimeMeter02> ui;
    RegisterDecoder measurements;
    RegisterDecoder threeEnergies;
    RegisterDecoder fourEnergies;
    EnergyLayout energyRows;
    // The presetting dialog starts from the energy texts shown, so they count only in the
    // layout (display mode flag) and variant they were decoded in.
    PresetGate gate;
    bool rmsInEnabled = false;
};
