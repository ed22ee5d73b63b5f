// A stand-in for the Rtulink exports the shell calls: records the calls and keeps the settings,
// so the shell's logic runs without a port.
#pragma once

#include "rtulinkbinding.h"

#include <QStringList>

namespace FakeRtulink {

struct State
{
    bool openResult = true;
    bool portOpen = false;
    bool querying = false;
    quint32 portNum = 0;
    qint32 baudrate = 9600;
    quint32 parity = 2;
    quint32 stopBits = 0;
    qint32 queryInterval = 1000;
    RtuHandle nextHandle = 7;
    QStringList calls; // "Name" or "Name(arg)"
};

State &state();
void reset();
// Binds the fake table as the library.
void bind();
int count(const QString &call);

} // namespace FakeRtulink
