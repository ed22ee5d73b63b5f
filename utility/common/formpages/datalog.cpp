/*
 * Puts the utility's data-log form on the shared page, binds it, then refreshes the page label.
 */
#include "datalog.h"

#include "comm.h"
#include "shellwindow.h"
#include "ui_datalog.h"

DataLog::DataLog(QWidget *parent) : DataLogPage(parent), ui(std::make_unique<Ui::DataLog>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

DataLog::~DataLog() = default;
