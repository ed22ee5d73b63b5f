// The event-loop peer: Qt SerialBus's RTU client (QModbusRtuSerialClient) reading the same
// registers on this thread's event loop, each request started on the query interval's grid (at
// once when the previous exchange ran longer), as the libmodbus loop does.
#pragma once

#include "measure.h"
#include "timeline.h"

#include <cstdint>

namespace bench {

RunResult runQtModbusClient(const QString &ptyPath, const Line &line, const RunPlan &plan,
                            uint16_t firstValue, uint16_t lastValue);

} // namespace bench
