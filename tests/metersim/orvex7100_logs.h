// The Orvex 7100 logs: the five event-log blocks (0x1A00 to 0x1E00, every model) and the
// Orvex 7104's (and the Orvex 7205's) three data logs: sectors (0x2000), settings and register
// lists (0x2n00, 0x2n0A), status (0x2500), the window protocol on 0x2600 and the clear command
// (0x2003).
//
// Records are not stored: record r of a log is made up from r and the log's register codes,
// so a log holds up to 64000 of them at no cost. A window read answers the next window after
// the slave's pointer, which a window request sets.
//
// Simulator-only registers, for tests and benchmarks (set them with --set or "set hr"):
//   0xEF00 + 2(n-1), +1   number of records in log n (32 bits, high word first)
//   0xEF08 + 2(n-1), +1   first record number of log n
//   0xEF10, 0xEF11        a record number whose record cannot be read (0: none)
//   0xEF12                the next window answer goes wrong once: 1 out of step (first record
//                         one too far), 2 another log's number, 3 one record more than fits
//   0xEF13                how long a clear keeps a log erasing, in 100 ms (default 10)
// A change of a log's count or first record refills that log.
#pragma once

#include "models.h"
#include "registermap.h"

#include <cstddef>
#include <cstdint>

namespace metersim {

void loadLogs(RegisterMap &map, const ModelRow &model, const Identity &identity);

// The three data logs alone, at the same registers (the Orvex 7205 has them too; logsHook
// serves them).
void loadDataLogsOnly(RegisterMap &map);

// Runs before every request: ends an erasure that is due, applies the simulator-only
// registers, answers the status block and the window from the slave's state, takes window
// requests and clear commands, and clears a log whose settings are written.
int logsHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

} // namespace metersim
