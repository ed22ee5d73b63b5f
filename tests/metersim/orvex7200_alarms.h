// The Orvex 7200 meters' alarms: the alarm settings block (0x0700, 53 words, written whole
// by the alarm-settings page) and the alarm log (0x1700 and 0x173C, ten records of six words
// each).
#pragma once

#include "registermap.h"

namespace metersim {

void loadOrvex7200Alarms(RegisterMap &map);

} // namespace metersim
