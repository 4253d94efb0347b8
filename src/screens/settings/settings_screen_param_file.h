#pragma once

#include "platform/json/json.h"

namespace Vantor {

// Which buttons the settings screen shows (remote key "settings_screen_params").
struct SettingsScreenParamFile {
    bool musicButton = true;
    bool soundButton = true;
    bool languageButton = true;
    bool rateUsButton = true;
    bool termsOfUseButton = true;
    bool privacyPolicyButton = true;
    bool restorePurchasesButton = false;
};
ENGINE_JSON_RECORD(SettingsScreenParamFile, musicButton, soundButton, languageButton, rateUsButton,
                   termsOfUseButton, privacyPolicyButton, restorePurchasesButton)

}  // namespace Vantor
