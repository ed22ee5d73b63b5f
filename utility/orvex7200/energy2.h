// The reactive-energy page: the four quadrants by phase and tariff, and the total, net, consumed
// and generated rows, of the month chosen.
#pragma once

#include "phasedenergy.h"

#include <memory>

namespace Ui {
class Energy2;
}

class Energy2 : public PhasedEnergyPage
{
    Q_OBJECT
public:
    explicit Energy2(QWidget *parent = nullptr);
    ~Energy2() override;

protected:
    QDialog *createPresetDialog() override;

private:
    std::unique_ptr<Ui::Energy2> ui;
};
