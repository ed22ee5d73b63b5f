/*
 * Sets the utility's data-log settings form up on the shared page, binds it, and refreshes any
 * main window's page label.
 */
#include "datalogsettings.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_datalogsettings.h"

DataLogSettings::DataLogSettings(QWidget *parent)
    : DataLogSettingsPage(parent), ui(std::make_unique<Ui::DataLogSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

DataLogSettings::~DataLogSettings() = default;
