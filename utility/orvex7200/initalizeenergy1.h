// Presets the current month's values of the Energy1 page.
#pragma once

#include "phasedenergy.h"

#include <memory>

class Energy1;

namespace Ui {
class InitalizeEnergy1;
}

class InitalizeEnergy1 : public PhasedPresetDialog
{
    Q_OBJECT
public:
    explicit InitalizeEnergy1(Energy1 *page);
    ~InitalizeEnergy1() override;

private:
    std::unique_ptr<Ui::InitalizeEnergy1> ui;
};
