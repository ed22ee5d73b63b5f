// The Orvex 7200 meters' event codes: the texts the event-log page shows for the code word of
// a program-event record (0x1A00) and of a clear-events record (0x1D00). A code without a
// text shows an empty label. The texts are translated in the context "EventLog".
#pragma once

#include "eventlogpage.h"

#include <span>

namespace Orvex7200 {

std::span<const EventCodeText> programEventCodes();
std::span<const EventCodeText> clearEventCodes();

} // namespace Orvex7200
