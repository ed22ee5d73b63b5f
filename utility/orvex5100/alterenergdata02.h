// Presets the active-energy totals that the Orvex 5102's real-time page shows: three values
// for the symbol display, four for the English display, one write each. The form holds both
// sets of rows; the display mode flag shows one.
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
