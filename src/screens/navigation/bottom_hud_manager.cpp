/*
 * Builds the navigation bar from the levels screen parameters and switches between full-screen
 * panels when a button is touched. Start creates the buttons and separators, opens the home panel
 * and plays the entrance; from then on each touch goes from a button's trigger to ButtonPressed.
 * The buttons and separators lists, index, currButton and currPanel are the shared state, and they
 * have to agree with each other. The selector's place is computed from the laid-out row, so the
 * layout is rebuilt before the selector is placed.
 */
#include "screens/navigation/bottom_hud_manager.h"

#include "platform/tween/element_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Navigation {

using engine::Element;
namespace ui = engine::ui;

// The trigger looks up touchDownAction at the moment of the touch, so an action registered after
// Awake, as Start does, still takes effect. Until then a touch does nothing.
void BottomHUDButtonManager::Awake() {
    auto* trigger = element().GetComponent<ui::PointerTrigger>();
    if (!trigger) trigger = &element().AddComponent<ui::PointerTrigger>();
    trigger->Listen(trigger->onDown, [this](const ui::PointerEvent&) {
        if (touchDownAction) touchDownAction(element());
    });
}

// The result points into this manager, not to a copy. Null for Disabled or an unknown value makes
// Start leave that slot out.
const engine::Template* BottomHUDManager::TemplateOf(ButtonScreen screen) const {
    switch (screen) {
        case ButtonScreen::Home:
            return &homeButtonPrefab;
        case ButtonScreen::Shop:
            return &shopButtonPrefab;
        case ButtonScreen::Events:
            return &eventsButtonPrefab;
        case ButtonScreen::More:
            return &moreButtonPrefab;
        case ButtonScreen::Settings:
            return &settingsButtonPrefab;
        default:
            return nullptr;
    }
}

// Null, for a screen without a panel, makes ButtonPressed ignore the touch.
Element* BottomHUDManager::PanelOf(ButtonScreen screen) const {
    switch (screen) {
        case ButtonScreen::Home:
            return homePanel.get();
        case ButtonScreen::Shop:
            return shopPanel.get();
        case ButtonScreen::Events:
            return eventsPanel.get();
        case ButtonScreen::More:
            return morePanel.get();
        case ButtonScreen::Settings:
            return settingsPanel.get();
        default:
            return nullptr;
    }
}

// The callback only raises a flag and Update does the copying, so the selector doesn't read the
// button's label in the middle of the notification, when that label may still be in the old
// language.
void BottomHUDManager::OnEnable() {
    languageChanged_ =
        Language::LanguageActionManager::LanguageChanged.Subscribe([this] { changeLanguage = true; });
}

void BottomHUDManager::Update(float) {
    if (!changeLanguage) return;
    changeLanguage = false;
    if (currButton) CopyLabelToSelector(*currButton);
}

