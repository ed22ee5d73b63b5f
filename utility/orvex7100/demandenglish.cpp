/*
 * Lays out the English-display maximum demands as a single read from 0x1600 and puts the shared
 * demand page on its form.
 */
#include "demandenglish.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demandenglish.h"

namespace {

// 120 registers cover the 24 entries at five registers each.
const DemandRead reads[] = {{0x1600, 120}};

} // namespace

const DemandLayout &DemandEnglish::entryLayout()
{
    // Every value, the currents too, with 4 decimals, as the meter sends it.
    static const std::vector<DemandEntry> entries = englishDemandEntries(4, 1.0);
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
