/*
 * Reads the command line in one pass into an Options value: global settings (faults, line speed,
 * framing, chunk size, log path, leniency) go straight into it, while per-slave settings are
 * recorded with their argv position. After the pass one SlaveSpec is built per --slave address,
 * and each recorded setting is applied to it or not by position. Map files and --set texts are
 * tried on a throwaway RegisterMap while parsing, so a bad assignment is reported before any slave
 * is built. Any error stops parsing, leaves a message in error and yields nullopt.
 */
#include "options.h"

#include "text.h"

#include <fstream>
#include <set>

namespace metersim {

namespace {

// A slave setting and where it stood on the command line.
struct Setting
{
    // Index in argv of the option's value, the same index kept for each --slave, so the two
    // compare directly.
    int position;
    std::string option;
    std::string value;
    // Only --map and --set fill this, one word list per map line.
    std::vector<std::vector<std::string>> assignments; // --map and --set
};

// Each line, with '#' starting a comment, is split into words and tried on a scratch map, so a bad
// line fails here with "path:line: " before its message; good lines are kept for the slaves the
// setting applies to. An unreadable file or the first bad line ends parsing.
bool readMapFile(const std::string &path, Setting &setting, std::string &error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read map file " + path;
        return false;
    }
    RegisterMap check;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            continue;
        if (!check.assign(words, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        setting.assignments.push_back(std::move(words));
    }
    return true;
}

// "hr:ADDR=VALUE" or "coil:ADDR=0|1" as the words of a map line.
bool parseSet(const std::string &text, Setting &setting, std::string &error)
{
    const std::size_t colon = text.find(':');
    const std::size_t equals = text.find('=');
    // The colon must come before the '=': "hr:16=5" gives the words hr, 16 and 5, while "hr=5:16"
    // is refused.
    if (colon == std::string::npos || equals == std::string::npos || equals < colon) {
        error = "--set wants hr:ADDR=VALUE or coil:ADDR=0|1";
        return false;
    }
    std::vector<std::string> words = {
        text.substr(0, colon), text.substr(colon + 1, equals - colon - 1), text.substr(equals + 1)};
    RegisterMap check;
    if (!check.assign(words, error)) {
        error = "--set " + text + ": " + error;
        return false;
    }
    setting.assignments.push_back(std::move(words));
    return true;
}

bool parseFraming(const std::string &text, int &bitsPerChar)
{
    if (text.size() != 3 || text[0] != '8' || (text[2] != '1' && text[2] != '2'))
        return false;
    int parityBits = 0;
    if (text[1] == 'E' || text[1] == 'O')
        parityBits = 1;
    else if (text[1] != 'N')
        return false;
    // Start bit, eight data bits, parity and stop bits: 8N1 gives 10, 8E1 and 8N2 give 11.
    bitsPerChar = 1 + 8 + parityBits + (text[2] - '0');
    return true;
}

// Settings are applied in command-line order, so a later --model or --variant for the same slave
// wins, while --map and --set lines accumulate.
bool applySetting(SlaveSpec &slave, const Setting &setting, std::string &error)
{
    if (setting.option == "--model") {
        slave.model = findModel(setting.value);
        if (slave.model == nullptr) {
            error = "unknown model '" + setting.value + "' (" + modelNames() + ")";
            return false;
        }
    } else if (setting.option == "--variant") {
        if (setting.value.size() != 1) {
            error = "--variant wants one letter, F or D";
            return false;
        }
        slave.identity.variant = setting.value[0];
    } else if (setting.option == "--display") {
        if (setting.value != "0" && setting.value != "1") {
            error = "--display wants 0 or 1";
            return false;
        }
        slave.identity.chineseDisplay = setting.value == "1";
    } else if (setting.option == "--version") {
        if (setting.value.size() > 4) {
            error = "--version wants at most four characters";
            return false;
        }
        slave.identity.version = setting.value;
    } else {
        // Only --map and --set get here; their assignments are appended behind those of earlier
        // settings.
        slave.assignments.insert(slave.assignments.end(), setting.assignments.begin(),
                                 setting.assignments.end());
    }
    return true;
}

bool parseGlobal(const std::string &option, const std::string &value, Options &options,
                 std::string &error)
{
    if (option == "--fault") {
        const auto fault = parseFault(value, error);
        if (fault)
            options.faults.push_back(*fault);
        // parseFault has already set the error when it fails; each --fault given adds one more
        // entry.
        return fault.has_value();
    }
    if (option == "--baud") {
        const auto baud = parseNumber(value, 10000000);
        if (!baud || *baud == 0) {
            error = "--baud wants a positive number";
            return false;
        }
        options.baud = static_cast<int>(*baud);
        return true;
    }
    if (option == "--chunk") {
        const auto chunk = parseNumber(value, 65535);
        if (!chunk || *chunk == 0) {
            error = "--chunk wants a number of bytes from 1 to 65535";
            return false;
        }
        options.chunk = *chunk;
        return true;
    }
    if (option == "--framing") {
        if (!parseFraming(value, options.bitsPerChar)) {
            error = "--framing wants 8N1, 8E1, 8O1 or 8N2";
            return false;
        }
        return true;
    }
    // The caller only passes options from globalOptions, so anything left is --log.
    options.logPath = value; // --log
    return true;
}

} // namespace

std::optional<Options> parseOptions(int argc, char **argv, std::string &error)
{
    static const std::set<std::string> slaveOptions = {"--model",   "--variant", "--display",
                                                       "--version", "--map",     "--set"};
    static const std::set<std::string> globalOptions = {"--fault", "--baud", "--framing", "--chunk",
                                                        "--log"};
    Options options;
    std::vector<Setting> settings;
    std::vector<std::pair<int, int>> slaves; // position, address
    std::set<int> addresses;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // The one option that takes no value.
        if (option == "--lenient") {
            options.lenient = true;
            continue;
        }
        const bool known = option == "--slave" || slaveOptions.count(option) != 0 ||
                           globalOptions.count(option) != 0;
        if (!known) {
            error = "unknown option '" + option + "'";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, even when it starts with
        // "--".
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (option == "--slave") {
            const auto address = parseNumber(value, 247);
            // Zero and a repeated address are refused here, with 247 handed to parseNumber as the
            // upper limit.
            if (!address || *address == 0 || !addresses.insert(int(*address)).second) {
                error = "--slave wants a new address from 1 to 247";
                return std::nullopt;
            }
            slaves.emplace_back(i, int(*address));
        } else if (globalOptions.count(option) != 0) {
            if (!parseGlobal(option, value, options, error))
                return std::nullopt;
        } else {
            Setting setting{i, option, value, {}};
            if (option == "--map" && !readMapFile(value, setting, error))
                return std::nullopt;
            if (option == "--set" && !parseSet(value, setting, error))
                return std::nullopt;
            settings.push_back(std::move(setting));
        }
    }
    // With no --slave, one slave at address 1 sits at position argc, after every setting, so all
    // settings apply to it.
    if (slaves.empty())
        slaves.emplace_back(argc, 1);
    const int lastSlave = slaves.back().first;
    for (const auto &[position, address] : slaves) {
        SlaveSpec slave;
        slave.address = address;
        for (const Setting &setting : settings) {
            // A setting applies to slaves named after it, and to all slaves once it follows the
            // last --slave. In "--slave 1 --model 7103 --slave 2" the slaves sit at positions 2
            // and 6 and the model at 4: slave 1 does not get it, slave 2 does.
            const bool applies = setting.position < position || setting.position > lastSlave;
            if (applies && !applySetting(slave, setting, error))
                return std::nullopt;
        }
        options.slaves.push_back(std::move(slave));
    }
    return options;
}

const char *usage()
{
    // main prints this after the parse error message.
    return "usage: metersim [--slave N]... [--model generic|7101..7104|7202..7205|5101..5104]\n"
           "                [--variant F|D] [--display 0|1] [--version TEXT]\n"
           "                [--map FILE] [--set hr:ADDR=VALUE|coil:ADDR=0|1]... [--lenient]\n"
           "                [--baud B [--framing 8N1|8E1|8O1|8N2] [--chunk N]]\n"
           "                [--fault KIND[:ARG]]... [--log FILE]\n"
           "Settings apply to the slaves given after them; given after the last --slave,\n"
           "or with no --slave at all (one slave, address 1), they apply to every slave.\n"
           "--baud emulates the line's timing; the answer goes out in writes of --chunk N\n"
           "bytes (default 16 or 1 ms of line time, whichever is more; 1: byte by byte),\n"
           "each when its last byte would have left the line.\n"
           "Faults: noanswer, badcrc, noise:N, split:N, delay:MS, exception:CODE.\n";
}

} // namespace metersim
