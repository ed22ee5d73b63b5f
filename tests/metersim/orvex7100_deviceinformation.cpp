/*
 * Seeds the device-information registers of any meter with a model digit: a nine-word settings
 * summary, the relay coil on, wiring, rating, the serial text and the running clock. Before each
 * request the hook passes the frame to clockHook with seal register 0x0107. It then copies the
 * relay coil into bit 4 of summary word 2, so the summary follows coil writes.
 */
#include "orvex7100_deviceinformation.h"

#include "meterclock.h"

#include <array>
#include <string>

namespace metersim {

namespace {

constexpr std::uint16_t SummaryStart = 0x0100; // settings summary, 9 registers
constexpr std::uint16_t RelayWord = SummaryStart + 2;
constexpr std::uint16_t RelayOffBit = 1u << 4;
constexpr std::uint16_t ProgramEnabledBit = 1u << 3;
constexpr std::uint16_t SealRegister = 0x0107;
constexpr std::uint16_t CoverClosed = 10;
constexpr std::uint16_t WiringRegister = 0x0217;
constexpr std::uint16_t SerialStart = 0xF040;
constexpr std::size_t SerialChars = 32;
constexpr std::uint16_t RatingRegister = 0xF204;
constexpr std::uint16_t RelayCoil = 0;

void mirrorRelay(RegisterMap &map)
{
    std::uint16_t word = map.reg(RelayWord);
    // Bit 4 set means relay off: a true coil clears it, a false one sets it. Other bits are kept.
    word = map.coil(RelayCoil) ? word & ~RelayOffBit : word | RelayOffBit;
    map.setRegister(RelayWord, word);
}

} // namespace

void loadDeviceInformation(RegisterMap &map, const ModelRow &model, const Identity &)
{
    // A generic slave with no model digit gets none of these registers.
    if (model.digit == '\0')
        return;
    // Directions positive, sliding demand, relay on, programming enabled, open, cover closed.
    const std::array<std::uint16_t, 9> summary = {0, 0, ProgramEnabledBit, 0, 0, 0,
                                                  0, 0, CoverClosed};
    for (std::size_t i = 0; i < summary.size(); ++i)
        map.setRegister(std::uint16_t(SummaryStart + i), summary[i]);
    map.setCoil(RelayCoil, true);
    map.setRegister(WiringRegister, 0); // three-phase four-wire: per-phase rows shown
    map.setRegister(RatingRegister, 0);

    const std::string serial = std::string("OX710") + model.digit + "-20160301-0042";
    // The serial is packed two characters per register, high byte first, and zero-padded to 32
    // characters. "OX7103-20160301-0042" has 20 characters, so the last six registers are zero.
    for (std::size_t i = 0; i < SerialChars / 2; ++i) {
        const auto at = [&serial](std::size_t n) {
            return n < serial.size() ? std::uint8_t(serial[n]) : std::uint8_t(0);
        };
        map.setRegister(std::uint16_t(SerialStart + i),
                        std::uint16_t(at(2 * i) << 8 | at(2 * i + 1)));
    }

    startClock(map);
}

int deviceInformationHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    if (frame == nullptr)
        return 0;
    const int code = clockHook(map, frame, size, SealRegister);
    // The relay is mirrored even when clockHook returns an exception.
    mirrorRelay(map);
    return code;
}

} // namespace metersim
