// Rtulink as the utilities use it: loaded by bare name with QLibrary, every export bound by
// name, the query cycle run continuously on this thread's event loop.
#pragma once

#include "measure.h"
#include "rtulink.h"
#include "timeline.h"

#include <QLibrary>

namespace bench {

class RtulinkClient
{
public:
    // Loads the library; false with `error` set when it or an export is missing.
    bool load(QString &error);
    // The file the library was actually loaded from.
    QString loadedFrom() const;

    // Polls the plan's holding registers from 0 on the pty, which the library opens as a
    // logical port mapped to it through RTULINK_COM<n>.
    RunResult run(const QString &ptyPath, const Line &line, const RunPlan &plan,
                  uint16_t firstValue, uint16_t lastValue);

private:
    struct Api
    {
#define BENCH_API_MEMBER(name, result, args) Pfn_##name name = nullptr;
        RTULINK_EXPORTS(BENCH_API_MEMBER)
#undef BENCH_API_MEMBER
    };

    QLibrary Library{QStringLiteral("Rtulink")};
    Api F;
};

} // namespace bench
