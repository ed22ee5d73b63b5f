// The Orvex 5100 event-log page (Orvex 5103, 5104): its form and its event-code tables on the
// shared page.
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

    static const EventCodeTables &codeTables();

private:
    std::unique_ptr<Ui::EventLog> ui;
};
