/*
 * Main window of the utility: it builds the generated form, starts the shell, and adjusts pages
 * and menu actions to the device model and display mode. applyDeviceModel turns a model text into
 * modelIndex 2, 3 or 4, moves from a page the model lacks to its counterpart, and shows or hides
 * the full-model and data-log actions. applyDisplayMode swaps the Chinese and English energy and
 * demand pages. The menu slots choose page kinds from modelIndex and displayModeFlag.
 */
#include "mainwindow.h"

#include "comm.h"
#include "ui_mainwindow.h"

using namespace Orvex7100;

MainWindow::MainWindow(ShellProfile profile, QWidget *parent)
    : ShellWindow(std::move(profile), parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    startShell();
}

MainWindow::~MainWindow() = default;

void MainWindow::retranslateForm()
{
    ui->retranslateUi(this);
}

void MainWindow::setFullModelActionsVisible(bool visible)
{
    ui->actionEnergy->setVisible(visible);
    ui->actionDemand->setVisible(visible);
    ui->actionDaylightSTSettings->setVisible(visible);
    ui->actionTOUSettings->setVisible(visible);
    ui->actionEventLog->setVisible(visible);
}

void MainWindow::setDataLogActionsVisible(bool visible)
{
    ui->actionDataLogSettings->setVisible(visible);
    ui->actionDataLog->setVisible(visible);
}

void MainWindow::applyDeviceModel(const QString &modelText)
{
    // For example, "Orvex 7104" sets modelIndex to 4 and "Orvex 7103" sets it to 3.
    if (modelText == QLatin1String(modelBasic))
        modelIndex = 2;
    else if (modelText == QLatin1String(modelFull))
        modelIndex = 3;
    else if (modelText == QLatin1String(modelDataLog))
        modelIndex = 4;
    // Any other text keeps the index; 0 (nothing known yet) is treated as the basic model.

    // The kind is read once: a change asked for below may be made at once.
    const int kind = shownPageKind();
    // Models 3 and 4 share this path. With 3, the data-log pages fall back to the real-time page,
    // while with 4 they stay and their actions are shown. The basic real-time and general settings
    // pages become their full versions.
    if (modelIndex == 3 || modelIndex == 4) {
        if (modelIndex == 3 && (kind == DataLogSettings || kind == DataLog))
            requestPage(RealTimeMeter);
        setDataLogActionsVisible(modelIndex == 4);
        if (kind == NoPage || kind == RealTimeMeter02)
            requestPage(RealTimeMeter);
        if (kind == GeneralSettings02)
            requestPage(GeneralSettings);
        if (kind == DeviceInformation)
            shownPage()->updateFieldVisibility();
        updatePageLabel();
        setFullModelActionsVisible(true);
        return;
    }

    // Index 2 or 0: each page the basic model lacks, and no page at all, leads to RealTimeMeter02.
    // General settings turns into its smaller page, and device information only redraws its
    // fields.
    setDataLogActionsVisible(false);
    switch (kind) {
    case NoPage:
    case RealTimeMeter:
    case Energy:
    case Demand:
    case EnergyEnglish:
    case DemandEnglish:
    case DaylightSavingTimeSettings:
    case TOUSettings:
    case EventLog:
    case DataLogSettings:
    case DataLog:
        requestPage(RealTimeMeter02);
        break;
    case DeviceInformation:
        shownPage()->updateFieldVisibility();
        break;
    case GeneralSettings:
        requestPage(GeneralSettings02);
        break;
    default:
        break;
    }
    updatePageLabel();
    setFullModelActionsVisible(false);
}

void MainWindow::applyDisplayMode(int flag)
{
    // The base handler runs first, so the checks below read displayModeFlag after it.
    ShellWindow::applyDisplayMode(flag);
    const int kind = shownPageKind();
    if (kind == RealTimeMeter02 || kind == GeneralSettings02 || kind == GeneralSettings)
        shownPage()->updateFieldVisibility();
    // A flag of 1 selects the Chinese Energy and Demand pages and any other value the English
    // ones. Pages of other kinds stay.
    if (displayModeFlag == 1) {
        if (kind == EnergyEnglish)
            requestPage(Energy);
        else if (kind == DemandEnglish)
            requestPage(Demand);
    } else {
        if (kind == Energy)
            requestPage(EnergyEnglish);
        else if (kind == Demand)
            requestPage(DemandEnglish);
    }
}

void MainWindow::on_actionRealTimeMetering_triggered()
{
    // With modelIndex 0 no page is requested.
    if (modelIndex == 3 || modelIndex == 4)
        requestPage(RealTimeMeter);
    else if (modelIndex == 2)
        requestPage(RealTimeMeter02);
}

void MainWindow::on_actionEnergy_triggered()
{
    requestPage(displayModeFlag != 0 ? Energy : EnergyEnglish);
}

void MainWindow::on_actionDemand_triggered()
{
    requestPage(displayModeFlag != 0 ? Demand : DemandEnglish);
}

void MainWindow::on_actionEventLog_triggered()
{
    requestPage(EventLog);
}

void MainWindow::on_actionDeviceInformation_triggered()
{
    requestPage(DeviceInformation);
}

void MainWindow::on_actionDataLog_triggered()
{
    requestPage(DataLog);
}

void MainWindow::on_actionGeneralSettings_triggered()
{
    if (modelIndex == 3 || modelIndex == 4)
        requestPage(GeneralSettings);
    else if (modelIndex == 2)
        requestPage(GeneralSettings02);
}

void MainWindow::on_actionDaylightSTSettings_triggered()
{
    requestPage(DaylightSavingTimeSettings);
}

void MainWindow::on_actionTOUSettings_triggered()
{
    requestPage(TOUSettings);
}

void MainWindow::on_actionDataLogSettings_triggered()
{
    requestPage(DataLogSettings);
}

void MainWindow::on_actionChangeLanguage_triggered()
{
    changeLanguage();
}
