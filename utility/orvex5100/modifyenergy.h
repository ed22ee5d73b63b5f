// Presets the 41 current-month values of the EnergyEnglish page in one write.
#pragma once

#include "energypresetdialog.h"

#include <memory>

class EnergyEnglish;

namespace Ui {
class ModifyEnergy;
}

class ModifyEnergy : public EnergyPresetDialog
{
    Q_OBJECT
public:
    explicit ModifyEnergy(EnergyEnglish *page);
    ~ModifyEnergy() override;

private:
    std::unique_ptr<Ui::ModifyEnergy> ui;
};
