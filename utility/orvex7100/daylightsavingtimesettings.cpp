/*
 * Puts the shared daylight-saving page, built with orvex7100Seal, on this utility's form. It then
 * refreshes the page label when a main window exists.
 */
#include "daylightsavingtimesettings.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_daylightsavingtimesettings.h"

DaylightSavingTimeSettings::DaylightSavingTimeSettings(QWidget *parent)
    : DstSettingsPage(orvex7100Seal, parent), ui(std::make_unique<Ui::DaylightSavingTimeSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

DaylightSavingTimeSettings::~DaylightSavingTimeSettings() = default;
