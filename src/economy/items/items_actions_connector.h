#pragma once

#include "platform/core/component.h"

namespace Vantor::Item {

// Reports every decrease of an item's count to analytics as "item_used", while enabled.
class ItemsActionsConnector : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { consumed_.Reset(); }

private:
    engine::Subscription consumed_;
};

}  // namespace Vantor::Item
