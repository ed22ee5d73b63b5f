#include "demand.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demand.h"

namespace {

// Entry i lies at 0x1600 + 5 i; the order is the meter's.
const DemandEntry entries[] = {
    {"PImpTMaxLabel", "PImpTTimeLabel", " kW", 4},
    {"PImpT1MaxLabel", "PImpT1TimeLabel", " kW", 4},
    {"PImpT2MaxLabel", "PImpT2TimeLabel", " kW", 4},
    {"PImpT3MaxLabel", "PImpT3TimeLabel", " kW", 4},
    {"PImpT4MaxLabel", "PImpT4TimeLabel", " kW", 4},
    {"PExpTMaxLabel", "PExpTTimeLabel", " kW", 4},
    {"PExpT1MaxLabel", "PExpT1TimeLabel", " kW", 4},
    {"PExpT2MaxLabel", "PExpT2TimeLabel", " kW", 4},
    {"PExpT3MaxLabel", "PExpT3TimeLabel", " kW", 4},
    {"PExpT4MaxLabel", "PExpT4TimeLabel", " kW", 4},
    {"QCombi1TMaxLabel", "QCombi1TTimeLabel", " kvar", 4},
    {"QCombi1T1MaxLabel", "QCombi1T1TimeLabel", " kvar", 4},
    {"QCombi1T2MaxLabel", "QCombi1T2TimeLabel", " kvar", 4},
    {"QCombi1T3MaxLabel", "QCombi1T3TimeLabel", " kvar", 4},
    {"QCombi1T4MaxLabel", "QCombi1T4TimeLabel", " kvar", 4},
    {"QCombi2TMaxLabel", "QCombi2TTimeLabel", " kvar", 4},
    {"QCombi2T1MaxLabel", "QCombi2T1TimeLabel", " kvar", 4},
    {"QCombi2T2MaxLabel", "QCombi2T2TimeLabel", " kvar", 4},
    {"QCombi2T3MaxLabel", "QCombi2T3TimeLabel", " kvar", 4},
    {"QCombi2T4MaxLabel", "QCombi2T4TimeLabel", " kvar", 4},
    {"QQ1TMaxLabel", "QQ1TTimeLabel", " kvar", 4},
    {"QQ2TMaxLabel", "QQ2TTimeLabel", " kvar", 4},
    {"QQ3TMaxLabel", "QQ3TTimeLabel", " kvar", 4},
    {"QQ4TMaxLabel", "QQ4TTimeLabel", " kvar", 4},
    {"SImpTMaxLabel", "SImpTTimeLabel", " kVA", 4},
    {"SExpTMaxLabel", "SExpTTimeLabel", " kVA", 4},
    {"I1MaxLabel", "I1TimeLabel", " A", 3},
    {"I2MaxLabel", "I2TimeLabel", " A", 3},
    {"I3MaxLabel", "I3TimeLabel", " A", 3},
};

// Entries 0 to 9, then 10 to 28.
const DemandRead reads[] = {{0x1600, 50}, {0x1632, 95}};

const DemandLayout entryTable = {0x1600, entries, reads};

} // namespace

const DemandLayout &Demand::entryLayout()
{
    return entryTable;
}

Demand::Demand(QWidget *parent) : DemandPage(entryTable, parent), ui(std::make_unique<Ui::Demand>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

Demand::~Demand() = default;
