/*
 * Backs a RegisterMap with one libmodbus mapping of 65,536 coils and holding registers, and
 * records beside it which addresses have been set. Input registers and discrete inputs point at
 * the same tables, so both read kinds see what was written as holding registers or coils. Setters
 * mark an address as defined; the readers do not check it. assign turns the simulator's text
 * commands into calls to those setters.
 */
#include "registermap.h"

#include "text.h"

#include <modbus.h>
#include <new>

namespace metersim {

namespace {

// address + count is computed in 32 bits, so a range may end exactly at 0x10000; a range that runs
// past the end counts as undefined. A count of 0 gives true.
bool allDefined(const std::vector<bool> &defined, std::uint32_t address, std::uint32_t count)
{
    if (address + count > defined.size())
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!defined[address + i])
            return false;
    }
    return true;
}

} // namespace

RegisterMap::RegisterMap()
    : mapping_(modbus_mapping_new(Size, 0, Size, 0)), registerDefined_(Size), coilDefined_(Size)
{
    if (mapping_ == nullptr)
        throw std::bad_alloc();
    // Discrete inputs and input registers read the coils and holding registers.
    mapping_->nb_input_bits = mapping_->nb_bits;
    mapping_->tab_input_bits = mapping_->tab_bits;
    mapping_->nb_input_registers = mapping_->nb_registers;
    mapping_->tab_input_registers = mapping_->tab_registers;
}

RegisterMap::~RegisterMap()
{
    // The shared tables are freed once, through their own fields.
    mapping_->nb_input_bits = 0;
    // These aliases must be cleared before modbus_mapping_free runs.
    mapping_->tab_input_bits = nullptr;
    mapping_->nb_input_registers = 0;
    mapping_->tab_input_registers = nullptr;
    modbus_mapping_free(mapping_);
}

void RegisterMap::setRegister(std::uint16_t address, std::uint16_t value)
{
    mapping_->tab_registers[address] = value;
    registerDefined_[address] = true;
}

std::uint16_t RegisterMap::reg(std::uint16_t address) const
{
    return mapping_->tab_registers[address];
}

void RegisterMap::setCoil(std::uint16_t address, bool on)
{
    mapping_->tab_bits[address] = on ? 1 : 0;
    coilDefined_[address] = true;
}

bool RegisterMap::coil(std::uint16_t address) const
{
    return mapping_->tab_bits[address] != 0;
}

bool RegisterMap::registersDefined(std::uint32_t address, std::uint32_t count) const
{
    return allDefined(registerDefined_, address, count);
}

bool RegisterMap::coilsDefined(std::uint32_t address, std::uint32_t count) const
{
    return allDefined(coilDefined_, address, count);
}

bool RegisterMap::assign(const std::vector<std::string> &words, std::string &error)
{
    const bool isRegister = !words.empty() && words[0] == "hr";
    const bool isCoil = !words.empty() && words[0] == "coil";
    if (!isRegister && !isCoil) {
        error = "expected 'hr ADDR VALUE...' or 'coil ADDR 0|1'";
        return false;
    }
    // A missing address, or one above 0xFFFF, is refused.
    const auto address = words.size() > 1 ? parseNumber(words[1], 0xFFFF) : std::nullopt;
    if (!address) {
        error = "bad address";
        return false;
    }
    if (isCoil) {
        // A coil needs exactly three words, with a value of 0 or 1.
        const auto value = words.size() == 3 ? parseNumber(words[2], 1) : std::nullopt;
        if (!value) {
            error = "coil needs one value, 0 or 1";
            return false;
        }
        setCoil(*address, *value != 0);
        return true;
    }
    // At least two words are present here, because the address was parsed.
    const std::size_t count = words.size() - 2;
    // For example, "hr 0xFFFF 1 2" would need 0x10001 registers and is refused.
    if (count == 0 || *address + count > Size) {
        error = "registers need values within 0x0000-0xFFFF";
        return false;
    }
    // All values are parsed before any is stored, so one bad value leaves the map unchanged.
    std::vector<std::uint16_t> values;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const auto value = parseNumber(words[i], 0xFFFF);
        if (!value) {
            error = "bad register value '" + words[i] + "'";
            return false;
        }
        values.push_back(static_cast<std::uint16_t>(*value));
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        setRegister(static_cast<std::uint16_t>(*address + i), values[i]);
    return true;
}

} // namespace metersim
