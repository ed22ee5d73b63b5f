// Presets the 41 current-month values of the EnergyEnglish page in one write.
#pragma once

#include "energypresetdialog.h"

#include <memory>

class EnergyEnglish;

namespace Ui {
class AlterEnergyEnglish;
}

class AlterEnergyEnglish : public EnergyPresetDialog
{
    Q_OBJECT
public:
    explicit AlterEnergyEnglish(EnergyEnglish *page);
    ~AlterEnergyEnglish() override;

private:
    std::unique_ptr<Ui::AlterEnergyEnglish> ui;
};
