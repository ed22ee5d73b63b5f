/*
 * Parses one text control line and applies it to a list of simulated slaves and a fault plan,
 * answering with an "OK", "VALUE …" or "ERR …" line. runCommand splits the line into words and
 * dispatches on the first word: quit, fault, or a set/get verb with an optional "@N" suffix that
 * picks a slave by address. Reads go through getCommand to the chosen slave's register map, and
 * writes pass the remaining words to that map's assign.
 */
#include "control.h"

#include "text.h"

#include <vector>

namespace metersim {

namespace {

ControlAnswer error(const std::string &text)
{
    return {"ERR " + text};
}

// "fault KIND[:ARG] [COUNT]" or "fault none"
ControlAnswer faultCommand(const std::vector<std::string> &words, FaultPlan &faults)
{
    // "fault none" is checked before the size check, so it clears every fault instead of being
    // parsed as a fault kind.
    if (words.size() == 2 && words[1] == "none") {
        faults.clear();
        return {"OK"};
    }
    if (words.size() < 2 || words.size() > 3)
        return error("usage: fault KIND[:ARG] [COUNT] | fault none");
    std::string reason;
    auto fault = parseFault(words[1], reason);
    if (!fault)
        return error(reason);
    if (words.size() == 3) {
        // The count must be 1 to 1000000. Without a COUNT word, remaining keeps the value
        // parseFault gave it.
        const auto count = parseNumber(words[2], 1000000);
        if (!count || *count == 0)
            return error("bad count '" + words[2] + "'");
        fault->remaining = int(*count);
    }
    faults.add(*fault);
    return {"OK"};
}

// The slave named by "set@N" / "get@N", else the first.
Slave *targetSlave(const std::string &verb, std::deque<Slave> &slaves)
{
    const std::size_t at = verb.find('@');
    if (at == std::string::npos)
        return &slaves.front();
    // An unparsable or out-of-range address leaves the optional empty, so no slave matches and
    // null is returned.
    const auto address = parseNumber(std::string_view(verb).substr(at + 1), 255);
    for (Slave &slave : slaves) {
        if (address && slave.address == int(*address))
            return &slave;
    }
    return nullptr;
}

ControlAnswer getCommand(const std::vector<std::string> &words, const RegisterMap &map)
{
    const bool isRegister = words.size() >= 3 && words[1] == "hr";
    const bool isCoil = words.size() == 3 && words[1] == "coil";
    if (!isRegister && !isCoil)
        return error("usage: get hr ADDR [COUNT] | get coil ADDR");
    const auto address = parseNumber(words[2], 0xFFFF);
    if (!address)
        return error("bad address '" + words[2] + "'");
    if (isCoil)
        return {std::string("VALUE ") + (map.coil(std::uint16_t(*address)) ? "1" : "0")};
    // The limit 0x10000 - address keeps the last register within 0xFFFF. For example, address
    // 0xFFFE allows a count of at most 2, which reads 0xFFFE and 0xFFFF.
    const auto count = words.size() == 4 ? parseNumber(words[3], 0x10000 - *address)
                                         : std::optional<std::uint32_t>(1);
    if (words.size() > 4 || !count || *count == 0)
        return error("bad count");
    std::string line = "VALUE";
    for (std::uint32_t i = 0; i < *count; ++i)
        line += " " + std::to_string(map.reg(std::uint16_t(*address + i)));
    return {line};
}

} // namespace

ControlAnswer runCommand(std::string_view line, std::deque<Slave> &slaves, FaultPlan &faults)
{
    const std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return error("empty command");
    const std::string &verb = words[0];
    // quit is accepted only with no arguments, and it is the only answer that carries the true
    // flag.
    if (verb == "quit" && words.size() == 1)
        return {"OK", true};
    if (verb == "fault")
        return faultCommand(words, faults);
    // rfind at position 0 is a prefix test. The check on character 3 rejects longer verbs such as
    // "settle" while still accepting "set@2".
    const bool isSet = verb.rfind("set", 0) == 0 && (verb.size() == 3 || verb[3] == '@');
    const bool isGet = verb.rfind("get", 0) == 0 && (verb.size() == 3 || verb[3] == '@');
    if (!isSet && !isGet)
        return error("unknown command '" + verb + "'");
    Slave *slave = targetSlave(verb, slaves);
    if (slave == nullptr)
        return error("no such slave in '" + verb + "'");
    if (isGet)
        return getCommand(words, slave->map);
    std::string reason;
    // Everything after the verb goes to assign, which parses and reports its own errors through
    // reason.
    if (!slave->map.assign({words.begin() + 1, words.end()}, reason))
        return error(reason);
    return {"OK"};
}

} // namespace metersim
