#include "demandenglish.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demandenglish.h"

namespace {

// Entry i lies at 0x1600 + 5 i; every value, the currents too, has 4 decimals.
const DemandEntry entries[] = {
    {"Ep_impTMaxLabel", "Ep_impTTSLabel", " kW", 4},
    {"Ep_impT1MaxLabel", "Ep_impT1TSLabel", " kW", 4},
    {"Ep_impT2MaxLabel", "Ep_impT2TSLabel", " kW", 4},
    {"Ep_impT3MaxLabel", "Ep_impT3TSLabel", " kW", 4},
    {"Ep_impT4MaxLabel", "Ep_impT4TSLabel", " kW", 4},
    {"Ep_expTMaxLabel", "Ep_expTTSLabel", " kW", 4},
    {"Ep_expT1MaxLabel", "Ep_expT1TSLabel", " kW", 4},
    {"Ep_expT2MaxLabel", "Ep_expT2TSLabel", " kW", 4},
    {"Ep_expT3MaxLabel", "Ep_expT3TSLabel", " kW", 4},
    {"Ep_expT4MaxLabel", "Ep_expT4TSLabel", " kW", 4},
    {"Eq_impTMaxLabel", "Eq_impTTSLabel", " kvar", 4},
    {"Eq_impT1MaxLabel", "Eq_impT1TSLabel", " kvar", 4},
    {"Eq_impT2MaxLabel", "Eq_impT2TSLabel", " kvar", 4},
    {"Eq_impT3MaxLabel", "Eq_impT3TSLabel", " kvar", 4},
    {"Eq_impT4MaxLabel", "Eq_impT4TSLabel", " kvar", 4},
    {"Eq_expTMaxLabel", "Eq_expTTSLabel", " kvar", 4},
    {"Eq_expT1MaxLabel", "Eq_expT1TSLabel", " kvar", 4},
    {"Eq_expT2MaxLabel", "Eq_expT2TSLabel", " kvar", 4},
    {"Eq_expT3MaxLabel", "Eq_expT3TSLabel", " kvar", 4},
    {"Eq_expT4MaxLabel", "Eq_expT4TSLabel", " kvar", 4},
    {"EsTMaxLabel", "EsTTSLabel", " kVA", 4},
    {"currnet1MaxLabel", "currnet1TSLabel", " A", 4},
    {"currnet2MaxLabel", "currnet2TSLabel", " A", 4},
    {"currnet3MaxLabel", "currnet3TSLabel", " A", 4},
};

const DemandRead reads[] = {{0x1600, 120}};

const DemandLayout entryTable = {0x1600, entries, reads};

} // namespace

const DemandLayout &DemandEnglish::entryLayout()
{
    return entryTable;
}

DemandEnglish::DemandEnglish(QWidget *parent)
    : DemandPage(entryTable, parent), ui(std::make_unique<Ui::DemandEnglish>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

DemandEnglish::~DemandEnglish() = default;
