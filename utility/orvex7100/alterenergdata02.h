// Presets the active-energy totals that the basic model's real-time page shows: three values
// for meters with a Chinese display, four for an English display, one write each. The form
// holds both layouts; the display mode flag shows one.
#pragma once

#include "energytotalsdialog.h"

#include <memory>

class RealTimeMeter02;

namespace Ui {
class AlterEnergData02;
}

class AlterEnergData02 : public EnergyTotalsDialog
{
    Q_OBJECT
public:
    explicit AlterEnergData02(RealTimeMeter02 *page);
    ~AlterEnergData02() override;

private:
    std::unique_ptr<Ui::AlterEnergData02> ui;
};
