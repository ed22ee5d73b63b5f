/*
 * Runs addressed updates one at a time from a module-level queue. queueAddressedUpdate registers
 * each update's writes with its report in send order and calls startNext, which sends the address
 * write. An unchanged address lets the rest be queued at once; a changed one sets addressWriteOut
 * until its follow-up calls addressSettled. queueRest wraps the port write's follow-up so that an
 * unanswered port change pulls later queries back out of oneShotQueries.
 */
#include "addressedupdate.h"

#include "comm.h"
#include "generalsettingsblock.h"
#include "writereport.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace {

// Shared by the queue and by the lambdas of a changed address write's follow-up, which keep it
// alive until that write settles.
struct Pending
{
    AddressedUpdate update;
    std::shared_ptr<const QueryFollowUp> addressFollowUp; // the report's, for the address write
    // The follow-ups of the writes among rest, made when the update was queued, so that a
    // write dropped before it is sent counts as not sent.
    std::vector<std::shared_ptr<const QueryFollowUp>> followUps;
};

std::deque<std::shared_ptr<Pending>> waiting;
bool addressWriteOut = false; // a changed address awaits its acknowledgement

bool isWrite(const QString &text)
{
    // The second comma-separated field is the function code, so "01,10,..." counts as a write and
    // "01,03,..." does not.
    return text.section(QLatin1Char(','), 1, 1) == QLatin1String("10");
}

// Against the settings the program put in force, not what the port reports back.
bool portChanges(const PortSettings &port)
{
    // A baud change always counts; a negative port.parity leaves parity and stop bits out,
    // matching putLineInForce.
    return lineInForce.baud != port.baud ||
           (port.parity >= 0 &&
            (lineInForce.parity != port.parity || lineInForce.stopBits != port.stopBits));
}

// Queues rest: every write with its follow-up, and each query after the port write marked,
// so that an unanswered port change can take them out again.
void queueRest(const std::shared_ptr<Pending> &pending)
{
    const AddressedUpdate &update = pending->update;
    // Shared with the failure handler made below; the later loop passes fill it with the
    // follow-ups queued after the port write.
    auto after = std::make_shared<std::vector<const QueryFollowUp *>>();
    bool portQueued = false;
    for (qsizetype i = 0; i < update.rest.size(); ++i) {
        const QString &text = update.rest.at(i).text;
        std::shared_ptr<const QueryFollowUp> followUp = pending->followUps[std::size_t(i)];
        if (!portQueued && !update.portWrite.isEmpty() && text == update.portWrite) {
            portQueued = true;
            const bool changes = portChanges(update.port);
            followUp = std::make_shared<const QueryFollowUp>(
                QueryFollowUp{[port = update.port, tracked = followUp] {
                                  // The library's port moves before the tracked follow-up runs, so
                                  // what is queued after goes out at the new settings.
                                  putLineInForce(port);
                                  if (tracked && tracked->acknowledged)
                                      tracked->acknowledged();
                              },
                              [tracked = followUp, changes, after, report = update.report,
                               notice = update.portLostNotice](bool refused) {
                                  if (tracked && tracked->failed)
                                      tracked->failed(refused);
                                  // Refused, the meter kept its settings; unchanged, nothing was
                                  // moved: either way the later queries still go out.
                                  if (refused || !changes)
                                      return;
                                  // The meter may listen at settings the program does not use:
                                  // nothing more of this update goes out.
                                  report->setNotice(notice);
                                  oneShotQueries.removeIf([&after](const QueuedQuery &query) {
                                      return std::find(after->begin(), after->end(),
                                                       query.followUp.get()) != after->end();
                                  });
                              }});
        } else if (portQueued) {
            // A read gets an empty follow-up so that its pointer can be matched in oneShotQueries.
            if (!followUp)
                followUp = std::make_shared<const QueryFollowUp>();
            after->push_back(followUp.get());
        }
        if (followUp)
            oneShotQueries.append(text, followUp);
        else
            oneShotQueries.append(text);
    }
    pending->followUps.clear();
}

void startNext();

void addressSettled(const std::shared_ptr<Pending> &pending, bool acknowledged, bool refused)
{
    addressWriteOut = false;
    if (acknowledged) {
        deviceAddress = pending->update.newAddress;
        queueRest(pending);
    } else {
        // The rest are addressed to newAddress, which the meter never confirmed, so none of them
        // is queued.
        pending->update.report->setNotice(refused ? pending->update.addressRefusedNotice
                                                  : pending->update.addressLostNotice);
        pending->followUps.clear();
    }
    startNext();
}

void startNext()
{
    while (!addressWriteOut && !waiting.empty()) {
        const std::shared_ptr<Pending> pending = std::move(waiting.front());
        waiting.pop_front();
        const AddressedUpdate &update = pending->update;
        const quint16 address = quint16(update.newAddress);
        const QString addressWrite =
            blockWriteQuery(deviceAddress, update.addressRegister, {&address, 1});
        const std::shared_ptr<const QueryFollowUp> tracked = std::move(pending->addressFollowUp);
        // An unchanged address needs no wait: both the address write and the rest are queued now,
        // and the loop goes on.
        if (update.newAddress == deviceAddress) {
            oneShotQueries.append(addressWrite, tracked);
            queueRest(pending);
            continue;
        }
        // The loop ends here until the address write settles; addressSettled then calls startNext
        // again.
        addressWriteOut = true;
        oneShotQueries.append(addressWrite, std::make_shared<const QueryFollowUp>(QueryFollowUp{
                                                [pending, tracked] {
                                                    tracked->acknowledged();
                                                    addressSettled(pending, true, false);
                                                },
                                                [pending, tracked](bool refused) {
                                                    tracked->failed(refused);
                                                    addressSettled(pending, false, refused);
                                                }}));
    }
}

} // namespace

void queueAddressedUpdate(AddressedUpdate update)
{
    auto pending = std::make_shared<Pending>();
    pending->update = std::move(update);
    AddressedUpdate &held = pending->update;
    if (!held.report)
        held.report = newWriteReport();
    // The address write first: the report lists the writes in the order they go out.
    const quint16 address = quint16(held.newAddress);
    pending->addressFollowUp =
        WriteReport::track(held.report, held.addressName,
                           blockWriteQuery(deviceAddress, held.addressRegister, {&address, 1}));
    // One slot per entry of rest, null for reads, so queueRest can index it by the same position.
    for (const UpdateQuery &query : held.rest)
        pending->followUps.push_back(isWrite(query.text)
                                         ? WriteReport::track(held.report, query.name, query.text)
                                         : nullptr);
    waiting.push_back(std::move(pending));
    startNext();
}

void forgetAddressedUpdates()
{
    waiting.clear();
    addressWriteOut = false;
}
