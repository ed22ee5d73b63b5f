// Maximum demands of an Orvex 7100 meter with an English display: 24 entries in one read; the
// layout differs from the Chinese display's from register 0x1664 on.
#pragma once

#include "demandpage.h"

#include <memory>

namespace Ui {
class DemandEnglish;
}

class DemandEnglish : public DemandPage
{
    Q_OBJECT
public:
    explicit DemandEnglish(QWidget *parent = nullptr);
    ~DemandEnglish() override;

    static const DemandLayout &entryLayout();

private:
    std::unique_ptr<Ui::DemandEnglish> ui;
};
