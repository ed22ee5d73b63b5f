// metersim: a simulated Modbus RTU meter on a pseudo-terminal, for tests and benchmarks.

#include "options.h"
#include "simulator.h"
#include "transmit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

void onStopSignal(int)
{
    metersim::stopRequested = 1;
}

void installSignals()
{
    struct sigaction stop
    {
    };
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0; // no SA_RESTART: poll and sleeps return, and the loop ends
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

int main(int argc, char **argv)
{
    std::string error;
    const auto options = metersim::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "metersim: %s\n%s", error.c_str(), metersim::usage());
        return 2;
    }
    installSignals();
    int code;
    {
        metersim::Simulator simulator(*options);
        code = simulator.run();
    }
    // Every line was flushed when written; what a full pipe still holds must not keep a
    // stopped simulator alive.
    std::_Exit(code);
}
