// The Orvex 7100 time-of-use settings page: the shared page on this utility's form, with the
// meter's seal registers 0x0107 and 0x020F.
#pragma once

#include "tousettingspage.h"

#include <memory>

namespace Ui {
class TOUSettings;
}

class TOUSettings : public TouSettingsPage
{
    Q_OBJECT
public:
    explicit TOUSettings(QWidget *parent = nullptr);
    ~TOUSettings() override;

private:
    std::unique_ptr<Ui::TOUSettings> ui;
};
