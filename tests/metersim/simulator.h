/*
 * Declares the poll loop that owns the pty, responder, framer, fault plan, line timing and slaves,
 * all driven from one thread by run. The options are held by reference and must outlive it.
 * Construct it, call run once, and use run's result as the exit code.
 */
#pragma once

#include "faults.h"
#include "framing.h"
#include "options.h"
#include "pty.h"
#include "responder.h"
#include "transmit.h"

#include <cstdio>
#include <deque>
#include <string>

namespace metersim {

// The poll loop: requests from the pty, control commands from standard input.
class Simulator
{
public:
    explicit Simulator(const Options &options);
    ~Simulator();

    int run(); // exit code

private:
    bool setUp(std::string &error);
    void readPty();
    void readControl();
    void handle(const Frame &request);
    Slave *findSlave(int address);
    void writeLine(const std::string &line, bool log = false);

    const Options &options_;
    Pty pty_;
    Responder responder_;
    RequestFramer framer_;
    FaultPlan faults_;
    LineTiming line_;
    std::deque<Slave> slaves_;
    std::string controlBuffer_;
    bool controlOpen_ = true;
    bool quit_ = false;
    std::FILE *log_ = nullptr;
};

} // namespace metersim
