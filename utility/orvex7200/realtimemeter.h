// The Orvex 7200 real-time page: 16-bit values with the meter's decimal exponents at 0x1047,
// floats at 0x1200, read in turn; the wiring method (0x0211) shows the groups of values the
// meter's wiring has.
#pragma once

#include "meterpage.h"
#include "registerdecoder.h"

#include <memory>
#include <span>
#include <vector>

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
    void sendInitialQuery() override;
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    static std::span<const DecoderRow> decoderRows();

private:
    void applyWiringMethod(quint16 method);

    std::unique_ptr<Ui::RealTimeMeter> ui;
    RegisterDecoder decoder;
    std::vector<std::vector<QWidget *>> groupWidgets; // caption and value labels per group
};
