/*
 * Builds the two general settings pages. Each passes its layout table to GeneralSettingsPage, sets
 * up its own form, binds it, and then refreshes the shell's page label if a main window is set.
 */
#include "generalsettings.h"

#include "generalsettingstables.h"
#include "shellwindow.h"
#include "ui_generalsettings.h"
#include "ui_generalsettings02.h"

GeneralSettings::GeneralSettings(QWidget *parent)
    : GeneralSettingsPage(Orvex5100::generalSettingsLayout(), parent),
      ui(std::make_unique<Ui::GeneralSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

GeneralSettings::~GeneralSettings() = default;

GeneralSettings02::GeneralSettings02(QWidget *parent)
    : GeneralSettingsPage(Orvex5100::generalSettings02Layout(), parent),
      ui(std::make_unique<Ui::GeneralSettings02>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

GeneralSettings02::~GeneralSettings02() = default;
