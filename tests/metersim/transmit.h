#pragma once

#include "faults.h"
#include "framing.h"

#include <csignal>

namespace metersim {

// Line speed to emulate; a baud rate of 0 lets bytes pass at once.
struct LineTiming
{
    int baud = 0;
    int bitsPerChar = 10;

    Clock::duration chars(double count) const;
};

extern volatile std::sig_atomic_t stopRequested;

// Sleeps until then, or until a stop is requested.
void sleepUntil(Clock::time_point then);

// Spoils the answer as the shape says (CRC, noise), then writes it to fd: after the
// request's time on the line and the turnaround, after any extra delay, in chunks, paced at
// the line speed.
void transmit(int fd, Bytes answer, const AnswerShape &shape, const LineTiming &line,
              const Frame &request, std::uint8_t slaveAddress);

} // namespace metersim
