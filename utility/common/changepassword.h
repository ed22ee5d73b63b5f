// The meter password change: current password and the new one twice; queues the one write
// that changes it. The password registers differ between meter series.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ChangePassword;
}

class QLineEdit;

// Register of the current password; the new password goes to the register after it.
constexpr quint16 orvex7100PasswordRegister = 0x0211;

// The password change write: current and new password to passwordRegister and the next one.
QString passwordChangeQuery(int address, quint16 passwordRegister, int current, int next);

class ChangePassword : public QDialog
{
    Q_OBJECT
public:
    explicit ChangePassword(quint16 passwordRegister = orvex7100PasswordRegister,
                            QWidget *parent = nullptr);
    ~ChangePassword() override;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_currentPasswordEdit_editingFinished();
    void on_newPasswordEdit_editingFinished();

private:
    bool checkFourDigits(QLineEdit *edit, const QString &message);
    void checkFinishedField(QLineEdit *edit, const QString &message);
    void clearFields();

    std::unique_ptr<Ui::ChangePassword> ui;
    quint16 passwordRegister;
    bool refusing = false;         // a refusal box is open
    bool fieldJustRefused = false; // within the key event that finished the field
};
