/*
 * Shows one currency's balance and animates a prize coming in. Init chooses the currency, after
 * which each save while the component is enabled redraws the counter through RefreshCounter. A
 * matching prize starts three independent sequences, for the prize text, the icon and the
 * background, and the counter is redrawn partway through the last of them.
 */
#include "screens/navigation/currency_panel_manager.h"

#include "economy/currency/currency_manager.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/ui_tweens.h"

namespace Vantor::Navigation {

namespace ui = engine::ui;

// Writes the counter itself, since RefreshCounter does nothing while autoRefresh is off. It also
// turns autoRefresh on, so a caller wanting it off must say so after Init.
void CurrencyPanelManager::Init(const std::string& id) {
    currencyId = id;
    if (auto* currencies = Currency::CurrencyManager::instance) {
        if (currencyImage) currencyImage->SetSprite(currencies->CurrencyIcon(id));
        if (const auto* currency = currencies->Currency(id); currency && currencyCounter)
            currencyCounter->SetText(std::to_string(currency->Amount()));
    }
    autoRefresh = true;
}

void CurrencyPanelManager::OnEnable() {
    saved_ = Currency::CurrencyManager::CurrenciesSaved.Subscribe([this] { RefreshCounter(); });
    // Catches up on saves made while the component was disabled and not subscribed.
    RefreshCounter();
}

void CurrencyPanelManager::RefreshCounter() {
    if (!autoRefresh || currencyId.empty() || !currencyCounter) return;
    auto* currencies = Currency::CurrencyManager::instance;
    if (const auto* currency = currencies ? currencies->Currency(currencyId) : nullptr)
        currencyCounter->SetText(std::to_string(currency->Amount()));
}

// Run before new sequences start, so two never drive the same element, and on destruction, because
// a panelSeq callback holds this object.
void CurrencyPanelManager::KillSequences() {
    iconSeq.Kill();
    prizeTextSeq.Kill();
    panelSeq.Kill();
}

void CurrencyPanelManager::CurrencyPrizeGained(const PrizeGO& prize) {
    if (prize.type != PrizeType::Currency || prize.prizeId != currencyId) return;
    KillSequences();

    // The amount rises into the tab.
    if (prizeText) {
        engine::Element& label = prizeText->element();
        label.rect().anchoredPosition = {0, 64};
        prizeText->SetText("+" + std::to_string(prize.prizeAmount));
        label.SetActive(true);
        prizeTextSeq = engine::NewSequence();
        // The colour tween aims at the colour the text already has, so it holds the label for 0.5
        // seconds. The move takes another 0.5, and the label is hidden after 1 second.
        prizeTextSeq.Append(ui::DoColor(*prizeText, prizeText->color, 0.5f))
            .Append(engine::DoAnchorPos(label, {0, 0}, 0.5f))
            .AppendCallback([ref = engine::Ref<engine::Element>(&label)] {
                if (ref) ref->SetActive(false);
            })
            .SetTarget(label);
    }
    // The icon swells twice.
    if (currencyImage) {
        engine::Element& icon = currencyImage->element();
        iconSeq = engine::NewSequence();
        iconSeq.AppendInterval(0.1f);
        for (int i = 0; i < 2; ++i)
            iconSeq.Append(engine::DoScale(icon, engine::Vec3{1.2f, 1.2f, 1}, 0.33f))
                .Append(engine::DoScale(icon, engine::Vec3{1, 1, 1}, 0.33f));
        iconSeq.SetTarget(icon);
    }
    // The tab takes the hit, and the counter changes as it does.
    if (panelBg) {
        engine::Element& bg = panelBg->element();
        panelSeq = engine::NewSequence();
        // The background dips from 0.6 to 0.7 seconds, and the counter changes at the lowest
        // point. If another prize kills this sequence earlier, its own refresh reads the balance
        // afresh and covers both.
        panelSeq.Insert(0, ui::DoFade(*panelBg, 1, 0.7f))
            .Insert(0.6f, engine::DoAnchorPos(bg, {0, -10}, 0.1f))
            .Insert(0.7f, engine::DoAnchorPos(bg, {0, 5}, 0.15f))
            .Insert(0.85f, engine::DoAnchorPos(bg, {0, 0}, 0.05f))
            .InsertCallback(0.7f, [this] { RefreshCounter(); })
            .SetTarget(bg);
    } else {
        RefreshCounter();
    }
}

}  // namespace Vantor::Navigation
