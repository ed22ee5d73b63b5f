#include "alterenergdata02.h"

#include "comm.h"
#include "energypreset.h"
#include "realtimemeter02.h"
#include "ui_alterenergdata02.h"

#include <QMessageBox>

#include <optional>

namespace {

bool isHD()
{
    return meterVariant == QLatin1String("HD");
}

} // namespace

AlterEnergData02::AlterEnergData02(RealTimeMeter02 *page)
    : QDialog(page), ui(std::make_unique<Ui::AlterEnergData02>()), page(page)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    updateFieldVisibility();
    setRangeToolTips();

    ui->EpCombiTotalEdit->setText(page->energyText("Ep_combiTotalLabel"));
    ui->EpExpTotalEdit->setText(page->energyText("Ep_expTotalLabel"));
    ui->EpImpTotalEdit->setText(page->energyText("Ep_impTotalLabel"));
    ui->Ep_totalEdit->setText(page->energyText("Ep_totalLabel"));
    ui->Ep_netEdit->setText(page->energyText("Ep_netLabel"));
    ui->Ep_impEdit->setText(page->energyText("Ep_impLabel"));
    ui->Ep_expLineEdit->setText(page->energyText("Ep_expLabel"));
}

AlterEnergData02::~AlterEnergData02() = default;

void AlterEnergData02::updateFieldVisibility()
{
    const bool three = displayModeFlag != 0;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             (ui->EpCombiTotalLabel), ui->EpCombiTotalEdit, ui->EpImpTotalLabel, ui->EpImpTotalEdit,
             ui->EpExpTotalLabel, ui->EpExpTotalEdit})
        widget->setVisible(three);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             (ui->Ep_totalLabel), ui->Ep_totalEdit, ui->Ep_netLabel, ui->Ep_netEdit,
             ui->Ep_impLabel, ui->Ep_impEdit, ui->Ep_expLabel, ui->Ep_expLineEdit})
        widget->setVisible(!three);
}

void AlterEnergData02::setRangeToolTips()
{
    QString unsignedTip;
    if (meterVariant == QLatin1String("HF")) {
        unsignedTip = tr("Range:0~99999999.9");
        ui->EpCombiTotalEdit->setToolTip(tr("Range:-99999999.9~99999999.9"));
        ui->Ep_netEdit->setToolTip(tr("Range:-99999999.9~99999999.9"));
    } else if (isHD()) {
        unsignedTip = tr("Range:0~999999.99");
        // The hidden signed edit keeps the form's tip.
        if (displayModeFlag != 0)
            ui->EpCombiTotalEdit->setToolTip(tr("Range:-799999.99~799999.99"));
        else
            ui->Ep_netEdit->setToolTip(tr("Range:-999999.99~999999.99"));
    } else {
        return;
    }
    for (QLineEdit *edit :
         std::initializer_list<QLineEdit *>{ui->EpImpTotalEdit, ui->EpExpTotalEdit,
                                            ui->Ep_totalEdit, ui->Ep_impEdit, ui->Ep_expLineEdit})
        edit->setToolTip(unsignedTip);
}

qint64 AlterEnergData02::signedLimit() const
{
    if (!isHD())
        return 999999999;
    return displayModeFlag != 0 ? 79999999 : 99999999;
}

qint64 AlterEnergData02::unsignedLimit() const
{
    return isHD() ? 99999999 : 999999999;
}

bool AlterEnergData02::isUnsignedOutOfRange(double value) const
{
    return !presetInRange(value, false, unsignedLimit());
}

QList<AlterEnergData02::Entry> AlterEnergData02::shownEntries() const
{
    if (displayModeFlag != 0)
        return {{ui->EpCombiTotalEdit, ",10,09,00,00,02,04", true},
                {ui->EpImpTotalEdit, ",10,09,0A,00,02,04", false},
                {ui->EpExpTotalEdit, ",10,09,14,00,02,04", false}};
    return {{ui->Ep_totalEdit, ",10,09,00,00,02,04", false},
            {ui->Ep_netEdit, ",10,09,0A,00,02,04", true},
            {ui->Ep_impEdit, ",10,09,14,00,02,04", false},
            {ui->Ep_expLineEdit, ",10,09,1E,00,02,04", false}};
}

void AlterEnergData02::on_okButton_clicked()
{
    if (QMessageBox::question(nullptr, tr("Confirm"),
                              tr("Are you sure you want to initialize the energy data of meter?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes) {
        close();
        return;
    }

    // Every shown edit must hold a number in range; an empty or unreadable one is refused
    // like an out-of-range one rather than written as 0. Without a known resolution
    // (variant neither "HF" nor "HD") nothing can be written.
    const int scale = energyScale(meterVariant);
    const QList<Entry> entries = shownEntries();
    QList<quint32> values;
    QLineEdit *firstBad = nullptr;
    for (const Entry &entry : entries) {
        const std::optional<double> value = presetValue(entry.edit->text(), scale);
        const bool good = value && (entry.isSigned ? presetInRange(*value, true, signedLimit())
                                                   : !isUnsignedOutOfRange(*value));
        if (good) {
            values.append(presetBits(*value));
            continue;
        }
        entry.edit->clear();
        if (!firstBad)
            firstBad = entry.edit;
    }
    if (firstBad) {
        QMessageBox::warning(nullptr, tr("Error"), tr("Energy data out of range!"));
        firstBad->setFocus();
        return;
    }

    for (qsizetype i = 0; i < entries.size(); ++i)
        oneShotQueries.append(addressField() + QLatin1String(entries[i].header) +
                              dwordToQueryBytes(values[i]));
    accept();
}

void AlterEnergData02::on_cancelButton_clicked()
{
    close();
}
