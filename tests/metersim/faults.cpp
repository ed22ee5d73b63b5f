/*
 * Parses fault texts into Fault values and keeps the active faults that shape answers. parseFault
 * checks a name and its argument against the table of kinds; FaultPlan::add keeps one fault per
 * kind, and takeNext folds every active fault into one AnswerShape per answer, counting down the
 * ones with a limit.
 */
#include "faults.h"

#include "text.h"

#include <algorithm>

namespace metersim {

namespace {

// One row per kind: its name, whether it takes ':ARG', and that argument's inclusive range.
struct KindRow
{
    std::string_view name;
    FaultKind kind;
    bool hasArg;
    std::uint32_t min;
    std::uint32_t max;
};

constexpr KindRow kindRows[] = {
    {"noanswer", FaultKind::NoAnswer, false, 0, 0},
    {"badcrc", FaultKind::BadCrc, false, 0, 0},
    {"noise", FaultKind::Noise, true, 1, 256},
    {"split", FaultKind::Split, true, 1, 256},
    {"delay", FaultKind::Delay, true, 0, 600000},
    {"exception", FaultKind::Exception, true, 1, 255},
};

} // namespace

std::optional<Fault> parseFault(std::string_view text, std::string &error)
{
    // With no colon, find gives npos and substr takes the whole text as the name.
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const auto row = std::find_if(std::begin(kindRows), std::end(kindRows),
                                  [&](const KindRow &r) { return r.name == name; });
    if (row == std::end(kindRows)) {
        error = "unknown fault '" + std::string(name) + "'";
        return std::nullopt;
    }
    Fault fault{row->kind};
    if (!row->hasArg) {
        if (colon != std::string_view::npos) {
            error = "fault '" + std::string(name) + "' takes no argument";
            return std::nullopt;
        }
        return fault;
    }
    const auto arg = colon == std::string_view::npos
                         ? std::nullopt
                         : parseNumber(text.substr(colon + 1), row->max);
    // A missing argument, one parseNumber rejects against the row's max, or one below min all get
    // the same range message; e.g. "noise:0" fails, while "delay:0" passes.
    if (!arg || *arg < row->min) {
        error = "fault '" + std::string(name) + "' needs an argument from " +
                std::to_string(row->min) + " to " + std::to_string(row->max);
        return std::nullopt;
    }
    fault.arg = static_cast<int>(*arg);
    return fault;
}

void FaultPlan::add(const Fault &fault)
{
    // Adding a fault whose remaining is 0 only removes the active one of that kind.
    std::erase_if(faults_, [&](const Fault &f) { return f.kind == fault.kind; });
    if (fault.remaining != 0)
        faults_.push_back(fault);
}

AnswerShape FaultPlan::takeNext()
{
    AnswerShape shape;
    for (Fault &fault : faults_) {
        switch (fault.kind) {
        case FaultKind::NoAnswer:
            shape.noAnswer = true;
            break;
        case FaultKind::BadCrc:
            shape.badCrc = true;
            break;
        case FaultKind::Noise:
            shape.noise = fault.arg;
            break;
        case FaultKind::Split:
            shape.chunks = fault.arg;
            break;
        case FaultKind::Delay:
            shape.delayMs = fault.arg;
            break;
        case FaultKind::Exception:
            shape.exception = fault.arg;
            break;
        }
        // A remaining of -1 is never counted down, so such a fault stays until clear.
        if (fault.remaining > 0)
            --fault.remaining;
    }
    std::erase_if(faults_, [](const Fault &f) { return f.remaining == 0; });
    return shape;
}

} // namespace metersim
