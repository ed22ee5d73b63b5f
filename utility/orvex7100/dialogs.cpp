/*
 * Supplies the Orvex 7100 dialog setup. It gives the connection dialog's form, its model list
 * (7102 and 7103, marked for translation) and its display combo box name. It also gives the about
 * data, and factories for the password dialogs on their forms; the change dialog is also given
 * passwordRegister.
 */
#include "dialogs.h"

#include "ui_changepassword.h"
#include "ui_connectsetting.h"
#include "ui_inputpassword.h"

namespace Orvex7100 {

ConnectSettingOptions connectSettingOptions()
{
    ConnectSettingOptions options;
    options.form = setUpForm<Ui::ConnectSetting, QDialog>;
    options.models = {QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 7102")),
                      QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 7103"))};
    options.displayComboBox = "DeviceDisplayComboBox";
    return options;
}

AboutInfo aboutInfo()
{
    // No web site of the maker's to show: no link.
    return {QStringLiteral("1.5 (20160301)"), QString(), QString(), QString()};
}

std::unique_ptr<InputPassword> makeInputPassword()
{
    return std::make_unique<InputPassword>(setUpForm<Ui::InputPassword, QDialog>);
}

std::unique_ptr<ChangePassword> makeChangePassword()
{
    return std::make_unique<ChangePassword>(setUpForm<Ui::ChangePassword, QDialog>,
                                            passwordRegister);
}

} // namespace Orvex7100
