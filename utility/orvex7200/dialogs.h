// The Orvex 7200 utility's dialogs of the shell: its forms, models, texts and registers for
// the dialog classes the utilities share.
#pragma once

#include "aboutdlg.h"
#include "changepassword.h"
#include "connectsetting.h"
#include "inputpassword.h"

#include <memory>

namespace Orvex7200 {

// Permission level and password registers of the meter (the password follows the level).
inline constexpr quint16 permissionRegister = 0x020A;
// Current password; the new one is written to the register after it (0x020C).
inline constexpr quint16 passwordRegister = 0x020B;

ConnectSettingOptions connectSettingOptions();
AboutInfo aboutInfo();
std::unique_ptr<InputPassword> makeInputPassword();
std::unique_ptr<ChangePassword> makeChangePassword();

} // namespace Orvex7200
