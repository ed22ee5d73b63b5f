#pragma once

#include "faults.h"
#include "responder.h"

#include <deque>
#include <string>
#include <string_view>

namespace metersim {

struct ControlAnswer
{
    std::string line; // "OK", "VALUE ...", "ERR ..."
    bool quit = false;
};

// The commands a test sends on standard input.
ControlAnswer runCommand(std::string_view line, std::deque<Slave> &slaves, FaultPlan &faults);

} // namespace metersim
