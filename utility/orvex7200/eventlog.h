// The Orvex 7200 event-log page: its form and its event-code tables on the shared page.
#pragma once

#include "eventlogpage.h"

#include <memory>

namespace Ui {
class EventLog;
}

class EventLog : public EventLogPage
{
    Q_OBJECT
public:
    explicit EventLog(QWidget *parent = nullptr);
    ~EventLog() override;

private:
    std::unique_ptr<Ui::EventLog> ui;
};
