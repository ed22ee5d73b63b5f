#include "demand.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demand.h"

namespace {

// Entry i lies at 0x1600 + 5 i: the maxima every meter keeps, then the three line currents.
const DemandEntry seriesEntries[] = {
    {"I1MaxLabel", "I1TimeLabel", " A", 3},
    {"I2MaxLabel", "I2TimeLabel", " A", 3},
    {"I3MaxLabel", "I3TimeLabel", " A", 3},
};

// Entries 0 to 9, then 10 to 28.
const DemandRead reads[] = {{0x1600, 50}, {0x1632, 95}};

} // namespace

const DemandLayout &Demand::entryLayout()
{
    static const std::vector<DemandEntry> entries =
        joinEntries(chineseDisplayMaxima, seriesEntries);
    static const DemandLayout layout = {0x1600, entries, reads};
    return layout;
}

Demand::Demand(QWidget *parent)
    : DemandPage(entryLayout(), parent), ui(std::make_unique<Ui::Demand>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

Demand::~Demand() = default;
