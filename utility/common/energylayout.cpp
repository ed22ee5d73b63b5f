/*
 * Looks up the six three-total and eight four-total widgets by name in a form binding and keeps
 * them in two lists. show() sets the two lists to opposite visibility, so only one set is shown. A
 * default-built layout has empty lists, so show() then does nothing.
 */
#include "energylayout.h"

#include "formbinding.h"

#include <QWidget>

namespace {

const char *const threeNames[] = {"Ep_combiTotal",    "Ep_combiTotalLabel", "Ep_impTotal",
                                  "Ep_impTotalLabel", "Ep_expTotal",        "Ep_expTotalLabel"};
const char *const fourNames[] = {"Ep_total", "Ep_totalLabel", "Ep_net", "Ep_netLabel",
                                 "Ep_imp",   "Ep_impLabel",   "Ep_exp", "Ep_expLabel"};

} // namespace

EnergyLayout::EnergyLayout(FormBinding &binding)
{
    for (const char *name : threeNames)
        threeRows.push_back(binding.get<QWidget>(name));
    for (const char *name : fourNames)
        fourRows.push_back(binding.get<QWidget>(name));
}

void EnergyLayout::show(bool three) const
{
    for (QWidget *widget : threeRows)
        widget->setVisible(three);
    for (QWidget *widget : fourRows)
        widget->setVisible(!three);
}
