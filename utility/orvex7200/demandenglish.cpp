#include "demandenglish.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demandenglish.h"

#include <QWidget>

namespace {

constexpr quint16 wiringRegister = 0x0211;
constexpr double k = 0.001; // W, var, VA to kW, kvar, kVA

// Entry i lies at 0x1600 + 5 i.
const DemandEntry entries[] = {
    {"Ep_impTMaxLabel", "Ep_impTTSLabel", " kW", 3, k},
    {"Ep_impT1MaxLabel", "Ep_impT1TSLabel", " kW", 3, k},
    {"Ep_impT2MaxLabel", "Ep_impT2TSLabel", " kW", 3, k},
    {"Ep_impT3MaxLabel", "Ep_impT3TSLabel", " kW", 3, k},
    {"Ep_impT4MaxLabel", "Ep_impT4TSLabel", " kW", 3, k},
    {"Ep_expTMaxLabel", "Ep_expTTSLabel", " kW", 3, k},
    {"Ep_expT1MaxLabel", "Ep_expT1TSLabel", " kW", 3, k},
    {"Ep_expT2MaxLabel", "Ep_expT2TSLabel", " kW", 3, k},
    {"Ep_expT3MaxLabel", "Ep_expT3TSLabel", " kW", 3, k},
    {"Ep_expT4MaxLabel", "Ep_expT4TSLabel", " kW", 3, k},
    {"Eq_impTMaxLabel", "Eq_impTTSLabel", " kvar", 3, k},
    {"Eq_impT1MaxLabel", "Eq_impT1TSLabel", " kvar", 3, k},
    {"Eq_impT2MaxLabel", "Eq_impT2TSLabel", " kvar", 3, k},
    {"Eq_impT3MaxLabel", "Eq_impT3TSLabel", " kvar", 3, k},
    {"Eq_impT4MaxLabel", "Eq_impT4TSLabel", " kvar", 3, k},
    {"Eq_expTMaxLabel", "Eq_expTTSLabel", " kvar", 3, k},
    {"Eq_expT1MaxLabel", "Eq_expT1TSLabel", " kvar", 3, k},
    {"Eq_expT2MaxLabel", "Eq_expT2TSLabel", " kvar", 3, k},
    {"Eq_expT3MaxLabel", "Eq_expT3TSLabel", " kvar", 3, k},
    {"Eq_expT4MaxLabel", "Eq_expT4TSLabel", " kvar", 3, k},
    {"EsTMaxLabel", "EsTTSLabel", " kVA", 3, k},
    {"currnet1MaxLabel", "currnet1TSLabel", " A", 3},
    {"currnet2MaxLabel", "currnet2TSLabel", " A", 3},
    {"currnet3MaxLabel", "currnet3TSLabel", " A", 3},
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

void DemandEnglish::sendInitialQuery()
{
    oneShotQueries.append(addressField() + QStringLiteral(",03,02,11,00,01"));
}

void DemandEnglish::applyWiringMethod(quint16 method)
{
    // Line current A is always shown; B up to 1LL (2), C only for 3LN and 2LL (0, 1).
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->currnet2), static_cast<QWidget *>(ui->currnet2MaxLabel),
          static_cast<QWidget *>(ui->currnet2TSLabel)})
        widget->setVisible(method <= 2);
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->currnet3), static_cast<QWidget *>(ui->currnet3MaxLabel),
          static_cast<QWidget *>(ui->currnet3TSLabel)})
        widget->setVisible(method <= 1);
}

void DemandEnglish::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (start == wiringRegister && count == 1 && words) {
        applyWiringMethod(words[0]);
        return;
    }
    DemandPage::handleF03Response(start, words, count);
}
