/*
 * Opens a raw pseudo-terminal pair and reports the speed a client sets on it. open takes its steps
 * in order: allocate the master, grant and unlock it, name and open the slave, make it raw, then
 * make the master non-blocking. It stops at the first failure with the call's name and errno text;
 * the destructor closes whatever descriptors were already opened. speed turns the slave's output
 * speed code back into bits per second.
 */
#include "pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace metersim {

namespace {

std::string failure(const char *what)
{
    // errno must still hold the failed call's error, so this runs straight after that call.
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

Pty::~Pty()
{
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
}

bool Pty::open(std::string &error)
{
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = failure("posix_openpt");
        return false;
    }
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        error = failure("grantpt/unlockpt");
        return false;
    }
    const char *name = ptsname(master);
    if (name == nullptr) {
        error = failure("ptsname");
        return false;
    }
    path = name;
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error = failure(name);
        return false;
    }
    // The settings belong to the terminal, so a client that opens the path later finds raw
    // mode already set, without echo or line editing.
    termios settings{};
    if (tcgetattr(slave, &settings) != 0) {
        error = failure("tcgetattr");
        return false;
    }
    cfmakeraw(&settings);
    if (tcsetattr(slave, TCSANOW, &settings) != 0) {
        error = failure("tcsetattr");
        return false;
    }
    // Non-blocking, so a read of the master returns at once when no client has written.
    const int flags = fcntl(master, F_GETFL);
    if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        error = failure("fcntl");
        return false;
    }
    return true;
}

std::uint32_t Pty::speed() const
{
    static constexpr std::pair<speed_t, std::uint32_t> speeds[] = {
        {B300, 300},   {B600, 600},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},
        {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    termios settings{};
    if (slave < 0 || tcgetattr(slave, &settings) != 0)
        return 0;
    const speed_t code = cfgetospeed(&settings);
    // Codes outside the table, such as B0 or speeds above 115200, give 0.
    for (const auto &[each, bits] : speeds) {
        if (each == code)
            return bits;
    }
    return 0;
}

} // namespace metersim
