// The active-energy rows of the basic models' real-time pages: three totals (combined, import,
// export) while the meter shows three energies, else four (total, net, import, export). Each
// value label has its caption beside it, named as the label without "Label".
#pragma once

#include <vector>

class FormBinding;
class QWidget;

class EnergyLayout
{
public:
    EnergyLayout() = default;
    explicit EnergyLayout(FormBinding &binding);

    // Shows the three-total rows and hides the four-total rows, or the other way round.
    void show(bool three) const;

private:
    std::vector<QWidget *> threeRows;
    std::vector<QWidget *> fourRows;
};
