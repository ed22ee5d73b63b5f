// The Orvex 7100 daylight-saving settings page: the shared page on this utility's form, with
// the meter's seal registers 0x0107 and 0x020F.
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
    explicit DaylightSavingTimeSettings(QWidget *parent = nullptr);
    ~DaylightSavingTimeSettings() override;

private:
    std::unique_ptr<Ui::DaylightSavingTimeSettings> ui;
};
