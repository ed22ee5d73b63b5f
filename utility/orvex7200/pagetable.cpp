#include "pagetable.h"

#include "dialogs.h"

#include "datalog.h"
#include "datalogsettings.h"
#include "alarmlog.h"
#include "alarmlogsettings.h"
#include "demandenglish.h"
#include "deviceinformation.h"
#include "eventlog.h"
#include "realtimemeter.h"

#include <QCoreApplication>

namespace Orvex7200 {

namespace {

// Descriptions of the pages that later work fills in; a placeholder shows them until then.
struct PendingPage
{
    int kind;
    const char *description;
};

const PendingPage pendingPages[] = {
    {GeneralSettings, QT_TRANSLATE_NOOP("Orvex7200Pages", "General Settings")},
    {Energy1, QT_TRANSLATE_NOOP("Orvex7200Pages", "Energy1")},
    {Energy2, QT_TRANSLATE_NOOP("Orvex7200Pages", "Energy2")},
    {DaylightSavingTimeSettings,
     QT_TRANSLATE_NOOP("Orvex7200Pages", "Daylight Saving Time Settings")},
    {TOUSettings, QT_TRANSLATE_NOOP("Orvex7200Pages", "Time-of-Use Settings")},
};

} // namespace

int modelIndexOf(const QString &modelText)
{
    for (int i = 0; i < int(std::size(modelTexts)); ++i) {
        if (modelText == QLatin1String(modelTexts[i]))
            return firstModelIndex + i;
    }
    return 0;
}

ShellProfile profile()
{
    ShellProfile p;
    p.programName = QStringLiteral("Orvex7200");
    p.version = QStringLiteral("2.2");
    p.defaultModel = QString::fromLatin1(modelTexts[0]);
    p.hasLanguage = false;
    p.hasDisplayMode = false;
    p.savesVariant = false;
    p.variantLetters = QStringLiteral("DF");
    p.modelByDigit = {{QLatin1Char('1'), QString::fromLatin1(modelTexts[0])},
                      {QLatin1Char('2'), QString::fromLatin1(modelTexts[0])},
                      {QLatin1Char('3'), QString::fromLatin1(modelTexts[1])},
                      {QLatin1Char('4'), QString::fromLatin1(modelTexts[2])}};
    for (const PendingPage &page : pendingPages) {
        const char *description = page.description;
        p.pages.insert(page.kind, [description] {
            return new PlaceholderPage(QCoreApplication::translate("Orvex7200Pages", description));
        });
    }
    p.pages.insert(RealTimeMeter, [] { return new ::RealTimeMeter; });
    p.pages.insert(DeviceInformation, [] { return new ::DeviceInformation; });
    p.pages.insert(DemandEnglish, [] { return new ::DemandEnglish; });
    p.pages.insert(EventLog, [] { return new ::EventLog; });
    p.pages.insert(DataLogSettings, [] { return new ::DataLogSettings; });
    p.pages.insert(DataLog, [] { return new ::DataLog; });
    p.pages.insert(AlarmLog, [] { return new ::AlarmLog; });
    p.pages.insert(AlarmLogSettings, [] { return new ::AlarmLogSettings; });
    p.connectSettings = connectSettingOptions;
    p.about = aboutInfo;
    return p;
}

} // namespace Orvex7200
