// The device behind a port number and, when it does not open, why: for the user's message.
// The mapping is the library's own (rtulink/src/qtengineio.cpp, resolveDevice): port n opens the
// device RTULINK_COM<n> names when that is set, else /dev/ttyS<n-1> (COM<n> on Windows).
#pragma once

#include <QString>

struct PortDevice
{
    QString path;         // empty when the number names no port (0)
    bool fromEnvironment; // named by RTULINK_COM<n>
};

PortDevice portDevice(int portNumber);

enum class PortFailure {
    Unknown,      // the system gives no reason (or the device opens now)
    Missing,      // no such device, or nothing behind its name
    Busy,         // another program holds it
    NoPermission, // the user may not open it
    NotSerial,    // it opens, but is no terminal (a plain file, a directory)
};

// Looks at the device as the library would open it (read and write, no controlling terminal).
PortFailure diagnosePortFailure(const QString &path);
