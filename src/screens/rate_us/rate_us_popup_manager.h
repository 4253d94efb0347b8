#pragma once

#include "platform/core/component.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::RateUs {

// The rate-us popup of the standard style: rate opens the store page, later just closes.
class RateUsPopupManager : public engine::Component {
public:
    engine::Ref<PopupTransition> popupManager;
    void OkButtonPressed();
    void CancelButtonPressed();
};

}  // namespace Vantor::RateUs
