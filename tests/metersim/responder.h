#pragma once

#include "models.h"
#include "registermap.h"
#include "text.h"

#include <string>

struct _modbus;

namespace metersim {

struct Slave
{
    Slave(int address, const ModelRow *model) : address(address), model(model) {}

    int address;
    std::uint32_t lineBaud = 0; // non-zero: answers only while the line runs at this speed
    const ModelRow *model;
    RegisterMap map;
};

// Builds answers with libmodbus: its context writes each answer into one end of a socket
// pair, from which it is read back whole, so faults and pacing can be applied to it.
class Responder
{
public:
    Responder() = default;
    ~Responder();
    Responder(const Responder &) = delete;
    Responder &operator=(const Responder &) = delete;

    bool open(std::string &error);

    // Runs the request on the slave's map; the framed answer, empty when there is none
    // (broadcast).
    Bytes reply(Slave &slave, const Bytes &request, bool lenient);
    Bytes exception(const Bytes &request, int code);

private:
    Bytes readBack(int written);

    _modbus *context_ = nullptr;
    int sockets_[2] = {-1, -1};
};

} // namespace metersim
