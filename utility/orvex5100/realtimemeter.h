// Real-time page of the Orvex 5103 and Orvex 5104: twelve live quantities of the single-phase
// meter read as one block, the load type letter and the demands included.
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

    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    static std::span<const DecoderRow> decoderRows();

private:
    std::unique_ptr<Ui::RealTimeMeter> ui;
    RegisterDecoder decoder;
};
