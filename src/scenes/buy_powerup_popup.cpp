// The buy-item popup: the item, its price, a buy button and a close button.
#include "scenes/buy_powerup_popup.h"

#include "popups/buy_powerup/buy_powerup_popup_manager.h"
#include "screens/popups/popup_template.h"

namespace scenes {

namespace ui = engine::ui;

// Builds the purchase popup as a template: when the lambda runs, it puts a manager on the popup's
// root, creates the controls and hands the manager pointers to the ones it has to fill or watch.
// The title, the two pictures and the amount start empty, and both buttons get empty click
// handlers, so content and behaviour have to come through those manager fields. The title text is
// found as the "Text" element under what PopupTitle returns, so renaming that child would break
// the lookup. Price pictures and text ignore raycasts, which lets a tap on the price reach the buy
// button beneath.
engine::Template BuyPowerupPopup() {
    return PopupTemplate("BuyPowerupPopup", {.panelSize = {820, 860}}, [](PopupParts& p) {
        auto& manager = p.root->AddComponent<Vantor::Item::BuyPowerupPopupManager>();
        manager.popupManager = p.popupManager;
        manager.titleText = PopupTitle(p, "").element().Find("Text")->GetComponent<ui::Text>();
        auto icon = ui::Build(*p.panel, "ItemIcon").Size(260, 260).Pos(0, 90).Image("");
        icon.Get<ui::Image>().preserveAspect = true;
        icon.Get<ui::Image>().raycastTarget = false;
        manager.itemIconImage = &icon.Get<ui::Image>();
        auto buy = PopupButton(p, "BuyPowerupPurchaseButton", "", kPopupGreen, {0, -250}, [] {});
        // The price sits on the buy button: the currency's icon and the amount.
        auto price = ui::Build(buy.element(), "Price").Size(300, 90);
        auto currency = ui::Build(price.element(), "CurrencyIcon").Anchor({0, 0.5f}).Size(80, 80).Pos(60, 0).Image("");
        currency.Get<ui::Image>().preserveAspect = true;
        currency.Get<ui::Image>().raycastTarget = false;
        manager.currencyIconImage = &currency.Get<ui::Image>();
        auto amount = ui::Build(price.element(), "Amount").Stretch(110, 0, 0, 0).Text("", 56, engine::Color::White(),
                                                                                ui::TextAnchor::MiddleLeft);
        amount.Get<ui::Text>().SetBold(true);
        amount.Get<ui::Text>().raycastTarget = false;
        manager.currencyAmountText = &amount.Get<ui::Text>();
        manager.purchaseButton = &buy.Get<ui::Button>();
        auto close = PopupCloseButton(p, [] {});
        close.element().SetName("BuyPowerupCloseButton");
        manager.closePopupButton = &close.Get<ui::Button>();
    });
}

}  // namespace scenes
