// The time-of-use settings page: the shared page on the form of the utility that builds this
// file (each utility compiles it against its own ui_tousettings.h), with that meter series'
// seal registers.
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
    explicit TOUSettings(const SealRegisters &seal = orvex7100Seal, QWidget *parent = nullptr);
    ~TOUSettings() override;

private:
    std::unique_ptr<Ui::TOUSettings> ui;
};
