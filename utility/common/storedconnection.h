// The connection settings that "Appconfig.user" keeps (group TestLink), read at start-up. A
// damaged or hand-edited file must not hand the library what the connection dialog could never
// set (an interval of days, address 0, port -5): every value is brought into what the dialog
// offers.
#pragma once

#include <QtGlobal>

#include <array>

class QSettings;

// What the connection dialog offers.
namespace ConnectionRange {
inline constexpr int portCount = 128; // COM1 .. COM128
inline constexpr int noPort = 0;      // none of them: the dialog selects no item
inline constexpr int maxScanInterval = 60000;
inline constexpr int minAddress = 1;
inline constexpr int maxAddress = 247;
inline constexpr std::array<int, 6> baudRates{1200, 2400, 4800, 9600, 19200, 38400};
} // namespace ConnectionRange

struct StoredConnection
{
    int portNum = 1;
    int baudrate = 19200;
    quint32 parity = 0;   // 0 none, 1 odd, 2 even
    quint32 stopBits = 0; // 0 one, 2 two
    int queryInterval = 200;
    int deviceAddress = 1;
};

// The stored values: a port outside the list is noPort; another number outside the dialog's
// range is clamped into it; a missing or
// unreadable value, a baud rate the dialog does not list, or a parity and stop-bits pair that
// is none of its four items gives the default above.
StoredConnection readStoredConnection(const QSettings &settings);
