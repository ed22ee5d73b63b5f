/*
 * Reads a serial port's kernel error counters and reports which of them changed since the previous
 * look: start takes the base, and each errorsSinceLastLook compares against it and moves it
 * forward.
 */
#include "lineerrors.h"

#include "zupolling.h"

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace rtulink {

bool readKernelCounters(int fd, LineCounters &counters)
{
#if defined(__linux__) && defined(TIOCGICOUNT)
    serial_icounter_struct icount{};
    if (fd < 0 || ::ioctl(fd, TIOCGICOUNT, &icount) != 0)
        return false;
    counters.frame = icount.frame;
    counters.parity = icount.parity;
    counters.overrun = icount.overrun;
    counters.bufOverrun = icount.buf_overrun;
    counters.brk = icount.brk;
    return true;
#else
    (void)fd;
    (void)counters;
    return false;
#endif
}

void LineErrorWatch::start(int fd)
{
    Fd = fd;
    Last = LineCounters{};
    // Without a reader, or when the first read fails, Counting stays false and every look returns
    // 0 until the next start.
    Counting = Reader && Reader(fd, Last);
}

uint32_t LineErrorWatch::errorsSinceLastLook(bool parityCheck)
{
    LineCounters now;
    if (!Counting || !Reader(Fd, now))
        return 0;
    // The counters are unsigned in the kernel and may wrap: a changed value is a new error.
    uint32_t bits = 0;
    if (now.overrun != Last.overrun)
        bits |= ceOverrun;
    if (now.bufOverrun != Last.bufOverrun)
        bits |= ceRxOver;
    if (parityCheck && now.parity != Last.parity)
        bits |= ceRxParity;
    if (now.frame != Last.frame)
        bits |= ceFrame;
    if (now.brk != Last.brk)
        bits |= ceBreak;
    // Moving the base forward reports each change once; parity changes ignored while checking is
    // off are absorbed here too.
    Last = now;
    return bits;
}

} // namespace rtulink
