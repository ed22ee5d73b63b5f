#pragma once

#include "registermap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace metersim {

// Consecutive holding registers from start on.
struct RegisterBlock
{
    std::uint16_t start;
    std::vector<std::uint16_t> words;
};

// Who the meter says it is.
struct Identity
{
    char variant = 'F';
    bool chineseDisplay = true;
    std::string version = "2.01";
    int address = 1; // the slave address the meter starts with
};

// What a meter answers to: its address and, when non-zero, the one line speed it hears.
struct LinkSettings
{
    int address;
    std::uint32_t baud = 0;
};

// Runs after each answer of a meter: may move it to another address or speed, and may
// finish what a request started (a command word that reads back as 0).
using LinkHook = void (*)(RegisterMap &map, LinkSettings &link);

// Runs before the map answers a request: may change the map (a clear, a password) and
// returns an exception code to answer with, or 0 to let the map answer.
using RequestHook = int (*)(RegisterMap &map, const std::uint8_t *frame, std::size_t size);

struct ModelRow
{
    std::string_view name; // as given to --model
    char digit;            // model digit of the type code
    std::vector<const std::vector<RegisterBlock> *> blocks;
    std::vector<RequestHook> hooks;
    // Fills the registers of the model's pages; nullptr: the Orvex 7100 pages.
    void (*loadPages)(RegisterMap &map, const ModelRow &model, const Identity &identity) = nullptr;
    LinkHook link = nullptr;
};

// Two characters per register, the first in the high byte; missing characters are zero.
RegisterBlock textBlock(std::uint16_t start, std::string_view text, std::size_t chars);

// The model of that name, nullptr when there is none; "generic" has no registers.
const ModelRow *findModel(std::string_view name);
std::string modelNames(); // for messages

// Fills the map with the model's registers.
void loadModel(RegisterMap &map, const ModelRow &model, const Identity &identity);

} // namespace metersim
