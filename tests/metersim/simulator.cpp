/*
 * Runs the simulated meters' event loop. setUp opens the log, loads the faults into the plan, and
 * builds each slave's map from its model and its assignments, then opens the responder and the
 * pty. run prints READY with the pty path, then polls the pty master and, while it stays open,
 * standard input. Bytes read from the pty go into the framer with their read time. Each whole
 * frame goes through handle, which logs it, finds the slave, takes the answer's shape from the
 * fault plan, has the responder build the answer and lets transmit pace it onto the line. Control
 * lines go to runCommand, which acts on the same slaves and fault plan.
 */
#include "simulator.h"

#include "control.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace metersim {

namespace {

// A partial request that gets no more bytes for this long is garbage.
constexpr auto QuietGap = std::chrono::milliseconds(100);

} // namespace

// Keeps only a reference to options, so they must outlive the simulator. A chunk of 0 or less
// takes the default: 115200 baud at 10 bits is ceil(11.52) = 12 bytes a millisecond, and the
// 16-byte floor wins.
Simulator::Simulator(const Options &options)
    : options_(options), line_{options.baud, options.bitsPerChar,
                               options.chunk > 0 ? options.chunk
                                                 : defaultChunk(options.baud, options.bitsPerChar)}
{
}

Simulator::~Simulator()
{
    // Set only when setUp opened a log path, so a run without a log, or one whose log failed to
    // open, closes nothing.
    if (log_ != nullptr)
        std::fclose(log_);
}

bool Simulator::setUp(std::string &error)
{
    if (!options_.logPath.empty()) {
        // Opened for appending, so lines from earlier runs with the same path stay in the file.
        log_ = std::fopen(options_.logPath.c_str(), "a");
        if (log_ == nullptr) {
            error = "cannot open log " + options_.logPath;
            return false;
        }
    }
    // Command-line faults go into the same plan that the control channel's fault command later
    // changes.
    for (const Fault &fault : options_.faults)
        faults_.add(fault);
    for (const SlaveSpec &spec : options_.slaves) {
        // A deque keeps this reference, and the pointers that findSlave returns, valid while later
        // slaves are added. A spec without a model gets the model named generic.
        Slave &slave =
            slaves_.emplace_back(spec.address, spec.model ? spec.model : findModel("generic"));
        // Copied, so the slave's address can be written into the identity without touching the
        // options.
        Identity identity = spec.identity;
        identity.address = spec.address;
        loadModel(slave.map, *slave.model, identity);
        // Applied after the model is loaded, so they override its values. The first assignment
        // that fails stops setUp with the error it wrote.
        for (const auto &words : spec.assignments) {
            if (!slave.map.assign(words, error))
                return false;
        }
    }
    // The responder opens first. If it fails, the pty is never opened and error describes the
    // responder's failure.
    return responder_.open(error) && pty_.open(error);
}

