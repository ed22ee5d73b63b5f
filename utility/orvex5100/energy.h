// Energy page of the symbol display: 31 values of one month, by symbol.
#pragma once

#include "energypage.h"

#include <memory>

namespace Ui {
class Energy;
}

class Energy : public EnergyPage
{
    Q_OBJECT
public:
    explicit Energy(QWidget *parent = nullptr);
    ~Energy() override;

protected:
    QDialog *createPresetDialog() override;

private:
    std::unique_ptr<Ui::Energy> ui;
};
