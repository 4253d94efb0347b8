#pragma once
// Popup skeletons built in code, so that a popup template is its content in a few lines:
//
//   engine::Template RateUsPopup() {
//       return PopupTemplate("RateUsPopup", {.panelSize = {880, 820}}, [](PopupParts& p) {
//           PopupTitle(p, "Rate us");
//           PopupText(p, "Do you enjoy the game?");
//           PopupButton(p, "RateButton", "Rate", kPopupGreen, {0, -250}, [t = p.transition] {
//           t->ClosePopup(); }); PopupCloseButton(p);
//       });
//   }
//   OpenPopup(RateUsPopup(), popupLayer);
//
// The root of every skeleton is its full-screen dimming image, so destroying it removes all.

#include <functional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/ui/build.h"
#include "screens/popups/irregular_popup_fade_in_manager.h"
#include "screens/popups/popup_fade_in_manager.h"
#include "screens/popups/popup_manager.h"

// The papercut palette of the popups.
inline constexpr engine::Color kPopupInk = engine::Color::Rgb(74, 52, 38);
inline constexpr engine::Color kPopupPaper = engine::Color::Rgb(255, 244, 224);
inline constexpr engine::Color kPopupCoral = engine::Color::Rgb(232, 103, 74);
inline constexpr engine::Color kPopupMustard = engine::Color::Rgb(242, 179, 61);
inline constexpr engine::Color kPopupTeal = engine::Color::Rgb(47, 143, 131);
inline constexpr engine::Color kPopupGreen = engine::Color::Rgb(108, 168, 76);

enum class PopupKind {
    Slide,      // PopupManager
    FadeIn,     // PopupFadeInManager
    Irregular,  // IrregularPopupFadeInManager, over a night sky with planets and stars
};

struct PopupLook {
    PopupKind kind = PopupKind::Slide;
    engine::Vec2 panelSize{880, 980};
    engine::Color panelColor = kPopupPaper;
};

// What a skeleton is made of. Exactly one of the three transition pointers is set.
struct PopupParts {
    engine::Element* root = nullptr;  // the dimming element
    engine::Element* panel = nullptr;
    PopupTransition* transition = nullptr;
    PopupManager* popupManager = nullptr;
    PopupFadeInManager* fadeInManager = nullptr;
    IrregularPopupFadeInManager* irregularManager = nullptr;
};

// Builds a skeleton on a template's root: the dimming image, the centred nine-sliced panel and
// the transition component wired to them.
PopupParts BuildPopup(engine::Element& root, const PopupLook& look = {});
// A template of a skeleton filled by `fill`.
engine::Template PopupTemplate(std::string name, PopupLook look, std::function<void(PopupParts&)> fill = {});

// Opens a popup: an instance under the screen's popup layer at scale 1; with a sorting layer,
// the popup gets its own canvas sorted by it.
engine::Element& OpenPopup(const engine::Template& popup, engine::Element& popupLayer);
engine::Element& OpenPopup(const engine::Template& popup, engine::Element& popupLayer,
                           const std::string& sortingLayer, int sortingOrder);

// --- Content, placed in the panel. Texts carry the font styles "popup.title", "popup.body"
// and "popup.button", with the same looks built in for runs without the styles file.

// A one-line title across the top of the panel.
engine::ui::Builder PopupTitle(const PopupParts& parts, std::string text);
// Wrapped text filling the middle of the panel.
engine::ui::Builder PopupText(const PopupParts& parts, std::string text);
// A pill button with a label, centred at `position` from the panel's centre, with an icon on its
// left when given. Under a fade-in transition it joins its buttons, and its icon its wiggling
// icons.
engine::ui::Builder PopupButton(const PopupParts& parts, std::string name, std::string label,
                                engine::Color color, engine::Vec2 position, std::function<void()> onClick,
                                const std::string& icon = {});
// The round close button at the panel's top-right corner; by default it just closes the popup.
engine::ui::Builder PopupCloseButton(const PopupParts& parts, std::function<void()> onClick = {});
// A picture standing on the panel's top edge; a fade-in transition's top image.
engine::ui::Builder PopupTopImage(const PopupParts& parts, const std::string& sprite, engine::Vec2 size);
