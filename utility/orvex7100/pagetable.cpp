#include "pagetable.h"

#include "datalog.h"
#include "datalogsettings.h"
#include "daylightsavingtimesettings.h"
#include "dialogs.h"

#include "demand.h"
#include "demandenglish.h"
#include "deviceinformation.h"
#include "eventlog.h"
#include "generalsettings.h"

#include "realtimemeter.h"
#include "realtimemeter02.h"
#include "tousettings.h"

#include <QCoreApplication>

namespace Orvex7100 {

namespace {

// Descriptions of the pages that later work fills in; a placeholder shows them until then.
struct PendingPage
{
    int kind;
    const char *description;
};

const PendingPage pendingPages[] = {
    {Energy, QT_TRANSLATE_NOOP("Orvex7100Pages", "Energy")},
    {EnergyEnglish, QT_TRANSLATE_NOOP("Orvex7100Pages", "Energy")},
};

} // namespace

ShellProfile profile()
{
    ShellProfile p;
    p.programName = QStringLiteral("Orvex7100");
    p.version = QStringLiteral("1.5");
    p.defaultModel = QString::fromLatin1(modelBasic);
    p.hasLanguage = true;
    p.hasDisplayMode = true;
    p.savesVariant = true;
    p.variantLetters = QStringLiteral("DF");
    p.modelByDigit = {{QLatin1Char('1'), QString::fromLatin1(modelBasic)},
                      {QLatin1Char('2'), QString::fromLatin1(modelBasic)},
                      {QLatin1Char('3'), QString::fromLatin1(modelFull)},
                      {QLatin1Char('4'), QString::fromLatin1(modelDataLog)}};
    for (const PendingPage &page : pendingPages) {
        const char *description = page.description;
        p.pages.insert(page.kind, [description] {
            return new PlaceholderPage(QCoreApplication::translate("Orvex7100Pages", description));
        });
    }
    p.pages.insert(Demand, [] { return new ::Demand; });
    p.pages.insert(DataLog, [] { return new ::DataLog; });
    p.pages.insert(DataLogSettings, [] { return new ::DataLogSettings; });
    p.pages.insert(EventLog, [] { return new ::EventLog; });
    p.pages.insert(DemandEnglish, [] { return new ::DemandEnglish; });
    p.pages.insert(DeviceInformation, [] { return new ::DeviceInformation; });
    p.pages.insert(RealTimeMeter02, [] { return new ::RealTimeMeter02; });
    p.pages.insert(RealTimeMeter, [] { return new ::RealTimeMeter; });
    p.pages.insert(DaylightSavingTimeSettings, [] { return new ::DaylightSavingTimeSettings; });
    p.pages.insert(TOUSettings, [] { return new ::TOUSettings; });
    p.connectSettings = connectSettingOptions;
    p.about = aboutInfo;
    p.pages.insert(GeneralSettings, [] { return new ::GeneralSettings; });
    p.pages.insert(GeneralSettings02, [] { return new ::GeneralSettings02; });
    return p;
}

} // namespace Orvex7100
