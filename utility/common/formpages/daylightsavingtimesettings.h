// The daylight-saving settings page: the shared page on the form of the utility that builds
// this file (each utility compiles it against its own ui_daylightsavingtimesettings.h), with
// that meter series' seal registers.
#pragma once

#include "dstsettingspage.h"

#include <memory>

namespace Ui {
class DaylightSavingTimeSettings;
}

class DaylightSavingTimeSettings : public DstSettingsPage
{
    Q_OBJECT
public:
    explicit DaylightSavingTimeSettings(const SealRegisters &seal = orvex7100Seal,
                                        QWidget *parent = nullptr);
    ~DaylightSavingTimeSettings() override;

private:
    std::unique_ptr<Ui::DaylightSavingTimeSettings> ui;
};
