/*
 * Builds the Modbus RTU answer to one request frame for a simulated meter, using libmodbus over a
 * local datagram socket pair in place of a serial line. reply first runs the model's request
 * hooks, and any nonzero code becomes an exception answer. Unless lenient, it then refuses
 * requests that touch addresses the map never defined. The rest goes to modbus_reply, which writes
 * its answer into one socket, and readBack collects it from the other. Exception answers take the
 * same path, except for codes libmodbus cannot send, which are built by hand with their CRC.
 */
#include "responder.h"

#include "framing.h"

#include <modbus.h>
#include <sys/socket.h>
#include <unistd.h>

namespace metersim {

namespace {

enum class Space { Coils, Registers };

// Where a request names its addresses, for the check against the meter's defined registers.
struct AccessRule
{
    std::uint8_t function;
    Space space;
    std::uint8_t addressIndex;
    std::uint8_t countIndex; // 0: a single item
    std::uint16_t maxCount;  // larger counts are left to libmodbus to refuse
};

// Function 0x17 has two entries, one for its read range and one for its write range; both are
// checked.
constexpr AccessRule accessRules[] = {
    {0x01, Space::Coils, 2, 4, MODBUS_MAX_READ_BITS},
    {0x02, Space::Coils, 2, 4, MODBUS_MAX_READ_BITS},
    {0x03, Space::Registers, 2, 4, MODBUS_MAX_READ_REGISTERS},
    {0x04, Space::Registers, 2, 4, MODBUS_MAX_READ_REGISTERS},
    {0x05, Space::Coils, 2, 0, 1},
    {0x06, Space::Registers, 2, 0, 1},
    {0x0F, Space::Coils, 2, 4, MODBUS_MAX_WRITE_BITS},
    {0x10, Space::Registers, 2, 4, MODBUS_MAX_WRITE_REGISTERS},
    {0x16, Space::Registers, 2, 0, 1},
    {0x17, Space::Registers, 2, 4, MODBUS_MAX_WR_READ_REGISTERS},
    {0x17, Space::Registers, 6, 8, MODBUS_MAX_WR_WRITE_REGISTERS},
};

std::uint16_t word(const Bytes &frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

bool touchesUndefined(const RegisterMap &map, const Bytes &request)
{
    for (const AccessRule &rule : accessRules) {
        // A rule applies only to its own function and only when the frame reaches two bytes past
        // the count word.
        if (rule.function != request[1] || request.size() < std::size_t(rule.countIndex) + 4)
            continue;
        const std::uint32_t address = word(request, rule.addressIndex);
        const std::uint32_t count = rule.countIndex == 0 ? 1 : word(request, rule.countIndex);
        // Zero counts, oversized counts and ranges past 0x10000 are skipped here, so libmodbus
        // gives its own answer. For example, 0x20 registers from 0xFFF0 are skipped.
        if (count == 0 || count > rule.maxCount || address + count > RegisterMap::Size)
            continue;
        const bool defined = rule.space == Space::Coils ? map.coilsDefined(address, count)
                                                        : map.registersDefined(address, count);
        if (!defined)
            return true;
    }
    return false;
}

} // namespace

Responder::~Responder()
{
    if (context_ != nullptr)
        modbus_free(context_);
    for (int fd : sockets_) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool Responder::open(std::string &error)
{
    // Datagrams keep each answer in one piece.
    if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, sockets_) != 0) {
        error = "socketpair failed";
        return false;
    }
    // No modbus_connect follows; answers go to sockets_[0], given to the context below.
    context_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    if (context_ == nullptr || modbus_set_socket(context_, sockets_[0]) != 0) {
        error = "cannot set up libmodbus";
        return false;
    }
    // libmodbus waits this long before some exception answers.
    modbus_set_response_timeout(context_, 0, 1);
    return true;
}

Bytes Responder::reply(Slave &slave, const Bytes &request, bool lenient)
{
    // Hooks run in the model's order, and the first nonzero code stops the rest from seeing the
    // frame.
    for (RequestHook hook : slave.model->hooks) {
        if (const int code = hook(slave.map, request.data(), request.size()))
            return exception(request, code);
    }
    if (!lenient && touchesUndefined(slave.map, request))
        return exception(request, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
    // libmodbus trusts the counts inside a request: give it room to read what they claim.
    Bytes padded(request);
    // The real length is still passed below; only the buffer grows.
    padded.resize(2 * MODBUS_RTU_MAX_ADU_LENGTH);
    const int written =
        modbus_reply(context_, padded.data(), int(request.size()), slave.map.mapping());
    if (written < 0) // a function libmodbus lists but does not serve
        return exception(request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
    return readBack(written);
}

Bytes Responder::exception(const Bytes &request, int code)
{
    if (request[0] == 0)
        return {}; // broadcasts get no answer
    // Codes below MODBUS_EXCEPTION_MAX go through libmodbus; a larger one, such as a seal refusal
    // code set through SealRefusalRegister, takes the path below.
    if (code < MODBUS_EXCEPTION_MAX)
        return readBack(modbus_reply_exception(context_, request.data(), unsigned(code)));
    // Codes libmodbus does not know.
    Bytes answer = {request[0], std::uint8_t(request[1] | 0x80), std::uint8_t(code)};
    appendCrc(answer);
    return answer;
}

Bytes Responder::readBack(int written)
{
    if (written <= 0)
        return {};
    Bytes answer(MODBUS_RTU_MAX_ADU_LENGTH);
    // MSG_DONTWAIT makes an empty socket give an empty answer instead of blocking; a receive error
    // also gives an empty answer.
    const ssize_t size = recv(sockets_[1], answer.data(), answer.size(), MSG_DONTWAIT);
    answer.resize(size > 0 ? std::size_t(size) : 0);
    return answer;
}

} // namespace metersim
