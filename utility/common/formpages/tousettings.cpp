#include "tousettings.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_tousettings.h"

// Builds the utility's time-of-use form on the shared page with the given seal registers, binds
// it, and refreshes the page label.
TOUSettings::TOUSettings(const SealRegisters &seal, QWidget *parent)
    : TouSettingsPage(seal, parent), ui(std::make_unique<Ui::TOUSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

TOUSettings::~TOUSettings() = default;
