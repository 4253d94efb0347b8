#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"

class PopupManager;
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor::Item {

// Sells one item for its price in currency. Opened only when the balance covers the price.
class BuyPowerupPopupManager : public engine::Component {
public:
    PopupManager* popupManager = nullptr;
    engine::ui::Button* closePopupButton = nullptr;
    engine::ui::Button* purchaseButton = nullptr;
    engine::ui::Image* itemIconImage = nullptr;
    engine::ui::Image* currencyIconImage = nullptr;
    engine::ui::Text* currencyAmountText = nullptr;
    engine::ui::Text* titleText = nullptr;

    // `action` hears true after a purchase, false after closing without one.
    void Init(const std::string& itemId, std::function<void(bool)> action);

private:
    void Close(bool bought);

    std::string itemId_;
    std::function<void(bool)> action_;
    bool answered_ = false;
};

}  // namespace Vantor::Item
