#include "changepassword.h"

#include "comm.h"
#include "inputpassword.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int maxPassword = 9999;

} // namespace

QString passwordChangeQuery(int address, quint16 passwordRegister, int current, int next)
{
    return toHexField(address, 2) + QStringLiteral(",10") + wordToQueryBytes(passwordRegister) +
           QStringLiteral(",00,02,04") + wordToQueryBytes(quint32(current) & 0xFFFF) +
           wordToQueryBytes(quint32(next) & 0xFFFF);
}

ChangePassword::ChangePassword(FormSetup<QDialog> setup, quint16 passwordRegister, QWidget *parent)
    : QDialog(parent), passwordRegister(passwordRegister)
{
    if (setup)
        form = setup(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FormBinding binding(this);
    currentPasswordEdit = binding.get<QLineEdit>("currentPasswordEdit");
    newPasswordEdit = binding.get<QLineEdit>("newPasswordEdit");
    confirmPasswordEdit = binding.get<QLineEdit>("confirmPasswordEdit");
    connect(binding.get<QPushButton>("okButton"), &QPushButton::clicked, this,
            &ChangePassword::on_okButton_clicked);
    connect(binding.get<QPushButton>("cancelButton"), &QPushButton::clicked, this,
            &ChangePassword::on_cancelButton_clicked);
    connect(currentPasswordEdit, &QLineEdit::editingFinished, this,
            &ChangePassword::on_currentPasswordEdit_editingFinished);
    connect(newPasswordEdit, &QLineEdit::editingFinished, this,
            &ChangePassword::on_newPasswordEdit_editingFinished);
    missing = binding.missing();
    auto *validator = new QIntValidator(0, maxPassword, this);
    for (QLineEdit *edit : {currentPasswordEdit, newPasswordEdit, confirmPasswordEdit}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setValidator(validator);
    }
}

ChangePassword::~ChangePassword() = default;

// Refuses a field without exactly four digits: the box, then the field cleared and focused.
bool ChangePassword::checkFourDigits(QLineEdit *edit, const QString &message)
{
    if (isFourDigitPassword(edit->text()))
        return true;
    // The box takes the focus from the field, which then reports finished editing again.
    refusing = true;
    QMessageBox::information(nullptr, tr("Error"), message, QMessageBox::Ok);
    refusing = false;
    edit->clear();
    edit->setFocus();
    return false;
}

void ChangePassword::checkFinishedField(QLineEdit *edit, const QString &message)
{
    if (refusing || checkFourDigits(edit, message))
        return;
    // Return in a field also clicks OK within the same key event: the user has just been told.
    fieldJustRefused = true;
    QTimer::singleShot(0, this, [this] { fieldJustRefused = false; });
}

void ChangePassword::on_currentPasswordEdit_editingFinished()
{
    checkFinishedField(currentPasswordEdit, tr("Please enter correct password!"));
}

void ChangePassword::on_newPasswordEdit_editingFinished()
{
    checkFinishedField(newPasswordEdit, tr("Please enter four-digit password!"));
}

void ChangePassword::on_okButton_clicked()
{
    if (fieldJustRefused)
        return;
    // An empty field never reports finished editing, so OK checks the two fields again: an
    // empty new password would otherwise write 0000. The confirmation is compared by its
    // number, so "123" confirms "0123".
    if (!checkFourDigits(currentPasswordEdit, tr("Please enter correct password!")) ||
        !checkFourDigits(newPasswordEdit, tr("Please enter four-digit password!")))
        return;

    const int current = currentPasswordEdit->text().toInt();
    const int next = newPasswordEdit->text().toInt();
    if (confirmPasswordEdit->text().toInt() != next) {
        QMessageBox::warning(nullptr, tr("Error"),
                             tr("The new password entered twice is inconsistent!"),
                             QMessageBox::Ok);
        confirmPasswordEdit->clear();
        confirmPasswordEdit->setFocus();
        return;
    }
    queuePasswordWrite(passwordChangeQuery(deviceAddress, passwordRegister, current, next));
    clearFields();
    accept();
}

void ChangePassword::on_cancelButton_clicked()
{
    close();
}

void ChangePassword::clearFields()
{
    currentPasswordEdit->clear();
    newPasswordEdit->clear();
    confirmPasswordEdit->clear();
}
