// Parity, framing and overrun errors of a serial line. Qt's serial port reports none of
// them; on Linux the kernel counts them per port (TIOCGICOUNT), and the differences of those
// counters between two looks are the errors in between.
#pragma once

#include <cstdint>
#include <functional>

namespace rtulink {

struct LineCounters
{
    int frame = 0;
    int parity = 0;
    int overrun = 0;    // the UART's own receive overrun
    int bufOverrun = 0; // the driver's input buffer overflowed
    int brk = 0;
};

// Reads the counters of an open device; false when the device keeps none (a pty, a platform
// without them).
using LineCounterReader = std::function<bool(int fd, LineCounters &counters)>;

// The kernel's counters through TIOCGICOUNT (Linux); false elsewhere.
bool readKernelCounters(int fd, LineCounters &counters);

// Turns counter differences into receive-error bits (ReceiveErrorBits).
class LineErrorWatch
{
public:
    explicit LineErrorWatch(LineCounterReader reader) : Reader(std::move(reader)) {}

    // Takes the counters of a newly opened device as the base; a device without counters is
    // not asked again until the next open.
    void start(int fd);
    void stop() { Counting = false; }
    // The errors counted since the last look. Parity errors count only while parity checking
    // is on.
    uint32_t errorsSinceLastLook(bool parityCheck);

private:
    LineCounterReader Reader;
    LineCounters Last;
    int Fd = -1;
    bool Counting = false;
};

} // namespace rtulink
