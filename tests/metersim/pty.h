#pragma once

#include <cstdint>
#include <string>

namespace metersim {

// A pseudo-terminal in raw mode. The simulator reads and writes the master side; it keeps
// the slave side open too, so the master never sees a hang-up while no client is attached.
struct Pty
{
    int master = -1;
    int slave = -1;
    std::string path; // what a client opens

    Pty() = default;
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;
    ~Pty();

    bool open(std::string &error);
    // The speed the client set on its end, in bits per second (0 when unknown).
    std::uint32_t speed() const;
};

} // namespace metersim
