// The Orvex 7200 utility's settings pages, its alarm settings among them, loading any file (see
// pageloader.h).
#include "alarmlogsettings.h"
#include "pageloader.h"
#include "pagetable.h"

namespace {

// The rig calls this only for pages of no shared kind; a page that is not AlarmLogSettings gets an
// empty Load, and the rig then drops it.
pageloader::Load alarmLoader(QWidget *page)
{
    auto *alarms = qobject_cast<AlarmLogSettings *>(page);
    if (!alarms)
        return {};
    return {[alarms](const QString &path) {
                const QString reason = alarms->settingsFile().load(path);
                QStringList problems;
                const QList<quint16> block = alarms->formBlock(&problems);
                // After every load, whether taken or refused, the form must give either a full
                // block of blockWords words or an empty block with at least one problem named.
                FUZZ_REQUIRE(block.isEmpty() ? !problems.isEmpty()
                                             : block.size() == AlarmLogSettings::blockWords);
                return reason;
            },
            [alarms](const QString &path) { return alarms->settingsFile().save(path); }};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    pageloader::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static pageloader::Rig rig(Orvex7200::profile(), alarmLoader);
    rig.run(data, size);
    return 0;
}
