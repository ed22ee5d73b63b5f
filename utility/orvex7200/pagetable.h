// The Orvex 7200 utility's tables: page kinds, models, the shell profile.
#pragma once

#include "shellwindow.h"

namespace Orvex7200 {

// Page kinds of this utility (the number of a page class in the main window's table; shared
// with the Orvex 7100 utility where the class is the same).
enum PageKind {
    NoPage = 0,
    RealTimeMeter = 2,
    DeviceInformation = 3,
    GeneralSettings = 4,
    Energy1 = 5,
    Energy2 = 6,
    DaylightSavingTimeSettings = 7,
    TOUSettings = 8,
    EventLog = 10,
    DataLogSettings = 11,
    DataLog = 12,
    DemandEnglish = 14,
    AlarmLog = 15,
    AlarmLogSettings = 16,
};

// Model texts by model index 2 to 5. No identification yields the Orvex 7205: its index
// comes only from a stored DeviceType.
inline constexpr const char *modelTexts[] = {"Orvex 7202", "Orvex 7203", "Orvex 7204",
                                             "Orvex 7205"};
inline constexpr int firstModelIndex = 2;
inline constexpr int dataLogModelIndex = 5;

// The model index of a model text, or 0 for a text that names no model.
int modelIndexOf(const QString &modelText);

ShellProfile profile();

} // namespace Orvex7200
