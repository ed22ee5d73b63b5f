// The Orvex 7100's general settings block as its two pages show it: the full page of the
// Orvex 7103/7104 and the smaller page of the Orvex 7101/7102.
#pragma once

#include "generalsettingsblock.h"

namespace Orvex7100 {

const GeneralSettingsLayout &generalSettingsLayout();
const GeneralSettingsLayout &generalSettings02Layout();

} // namespace Orvex7100
