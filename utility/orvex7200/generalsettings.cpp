/*
 * Runs the general-settings page on GeneralSettingsPage. Besides the shared block, it reads the CT
 * input rating and the address register one word each, and fills the CT2 choices from the rating.
 * It shows the energy per pulse worked out from CT, PT and the pulse constant. Before an update,
 * it asks for confirmation when pulse constant times pulse width exceeds the limit for the CT2
 * rating.
 */
#include "generalsettings.h"

#include "comm.h"
#include "generalsettingstables.h"
#include "shellwindow.h"
#include "ui_generalsettings.h"

#include <QMessageBox>

#include <cmath>

namespace {

constexpr quint16 ctInputRegister = 0xF201;
constexpr quint16 addressRegister = 0x1044;
// Index of the CT2 rating word within the settings block the base page reads.
constexpr int ct2Word = 18;
// The CT1 of a 5 A secondary counts in fives.
const QString fiveAmpere = QStringLiteral("5");

QString singleRead(quint16 reg)
{
    return addressField() + QStringLiteral(",03") + wordToQueryBytes(reg) + wordToQueryBytes(1);
}

} // namespace

namespace Orvex7200 {

QString pulseConstantText(const PulseInputs &in)
{
    const QString unit = QStringLiteral(" kWh/kvarh");
    if (in.primarySide) {
        // With a 5 A CT2 the CT1 is divided by 5. For example, CT1 100, CT2 5, PT1 equal to PT2
        // and pulse constant 10 give (100/5)/10 = 2, shown as 1 Pulse=2.00 kWh/kvarh.
        const int divisor = in.ct2 == fiveAmpere ? 5 : 1;
        const double ct1 = in.ct1.toDouble();
        const double pt1 = in.pt1.toDouble();
        const double pt2 = in.pt2.toDouble();
        const double pulses = in.pulseConstant.toDouble();
        const double ratio = ((ct1 / divisor) * pt1 / pt2) / pulses;
        // Empty or zero fields read as 0 and make the ratio infinite or NaN, which shows no text.
        if (!std::isfinite(ratio))
            return {};
        // Below one per pulse the text becomes a fraction: CT1 integer-divided by the divisor,
        // times the PT ratio, over the pulse constant as typed. For example, CT1 5, CT2 5 and
        // pulse constant 1000 give 1 Pulse=1/1000 kWh/kvarh.
        if (ratio < 1) {
            const double energy = double(in.ct1.toInt() / divisor) * pt1 / pt2;
            return QStringLiteral("1 Pulse=") + QString::number(energy, 'f', 0) + QLatin1Char('/') +
                   in.pulseConstant + unit;
        }
        return QStringLiteral("1 Pulse=") + QString::number(ratio, 'f', 2) + unit;
    }
    // With neither side checked the label is empty.
    if (in.secondarySide)
        return QStringLiteral("1 Pulse=1/") + in.pulseConstant + unit;
    return {};
}

bool pulsesMismatched(qint64 pulseConstant, qint64 pulseWidth, int ct2Rating)
{
    const qint64 divisor = ct2Rating == 5 ? 5 : 1;
    // This is integer arithmetic: 1200*divisor/1000 is 1 for a divisor of 1 and 6 for 5, giving
    // limits of 3600000 and 600000.
    const qint64 limit = 3600000 / (1200 * divisor / 1000);
    return pulseConstant * pulseWidth > limit;
}

QStringList ct2Ratings(quint16 inputRating)
{
    switch (inputRating) {
    case 5:
        return {QStringLiteral("1"), QStringLiteral("5")};
    case 333:
        return {QStringLiteral("333")};
    case 100:
        return {QStringLiteral("100")};
    case 200:
        return {QStringLiteral("80"), QStringLiteral("100"), QStringLiteral("200")};
    default:
        return {QString()};
    }
}

} // namespace Orvex7200

GeneralSettings::GeneralSettings(QWidget *parent)
    : GeneralSettingsPage(Orvex7200::generalSettingsLayout(), parent),
      ui(std::make_unique<Ui::GeneralSettings>())
{
    ui->setupUi(this);
    bindForm();
    connect(ui->pulseConstantLineEdit, &QLineEdit::editingFinished, this,
            &GeneralSettings::updatePulseText);
    if (mainWindow)
        mainWindow->updatePageLabel();
}

GeneralSettings::~GeneralSettings() = default;

void GeneralSettings::sendInitialQuery()
{
    // The ratings first, so that the block's CT2 finds its item; the address register last,
    // so that it has the final word on the address; Update waits for it.
    addressRead = false;
    oneShotQueries.append(singleRead(ctInputRegister));
    GeneralSettingsPage::sendInitialQuery();
    oneShotQueries.append(singleRead(addressRegister));
}

void GeneralSettings::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    GeneralSettingsPage::handleF03Response(start, words, count);
    // The base page has already had the answer; a null words pointer stops only the handling that
    // follows here.
    if (!words)
        return;
    const GeneralSettingsLayout &layout = blockLayout();
    // Only the full block carries CT2; keeping it lets showCt2Ratings select it and approveUpdate
    // check the pulses.
    if (start == layout.blockStart && count == layout.blockWords) {
        ct2Value = words[ct2Word];
        updatePulseText();
    } else if (count == 1 && start == ctInputRegister) {
        showCt2Ratings(words[0]);
    } else if (count == 1 && start == addressRegister) {
        ui->addressSpinBox->setValue(words[0]);
        // sendInitialQuery clears addressRead each time, and this answer is the only place that
        // sets it, after the spin box has the value.
        addressRead = true;
        updateButtonState();
    }
}

bool GeneralSettings::approveUpdate()
{
    // Unparsable fields read as 0, so their product is 0 and passes without a question.
    if (!Orvex7200::pulsesMismatched(ui->pulseConstantLineEdit->text().toLongLong(),
                                     ui->pulseWidthLineEdit->text().toLongLong(), ct2Value))
        return true;
    // No is the default button, so pressing Enter cancels the update.
    return QMessageBox::question(
               nullptr, QCoreApplication::translate("GeneralSettings", "Update Device"),
               QCoreApplication::translate(
                   "GeneralSettings",
                   "Pulse constant and pulse width mismatched with \nusing energy "
                   "realistically.\nAre you sure you want to send these parameters to the "
                   "device?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void GeneralSettings::showCt2Ratings(quint16 inputRating)
{
    ui->cT2ComboBox->clear();
    ui->cT2ComboBox->addItems(Orvex7200::ct2Ratings(inputRating));
    // The rating last read stays selected; before the block nothing is.
    ui->cT2ComboBox->setCurrentIndex(ui->cT2ComboBox->findText(
        QString::number(ct2Value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void GeneralSettings::updatePulseText()
{
    ui->pulseConstantLabel->setText(Orvex7200::pulseConstantText(
        {ui->PrimarySideRadioButton->isChecked(), ui->secondarySideRadioButton->isChecked(),
         ui->cT2ComboBox->currentText(), ui->CT1LineEdit->text(), ui->PT1LineEdit->text(),
         ui->PT2LineEdit->text(), ui->pulseConstantLineEdit->text()}));
}
