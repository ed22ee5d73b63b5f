// The Orvex 7100 data-log page: its form on the shared data-log page.
#pragma once

#include "datalogpage.h"

#include <memory>

namespace Ui {
class DataLog;
}

class DataLog : public DataLogPage
{
    Q_OBJECT
public:
    explicit DataLog(QWidget *parent = nullptr);
    ~DataLog() override;

private:
    std::unique_ptr<Ui::DataLog> ui;
};
