/*
 * Builds the Orvex 5100 shell profile: the program name, the default model, feature switches, the
 * mapping from a model text's last digit to the model served, and one factory per page kind. A
 * factory makes a new page each time it is called. The settings and seal-gated pages are built
 * with this utility's layouts and seal. The connection-setting options and about data come from
 * the utility's dialogs.
 */
#include "pagetable.h"

#include "daylightsavingtimesettings.h"
#include "demand.h"
#include "demandenglish.h"
#include "deviceinformation.h"
#include "dialogs.h"
#include "energy.h"
#include "energyenglish.h"
#include "eventlog.h"
#include "generalsettings.h"
#include "generalsettingstables.h"
#include "realtimemeter.h"
#include "realtimemeter02.h"
#include "tousettings.h"

namespace Orvex5100 {

ShellProfile profile()
{
    ShellProfile p;
    p.programName = QStringLiteral("Orvex5100");
    // The form's title carries the version already.
    p.version = QString();
    // With no model chosen yet, the single-phase Orvex 5102 pages are served.
    p.defaultModel = QString::fromLatin1(modelSinglePhase);
    p.hasLanguage = true;
    p.hasDisplayMode = true;
    p.savesVariant = false;
    p.variantLetters = QStringLiteral("E");
    // The Orvex 5101 is served as the Orvex 5102.
    p.modelByDigit = {{QLatin1Char('1'), QString::fromLatin1(modelSinglePhase)},
                      {QLatin1Char('2'), QString::fromLatin1(modelSinglePhase)},
                      {QLatin1Char('3'), QString::fromLatin1(modelFull)},
                      {QLatin1Char('4'), QString::fromLatin1(modelFullPlus)}};
    // Inside this namespace the PageKind enumerators hide the page classes of the same name. The
    // :: prefix selects the class, and the unprefixed key is the enum value.
    p.pages.insert(RealTimeMeter02, [] { return new ::RealTimeMeter02; });
    p.pages.insert(RealTimeMeter, [] { return new ::RealTimeMeter; });
    p.pages.insert(Demand, [] { return new ::Demand; });
    p.pages.insert(DemandEnglish, [] { return new ::DemandEnglish; });
    p.pages.insert(DeviceInformation, [] { return new ::DeviceInformation; });
    p.pages.insert(EventLog, [] { return new ::EventLog; });
    // The layout functions run only when the factory is called, not when the profile is built.
    p.pages.insert(GeneralSettings02,
                   [] { return new ::GeneralSettings02(Orvex5100::generalSettings02Layout()); });
    p.pages.insert(GeneralSettings,
                   [] { return new ::GeneralSettings(Orvex5100::generalSettingsLayout()); });
    p.pages.insert(Energy, [] { return new ::Energy; });
    p.pages.insert(EnergyEnglish, [] { return new ::EnergyEnglish; });
    // Both seal-gated pages are given orvex5100Seal.
    p.pages.insert(DaylightSavingTimeSettings,
                   [] { return new ::DaylightSavingTimeSettings(orvex5100Seal); });
    p.pages.insert(TOUSettings, [] { return new ::TOUSettings(orvex5100Seal); });
    p.connectSettings = connectSettingOptions;
    p.about = aboutInfo;
    return p;
}

} // namespace Orvex5100