void BottomHUDManager::Start() {
    // 1. Which buttons: read once the scene is whole.
    levelScreenParamFile = LevelMap::ReadLevelsScreenParams();

    // 2. One button per configured screen, in order.
    buttons.clear();
    separators.clear();
    const ButtonScreen screens[] = {levelScreenParamFile.button1Screen, levelScreenParamFile.button2Screen,
                                    levelScreenParamFile.button3Screen, levelScreenParamFile.button4Screen,
                                    levelScreenParamFile.button5Screen};
    Element* bar = buttonsBar.get();
    if (!bar) return;
    // A skipped slot leaves no gap: Home, Disabled, Shop gives two buttons, with Shop at position
    // 1. From here on index counts built buttons, not configured slots.
    for (ButtonScreen screen : screens) {
        const engine::Template* prefab = TemplateOf(screen);
        if (!prefab || !prefab->build) continue;
        Element& button = runtime().Instantiate(*prefab, *bar);
        if (auto* manager = button.GetComponent<BottomHUDButtonManager>()) manager->buttonScreen = screen;
        buttons.emplace_back(&button);
    }

    // 3. The bar's picture by the number of buttons.
    if (auto* image = element().GetComponent<ui::Image>()) {
        const engine::SpritePtr byCount[] = {bar2Sprite, bar3Sprite, bar4Sprite, bar5Sprite};
        // Three buttons pick byCount[1], which is bar3Sprite. With none or one the array has no
        // entry, and the image keeps the picture it had.
        if (buttons.size() >= 2 && buttons.size() <= 5) {
            image->SetSprite(byCount[buttons.size() - 2]);
            image->SetNativeSize();
        }
    }

    // 4. Actions, the Home button, separators between buttons.
    for (size_t i = 0; i < buttons.size(); ++i) {
        Element& button = *buttons[i];
        auto* manager = button.GetComponent<BottomHUDButtonManager>();
        if (manager) {
            manager->RegisterTouchDownAction([this](Element& pressed) { ButtonPressed(pressed); });
            // Without a Home button currButton stays empty, and the steps below that place the
            // selector and hide separators are skipped.
            if (manager->buttonScreen == ButtonScreen::Home) {
                currButton = &button;
                index = static_cast<int>(i);
            }
        }
        // Buttons and separators alternate under the bar.
        button.SetAsLastSibling();
        button.transform().localScale = {1, 1, 1};
        // No separator follows the last button, so there is one fewer than buttons. If the
        // template has no build function the list stays empty, which HideSeparatorsAround copes
        // with.
        if (i + 1 < buttons.size() && buttonSeparatorPrefab.build) {
            Element& separator = runtime().Instantiate(buttonSeparatorPrefab, *bar);
            separator.transform().localScale = {1, 1, 1};
            separators.emplace_back(&separator);
        }
    }

    // 8 (before the selector is placed). The home bar: the bar and the selector grow by half of
    // it, the buttons keep their place above it.
    const auto& canvas = ui::CanvasSystem::Of(runtime());
    // Converts screen pixels to canvas units, then halves them. An inset of 100 pixels gives 50
    // units on a screen kCanvasWidth pixels wide, and 25 on one twice as wide.
    const float inset =
        canvas.SafeAreaPixels().y * ui::kCanvasWidth / static_cast<float>(canvas.screen().width) * 0.5f;
    // Adds to the present height, so running this twice would grow the bar twice. It has to come
    // before PlayEntrance, which slides the bar by its full height.
    element().rect().sizeDelta.y += inset;
    if (selectorBar) selectorBar->rect().sizeDelta.y += inset;

    // 5. The selector on the Home button.
    ui::RebuildLayout(*bar);
    if (currButton) {
        if (selectorBar) selectorBar->rect().anchoredPosition.x = SelectorXOf(*currButton);
        CopyLabelToSelector(*currButton);
    }

    // 6. The home panel shown, the others hidden.
    currPanel = homePanel;
    // currPanel is the home panel even when the bar has no Home button, so the first switch still
    // has a panel to put away.
    for (auto* panel : {shopPanel.get(), eventsPanel.get(), morePanel.get(), settingsPanel.get()})
        if (panel) panel->SetActive(false);
    if (homePanel) homePanel->SetActive(true);

    // 7. No separator beside the selected button.
    if (currButton) HideSeparatorsAround(index);

    // 9. The entrance.
    PlayEntrance();
}

// Button 2 has separators 1 and 2 beside it. The first button has none at -1 and the last has none
// after it, which the range check covers. This only hides, so a caller moving the selection must
// show the earlier ones again first.
void BottomHUDManager::HideSeparatorsAround(int buttonIndex) {
    for (int k : {buttonIndex - 1, buttonIndex})
        if (k >= 0 && k < static_cast<int>(separators.size()) && separators[k])
            separators[k]->SetActive(false);
}

