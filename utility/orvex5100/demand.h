// Maximum demands of an Orvex 5100 meter with a Chinese display: 27 entries read in two turns.
#pragma once

#include "demandpage.h"

#include <memory>

namespace Ui {
class Demand;
}

class Demand : public DemandPage
{
    Q_OBJECT
public:
    explicit Demand(QWidget *parent = nullptr);
    ~Demand() override;

    static const DemandLayout &entryLayout();

private:
    std::unique_ptr<Ui::Demand> ui;
};
