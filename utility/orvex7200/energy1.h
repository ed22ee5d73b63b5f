// The active-energy page: Ep and Es by phase, the tariff table, of the month chosen; generated
// energy only on the Orvex 7203 and 7204.
#pragma once

#include "phasedenergy.h"

#include <memory>

namespace Ui {
class Energy1;
}

class Energy1 : public PhasedEnergyPage
{
    Q_OBJECT
public:
    explicit Energy1(QWidget *parent = nullptr);
    ~Energy1() override;

    void updateFieldVisibility() override;

protected:
    QDialog *createPresetDialog() override;

private:
    std::unique_ptr<Ui::Energy1> ui;
};
