/*
 * Supplies the event-code texts for the event-log page and builds the page on them. Program codes
 * and clear codes are looked up by number. The texts are only marked with QT_TRANSLATE_NOOP under
 * the EventLog context, so translation happens where they are shown. The same tables object goes
 * to the page constructor and is returned by codeTables, so both read one set.
 */
#include "eventlog.h"

#include "shellwindow.h"
#include "ui_eventlog.h"

#include <QtGlobal>

namespace {

// A single-phase meter has no measurement-side, CT, wiring, PT or seal-component events.
const EventCodeText programCodes[] = {
    {1, QT_TRANSLATE_NOOP("EventLog", "Modify Address")},
    {2, QT_TRANSLATE_NOOP("EventLog", "Modify Comm.\nParameters")},
    {3, QT_TRANSLATE_NOOP("EventLog", "Modify Ep_combi\nDefinition")},
    {4, QT_TRANSLATE_NOOP("EventLog", "Modify Eq_Combi1-2\n(Demand) Definition")},
    {5, QT_TRANSLATE_NOOP("EventLog", "Modify Energy\nPulse Output")},
    {6, QT_TRANSLATE_NOOP("EventLog", "Modify Demand\nParameters")},
    {7, QT_TRANSLATE_NOOP("EventLog", "Modify VAR Calculation\nMethod")},
    {8, QT_TRANSLATE_NOOP("EventLog", "Modify VAR/PF\nConvention")},
    {9, QT_TRANSLATE_NOOP("EventLog", "Set Device Clock")},
    {100, QT_TRANSLATE_NOOP("EventLog", "Init. Energy Data")},
    {101, QT_TRANSLATE_NOOP("EventLog", "Modify TOU Settings")},
    {102, QT_TRANSLATE_NOOP("EventLog", "Modify Daylight Saving\nTime Settings")},
    {103, QT_TRANSLATE_NOOP("EventLog", "Modify Data Log\nSettings")},
};

// Clear codes are numbered on their own from 1, so code 1 here differs from program code 1.
const EventCodeText clearCodes[] = {
    {1, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nProgram")},
    {2, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nDemand")},
    {3, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nOpening Meter Cover")},
};

const EventCodeTables tables = {programCodes, clearCodes};

} // namespace

const EventCodeTables &EventLog::codeTables()
{
    return tables;
}

EventLog::EventLog(QWidget *parent)
    : EventLogPage(tables, parent), ui(std::make_unique<Ui::EventLog>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

EventLog::~EventLog() = default;
