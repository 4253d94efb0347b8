#pragma once

#include "platform/core/component.h"

// References of an "Irregular" popup template kept for its screen; it does nothing itself.
class IrregularPopupManager : public engine::Component {
  public:
    engine::Ref<engine::Element> blackLayer;
    engine::Ref<engine::Element> popup;
};
