// Real-time page of the full models (Orvex 7103, 7104): the whole measurement block and
// In_rms; read-only.
#pragma once

#include "meterpage.h"
#include "registerdecoder.h"

#include <memory>
#include <span>

namespace Ui {
class RealTimeMeter;
}

class RealTimeMeter : public MeterPage
{
    Q_OBJECT
public:
    explicit RealTimeMeter(QWidget *parent = nullptr);
    ~RealTimeMeter() override;

    void updateFieldVisibility() override;
    void setPollingQuery() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    static std::span<const DecoderRow> decoderRows();

private:
    std::unique_ptr<Ui::RealTimeMeter> ui;
    RegisterDecoder decoder;
    bool rmsInEnabled = false;
};
