// The reference client: libmodbus's RTU master, modbus_read_registers in a loop, each request
// started on the query interval's grid (at once when the previous exchange ran longer).
#pragma once

#include "measure.h"
#include "timeline.h"

#include <cstdint>

namespace bench {

RunResult runModbusClient(const QString &ptyPath, const Line &line, const RunPlan &plan,
                          uint16_t firstValue, uint16_t lastValue);

} // namespace bench
