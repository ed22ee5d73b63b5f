/*
 * Checks the meter password typed into the dialog and builds the function-10 write that asks the
 * meter for permission level 2 with it. The dialog looks up its form's widgets by name and records
 * the names it could not find. On OK it stores the four digits in enteredPassword before
 * accepting. queuePermissionRequest later builds the write from deviceAddress and that value, then
 * resets it to zero.
 */
#include "inputpassword.h"

#include "comm.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int maxPassword = 9999;
constexpr int highAuthority = 2;

} // namespace

bool isFourDigitPassword(const QString &text)
{
    if (text.size() != 4)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString permissionRequestQuery(int address, quint16 permissionRegister, int password)
{
    // Fields in order: address, function 10, the register, two registers, four data bytes, the
    // level word, then the password word. The mask keeps the low 16 bits; the most 9999 can be is
    // 0x270F, so it always fits.
    return toHexField(address, 2) + QStringLiteral(",10") + wordToQueryBytes(permissionRegister) +
           QStringLiteral(",00,02,04") + wordToQueryBytes(highAuthority) +
           wordToQueryBytes(quint32(password) & 0xFFFF);
}

void queuePermissionRequest(quint16 permissionRegister)
{
    queuePasswordWrite(permissionRequestQuery(deviceAddress, permissionRegister, enteredPassword));
    enteredPassword = 0;
}

InputPassword::InputPassword(FormSetup<QDialog> setup, QWidget *parent) : QDialog(parent)
{
    if (setup)
        form = setup(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FormBinding binding(this);
    inputPasswordEdit = binding.get<QLineEdit>("inputPasswordEdit");
    connect(binding.get<QPushButton>("okButton"), &QPushButton::clicked, this,
            &InputPassword::on_okButton_clicked);
    connect(binding.get<QPushButton>("cancelButton"), &QPushButton::clicked, this,
            &InputPassword::on_cancelButton_clicked);
    missing = binding.missing();
    inputPasswordEdit->setEchoMode(QLineEdit::Password);
    // The validator allows shorter entries such as "42"; the OK handler is what enforces exactly
    // four digits.
    inputPasswordEdit->setValidator(new QIntValidator(0, maxPassword, this));
}

InputPassword::~InputPassword() = default;

void InputPassword::on_okButton_clicked()
{
    const QString text = inputPasswordEdit->text();
    if (isFourDigitPassword(text)) {
        // "0042" becomes 42, so a leading zero changes nothing in the word that is sent.
        enteredPassword = text.toInt();
        accept();
        return;
    }
    QMessageBox::information(nullptr, tr("Error"), tr("Please enter four-digit password!"),
                             QMessageBox::Ok);
    inputPasswordEdit->clear();
    inputPasswordEdit->setFocus();
}

void InputPassword::on_cancelButton_clicked()
{
    reject();
}
