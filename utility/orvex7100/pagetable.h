// The Orvex 7100 utility's tables: page kinds, models, the shell profile.
#pragma once

#include "shellwindow.h"

namespace Orvex7100 {

// Page kinds of this utility (the number of a page class in the main window's table).
enum PageKind {
    NoPage = 0,
    RealTimeMeter02 = 1,
    RealTimeMeter = 2,
    DeviceInformation = 3,
    GeneralSettings = 4,
    GeneralSettings02 = 5,
    Energy = 6,
    DaylightSavingTimeSettings = 7,
    TOUSettings = 8,
    Demand = 9,
    EventLog = 10,
    DataLogSettings = 11,
    DataLog = 12,
    EnergyEnglish = 13,
    DemandEnglish = 14,
};

// Model texts and their model index.
inline constexpr const char *modelBasic = "Orvex 7102";
inline constexpr const char *modelFull = "Orvex 7103";
inline constexpr const char *modelDataLog = "Orvex 7104";

ShellProfile profile();

} // namespace Orvex7100
