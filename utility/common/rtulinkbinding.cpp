#include "rtulinkbinding.h"

#include <QLibrary>

namespace {
RtulinkApi boundApi;
bool bound = false;
QLibrary *library = nullptr;
} // namespace

bool loadRtulink(const QString &libraryName)
{
    unbindRtulink();
    if (!library)
        library = new QLibrary; // lives for the process: bound pointers must stay valid
    library->setFileName(libraryName);
    if (!library->load())
        return false;
    RtulinkApi api;
    bool complete = true;
#define RTULINK_RESOLVE(name, result, args)                                                        \
    api.name = reinterpret_cast<Pfn_##name>(library->resolve(#name));                              \
    complete = complete && api.name != nullptr;
    RTULINK_EXPORTS(RTULINK_RESOLVE)
#undef RTULINK_RESOLVE
    if (!complete)
        return false;
    bindRtulink(api);
    return true;
}

// A table given by a caller may leave entries empty; those become functions that do nothing
// and return 0, so no caller ever reaches a null pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
void bindRtulink(const RtulinkApi &api)
{
    boundApi = api;
#define RTULINK_FILL(name, result, args)                                                           \
    if (!boundApi.name)                                                                            \
        boundApi.name = [] args -> result { return result(); };
    RTULINK_EXPORTS(RTULINK_FILL)
#undef RTULINK_FILL
    bound = true;
}
#pragma GCC diagnostic pop

void unbindRtulink()
{
    boundApi = RtulinkApi();
    bound = false;
}

const RtulinkApi *rtulinkApi()
{
    return bound ? &boundApi : nullptr;
}

qint32 modToLong(const quint16 *words)
{
    const RtulinkApi *api = rtulinkApi();
    if (!api || !words)
        return 0;
    return api->ModToLong(words, 1);
}

float modToFloat(const quint16 *words)
{
    const RtulinkApi *api = rtulinkApi();
    if (!api || !words)
        return 0.0f;
    return api->ModToFloat(words, 1);
}
