// Maximum demands of an Orvex 5100 meter with an English display: 22 entries in one read.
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
