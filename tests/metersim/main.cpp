// metersim: a simulated Modbus RTU meter on a pseudo-terminal, for tests and benchmarks.

#include "options.h"
#include "simulator.h"
#include "transmit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>

int main(int argc, char **argv)
{
    std::string error;
    const auto options = metersim::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "metersim: %s\n%s", error.c_str(), metersim::usage());
        return 2;
    }
    metersim::catchStopSignals();
    std::signal(SIGPIPE, SIG_IGN);
    // Wire time is emulated against absolute deadlines: no timer slack on the wake-ups.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    int code;
    {
        metersim::Simulator simulator(*options);
        code = simulator.run();
    }
    // Every line was flushed when written; what a full pipe still holds must not keep a
    // stopped simulator alive.
    std::_Exit(code);
}
