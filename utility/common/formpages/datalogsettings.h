// The data-log settings page of the utilities that have one: the utility's form on the shared
// logic.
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
