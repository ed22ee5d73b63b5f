/*
 * Sets up the Orvex 7200 main window on the shared ShellWindow. Each menu action asks for its page
 * by kind. applyDeviceModel turns a model text into the global model index, shows the data-log
 * actions only for the data-log model, and refreshes the pages whose fields depend on the model.
 */
#include "mainwindow.h"

#include "comm.h"
#include "ui_mainwindow.h"

using namespace Orvex7200;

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

void MainWindow::applyDeviceModel(const QString &modelText)
{
    // Any other text keeps the index.
    if (const int index = modelIndexOf(modelText))
        modelIndex = index;
    // Only model index 5, the Orvex 7205, has data logging. For example, "Orvex 7203" gives index
    // 3, and both data-log actions are hidden.
    const bool dataLog = modelIndex == dataLogModelIndex;
    ui->actionDataLogSettings->setVisible(dataLog);
    ui->actionDataLog->setVisible(dataLog);
    // No page is replaced: a data-log page stays on screen after its actions are hidden.
    switch (shownPageKind()) {
    // With no page shown yet, the real-time page is opened. The three kinds below have fields that
    // depend on the model, so they re-evaluate them in place.
    case NoPage:
        requestPage(RealTimeMeter);
        break;
    case RealTimeMeter:
    case Energy1:
    case GeneralSettings:
        shownPage()->updateFieldVisibility();
        break;
    default:
        break;
    }
    updatePageLabel();
}

void MainWindow::on_actionRealTimeMetering_triggered()
{
    requestPage(RealTimeMeter);
}

void MainWindow::on_actionDeviceInformation_triggered()
{
    requestPage(DeviceInformation);
}

void MainWindow::on_actionGeneralSettings_triggered()
{
    requestPage(GeneralSettings);
}

void MainWindow::on_actionEnergy1_triggered()
{
    requestPage(Energy1);
}

void MainWindow::on_actionEnergy2_triggered()
{
    requestPage(Energy2);
}

void MainWindow::on_actionDaylightSTSettings_triggered()
{
    requestPage(DaylightSavingTimeSettings);
}

void MainWindow::on_actionTOUSettings_triggered()
{
    requestPage(TOUSettings);
}

void MainWindow::on_actionEventLog_triggered()
{
    requestPage(EventLog);
}

void MainWindow::on_actionDataLogSettings_triggered()
{
    requestPage(DataLogSettings);
}

void MainWindow::on_actionDataLog_triggered()
{
    requestPage(DataLog);
}

void MainWindow::on_actionDemand_triggered()
{
    requestPage(DemandEnglish);
}

void MainWindow::on_actionAlarm_Log_triggered()
{
    requestPage(AlarmLog);
}

void MainWindow::on_actionAlarm_Settings_triggered()
{
    requestPage(AlarmLogSettings);
}
