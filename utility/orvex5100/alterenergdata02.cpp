#include "alterenergdata02.h"

#include "comm.h"
#include "energytables.h"
#include "realtimemeter02.h"
#include "ui_alterenergdata02.h"

namespace {

const EnergyPresetTable &shownTotals()
{
    return displayModeFlag != 0 ? Orvex5100::symbolDisplayTotals : Orvex5100::englishDisplayTotals;
}

const EnergyPresetTable &hiddenTotals()
{
    return displayModeFlag != 0 ? Orvex5100::englishDisplayTotals : Orvex5100::symbolDisplayTotals;
}

} // namespace

AlterEnergData02::AlterEnergData02(RealTimeMeter02 *page)
    : EnergyPresetDialog(shownTotals(), page), ui(std::make_unique<Ui::AlterEnergData02>())
{
    ui->setupUi(this);
    updateFieldVisibility();
    const PageText pageText = [page](const char *label) {
        return page ? page->energyText(label) : QString();
    };
    bindForm(pageText);
    bindOther(hiddenTotals(), pageText);
}

AlterEnergData02::~AlterEnergData02() = default;

void AlterEnergData02::updateFieldVisibility()
{
    const bool symbols = displayModeFlag != 0;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             (ui->EpombiTotalLabel), ui->EpCombiTotalEdit, ui->EpImpTotalLabel, ui->EpImpTotalEdit,
             ui->EpExpTotalLabel, ui->EpExpTotalEdit})
        widget->setVisible(symbols);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             (ui->Ep_totalLabel), ui->Ep_totalEdit, ui->Ep_netLabel, ui->Ep_netEdit,
             ui->Ep_impLabel, ui->Ep_impEdit, ui->Ep_expLabel, ui->Ep_expEdit})
        widget->setVisible(!symbols);
}
