// Presets the current month's values of the Energy2 page.
#pragma once

#include "phasedenergy.h"

#include <memory>

class Energy2;

namespace Ui {
class InitalizeEnergy2;
}

class InitalizeEnergy2 : public PhasedPresetDialog
{
    Q_OBJECT
public:
    explicit InitalizeEnergy2(Energy2 *page);
    ~InitalizeEnergy2() override;

private:
    std::unique_ptr<Ui::InitalizeEnergy2> ui;
};
