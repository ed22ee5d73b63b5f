// Run-time binding of the Rtulink library: loaded by bare name, every export resolved once
// into one table of typed pointers. The table is handed out only when every export was found,
// so a caller never reaches a missing function.
#pragma once

#include "rtulink.h"

#include <QString>

struct RtulinkApi
{
#define RTULINK_API_MEMBER(name, result, args) Pfn_##name name = nullptr;
    RTULINK_EXPORTS(RTULINK_API_MEMBER)
#undef RTULINK_API_MEMBER
};

// Loads the library ("Rtulink": libRtulink.so beside the program, Rtulink.dll on Windows) and
// resolves all exports. False when the file cannot be loaded or an export is missing; the
// binding then stays empty.
bool loadRtulink(const QString &libraryName = QStringLiteral("Rtulink"));

// Installs an already resolved table (a test double, or a library loaded elsewhere).
void bindRtulink(const RtulinkApi &api);

// Drops the binding (the library stays mapped).
void unbindRtulink();

// The bound exports, or nullptr when the library is not loaded.
const RtulinkApi *rtulinkApi();

// Joins two register words (first word the high half); 0 without a library.
qint32 modToLong(const quint16 *words);
// The same 32 bits as a float; 0 without a library.
float modToFloat(const quint16 *words);
