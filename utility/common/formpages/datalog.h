// The data-log page of the utilities that have one: the utility's form on the shared logic.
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
