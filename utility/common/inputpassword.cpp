#include "inputpassword.h"
#include "ui_inputpassword.h"

#include "comm.h"

#include <QIntValidator>
#include <QMessageBox>
#include <algorithm>

namespace {

constexpr int maxPassword = 9999;
constexpr quint16 permissionLevelRegister = 0x0210;
constexpr int highAuthority = 2;

} // namespace

bool isFourDigitPassword(const QString &text)
{
    if (text.size() != 4)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString permissionRequestQuery(int address, int password)
{
    return toHexField(address, 2) + QStringLiteral(",10") +
           wordToQueryBytes(permissionLevelRegister) + QStringLiteral(",00,02,04") +
           wordToQueryBytes(highAuthority) + wordToQueryBytes(quint32(password) & 0xFFFF);
}

void queuePermissionRequest()
{
    queuePasswordWrite(permissionRequestQuery(deviceAddress, enteredPassword));
    enteredPassword = 0;
}

InputPassword::InputPassword(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InputPassword>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->inputPasswordEdit->setEchoMode(QLineEdit::Password);
    ui->inputPasswordEdit->setValidator(new QIntValidator(0, maxPassword, this));
}

InputPassword::~InputPassword() = default;

void InputPassword::on_okButton_clicked()
{
    const QString text = ui->inputPasswordEdit->text();
    if (isFourDigitPassword(text)) {
        enteredPassword = text.toInt();
        accept();
        return;
    }
    QMessageBox::information(nullptr, tr("Error"), tr("Please enter four-digit password!"),
                             QMessageBox::Ok);
    ui->inputPasswordEdit->clear();
    ui->inputPasswordEdit->setFocus();
}

void InputPassword::on_cancelButton_clicked()
{
    reject();
}
