// The Orvex 7200 maximum-demand page: 24 maxima in one read (powers in W, var, VA shown in
// kW, kvar, kVA); the wiring method (0x0211) hides the line-current rows the wiring lacks.
#pragma once

#include "demandpage.h"

#include <memory>

namespace Ui {
class DemandEnglish;
}

class DemandEnglish : public DemandPage
{
    Q_OBJECT
public:
    explicit DemandEnglish(QWidget *parent = nullptr);
    ~DemandEnglish() override;

    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    static const DemandLayout &entryLayout();

private:
    void applyWiringMethod(quint16 method);

    std::unique_ptr<Ui::DemandEnglish> ui;
};
