// The general settings pages of the Orvex7100 and Orvex5100: GeneralSettings (the full page)
// and the smaller GeneralSettings02, each on the utility's own form and with its layout. The
// logic is GeneralSettingsPage's; these own the forms.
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
    explicit GeneralSettings(const GeneralSettingsLayout &layout, QWidget *parent = nullptr);
    ~GeneralSettings() override;

private:
    std::unique_ptr<Ui::GeneralSettings> ui;
};

class GeneralSettings02 : public GeneralSettingsPage
{
    Q_OBJECT
public:
    explicit GeneralSettings02(const GeneralSettingsLayout &layout, QWidget *parent = nullptr);
    ~GeneralSettings02() override;

private:
    std::unique_ptr<Ui::GeneralSettings02> ui;
};
