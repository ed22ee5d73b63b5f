#include "storedconnection.h"

#include "connectsetting.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString group = QStringLiteral("TestLink/");

// The stored number, or fallback when the key is missing or not a number.
int storedInt(const QSettings &settings, const char *key, int fallback)
{
    bool ok = false;
    const int value = settings.value(group + QLatin1String(key)).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

StoredConnection readStoredConnection(const QSettings &settings)
{
    using namespace ConnectionRange;
    StoredConnection stored;
    const StoredConnection defaults;

    // A port outside the list is no port: the dialog shows none and asks for one, rather than
    // bringing it to a port the user never chose.
    const int port = storedInt(settings, "PortNum", defaults.portNum);
    stored.portNum = port >= 1 && port <= portCount ? port : noPort;
    const int baud = storedInt(settings, "Baudrate", defaults.baudrate);
    if (std::find(baudRates.begin(), baudRates.end(), baud) != baudRates.end())
        stored.baudrate = baud;

    const int parity = storedInt(settings, "Parity", int(defaults.parity));
    const int stopBits = storedInt(settings, "StopBits", int(defaults.stopBits));
    if (parity >= 0 && stopBits >= 0) {
        const SerialFraming framing{quint32(parity), quint32(stopBits)};
        if (framingOfParityItem(parityItemOfFraming(framing.parity, framing.stopBits)) == framing) {
            stored.parity = framing.parity;
            stored.stopBits = framing.stopBits;
        }
    }

    stored.queryInterval = std::clamp(storedInt(settings, "QueryInterval", defaults.queryInterval),
                                      0, maxScanInterval);
    stored.deviceAddress =
        std::clamp(storedInt(settings, "DevAddr", defaults.deviceAddress), minAddress, maxAddress);
    return stored;
}
