// Shows a test each query text the communication layer hands to the library, before the query
// is written: the library's QueryData callback is wrapped for as long as the watch lives. What
// the test does there (a fault command to the simulated meter, a disconnect timer) meets that
// very query. Header only: the utilities' tests link the shell core.
#pragma once

#include "comm.h"
#include "rtulinkbinding.h"

#include <QString>

#include <functional>

class QueryWatch
{
public:
    explicit QueryWatch(std::function<void(const QString &)> handedOut)
        : handedOut(std::move(handedOut))
    {
        active() = this;
        if (const RtulinkApi *api = rtulinkApi())
            api->SetOnQueryData(rtulinkHandle, &queryData);
    }
    ~QueryWatch()
    {
        if (const RtulinkApi *api = rtulinkApi(); api && rtulinkHandle)
            api->SetOnQueryData(rtulinkHandle, &onQueryData);
        active() = nullptr;
    }
    QueryWatch(const QueryWatch &) = delete;
    QueryWatch &operator=(const QueryWatch &) = delete;

private:
    static QueryWatch *&active()
    {
        static QueryWatch *current = nullptr;
        return current;
    }
    static void RTULINK_CALL queryData(RtuHandle handle, char *buffer, uint16_t *length)
    {
        onQueryData(handle, buffer, length);
        QueryWatch *self = active();
        if (self && buffer && length)
            self->handedOut(QString::fromLatin1(buffer, *length));
    }

    std::function<void(const QString &)> handedOut;
};
