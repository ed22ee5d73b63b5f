#pragma once

#include "faults.h"
#include "framing.h"

#include <csignal>
#include <poll.h>

namespace metersim {

// Line speed to emulate; a baud rate of 0 lets bytes pass at once.
struct LineTiming
{
    int baud = 0;
    int bitsPerChar = 10;
    std::size_t chunk = 1; // bytes per write, as a UART FIFO or a USB adapter hands them over

    Clock::duration chars(double count) const;
};

// The chunk when none is asked for: 16 bytes or 1 ms of line time, whichever is larger.
std::size_t defaultChunk(int baud, int bitsPerChar);

extern volatile std::sig_atomic_t stopRequested;

// SIGTERM and SIGINT set stopRequested; every wait below ends on them.
void catchStopSignals();

// poll() that a stop signal ends, even one that comes just before the wait (then -1 with
// EINTR); a negative timeout waits for ever.
int waitFor(pollfd *fds, nfds_t count, Clock::duration timeout);

// Until then, or until a stop is requested. Sleeps to shortly before, then spins, so the
// wake-up's latency does not add to the emulated line time.
void sleepUntil(Clock::time_point then);

// Spoils the answer as the shape says (CRC, noise), then writes it to fd: after the
// request's time on the line (from its last byte on) and the turnaround, after any extra
// delay, in chunks, each when its last byte would have left the line.
void transmit(int fd, Bytes answer, const AnswerShape &shape, const LineTiming &line,
              const Frame &request, std::uint8_t slaveAddress);

} // namespace metersim
