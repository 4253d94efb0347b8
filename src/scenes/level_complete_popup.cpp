// The standard level complete popup: the level title, a message, the stars, the objectives, the
// first reward and the continue and close buttons. Its manager moves the panels into one of its
// layouts.
#include "scenes/level_complete_popup.h"

#include "platform/ui/layout.h"
#include "popups/level_complete/level_complete_popup_manager.h"
#include "presentation/fonts/font_attachment.h"
#include "presentation/language/language_attachment.h"
#include "screens/popups/popup_template.h"

namespace scenes {

namespace {
using engine::Color;
using engine::Element;
using engine::Ref;
namespace ui = engine::ui;
using Vantor::Level::LevelCompleteObjectiveManager;
using Vantor::Level::LevelCompletePopupManager;

// Builds the level complete popup and the small objective entry it uses, both as templates. The
// helpers make the recurring pieces: labels whose font shrinks to fit, panels placed from their
// parent's centre, star holders, and buttons wrapped in a holder. The main builder adds the
// manager first, then creates each panel and stores a reference to it in the manager, which later
// fills, shows and arranges them. Button handlers capture the manager by reference, so it has to
// exist before they do; it sits on the popup's root, above the buttons that call it.
ui::Builder Label(Element& parent, std::string name, int size, Color color, const char* style, bool bold) {
    auto b = ui::Build(parent, std::move(name)).Stretch().Text("", size, color);
    auto& text = b.Get<ui::Text>();
    text.SetBold(bold);
    text.SetAutoSize(true, 12, size);
    text.raycastTarget = false;
    b.Add<Vantor::Fonts::FontAttachment>(style);
    return b;
}

// The code is the key within the game_screen language file. It has to be put on the element that
// holds the text, which is why callers look up the label first.
void Localize(Element& e, const char* code) {
    auto& attachment = e.AddComponent<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = "game_screen";
    attachment.languageKey = code;
}

// A panel of the popup, placed from the panel's centre.
ui::Builder Panel(Element& parent, std::string name, float width, float height, float x, float y) {
    return ui::Build(parent, std::move(name)).Anchor({0.5f, 0.5f}).Size(width, height).Pos(x, y);
}

// The locked picture is the holder itself and stays in place; the unlocked star lies over it as an
// inactive child. Earning a star therefore means activating that child, without swapping a sprite.
Element& StarHolder(Element& parent, const char* name, float x, float y) {
    auto holder = Panel(parent, name, 190, 190, x, y).Image("Icons/star_locked").Raycast(false);
    // Shown by the manager for a star obtained.
    ui::Build(holder, "Star").Stretch().Image("Icons/star_unlocked").Raycast(false).Active(false);
    return holder.element();
}

// A button on a holder, the button its first child.
ui::Builder HolderButton(Element& parent, const char* holderName, const char* buttonName, Color color,
                         float y, std::function<void()> onClick) {
    // The holder is what gets returned, so callers can hide or move button and background as one.
    // To reach the button itself they must go through the holder's first child.
    auto holder = Panel(parent, holderName, 560, 140, 0, y);
    auto button = ui::Build(holder, buttonName)
                      .Stretch()
                      .Sliced(ui::SlicedSprite(parent.runtime(), "UI/pill", 47), color)
                      .Button(std::move(onClick));
    // Replaces the full stretch set by Label with insets, keeping the text away from the pill's
    // rounded ends.
    Label(button, "Label", 52, Color::White(), "popup.button", true).Stretch(30, 10, 30, 10);
    return holder;
}
}  // namespace

// A template of its own because a level can have a varying number of objectives, each shown by one
// copy.
engine::Template LevelCompleteObjective() {
    return {
        "LevelCompleteObjective", [](Element& root) {
            root.rect().SetSize({170, 210});
            auto& manager = root.AddComponent<LevelCompleteObjectiveManager>();
            // The picture takes the upper three quarters of the entry and the amount the lower
            // quarter. Of the 210 height that is 157.5 and 52.5.
            auto picture =
                ui::Build(root, "Picture").Anchors({0, 0.25f}, {1, 1}).Pivot({0, 0}).Image().Raycast(false);
            manager.image = Ref<ui::Image>(&picture.Get<ui::Image>());
            auto amount = ui::Build(root, "Amount").Anchors({0, 0}, {1, 0.25f}).Size(0, 0);
            manager.amountText =
                Ref<ui::Text>(&Label(amount, "Text", 40, kPopupInk, "popup.body", true).Get<ui::Text>());
        }};
}

// Panels are created at starting positions that overlap: Messages covers 5 to 125 vertically and
// Stars 0 to 300. Stars, Reward, Objectives and the wheel button therefore start inactive, and the
// manager has to choose what is shown and where it goes.
engine::Template LevelCompletePopup() {
    return PopupTemplate("LevelCompletePopup", {.panelSize = {900, 920}}, [](PopupParts& p) {
        auto& m = p.root->AddComponent<LevelCompletePopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        m.levelCompleteObjectivePrefab = LevelCompleteObjective();
        m.popup = Ref<ui::Image>(p.panel->GetComponent<ui::Image>());
        // Both background sizes begin with the sprite the panel already has. If the panel has no
        // image, both become null instead of the build failing here.
        m.smallBgSprite = m.mediumBgSprite = m.popup ? m.popup->sprite : nullptr;
        Element& panel = *p.panel;

        // The character stands on the panel's top edge.
        auto character = Panel(panel, "Character", 240, 240, 0, 460)
                             .Pivot({0.5f, 0})
                             .Image("Characters/char_child")
                             .Raycast(false);
        character.Get<ui::Image>().preserveAspect = true;
        m.characterPanel = Ref<Element>(&character.element());

        auto top = Panel(panel, "Top", 680, 110, 0, 355);
        m.topPanel = Ref<Element>(&top.element());
        m.levelText =
            Ref<ui::Text>(&Label(top, "LevelText", 64, kPopupInk, "popup.title", true).Get<ui::Text>());

        auto messages = Panel(panel, "Messages", 760, 120, 0, 65);
        m.messagesPanel = Ref<Element>(&messages.element());
        m.messageText = Ref<ui::Text>(
            &Label(messages, "MessageText", 52, kPopupTeal, "popup.body", true).Get<ui::Text>());

        // The outer stars sit 100 lower than the middle one, forming an arc. With centres 240
        // apart and holders 190 wide, 50 units stay free between them horizontally.
        auto stars = Panel(panel, "Stars", 760, 300, 0, 150).Active(false);
        m.starsPanel = Ref<Element>(&stars.element());
        m.star1Bg = Ref<Element>(&StarHolder(stars, "Star1Bg", -240, -100));
        m.star2Bg = Ref<Element>(&StarHolder(stars, "Star2Bg", 0, 0));
        m.star3Bg = Ref<Element>(&StarHolder(stars, "Star3Bg", 240, -100));

        auto reward = Panel(panel, "Reward", 600, 200, 0, 20).Active(false);
        m.rewardPanel = Ref<Element>(&reward.element());
        // The icon has no sprite yet. Preserving the aspect keeps a reward picture of another
        // shape from being stretched into the square.
        auto icon = Panel(reward, "RewardIcon", 150, 150, -110, 0).Image().Raycast(false);
        icon.Get<ui::Image>().preserveAspect = true;
        m.rewardIcon = Ref<ui::Image>(&icon.Get<ui::Image>());
        auto amount = Panel(reward, "RewardAmount", 300, 130, 110, 0)
                          .Text("", 84, kPopupInk, ui::TextAnchor::MiddleLeft);
        amount.Get<ui::Text>().SetBold(true);
        amount.Add<Vantor::Fonts::FontAttachment>("popup.title");
        m.rewardAmountText = Ref<ui::Text>(&amount.Get<ui::Text>());

        auto objectives = Panel(panel, "Objectives", 760, 230, 0, -50).Active(false);
        m.objectivesPanel = Ref<Element>(&objectives.element());
        // The row is a separate element inside the panel, so the manager has one reference for
        // showing the whole block and another, objectives2Panel, for the laid-out list.
        auto list = ui::Build(objectives, "ObjectivesList").Stretch();
        auto& row = list.Add<ui::HorizontalLayoutGroup>().Get<ui::HorizontalLayoutGroup>();
        row.spacing = 30;
        row.childAlignment = ui::TextAnchor::MiddleCenter;
        m.objectives2Panel = Ref<Element>(&list.element());

        auto buttons = Panel(panel, "Buttons", 800, 320, 0, -230);
        m.buttonsPanel = Ref<Element>(&buttons.element());
        // The handler captures the manager by reference; both belong to the same popup, so the
        // button does not outlast it.
        auto continueBg = HolderButton(buttons, "ContinueButtonBg", "ContinueButton", kPopupGreen, 0,
                                       [&m] { m.ContinueButtonPressed(); });
        // The label lies two levels down, inside the button inside the holder, so this depends on
        // Find looking deeper than direct children.
        Localize(*continueBg.element().Find("Label"), "levelcompletepopup.continue");
        m.continueButtonBg = Ref<Element>(&continueBg.element());
        // The wheel's video button; hidden until the prize wheel exists.
        auto wheelBg =
            HolderButton(buttons, "RewardButtonBg", "RewardButton", kPopupMustard, 160, {}).Active(false);
        // Relies on HolderButton creating the button as the holder's first child.
        Element& wheelButton = *wheelBg.element().child(0);
        // The video id is read when the button is pressed, not when the popup is built, so it
        // follows whatever parameters the manager holds by then. With no video manager present the
        // press does nothing.
        wheelButton.GetComponent<ui::Button>()->AddListener([&m] {
            if (auto* videos = Vantor::RewardedVideos::RewardedVideosActionManager::instance)
                videos->ShowAd(m.popupParams.rewardedVideoId);
        });
        Localize(*wheelButton.Find("Label"), "levelcompletepopup.spin");
        // Anchored to the button's right edge and aligned right, so a longer value grows to the
        // left and keeps its 30 margin.
        auto value = ui::Build(wheelButton, "Value")
                         .Anchor({1, 0.5f})
                         .Pivot({1, 0.5f})
                         .Size(200, 100)
                         .Pos(-30, 0)
                         .Text("", 44, Color::White(), ui::TextAnchor::MiddleRight);
        m.rewardedVideoRewardValueText = Ref<ui::Text>(&value.Get<ui::Text>());
        // Points to the holder, the element that was made inactive, so activating it brings back
        // the button with its label and value.
        m.rewardButtonBg = Ref<Element>(&wheelBg.element());

        // Keeps the close button's element rather than its button component, so the manager can
        // show or hide it; the press itself is already connected here.
        m.closeButton = Ref<Element>(&PopupCloseButton(p, [&m] { m.CloseButtonPressed(); }).element());
    });
}

}  // namespace scenes
