#pragma once

#include "faults.h"
#include "models.h"

#include <optional>
#include <string>
#include <vector>

namespace metersim {

struct SlaveSpec
{
    int address = 1;
    const ModelRow *model = nullptr; // generic
    Identity identity;
    std::vector<std::vector<std::string>> assignments; // "hr ..." / "coil ...", in order
};

struct Options
{
    std::vector<SlaveSpec> slaves;
    std::vector<Fault> faults;
    bool lenient = false;
    int baud = 0; // 0: bytes pass at once
    int bitsPerChar = 10;
    std::size_t chunk = 0; // bytes per paced write; 0: the line's default
    std::string logPath;
};

// Settings (--model, --variant, --display, --version, --map, --set) apply to the slaves
// given after them; those after the last --slave, or without any --slave, apply to all.
std::optional<Options> parseOptions(int argc, char **argv, std::string &error);
const char *usage();

} // namespace metersim
