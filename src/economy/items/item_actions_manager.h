#pragma once

#include <functional>
#include <string>

#include "framework/module/vantor_module.h"
#include "platform/core/scene.h"

namespace Vantor::Item {

// The buy flow of items: the buy power-up popup, preceded by the coin purchase popup when the
// balance is short of the price.
class ItemActionsManager : public VantorModule {
public:
    static inline ItemActionsManager* instance = nullptr;

    using ResultAction = std::function<void(bool)>;

    // Popup templates set in the scene, each with how an opened instance is started: the
    // popups' own classes live with their screens.
    engine::Template buyPowerupPopupPrefab;
    engine::Template purchaseCoinsPopupPrefab;
    std::function<void(engine::Element& popup, const std::string& itemId, ResultAction action)> initBuyPowerupPopup;
    std::function<void(engine::Element& popup, ResultAction returnAction)> initPurchaseCoinsPopup;

    ItemActionsManager() { moduleType = ModuleType::Items; }

    void Init() override;

    // resultAction receives true when the item was bought. An item or currency that the
    // catalogues lack, or a popup that the scene did not set, answers false after an error line.
    void BuyItem(const std::string& itemId, ResultAction resultAction, engine::Element& popupParent,
                 const std::string& popupSortingLayer, int popupSortingOrder);

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

}  // namespace Vantor::Item
