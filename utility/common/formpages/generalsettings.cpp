/*
 * Gives each of the two general settings pages its own uic form. The form is set up on the page
 * first, because bindForm() then looks every widget up by name among the page's children. Last,
 * the main window's page label is refreshed when there is a window.
 */
#include "generalsettings.h"

#include "shellwindow.h"
#include "ui_generalsettings.h"
#include "ui_generalsettings02.h"

GeneralSettings::GeneralSettings(const GeneralSettingsLayout &layout, QWidget *parent)
    : GeneralSettingsPage(layout, parent), ui(std::make_unique<Ui::GeneralSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

GeneralSettings::~GeneralSettings() = default;

GeneralSettings02::GeneralSettings02(const GeneralSettingsLayout &layout, QWidget *parent)
    : GeneralSettingsPage(layout, parent), ui(std::make_unique<Ui::GeneralSettings02>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

GeneralSettings02::~GeneralSettings02() = default;
