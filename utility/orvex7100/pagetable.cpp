/*
 * Builds the utility's shell profile: program name and version, the basic model as default, the
 * variant letters, and the language and display-mode switches. modelByDigit ties a model digit to
 * a model text; the texts are those applyDeviceModel compares. Each page kind gets a lambda that
 * creates a new page object when called. The two general settings pages receive their layout
 * tables.
 */
#include "pagetable.h"

#include "datalog.h"
#include "datalogsettings.h"
#include "dialogs.h"

#include "daylightsavingtimesettings.h"
#include "demand.h"
#include "demandenglish.h"
#include "deviceinformation.h"
#include "energy.h"
#include "energyenglish.h"
#include "eventlog.h"
#include "generalsettings.h"
#include "generalsettingstables.h"
#include "realtimemeter.h"
#include "realtimemeter02.h"
#include "tousettings.h"

namespace Orvex7100 {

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
    // Digits 1 and 2 both give the basic model, 3 the full one and 4 the data-log one.
    p.modelByDigit = {{QLatin1Char('1'), QString::fromLatin1(modelBasic)},
                      {QLatin1Char('2'), QString::fromLatin1(modelBasic)},
                      {QLatin1Char('3'), QString::fromLatin1(modelFull)},
                      {QLatin1Char('4'), QString::fromLatin1(modelDataLog)}};
    p.pages.insert(Demand, [] { return new ::Demand; });
    p.pages.insert(DataLog, [] { return new ::DataLog; });
    p.pages.insert(DataLogSettings, [] { return new ::DataLogSettings; });
    p.pages.insert(EventLog, [] { return new ::EventLog; });
    p.pages.insert(DemandEnglish, [] { return new ::DemandEnglish; });
    p.pages.insert(DeviceInformation, [] { return new ::DeviceInformation; });
    p.pages.insert(RealTimeMeter02, [] { return new ::RealTimeMeter02; });
    p.pages.insert(RealTimeMeter, [] { return new ::RealTimeMeter; });
    p.connectSettings = connectSettingOptions;
    p.about = aboutInfo;
    p.pages.insert(DaylightSavingTimeSettings, [] { return new ::DaylightSavingTimeSettings; });
    p.pages.insert(TOUSettings, [] { return new ::TOUSettings; });
    // Each call creates a new page bound to the file-scope layout table, so the reference it holds
    // stays valid.
    p.pages.insert(GeneralSettings,
                   [] { return new ::GeneralSettings(Orvex7100::generalSettingsLayout()); });
    p.pages.insert(GeneralSettings02,
                   [] { return new ::GeneralSettings02(Orvex7100::generalSettings02Layout()); });
    p.pages.insert(Energy, [] { return new ::Energy; });
    p.pages.insert(EnergyEnglish, [] { return new ::EnergyEnglish; });
    return p;
}

} // namespace Orvex7100
