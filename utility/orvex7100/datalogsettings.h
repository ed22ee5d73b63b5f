// The Orvex 7100 data-log settings page: its form on the shared data-log settings page.
#pragma once

#include "datalogsettingspage.h"

#include <memory>

namespace Ui {
class DataLogSettings;
}

class DataLogSettings : public DataLogSettingsPage
{
    Q_OBJECT
public:
    explicit DataLogSettings(QWidget *parent = nullptr);
    ~DataLogSettings() override;

private:
    std::unique_ptr<Ui::DataLogSettings> ui;
};