// Takes the button's centre to canvas space and back through the inverse of the parent's
// transform, so the two may sit under different parents. A local centre of 300 in a parent centred
// on 100 gives 200. If either has no placement or the transform can't be inverted, the result is
// 0, the parent's centre.
float BottomHUDManager::SelectorXOf(Element& button) const {
    auto& canvas = ui::CanvasSystem::Of(runtime());
    Element* selector = selectorBar.get();
    Element* parent = selector ? selector->parent() : nullptr;
    const auto placed = canvas.PlacementOf(button);
    const auto parentPlacement = parent ? canvas.PlacementOf(*parent) : std::nullopt;
    if (!placed || !parentPlacement) return 0;
    const auto inverse = parentPlacement->toCanvas.Inverse();
    if (!inverse) return 0;
    // Anchored x of a rectangle anchored at its parent's centre.
    const engine::Vec2 centre = inverse->Apply(placed->Center());
    return centre.x - parentPlacement->rect.center().x;
}

// Relies on child order: icon at 0, label at 1, in both the button and the selector. The text is
// copied as it stands, so it has to be copied again after a language change.
void BottomHUDManager::CopyLabelToSelector(Element& button) {
    Element* selector = selectorBar.get();
    if (!selector) return;
    auto* manager = button.GetComponent<BottomHUDButtonManager>();
    if (Element* icon = selector->child(0); icon && manager) {
        if (auto* image = icon->GetComponent<ui::Image>()) {
            image->SetSprite(manager->selectedButtonSprite);
            image->SetNativeSize();
        }
    }
    Element* from = button.child(1);
    Element* to = selector->child(1);
    if (from && to) {
        const auto* source = from->GetComponent<ui::Text>();
        auto* target = to->GetComponent<ui::Text>();
        if (source && target) target->SetText(source->text());
    }
}

void BottomHUDManager::ButtonPressed(Element& button) {
    // 1. One switch at a time.
    if (moving) return;
    // Guards against a second call arriving while this one is still at work, for instance from
    // something SetActive sets off. It doesn't wait for the selector's tween, so a touch during
    // those 0.1 seconds is accepted. Each way out below must clear it, or the bar stops
    // responding.
    moving = true;
    auto* manager = button.GetComponent<BottomHUDButtonManager>();
    Element* target = manager ? PanelOf(manager->buttonScreen) : nullptr;
    // 2. The screen already shown.
    if (!manager || !target || target == currPanel.get()) {
        moving = false;
        return;
    }
    // 3. The selector goes to the button, where it stands once the separators beside it are
    // hidden (5): they take room in the row.
    for (auto& separator : separators)
        if (separator) separator->SetActive(true);
    // index must be the new button's before the separators are hidden, since it selects which
    // ones.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == &button) index = static_cast<int>(i);
    HideSeparatorsAround(index);
    if (buttonsBar) ui::RebuildLayout(*buttonsBar);
    CopyLabelToSelector(button);
    if (selectorBar) engine::DoAnchorPosX(*selectorBar, SelectorXOf(button), kSelectorMoveDuration);
    // 4. The panels.
    Element* old = currPanel.get();
    target->SetActive(true);
    // The old panel is moved one canvas width to the left as well as hidden. The target is put
    // back at the origin each time, which undoes that shift when a panel returns.
    if (old) old->rect().anchoredPosition = {-ui::kCanvasWidth, 0};
    target->rect().anchoredPosition = {0, 0};
    if (old) old->SetActive(false);
    currPanel = target;
    currButton = &button;
    moving = false;
}

void BottomHUDManager::PlayEntrance() {
    Element& bar = element();
    // The resting place is read before the bar is dropped by its own height, because the tween
    // needs it as its goal.
    const float y = bar.rect().anchoredPosition.y;
    bar.rect().anchoredPosition.y = y - bar.rect().sizeDelta.y;
    engine::DoAnchorPosY(bar, y, menuFadeInDuration).SetEase(engine::Ease::OutCubic);
    // Pictures and labels fade in to their own alpha, so the clear ones (touch areas, the touch
    // flash) stay clear.
    std::vector<ui::Graphic*> graphics;
    bar.GetComponentsInChildren(graphics, true);
    for (ui::Graphic* graphic : graphics) {
        // Read before the alpha is zeroed; afterwards the value to fade back to would be lost.
        const float alpha = graphic->alpha();
        graphic->SetAlpha(0);
        if (alpha > 0) ui::DoFade(*graphic, alpha, menuFadeInDuration);
    }
}

}  // namespace Vantor::Navigation
