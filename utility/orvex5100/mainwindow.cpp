/*
 * Main window of the utility. It maps the device's model text to an index, switches between full
 * and compact pages when the model or display mode changes, and routes menu actions to page
 * requests. Indexes 3 and 4 count as the full model and get the full real-time and general
 * settings pages; index 2 gets the compact ones.
 */
#include "mainwindow.h"

#include "comm.h"
#include "ui_mainwindow.h"

using namespace Orvex5100;

namespace {

bool fullModel()
{
    return modelIndex == 3 || modelIndex == 4;
}

} // namespace

MainWindow::MainWindow(ShellProfile profile, QWidget *parent)
    : ShellWindow(std::move(profile), parent), ui(std::make_unique<Ui::MainWindow>())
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
    static const char *const models[] = {modelSinglePhase, modelFull, modelFullPlus};
    // The model texts map to indexes 2, 3 and 4 in order; modelFull gives 3, which fullModel
    // counts as full.
    for (int i = 0; i < 3; ++i) {
        if (modelText == QLatin1String(models[i])) {
            modelIndex = 2 + i;
            deviceModel = modelText; // the stored model at start, shown in the page label
        }
    }
    // Any other text keeps the index; 0 (nothing known yet) is served as the Orvex 5102.

    // The kind is read once: a change asked for below may be made at once.
    const int kind = shownPageKind();
    const bool full = fullModel();
    if (full) {
        // A full model leaves the compact pages: no page or the compact real-time page becomes the
        // full real-time page, and the compact settings page becomes the full one.
        if (kind == NoPage || kind == RealTimeMeter02)
            requestPage(RealTimeMeter);
        else if (kind == GeneralSettings02)
            requestPage(GeneralSettings);
    } else {
        // For index 0 or 2, the full general settings page is swapped for the compact one. The
        // compact pages and the device page stay. Any other page, no page included, goes to the
        // compact real-time page.
        switch (kind) {
        case GeneralSettings:
            requestPage(GeneralSettings02);
            break;
        case RealTimeMeter02:
        case DeviceInformation:
        case GeneralSettings02:
            break;
        default:
            requestPage(RealTimeMeter02);
            break;
        }
    }
    // The device page is never replaced here, so its fields are redone for the new model.
    if (kind == DeviceInformation)
        shownPage()->updateFieldVisibility();
    updatePageLabel();
    // The Orvex 5102 has only the real-time, device and general-settings pages.
    for (QAction *action : {ui->actionEnergy, ui->actionDemand, ui->actionDaylightSTSettings,
                            ui->actionTOUSettings, ui->actionEventLog})
        action->setVisible(full);
}

void MainWindow::applyDisplayMode(int flag)
{
    ShellWindow::applyDisplayMode(flag);
    const int kind = shownPageKind();
    // These pages fit either display, so only their field visibility is redone.
    if (kind == RealTimeMeter02 || kind == GeneralSettings || kind == GeneralSettings02) {
        shownPage()->updateFieldVisibility();
        return;
    }
    // The display decides which kind of energy and demand page the meter's registers fit.
    const bool chinese = displayModeFlag == 1;
    // For example, flag 1 with EnergyEnglish shown requests Energy.
    if (kind == (chinese ? EnergyEnglish : Energy))
        requestPage(chinese ? Energy : EnergyEnglish);
    else if (kind == (chinese ? DemandEnglish : Demand))
        requestPage(chinese ? Demand : DemandEnglish);
}

// With index 0 neither page is requested.
void MainWindow::on_actionRealTimeMetering_triggered()
{
    if (fullModel())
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

// As for the real-time action, index 0 requests nothing.
void MainWindow::on_actionGeneralSettings_triggered()
{
    if (fullModel())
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

void MainWindow::on_actionChangeLanguage_triggered()
{
    changeLanguage();
}
