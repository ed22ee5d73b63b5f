#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _modbus_mapping_t;

namespace metersim {

// One meter's holding registers and coils over the whole 16-bit address space, with a note
// of which addresses the meter has: the others answer "illegal data address".
class RegisterMap
{
public:
    static constexpr std::uint32_t Size = 0x10000;

    RegisterMap();
    ~RegisterMap();
    RegisterMap(const RegisterMap &) = delete;
    RegisterMap &operator=(const RegisterMap &) = delete;

    void setRegister(std::uint16_t address, std::uint16_t value);
    std::uint16_t reg(std::uint16_t address) const;
    void setCoil(std::uint16_t address, bool on);
    bool coil(std::uint16_t address) const;

    bool registersDefined(std::uint32_t address, std::uint32_t count) const;
    bool coilsDefined(std::uint32_t address, std::uint32_t count) const;

    // Applies "hr ADDR VALUE [VALUE...]" or "coil ADDR 0|1"; false with a reason otherwise.
    bool assign(const std::vector<std::string> &words, std::string &error);

    _modbus_mapping_t *mapping() { return mapping_; }

private:
    _modbus_mapping_t *mapping_;
    std::vector<bool> registerDefined_;
    std::vector<bool> coilDefined_;
};

} // namespace metersim
