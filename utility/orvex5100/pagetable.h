// The Orvex 5100 utility's tables: page kinds, models, the shell profile.
#pragma once

#include "shellwindow.h"

namespace Orvex5100 {

// Page kinds of this utility (the number of a page class in the main window's table).
enum PageKind {
    NoPage = 0,
    RealTimeMeter02 = 1,
    RealTimeMeter = 2,
    Energy = 3,
    Demand = 4,
    EventLog = 5,
    DeviceInformation = 6,
    GeneralSettings02 = 7,
    GeneralSettings = 8,
    DaylightSavingTimeSettings = 9,
    TOUSettings = 10,
    EnergyEnglish = 11,
    DemandEnglish = 12,
};

// Model texts; their model index is the last digit.
inline constexpr const char *modelSinglePhase = "Orvex 5102";
inline constexpr const char *modelFull = "Orvex 5103";
inline constexpr const char *modelFullPlus = "Orvex 5104";

ShellProfile profile();

} // namespace Orvex5100
