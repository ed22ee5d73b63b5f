#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace metersim {

enum class FaultKind { NoAnswer, BadCrc, Noise, Split, Delay, Exception };

struct Fault
{
    FaultKind kind;
    int arg = 0;
    int remaining = -1; // answers still to spoil; -1 until cleared
};

// "KIND" or "KIND:ARG", e.g. "noise:3".
std::optional<Fault> parseFault(std::string_view text, std::string &error);

// How the next answer goes out.
struct AnswerShape
{
    bool noAnswer = false;
    bool badCrc = false;
    int noise = 0;     // garbage bytes before the frame
    int chunks = 1;    // pieces, 20 ms apart
    int delayMs = 0;   // before the answer
    int exception = 0; // non-zero: answer with this exception instead
};

class FaultPlan
{
public:
    void add(const Fault &fault); // replaces an active fault of the same kind
    void clear() { faults_.clear(); }
    AnswerShape takeNext(); // counts the answer against every active fault

private:
    std::vector<Fault> faults_;
};

} // namespace metersim
