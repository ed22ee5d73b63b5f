/*
 * Sets up the event-log page on the shared EventLogPage with the program and clear event-code
 * tables, then binds the form.
 */
#include "eventlog.h"

#include "eventlogcodes.h"
#include "shellwindow.h"
#include "ui_eventlog.h"

EventLog::EventLog(QWidget *parent)
    : EventLogPage({Orvex7200::programEventCodes(), Orvex7200::clearEventCodes()}, parent),
      ui(std::make_unique<Ui::EventLog>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

EventLog::~EventLog() = default;
