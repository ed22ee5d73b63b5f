// Real-time page of the basic model (Orvex 7102): measurements, In_rms, the active-energy
// totals in the layout of the meter's display, and the energy presetting it gates.
#pragma once

#include "meterpage.h"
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
    bool presettingReady() const;
    void decodeEnergy(const quint16 *words, quint16 count);

    std::unique_ptr<Ui::RealTimeMeter02> ui;
    RegisterDecoder measurements;
    RegisterDecoder threeEnergies;
    RegisterDecoder fourEnergies;
    // Unknown until the meter answers; unknown grants nothing (no authority, as if sealed).
    std::optional<int> permissionLevel;
    std::optional<bool> sealed;
    bool rmsInEnabled = false;
    // Layout (display mode flag) and variant of the energy texts last shown; the presetting
    // dialog reads those texts, so it waits until they match the meter's present display.
    std::optional<int> energyLayoutShown;
    QString energyVariantShown;
};
