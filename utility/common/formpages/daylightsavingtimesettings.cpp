#include "daylightsavingtimesettings.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_daylightsavingtimesettings.h"

// Builds the utility's daylight-saving form on the shared page, which takes the given seal
// registers; binds the page to it and then refreshes the main window's page label when a window
// exists.
DaylightSavingTimeSettings::DaylightSavingTimeSettings(const SealRegisters &seal, QWidget *parent)
    : DstSettingsPage(seal, parent), ui(std::make_unique<Ui::DaylightSavingTimeSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

DaylightSavingTimeSettings::~DaylightSavingTimeSettings() = default;
