// Energy page of the English display: 41 values of one month, rows by tariff.
#pragma once

#include "energypage.h"

#include <memory>

namespace Ui {
class EnergyEnglish;
}

class EnergyEnglish : public EnergyPage
{
    Q_OBJECT
public:
    explicit EnergyEnglish(QWidget *parent = nullptr);
    ~EnergyEnglish() override;

protected:
    QDialog *createPresetDialog() override;

private:
    std::unique_ptr<Ui::EnergyEnglish> ui;
};
