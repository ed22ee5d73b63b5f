// A settings update that may move the meter to another Modbus address, held by the connection
// so that a page change while it is under way loses nothing.
//
// The address write goes first, to the address in use when it is sent. When it keeps the
// address, the other writes are queued with it at once: a refused or unanswered address write
// holds nothing back. When it changes the address, the other writes (already addressed to the
// new address) go out only once the meter has acknowledged it; then deviceAddress becomes the
// new address. Refused or unanswered, the other writes are dropped (no other meter is reached
// by mistake) and addressRefused runs from the event loop. The acknowledgement of portWrite
// moves the library's port to the settings recorded in port. Updates run one after another in
// the order they were queued.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct PortSettings
{
    quint32 baud = 0;
    int parity = -1;   // SetParity code; negative: parity and stop bits stay
    int stopBits = -1; // SetStopBits code
};

struct AddressedUpdate
{
    quint16 addressRegister = 0; // the one-register write of newAddress
    int newAddress = 0;
    QStringList rest;  // the other writes and reads, addressed to newAddress, in order
    QString portWrite; // one of rest (empty: none)
    PortSettings port; // applied when portWrite is acknowledged
    std::function<void()> addressRefused; // a changed address refused or unanswered
};

void queueAddressedUpdate(AddressedUpdate update);

// Drops the updates not yet done (the connection has ended); comm calls it.
void forgetAddressedUpdates();
