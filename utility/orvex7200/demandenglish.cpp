/*
 * Builds the maximum-demand page from a shared layout of entries read as one block at 0x1600. It
 * adds a one-word read of the wiring method so the page can hide the line-current rows the wiring
 * lacks. Answers to that single register are handled here; every other F03 answer goes on to
 * DemandPage.
 */
#include "demandenglish.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_demandenglish.h"

#include <QWidget>

namespace {

constexpr quint16 wiringRegister = 0x0211;

// One read of 120 words starting at the layout's base register.
const DemandRead reads[] = {{0x1600, 120}};

} // namespace

const DemandLayout &DemandEnglish::entryLayout()
{
    // Powers in W, var and VA shown in kW, kvar and kVA; 3 decimals.
    static const std::vector<DemandEntry> entries = englishDemandEntries(3, 1000);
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

void DemandEnglish::sendInitialQuery()
{
    // Reads one word (count 00,01) at the wiring register 0x0211; the answer comes back through
    // handleF03Response.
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
    // Only an answer of exactly one word at 0x0211 is taken here; any other answer starting there
    // still reaches DemandPage.
    if (start == wiringRegister && count == 1 && words) {
        applyWiringMethod(words[0]);
        return;
    }
    DemandPage::handleF03Response(start, words, count);
}
