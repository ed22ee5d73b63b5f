#include "addressedupdate.h"

#include "comm.h"
#include "generalsettingsblock.h"
#include "rtulinkbinding.h"

#include <QTimer>

#include <deque>
#include <memory>

namespace {

constexpr int messageDelayMs = 10; // a box opens from the event loop, never inside a callback

std::deque<AddressedUpdate> waiting;
bool addressWriteOut = false; // a changed address awaits its acknowledgement

void followPort(const PortSettings &port)
{
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;
    api->SetBaudrate(rtulinkHandle, port.baud);
    if (port.parity >= 0) {
        api->SetParity(rtulinkHandle, quint32(port.parity));
        api->SetStopBits(rtulinkHandle, quint32(port.stopBits));
    }
}

void queueRest(const AddressedUpdate &update)
{
    for (const QString &text : update.rest) {
        if (!update.portWrite.isEmpty() && text == update.portWrite) {
            const PortSettings port = update.port;
            oneShotQueries.append(
                text, std::make_shared<const QueryFollowUp>(
                          QueryFollowUp{[port] { followPort(port); }, std::function<void()>()}));
        } else {
            oneShotQueries.append(text);
        }
    }
}

void startNext();

void addressSettled(const std::shared_ptr<const AddressedUpdate> &update, bool acknowledged)
{
    addressWriteOut = false;
    if (acknowledged) {
        deviceAddress = update->newAddress;
        queueRest(*update);
    } else if (update->addressRefused) {
        QTimer::singleShot(messageDelayMs, update->addressRefused);
    }
    startNext();
}

void startNext()
{
    while (!addressWriteOut && !waiting.empty()) {
        auto update = std::make_shared<const AddressedUpdate>(std::move(waiting.front()));
        waiting.pop_front();
        const quint16 address = quint16(update->newAddress);
        const QString addressWrite =
            blockWriteQuery(deviceAddress, update->addressRegister, {&address, 1});
        if (update->newAddress == deviceAddress) {
            oneShotQueries.append(addressWrite);
            queueRest(*update);
            continue;
        }
        addressWriteOut = true;
        oneShotQueries.append(addressWrite, std::make_shared<const QueryFollowUp>(QueryFollowUp{
                                                [update] { addressSettled(update, true); },
                                                [update] { addressSettled(update, false); }}));
    }
}

} // namespace

void queueAddressedUpdate(AddressedUpdate update)
{
    waiting.push_back(std::move(update));
    startNext();
}

void forgetAddressedUpdates()
{
    waiting.clear();
    addressWriteOut = false;
}
