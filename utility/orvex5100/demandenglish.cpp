/*
 * Lays out the English-display demand page: the shared English maxima, then one current-demand
 * entry, all read in one read of 110 words from 0x1600.
 */
#include "demandenglish.h"

#include "shellwindow.h"
#include "ui_demandenglish.h"

namespace {

// Entry i lies at 0x1600 + 5 i: the maxima every meter keeps, then the current.
const DemandEntry seriesEntries[] = {
    {"currnetMaxLabel", "currnetTSLabel", " A", 4},
};

// The 110 words are 22 entries of five words each.
const DemandRead reads[] = {{0x1600, 110}};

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