int Simulator::run()
{
    std::string error;
    if (!setUp(error)) {
        std::fprintf(stderr, "metersim: %s\n", error.c_str());
        return 1;
    }
    // The first line on standard output. A client reads the pty path from it.
    writeLine("READY " + pty_.path);
    while (!stopRequested && !quit_) {
        pollfd fds[2] = {{pty_.master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A negative timeout blocks until there is input or a stop signal. With a partial frame
        // pending, the wait ends QuietGap after its last byte: last byte at t and now t+30 ms
        // gives 70 ms. The wait is clamped at zero once that time has passed.
        Clock::duration timeout(-1);
        if (framer_.pending())
            timeout =
                std::max(Clock::duration::zero(), framer_.lastByte() + QuietGap - Clock::now());
        // Standard input is polled only while controlOpen_ holds. After it ends, the loop waits on
        // the pty alone.
        const int ready = waitFor(fds, controlOpen_ ? 2 : 1, timeout);
        if (ready < 0) {
            // A stop signal also ends the wait with EINTR. Going round re-checks stopRequested,
            // which ends the loop.
            if (errno == EINTR)
                continue;
            std::perror("metersim: poll");
            return 1;
        }
        // A timeout can happen only while a frame is pending, because otherwise the wait has no
        // limit. So expire runs only after pending bytes have gone quiet.
        if (ready == 0)
            framer_.expire();
        if (fds[0].revents & POLLIN)
            readPty();
        // Every whole frame the framer holds is handled, in arrival order, before the next wait.
        while (auto request = framer_.next())
            handle(*request);
        // POLLHUP counts as well, so a closed standard input reaches readControl, whose zero-byte
        // read clears controlOpen_.
        if (controlOpen_ && (fds[1].revents & (POLLIN | POLLHUP)))
            readControl();
    }
    return 0;
}

void Simulator::readPty()
{
    // The bytes came in before the wake-up; the read's time is the closest known.
    const Clock::time_point now = Clock::now();
    std::uint8_t buffer[512];
    // At most 512 bytes a pass. Any bytes left unread keep POLLIN set for the next poll.
    const ssize_t n = ::read(pty_.master, buffer, sizeof buffer);
    if (n > 0)
        framer_.feed(buffer, std::size_t(n), now);
}

void Simulator::readControl()
{
    char buffer[1024];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // An interrupted read keeps the channel open. End of input or any other error stops
        // command reading for the rest of the run.
        if (n == 0 || errno != EINTR)
            controlOpen_ = false; // run on without commands, as a benchmark's server does
        return;
    }
    // A command may arrive over several reads, so bytes gather here until a newline completes a
    // line.
    controlBuffer_.append(buffer, std::size_t(n));
    std::size_t end;
    // Stops as soon as a quit is answered, so lines after it never run. Any trailing partial line
    // stays for the next read.
    while (!quit_ && (end = controlBuffer_.find('\n')) != std::string::npos) {
        const ControlAnswer answer =
            runCommand(std::string_view(controlBuffer_).substr(0, end), slaves_, faults_);
        // Erased only after runCommand returns, since the view passed to it points into this
        // buffer.
        controlBuffer_.erase(0, end + 1);
        writeLine(answer.line);
        quit_ = answer.quit;
    }
}

void Simulator::handle(const Frame &request)
{
    // The first byte of a frame is its address. Address 0 is broadcast.
    const int address = request.bytes[0];
    Slave *slave = findSlave(address);
    const bool broadcast = address == 0;
    // A meter whose line speed differs hears only noise.
    const bool otherSpeed = slave && slave->lineBaud != 0 && pty_.speed() != slave->lineBaud;
    // Only REQ lines reach the log file. "(foreign)" marks an address no slave has, and "(other
    // speed)" a slave that is not listening at the line's current speed.
    writeLine("REQ " + hexBytes(request.bytes.data(), request.bytes.size()) +
                  (slave || broadcast ? (otherSpeed ? " (other speed)" : "") : " (foreign)"),
              true);
    if (broadcast) {
        // Every slave runs a broadcast, whatever its line speed, and the answers are dropped. The
        // fault plan is not consulted, so a broadcast uses up no fault.
        for (Slave &each : slaves_)
            responder_.reply(each, request.bytes, options_.lenient);
        return;
    }
    if (slave == nullptr || otherSpeed)
        return;
    // Taken only when an answer is due, so foreign, other-speed and broadcast requests leave the
    // plan as it was.
    const AnswerShape shape = faults_.takeNext();
    // Without an answer the request still takes effect: the answer is what gets lost.
    const Bytes answer = shape.exception != 0
                             ? responder_.exception(request.bytes, shape.exception)
                             : responder_.reply(*slave, request.bytes, options_.lenient);
    // With noAnswer, or with an empty answer, nothing goes out. transmit blocks until the answer
    // is written, so the next request waits behind it.
    if (!shape.noAnswer && !answer.empty())
        transmit(pty_.master, answer, shape, line_, request, std::uint8_t(address));
    // A new address or speed takes effect once the answer is out, at the old ones; a line on
    // standard output says so, after which the meter hears only at the new ones.
    if (slave->model->link != nullptr) {
        // The link hook sees the slave's current address and speed, after the request has already
        // acted on the map.
        LinkSettings link{slave->address, slave->lineBaud};
        slave->model->link(slave->map, link);
        const int oldAddress = slave->address;
        // Compared before the fields are overwritten.
        const bool speedChanged = link.baud != slave->lineBaud;
        slave->address = link.address;
        slave->lineBaud = link.baud;
        // When both change, the address line comes first, and the baud line names the new address.
        if (link.address != oldAddress)
            writeLine("MOVED " + std::to_string(oldAddress) + " ADDRESS " +
                      std::to_string(link.address));
        if (speedChanged)
            writeLine("MOVED " + std::to_string(link.address) + " BAUD " +
                      std::to_string(link.baud));
    }
}

Slave *Simulator::findSlave(int address)
{
    // The first slave with the address wins, so a second slave on the same address is never found.
    for (Slave &slave : slaves_) {
        if (slave.address == address)
            return &slave;
    }
    return nullptr;
}

void Simulator::writeLine(const std::string &line, bool log)
{
    // Flushed after every line, so a process reading the pipe sees each line as soon as it is
    // written.
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    if (log && log_ != nullptr) {
        std::fprintf(log_, "%s\n", line.c_str());
        std::fflush(log_);
    }
}

} // namespace metersim
