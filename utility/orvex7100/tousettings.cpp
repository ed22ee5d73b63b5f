/*
 * Builds the Orvex 7100 time-of-use page on the shared page with orvex7100Seal, then binds this
 * form.
 */
#include "tousettings.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_tousettings.h"

TOUSettings::TOUSettings(QWidget *parent)
    : TouSettingsPage(orvex7100Seal, parent), ui(std::make_unique<Ui::TOUSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

TOUSettings::~TOUSettings() = default;
