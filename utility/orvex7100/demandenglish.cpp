#include "demandenglish.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demandenglish.h"

namespace {

// Entry i lies at 0x1600 + 5 i: the maxima every meter keeps, then the three line currents
// (four decimals on this page).
const DemandEntry seriesEntries[] = {
    {"currnet1MaxLabel", "currnet1TSLabel", " A", 4},
    {"currnet2MaxLabel", "currnet2TSLabel", " A", 4},
    {"currnet3MaxLabel", "currnet3TSLabel", " A", 4},
};

const DemandRead reads[] = {{0x1600, 120}};

} // namespace

const DemandLayout &DemandEnglish::entryLayout()
{
    static const std::vector<DemandEntry> entries =
        joinEntries(englishDisplayMaxima, seriesEntries);
    static const DemandLayout layout = {0x1600, entries, reads};
    return layout;
}

DemandEnglish::DemandEnglish(QWidget *parent)
    : DemandPage(entryLayout(), parent), ui(std::make_unique<Ui::DemandEnglish>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

DemandEnglish::~DemandEnglish() = default;
