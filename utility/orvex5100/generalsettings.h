// The general settings pages of the Orvex 5100: GeneralSettings (Orvex 5103, 5104) and the
// compact GeneralSettings02 (Orvex 5102). The logic is GeneralSettingsPage's; these own the
// forms.
#pragma once

#include "generalsettingspage.h"

#include <memory>

namespace Ui {
class GeneralSettings;
class GeneralSettings02;
} // namespace Ui

class GeneralSettings : public GeneralSettingsPage
{
    Q_OBJECT
public:
    explicit GeneralSettings(QWidget *parent = nullptr);
    ~GeneralSettings() override;

private:
    std::unique_ptr<Ui::GeneralSettings> ui;
};

class GeneralSettings02 : public GeneralSettingsPage
{
    Q_OBJECT
public:
    explicit GeneralSettings02(QWidget *parent = nullptr);
    ~GeneralSettings02() override;

private:
    std::unique_ptr<Ui::GeneralSettings02> ui;
};
