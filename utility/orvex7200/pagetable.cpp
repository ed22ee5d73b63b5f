/*
 * Holds the Orvex 7200 tables the shell works from. modelIndexOf turns a model text into a model
 * index. profile() fills the ShellProfile with the program name, the model text for each
 * identification digit, a factory for each page kind, and the connection and about data.
 */
#include "pagetable.h"

#include "dialogs.h"

#include "alarmlog.h"
#include "alarmlogsettings.h"
#include "datalog.h"
#include "datalogsettings.h"
#include "daylightsavingtimesettings.h"
#include "demandenglish.h"
#include "deviceinformation.h"
#include "energy1.h"
#include "energy2.h"
#include "eventlog.h"
#include "generalsettings.h"
#include "realtimemeter.h"
#include "tousettings.h"

#include <QCoreApplication>

namespace Orvex7200 {

int modelIndexOf(const QString &modelText)
{
    // Indexes run from firstModelIndex: "Orvex 7204", at position 2, gives 2 + 2 = 4. A text
    // matching none falls through to 0, which MainWindow::applyDeviceModel takes as keeping the
    // current index.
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
    // Digits 1 and 2 both give the Orvex 7202, and no digit gives the Orvex 7205.
    p.modelByDigit = {{QLatin1Char('1'), QString::fromLatin1(modelTexts[0])},
                      {QLatin1Char('2'), QString::fromLatin1(modelTexts[0])},
                      {QLatin1Char('3'), QString::fromLatin1(modelTexts[1])},
                      {QLatin1Char('4'), QString::fromLatin1(modelTexts[2])}};
    // Inside Orvex7200, the page class names are hidden by the PageKind enumerators of the same
    // name, so the classes are reached through the global scope with ::.
    p.pages.insert(RealTimeMeter, [] { return new ::RealTimeMeter; });
    p.pages.insert(DeviceInformation, [] { return new ::DeviceInformation; });
    p.pages.insert(DemandEnglish, [] { return new ::DemandEnglish; });
    p.pages.insert(Energy1, [] { return new ::Energy1; });
    p.pages.insert(Energy2, [] { return new ::Energy2; });
    p.pages.insert(EventLog, [] { return new ::EventLog; });
    p.pages.insert(GeneralSettings, [] { return new ::GeneralSettings; });
    p.pages.insert(DataLogSettings, [] { return new ::DataLogSettings; });
    p.pages.insert(DataLog, [] { return new ::DataLog; });
    p.pages.insert(DaylightSavingTimeSettings,
                   [] { return new ::DaylightSavingTimeSettings(orvex7200Seal); });
    p.pages.insert(TOUSettings, [] { return new ::TOUSettings(orvex7200Seal); });
    p.pages.insert(AlarmLog, [] { return new ::AlarmLog; });
    p.pages.insert(AlarmLogSettings, [] { return new ::AlarmLogSettings; });
    p.connectSettings = connectSettingOptions;
    p.about = aboutInfo;
    return p;
}

} // namespace Orvex7200
