// The Orvex 5100's general settings block (22 registers from 0x0200) as its two pages show it:
// the full page of the Orvex 5103/5104 and the compact page of the Orvex 5102.
#pragma once

#include "generalsettingsblock.h"

namespace Orvex5100 {

const GeneralSettingsLayout &generalSettingsLayout();
const GeneralSettingsLayout &generalSettings02Layout();

} // namespace Orvex5100
