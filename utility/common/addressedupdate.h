// A settings update that may move the meter to another Modbus address and port settings, held
// by the connection so that a page change while it is under way loses nothing.
//
// The address write goes first, to the address in use when it is sent. When it keeps the
// address, the other writes are queued with it at once: a refused or unanswered address write
// holds nothing back. When it changes the address, the other writes (already addressed to the
// new address) go out only once the meter has acknowledged it; then deviceAddress becomes the
// new address. Refused or unanswered, the other writes are dropped (no other meter is reached
// by mistake); unanswered, the meter may have taken the new address, and the user is told so.
// The writes after portWrite wait for its answer: acknowledged, the library's port moves to the
// settings recorded in port first; refused, they go out as they are; unanswered while it
// changes the port settings, they are dropped (the meter may listen at the new settings, the
// program does not) and the user is told so. Every write is tracked by the update's report, which
// tells once what the meter did not acknowledge. Updates run one after another in the order they
// were queued.
#pragma once

#include "comm.h"

#include <QList>
#include <QString>

#include <memory>

class WriteReport;

// A write or read of an update; a write is named in the report by what it carries.
struct UpdateQuery
{
    QString text;
    QString name; // translated
};

struct AddressedUpdate
{
    quint16 addressRegister = 0; // the one-register write of newAddress
    int newAddress = 0;
    QString addressName;     // names the address write in the report
    QList<UpdateQuery> rest; // the other writes and reads, addressed to newAddress, in order
    QString portWrite;       // the text of one of rest (empty: none)
    PortSettings port;       // applied when portWrite is acknowledged
    std::shared_ptr<WriteReport> report; // tells what was not written; one is made when empty
    // What the report says first when the meter may have moved without telling.
    QString addressRefusedNotice; // the changed address refused
    QString addressLostNotice;    // the changed address unanswered
    QString portLostNotice;       // changed port settings unanswered
};

void queueAddressedUpdate(AddressedUpdate update);

// Drops the updates not yet done (the connection has ended); comm calls it.
void forgetAddressedUpdates();
