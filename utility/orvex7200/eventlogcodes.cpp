/*
 * Holds the two code-to-text tables of the event-log page as static arrays and hands them out as
 * spans over those arrays. The texts are only marked for translation here, so the page translates
 * them when it shows them.
 */
#include "eventlogcodes.h"

#include <QtGlobal>

namespace Orvex7200 {

namespace {

// The numbering jumps from 14 to 100, so codes 15 to 99 and any code above 104 have no text. Each
// embedded \n splits a label over two lines.
const EventCodeText programCodes[] = {
    {1, QT_TRANSLATE_NOOP("EventLog", "Modify Address")},
    {2, QT_TRANSLATE_NOOP("EventLog", "Modify Comm.\nParameters")},
    {3, QT_TRANSLATE_NOOP("EventLog", "Modify Energy\nPulse Output")},
    {4, QT_TRANSLATE_NOOP("EventLog", "Modify Demand\nParameters")},
    {5, QT_TRANSLATE_NOOP("EventLog", "Modify VAR Calculation\nMethod")},
    {6, QT_TRANSLATE_NOOP("EventLog", "Modify VAR/PF\nConvention")},
    {7, QT_TRANSLATE_NOOP("EventLog", "Set Device Clock")},
    {8, QT_TRANSLATE_NOOP("EventLog", "Modify Measurement Side")},
    {9, QT_TRANSLATE_NOOP("EventLog", "Modify Wiring Method")},
    {10, QT_TRANSLATE_NOOP("EventLog", "Modify CT")},
    {11, QT_TRANSLATE_NOOP("EventLog", "Modify Parameters of\nPulse Output")},
    {12, QT_TRANSLATE_NOOP("EventLog", "Modify Number of\nEnergy's Decimal Places")},
    {13, QT_TRANSLATE_NOOP("EventLog", "Modify Output Mode of RO")},
    {14, QT_TRANSLATE_NOOP("EventLog", "Modify Wiring Check")},
    {100, QT_TRANSLATE_NOOP("EventLog", "Init. Energy Data")},
    {101, QT_TRANSLATE_NOOP("EventLog", "Modify TOU Settings")},
    {102, QT_TRANSLATE_NOOP("EventLog", "Modify Daylight Saving\nTime Settings")},
    {103, QT_TRANSLATE_NOOP("EventLog", "Modify Data Log\nSettings")},
    {104, QT_TRANSLATE_NOOP("EventLog", "Modify Alarm Settings")},
};

// The clear codes 1 to 6 share numbers with programCodes, so each code is read against its own
// table.
const EventCodeText clearCodes[] = {
    {1, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nProgram")},
    {2, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nDemand")},
    {3, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nOpening Meter Cover")},
    {4, QT_TRANSLATE_NOOP("EventLog", "Clear Event Log of\nAlarm")},
    {5, QT_TRANSLATE_NOOP("EventLog", "Clear Run-time")},
    {6, QT_TRANSLATE_NOOP("EventLog", "Clear Load-time")},
};

} // namespace

// The span covers the whole array, so a new entry needs no count kept in step.
std::span<const EventCodeText> programEventCodes()
{
    return programCodes;
}

std::span<const EventCodeText> clearEventCodes()
{
    return clearCodes;
}

} // namespace Orvex7200
