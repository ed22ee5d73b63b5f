// Presets the 31 current-month values of the Energy page in one write.
#pragma once

#include "energypresetdialog.h"

#include <memory>

class Energy;

namespace Ui {
class AlterEnergy;
}

class AlterEnergy : public EnergyPresetDialog
{
    Q_OBJECT
public:
    explicit AlterEnergy(Energy *page);
    ~AlterEnergy() override;

private:
    std::unique_ptr<Ui::AlterEnergy> ui;
};
