#pragma once

#include "platform/core/component.h"

namespace Vantor::Currency {

// Reports every decrease of a balance to analytics as "currency_used", while enabled.
class CurrenciesActionsConnector : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { consumed_.Reset(); }

private:
    engine::Subscription consumed_;
};

}  // namespace Vantor::Currency
