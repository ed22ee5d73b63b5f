// The meter password change: current password and the new one twice; queues the one write
// that changes it. The password registers differ between meter series.
#pragma once

#include "formbinding.h"

#include <QDialog>
#include <memory>

class QLineEdit;

// The password change write: current and new password to passwordRegister and the next one.
QString passwordChangeQuery(int address, quint16 passwordRegister, int current, int next);

class ChangePassword : public QDialog
{
    Q_OBJECT
public:
    // form: the utility's form (setUpForm<Ui::ChangePassword>); passwordRegister: register of
    // the current password, the new one goes to the register after it.
    ChangePassword(FormSetup<QDialog> form, quint16 passwordRegister, QWidget *parent = nullptr);
    ~ChangePassword() override;

    // Names of widgets the form lacks (empty for a sound form).
    const QStringList &missingWidgets() const { return missing; }

    // Bound to the form's buttons and edits at construction.
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_currentPasswordEdit_editingFinished();
    void on_newPasswordEdit_editingFinished();

private:
    bool checkFourDigits(QLineEdit *edit, const QString &message);
    void checkFinishedField(QLineEdit *edit, const QString &message);
    void clearFields();

    std::unique_ptr<FormHolder> form;
    QStringList missing;
    QLineEdit *currentPasswordEdit = nullptr;
    QLineEdit *newPasswordEdit = nullptr;
    QLineEdit *confirmPasswordEdit = nullptr;
    quint16 passwordRegister;
    bool refusing = false;         // a refusal box is open
    bool fieldJustRefused = false; // within the key event that finished the field
};
