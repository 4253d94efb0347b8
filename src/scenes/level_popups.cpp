// The level popups: level start (and its family), objectives, quit, no more lives, level
// failed, revive and quit level. Their managers place, fill and answer; these are the pieces.
#include "scenes/level_popups.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/lives/lives_action_manager.h"
#include "levels/level_actions_manager.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/ui/layout.h"
#include "popups/level_failed/level_failed_popup_manager.h"
#include "popups/level_start/level_start_family.h"
#include "popups/level_start/level_start_popup_manager.h"
#include "popups/no_more_lives/no_more_lives_popup_manager.h"
#include "popups/objectives/objectives_popup_manager.h"
#include "popups/quit/quit_popup_manager.h"
#include "popups/quit_level/quit_level_popup_manager.h"
#include "popups/revive/revive_popup_manager.h"
#include "presentation/fonts/font_attachment.h"
#include "presentation/language/language_attachment.h"
#include "scenes/audio_sources.h"
#include "screens/popups/popup_template.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Element;
using engine::Ref;
using engine::Vec2;
namespace ui = engine::ui;
namespace L = Vantor::Level;

// The language file each text is looked up in. Keys that begin with levelstartpopup, quitpopup and
// nomorelivespopup are paired with this one, those with objectivespopup, revivepopup and
// pausepopup with the game screen's. The pair has to match, so a key moved between files needs its
// Localize calls changed too.
constexpr const char* kMainScreen = "main_screen";
constexpr const char* kGameScreen = "game_screen";

// Popup pictures of their own, beside the game screen's.
constexpr const char* kClockIcon = "Objects/clock";
constexpr const char* kSadFaceIcon = "UI/Popups/sad_face";
constexpr const char* kBrokenHeartIcon = "UI/Popups/heart_broken";
constexpr const char* kMusicOnIcon = "UI/Popups/icon_music_on";
constexpr const char* kMusicOffIcon = "UI/Popups/icon_music_off";
constexpr const char* kSoundOnIcon = "UI/Popups/icon_sound_on";
constexpr const char* kSoundOffIcon = "UI/Popups/icon_sound_off";
// Goes on the buttons whose handler offers a video. HolderButton makes room for it to the left of
// the label.
constexpr const char* kVideoIcon = "UI/Game/icon_video";

// A text that fills its parent. Auto sizing lets a long translation shrink down to 12, while the
// given size is the upper limit, so a label with size 50 is drawn anywhere from 12 to 50 depending
// on the room it has.
ui::Builder Label(Element& parent, std::string name, int size, Color color, const char* style, bool bold) {
    auto b = ui::Build(parent, std::move(name)).Stretch().Text("", size, color);
    auto& text = b.Get<ui::Text>();
    text.SetBold(bold);
    text.SetAutoSize(true, 12, size);
    // The label covers its whole parent, so if it took raycasts it would catch the taps meant for
    // the button underneath.
    text.raycastTarget = false;
    // Without a style the label keeps the size and colour given here.
    if (style) b.Add<Vantor::Fonts::FontAttachment>(style);
    return b;
}

// Only the file and key are stored on the element here; the attachment does the lookup. It has to
// sit on the element that carries the ui::Text, not on the box around it, which is why callers
// pass a label or the "Text" child.
void Localize(Element& e, const char* file, const char* code) {
    auto& attachment = e.AddComponent<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = file;
    attachment.languageKey = code;
}
// For callers that hold the text component rather than its element. The attachment still ends up
// on the element.
void Localize(ui::Text& label, const char* file, const char* code) {
    Localize(label.element(), file, code);
}

ui::Text& TextOf(const ui::Builder& b) {
    return b.Get<ui::Text>();
}

// A box placed from its parent's centre.
ui::Builder Box(Element& parent, std::string name, float width, float height, float x, float y) {
    // Callers often chain Anchor and Pos after this, which replace the centre anchor and the
    // position given here. Such calls pass 0, 0 for x and y, as with the parts that hang from a
    // panel's top edge.
    return ui::Build(parent, std::move(name)).Anchor({0.5f, 0.5f}).Size(width, height).Pos(x, y);
}

// The box is square, and preserveAspect fits a sprite that isn't square inside it without
// distortion. The picture takes no raycasts, so one laid on a button doesn't block its taps.
ui::Builder Picture(Element& parent, std::string name, const std::string& sprite, float size, float x,
                    float y) {
    auto b = Box(parent, std::move(name), size, size, x, y).Image(sprite).Raycast(false);
    b.Get<ui::Image>().preserveAspect = true;
    return b;
}

// A pill button filling a holder: the holder is what managers show and hide, the button its
// first child. With an icon, the icon sits on the left and the label beside it.
struct HeldButton {
    // Named after the button with "Bg" added, so "QuitExitButton" sits in "QuitExitButtonBg".
    // Position and size live here, and the button only stretches over it; to move, resize or hide
    // the pair, change the holder.
    ui::Builder holder;
    ui::Builder button;
    ui::Builder label;
    // Null when the button was made without an icon, so check it before use.
    Element* icon = nullptr;
};
// Builds holder, button, optional icon and label in that order and returns them all, so the caller
// can localize the label, re-anchor the holder or hand either to its manager. The label starts
// without text; a caller that neither localizes it nor passes it on leaves the button blank.
HeldButton HolderButton(Element& parent, const std::string& name, Color color, Vec2 position, Vec2 size,
                        std::function<void()> onClick, const std::string& icon = {}) {
    auto holder = Box(parent, name + "Bg", size.x, size.y, position.x, position.y);
    auto button = ui::Build(holder, name)
                      .Stretch()
                      .Sliced(ui::SlicedSprite(parent.runtime(), "UI/pill", 47), color)
                      .Button(std::move(onClick));
    Element* iconElement = nullptr;
    // The icon scales with the button's height. For a height of 140 it is 96 wide and centred 140
    // / 2 + 18 = 88 from the left end, so it covers 40 to 136.
    if (!icon.empty())
        iconElement = &Picture(button, "Icon", icon, size.y - 44, 0, 0)
                           .Anchor({0, 0.5f})
                           .Pos(size.y / 2 + 18, 0)
                           .element();
    auto label = Label(button, "Label", 50, Color::White(), "popup.button", true);
    // With an icon the label starts at height + 10, which is 150 for a 140 high button and so 14
    // clear of the icon. Without one, both ends keep the same inset of 36 and the text stays
    // centred.
    label.Stretch(iconElement ? size.y + 10 : 36, 10, 36, 10);
    return {holder, button, label, iconElement};
}

// The round close button, renamed so scripts can tell the popups' apart.
ui::Builder CloseButton(const PopupParts& p, const std::string& name, std::function<void()> onClick) {
    auto close = PopupCloseButton(p, std::move(onClick));
    close.element().SetName(name);
    return close;
}

// Relies on PopupTitle making a child named "Text", because the result of Find is used unchecked.
// A null file leaves the title without a localization.
ui::Builder TitleOf(const PopupParts& p, const char* file, const char* code) {
    auto title = PopupTitle(p, "");
    if (file) Localize(*title.element().Find("Text"), file, code);
    return title;
}

// A wrapping text in a fixed box. The "popup.body" style is applied only for the default ink
// colour; any other colour goes without a style, because the style would take over the colour and
// size given here. The box is returned rather than the label, so position it directly and reach
// the text through MessageText.
ui::Builder Message(Element& parent, std::string name, float width, float height, float x, float y, int size,
                    Color color = kPopupInk) {
    auto box = Box(parent, std::move(name), width, height, x, y);
    auto label = Label(box, "Text", size, color, color == kPopupInk ? "popup.body" : nullptr, false);
    TextOf(label).SetWordWrap(true);
    return box;
}

// Works only on a box that has a "Text" child with a ui::Text, as those from Message do, since
// neither lookup is checked.
ui::Text& MessageText(const ui::Builder& box) {
    return *box.element().Find("Text")->GetComponent<ui::Text>();
}

// The locked star is the holder's own picture and the unlocked one covers it as a hidden child
// named "Star". Activating that child is therefore enough to show the star as earned, and the
// locked picture needs no change.
Element& StarHolder(Element& parent, const char* name, float size, float x, float y) {
    auto holder = Box(parent, name, size, size, x, y).Image("Icons/star_locked").Raycast(false);
    ui::Build(holder, "Star").Stretch().Image("Icons/star_unlocked").Raycast(false).Active(false);
    return holder.element();
}

// A row that lays the objective entries out side by side.
Element& ObjectivesRow(Element& parent, const char* name, float width, float height, float x, float y) {
    auto row = Box(parent, name, width, height, x, y);
    auto& layout = row.Add<ui::HorizontalLayoutGroup>().Get<ui::HorizontalLayoutGroup>();
    layout.spacing = 36;
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    return row.element();
}

// For pictures a manager swaps while the popup is open: it gets the loaded sprite, not the path.
// The element is needed only to reach the runtime's canvas system.
engine::SpritePtr Sprite(Element& e, const std::string& path) {
    return ui::CanvasSystem::Of(e.runtime()).LoadSprite(path);
}

// Ends the panel under the lowest of its parts that is shown, so a hidden offer leaves no gap.
// The parts hang from the panel's top edge.
class FitPanelToContent : public engine::Component {
  public:
    // Each part must be anchored to the panel's top edge and have its pivot in the middle, or the
    // sum in Fit is wrong. Empty references and inactive parts are skipped. Order doesn't matter,
    // because the lowest part is searched for.
    std::vector<Ref<Element>> parts;
    float bottomMargin = 70;

  protected:
    // The first fit happens at the start, and LateUpdate repeats it every frame, so a holder shown
    // or hidden while the popup is open changes the height without anyone calling this component.
    void Start() override { Fit(); }
    void LateUpdate(float) override { Fit(); }

  private:
    // A part's lower edge lies at its distance from the top plus half its height. In the no more
    // lives popup the refill holder is at -900 and 140 high, so its edge is at 970 and the panel
    // becomes 1040 high. With the refill hidden, the video holder at -730 ends at 800 and the
    // panel shrinks to 870.
    void Fit() {
        float lowest = 0;
        for (const auto& part : parts)
            if (part && part->activeSelf()) {
                // Only the part's own active flag is tested above, not its parents'. A part hidden
                // through a parent would still count.
                const auto& rect = part->rect();
                lowest = std::max(lowest, -rect.anchoredPosition.y + rect.sizeDelta.y / 2);
            }
        // With no part shown, lowest stays 0 and the panel keeps the height it had, instead of
        // collapsing to the bare margin.
        if (lowest > 0) element().rect().sizeDelta.y = lowest + bottomMargin;
    }
};

// The level number on a teal ribbon.
ui::Builder TitleRibbon(Element& parent, std::string name, float width, float height) {
    // Placed at the parent's centre; each caller re-anchors it to the edge it needs.
    auto top = Box(parent, std::move(name), width, height, 0, 0)
                   .Sliced(ui::SlicedSprite(parent.runtime(), "UI/pill", 47), kPopupTeal)
                   .Raycast(false);
    // Callers find this label by the name "Title" and give it to their manager. It has no style,
    // so the white and the size of 66 stay.
    Label(top, "Title", 66, Color::White(), nullptr, true).Stretch(40, 10, 40, 12);
    return top;
}

// The level's own scene, framed: what the player is about to play.
ui::Builder LevelPreview(Element& parent, float size) {
    // The panel sprite in ink colour shows as a frame 14 wide around the background. Both inner
    // images start without a sprite, and callers look them up by name to hand them to the manager,
    // so the names must stay as they are.
    auto preview = Box(parent, "LevelPreview", size, size, 0, 0)
                       .Sliced(ui::SlicedSprite(parent.runtime(), "UI/panel", 32), kPopupInk)
                       .Raycast(false);
    auto background = ui::Build(preview, "PreviewBackground").Stretch(14, 14, 14, 14).Image().Raycast(false);
    // A child of the background, pinned to its lower left corner by anchor and pivot. Its size is
    // worked out once from the size given: 128 for a preview of 320, 168 for one of 420. Resizing
    // the preview later leaves the character as it is.
    auto character = ui::Build(background, "PreviewCharacter")
                         .Anchor({0, 0})
                         .Pivot({0, 0})
                         .Size(size * 0.4f, size * 0.4f)
                         .Pos(6, 6)
                         .Image()
                         .Raycast(false);
    character.Get<ui::Image>().preserveAspect = true;
    return preview;
}

// ---- The level start family's shared pieces ----

// Title, objective panel and the three buttons of the styled members, on a panel whose
// middle is free between y = 200 and y = -150.
template <class M>
void StyledLevelStart(PopupParts& p, M& m, const std::string& prefix) {
    // M needs the members set below and handlers for start, video and close, but no common base
    // class. The button handlers keep m by reference, so m has to live as long as the buttons; it
    // sits on the root of the same popup for that reason. The prefix keeps button names distinct
    // between the popups that share this code.
    m.popupManager = Ref<PopupTransition>(p.transition);
    m.objectivePanelPrefab = LevelStartObjective();
    auto top = TitleRibbon(*p.panel, "TopBar", 640, 130).Anchor({0.5f, 1}).Pos(0, -120);
    m.title = top.element().Find("Title")->GetComponent<ui::Text>();
    // The row covers y = -45 to 165 and the preview below covers -80 to 240, so they share the
    // middle of the panel and would overlap if both were shown. The manager gets both.
    m.objectivesPanel = &ObjectivesRow(*p.panel, "ObjectivesPanel", 700, 210, 0, 60);
    auto preview = LevelPreview(*p.panel, 320).Pos(0, 80);
    m.previewPanel = &preview.element();
    m.previewBackground = preview.element().Find("PreviewBackground")->GetComponent<ui::Image>();
    m.previewCharacter = preview.element().Find("PreviewCharacter")->GetComponent<ui::Image>();
    auto play = HolderButton(*p.panel, prefix + "PlayButton", kPopupGreen, {0, -190}, {560, 140},
                             [&m] { m.StartButtonPressed(); });
    Localize(play.label, kMainScreen, "levelstartpopup.play");
    // 160 below the play button with the same height of 140, which leaves 20 between the two.
    auto power = HolderButton(
        *p.panel, prefix + "PowerupButton", kPopupMustard, {0, -350}, {560, 140},
        [&m] { m.RewardedVideoButtonPressed(); }, kVideoIcon);
    Localize(power.label, kMainScreen, "levelstartpopup.powerup");
    // Not each popup that comes through here is of the fade-in kind, hence the check. The holders
    // are passed on, not the inner buttons, and in the order play, then video. The icon goes into
    // a list of its own.
    if (p.fadeInManager) {
        p.fadeInManager->buttons.push_back(&play.holder.element());
        p.fadeInManager->buttons.push_back(&power.holder.element());
        if (power.icon) p.fadeInManager->buttonIcons.push_back(power.icon);
    }
    CloseButton(p, prefix + "CloseButton", [&m] { m.CloseButtonPressed(); });
}

}  // namespace

// ---- Level start ----

engine::Template LevelStartObjective() {
    // One entry for a row of objectives, built as a template so a manager can create as many as
    // the level has. The entry's manager gets direct pointers to the picture and the amount, which
    // start out blank.
    return {"LevelStartObjective", [](Element& root) {
                root.rect().SetSize({150, 200});
                auto& manager = root.AddComponent<L::LevelStartObjectiveManager>();
                // The anchors split the entry's height of 200: the upper three quarters, 150, for
                // the picture and the lower quarter, 50, for the amount. Size 0, 0 means nothing
                // is added to what the anchors span.
                auto icon = ui::Build(root, "IconBox").Anchors({0, 0.25f}, {1, 1}).Size(0, 0);
                auto picture = ui::Build(icon, "Icon").Stretch().Image().Raycast(false);
                picture.Get<ui::Image>().preserveAspect = true;
                manager.iconImage = &picture.Get<ui::Image>();
                auto amount = ui::Build(root, "Amount").Anchors({0, 0}, {1, 0.25f}).Size(0, 0);
                manager.amountText = &TextOf(Label(amount, "Text", 40, kPopupInk, "popup.body", true));
            }};
}

engine::Template LevelStartPopup() {
    // The panel is a clear frame; the body sits in it at the height its layout gives.
    const PopupLook look{.panelSize = {900, 1600}, .panelColor = Color::White().WithAlpha(0)};
    return WithTapSounds(PopupTemplate("LevelStartPopup", look, [](PopupParts& p) {
        // The manager is added first because the window below reads its starting height from it,
        // and because the button handlers capture it.
        auto& m = p.root->AddComponent<L::LevelStartPopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        m.objectiveItemPrefab = LevelStartObjective();
        Element& frame = *p.panel;
        // Makes a part on the frame's bottom edge, centred, and gives it no position, since the
        // layout belongs to the manager. A part added this way that the manager doesn't place
        // stays at the very bottom of the frame.
        auto bottom = [&frame](std::string name, float width, float height) {
            return ui::Build(frame, std::move(name)).Anchor({0.5f, 0}).Size(width, height);
        };

        // The pivot is on the bottom edge, so a change of height grows the window upwards while
        // its foot stays put. The parts anchored to the frame's bottom then keep their place
        // relative to it.
        auto window = ui::Build(frame, "PopupWindow")
                          .Anchor({0.5f, 0})
                          .Pivot({0.5f, 0})
                          .Size(900, m.smallPopupSpan.y)
                          .Sliced(ui::SlicedSprite(frame.runtime(), "UI/panel", 32), kPopupPaper);
        m.popupWindow = &window.Get<ui::Image>();
        // Both sizes use the sprite the window already has, so switching between them changes the
        // height but not the picture.
        m.mediumPopupSprite = m.smallPopupSprite = m.popupWindow->sprite;

        auto top = TitleRibbon(frame, "TopBar", 720, 140).Anchor({0.5f, 0});
        m.topBar = &top.element();
        m.title = top.element().Find("Title")->GetComponent<ui::Text>();

        // The outer stars sit at -52 and the middle one at 52, which makes an arc. With a star
        // size of 150 they reach from -127 to 127, inside the panel's 160 either way.
        auto stars = bottom("StarsPanel", 760, 320);
        m.starsPanel = &stars.element();
        m.star1Bg = &StarHolder(stars, "Star1Bg", 150, -240, -52);
        m.star2Bg = &StarHolder(stars, "Star2Bg", 150, 0, 52);
        m.star3Bg = &StarHolder(stars, "Star3Bg", 150, 240, -52);

        auto objectivesTitle = bottom("ObjectivesTitle", 700, 64);
        Localize(Label(objectivesTitle, "Text", 44, kPopupTeal, nullptr, true), kGameScreen,
                 "objectivespopup.title");
        m.objectivesTitle = &objectivesTitle.element();
        auto objectives = bottom("ObjectivesPanel", 760, 210);
        // Same spacing and alignment as ObjectivesRow, set here because this row hangs from the
        // frame's bottom edge. Change both together if the rows are to look alike.
        auto& row = objectives.Add<ui::HorizontalLayoutGroup>().Get<ui::HorizontalLayoutGroup>();
        row.spacing = 36;
        row.childAlignment = ui::TextAnchor::MiddleCenter;
        m.objectivesPanel = &objectives.element();

        // The objective as picture and sentence. The icon covers x = -345 to -195 and the text
        // -180 to 340, so they stay 15 apart within the panel's width of 720.
        auto textObjective = bottom("TextObjectivesPanel", 720, 170);
        m.textObjectivesPanel = &textObjective.element();
        m.textObjectiveIcon = &Picture(textObjective, "TextObjectiveIcon", "", 150, -270, 0).Get<ui::Image>();
        auto objectiveText = Box(textObjective, "TextObjectiveText", 520, 160, 80, 0);
        auto objectiveLabel = Label(objectiveText, "Text", 42, kPopupInk, "popup.body", false);
        TextOf(objectiveLabel).SetWordWrap(true);
        Localize(objectiveLabel, kMainScreen, "levelstartpopup.findall");
        m.textObjectiveText = &TextOf(objectiveLabel);

        // Unlike the parts made with bottom, the preview gets a place here: centred 950 above the
        // frame's foot, covering 740 to 1160.
        auto preview = LevelPreview(frame, 420).Anchor({0.5f, 0}).Pos(0, 950);
        m.previewPanel = &preview.element();
        m.previewBackground = preview.element().Find("PreviewBackground")->GetComponent<ui::Image>();
        m.previewCharacter = preview.element().Find("PreviewCharacter")->GetComponent<ui::Image>();

        // As built, the play holder covers y = -70 to 70 and the video holder -155 to -15, so they
        // overlap: play is centred as if alone. Both holders go to the manager, which has to part
        // them when it shows both.
        auto buttons = bottom("ButtonsPanel", 800, 320);
        m.buttonsPanel = &buttons.element();
        auto play = HolderButton(buttons, "LevelStartPlayButton", kPopupGreen, {0, 0}, {600, 140},
                                 [&m] { m.StartButtonPressed(); });
        Localize(play.label, kMainScreen, "levelstartpopup.play");
        m.startButtonBg = &play.holder.element();
        auto power = HolderButton(
            buttons, "LevelStartPowerupButton", kPopupMustard, {0, -85}, {600, 140},
            [&m] { m.RewardedVideoButtonPressed(); }, kVideoIcon);
        Localize(power.label, kMainScreen, "levelstartpopup.powerup");
        m.powerupButtonBg = &power.holder.element();

        // A copy of the parts with the window as panel, so the close button hangs on the visible
        // window and follows its height. On the clear frame, 1600 high, it would float above a
        // shorter window. Because it is a copy, p itself stays unchanged.
        PopupParts onWindow = p;
        onWindow.panel = &window.element();
        m.closeButton =
            &CloseButton(onWindow, "LevelStartCloseButton", [&m] { m.CloseButtonPressed(); }).element();
    }));
}

engine::Template LevelStartIrregularPopup() {
    const PopupLook look{
        .kind = PopupKind::Irregular, .panelSize = {860, 1000}, .panelColor = Color::Rgb(244, 236, 255)};
    // All of the content comes from StyledLevelStart. Its lowest button ends at y = -420, which
    // leaves 80 to the foot of this 1000 high panel.
    return WithTapSounds(PopupTemplate("LevelStartIrregularPopup", look, [](PopupParts& p) {
        auto& m = p.root->AddComponent<L::LevelStartIrregularPopupManager>();
        StyledLevelStart(p, m, "LevelStartIrregular");
    }));
}

namespace {
// Adds the gift on top and a single objective to the shared pieces. M needs objectiveIcon and
// objectiveText as well. StyledLevelStart has to run before the ribbon is moved, since it is what
// sets m.title.
template <class M>
void ObjectiveLevelStart(PopupParts& p, M& m, const std::string& prefix) {
    PopupTopImage(p, "Icons/gift", {200, 200});
    StyledLevelStart(p, m, prefix);
    // The ribbon sits under the gift on the panel's edge.
    m.title->element().parent()->rect().anchoredPosition.y -= 60;
    // In the same place as the objectives row. The box itself stays active, while its icon and its
    // label each start hidden; showing the single objective means activating both, and activating
    // only the box does nothing.
    auto single = Box(*p.panel, "SingleObjective", 700, 190, 0, 60);
    m.objectiveIcon = &Picture(single, "ObjectiveIcon", "", 150, -260, 0).Active(false).Get<ui::Image>();
    auto text = Box(single, "ObjectiveText", 500, 170, 90, 0);
    auto label = Label(text, "Text", 42, kPopupInk, "popup.body", false).Active(false);
    TextOf(label).SetWordWrap(true);
    Localize(label, kMainScreen, "levelstartpopup.findall");
    m.objectiveText = &TextOf(label);
}
}  // namespace

engine::Template LevelStartObjectivePopup() {
    return WithTapSounds(PopupTemplate(
        "LevelStartObjectivePopup", {.kind = PopupKind::FadeIn, .panelSize = {860, 1080}}, [](PopupParts& p) {
            auto& m = p.root->AddComponent<L::LevelStartObjectivePopupManager>();
            ObjectiveLevelStart(p, m, "LevelStartObjective");
        }));
}

engine::Template LevelStartObjectiveStarsPopup() {
    return WithTapSounds(
        PopupTemplate("LevelStartObjectiveStarsPopup", {.kind = PopupKind::FadeIn, .panelSize = {860, 1280}},
                      [](PopupParts& p) {
                          auto& m = p.root->AddComponent<L::LevelStartObjectiveStarsPopupManager>();
                          ObjectiveLevelStart(p, m, "LevelStartObjectiveStars");
                          // The middle moves down and the preview shrinks to make room for the stars.
                          for (const char* name : {"SingleObjective", "ObjectivesPanel", "LevelPreview"})
                              p.panel->Find(name)->rect().anchoredPosition.y = 20;
                          // At y = 20 the preview now covers -110 to 150, between the play
                          // button's top at -120 and the stars panel's foot at 160. At its old
                          // size of 320 it would reach -140 and 180 and run into both.
                          p.panel->Find("LevelPreview")->rect().SetSize({260, 260});
                          // Builds one hidden panel with a holder for each place given. The
                          // holders are numbered from 1 in each panel, so names like "StarHolder1"
                          // occur in more than one of them; look them up from their panel, not
                          // from the popup's root. The lambda uses p by reference and runs only
                          // while the popup is built.
                          auto starsPanel = [&p](const char* name, std::initializer_list<Vec2> places) {
                              auto panel = Box(*p.panel, name, 700, 240, 0, 280).Active(false);
                              int i = 0;
                              for (Vec2 place : places) {
                                  const std::string holder = "StarHolder" + std::to_string(++i);
                                  StarHolder(panel, holder.c_str(), 140, place.x, place.y);
                              }
                              return Ref<Element>(&panel.element());
                          };
                          // One ready arrangement for each number of stars, all at the same spot,
                          // so only one may be shown at a time. With three, the middle star sits
                          // 80 above the outer two.
                          m.stars1Panel = starsPanel("Stars1Panel", {{0, 0}});
                          m.stars2Panel = starsPanel("Stars2Panel", {{-110, 0}, {110, 0}});
                          m.stars3Panel = starsPanel("Stars3Panel", {{-220, -40}, {0, 40}, {220, -40}});
                      }));
}

// ---- Objectives ----

engine::Template ObjectivesPopup() {
    // The row, the single objective and the "NoObjectives" message all lie at y = -40 and stand
    // for one another, so the manager shows the one that fits. The title is handed over without a
    // localization, whereas the texts of the other two come from their key alone.
    return WithTapSounds(PopupTemplate("ObjectivesPopup", {.panelSize = {860, 620}}, [](PopupParts& p) {
        auto& m = p.root->AddComponent<L::ObjectivesPopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        m.objectivePanelPrefab = LevelStartObjective();
        auto title = PopupTitle(p, "");
        m.title = title.element().Find("Text")->GetComponent<ui::Text>();
        m.objectivesPanel = &ObjectivesRow(*p.panel, "ObjectivesList", 760, 220, 0, -40);
        auto single = Box(*p.panel, "SingleObjective", 760, 220, 0, -40);
        m.singleObjectivePanel = &single.element();
        m.singleObjectiveIcon = &Picture(single, "SingleObjectiveIcon", "", 170, -270, 0).Get<ui::Image>();
        auto text = Box(single, "SingleObjectiveText", 520, 200, 90, 0);
        auto label = Label(text, "Text", 42, kPopupInk, "popup.body", false);
        TextOf(label).SetWordWrap(true);
        Localize(label, kMainScreen, "levelstartpopup.findall");
        auto none = Message(*p.panel, "NoObjectives", 700, 200, 0, -40, 50, kPopupTeal);
        Localize(MessageText(none), kMainScreen, "levelstartpopup.findall");
        m.noObjectivesPanel = &none.element();
    }));
}

// ---- Quit ----

engine::Template QuitPopup() {
    return WithTapSounds(PopupTemplate("QuitPopup", {.panelSize = {860, 820}}, [](PopupParts& p) {
        auto& m = p.root->AddComponent<Vantor::QuitPopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        TitleOf(p, kMainScreen, "quitpopup.title");
        // The attachment goes on the "Text" child, because the box that Message returns carries no
        // text itself.
        Localize(*Message(*p.panel, "QuitMessage", 700, 200, 0, 130, 46).element().Find("Text"), kMainScreen,
                 "quitpopup.message");
        // Continue, exit and close each have a handler of their own, so the manager can tell a
        // closed popup from an answered one. The two buttons are 170 apart and 140 high, leaving a
        // gap of 30.
        auto keep = HolderButton(*p.panel, "QuitContinueButton", kPopupGreen, {0, -90}, {600, 140},
                                 [&m] { m.ContinueButtonPressed(); });
        Localize(keep.label, kMainScreen, "quitpopup.continue");
        auto exit = HolderButton(*p.panel, "QuitExitButton", kPopupCoral, {0, -260}, {600, 140},
                                 [&m] { m.ExitButtonPressed(); });
        Localize(exit.label, kMainScreen, "quitpopup.exit");
        CloseButton(p, "QuitCloseButton", [&m] { m.CloseButtonPressed(); });
    }));
}

// ---- No more lives ----

engine::Template NoMoreLivesPopup() {
    return WithTapSounds(PopupTemplate("NoMoreLivesPopup", {.panelSize = {860, 1040}}, [](PopupParts& p) {
        auto& m = p.root->AddComponent<Vantor::Lives::NoMoreLivesPopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        // Because this changes the panel's height, the parts below are anchored to the top edge;
        // parts placed from the centre would shift whenever an offer is hidden. Its list can only
        // be filled once the two holders exist, near the end.
        auto& fit = p.panel->AddComponent<FitPanelToContent>();
        TitleOf(p, kMainScreen, "nomorelivespopup.title");
        Picture(*p.panel, "NoMoreLivesHeart", kBrokenHeartIcon, 230, 0, 0).Anchor({0.5f, 1}).Pos(0, -300);
        auto message =
            Message(*p.panel, "NoMoreLivesMessage", 700, 70, 0, 0, 44).Anchor({0.5f, 1}).Pos(0, -460);
        Localize(MessageText(message), kMainScreen, "nomorelivespopup.message");
        auto timer = Box(*p.panel, "NoMoreLivesTimer", 420, 120, 0, 0).Anchor({0.5f, 1}).Pos(0, -560);
        m.timerText = &TextOf(Label(timer, "NoMoreLivesTimerText", 96, kPopupCoral, nullptr, true));
        auto video = HolderButton(
            *p.panel, "NoMoreLivesVideoButton", kPopupTeal, {0, 0}, {620, 140},
            [&m] { m.RewardedVideoButtonPressed(); }, kVideoIcon);
        // HolderButton places from the centre, so the holder is hung from the top edge afterwards.
        // Its position must be set after the anchor change, as it is measured from the new anchor.
        video.holder.Anchor({0.5f, 1}).Pos(0, -730);
        Localize(video.label, kMainScreen, "nomorelivespopup.video");
        auto refill = HolderButton(*p.panel, "NoMoreLivesCurrencyButton", kPopupGreen, {0, 0}, {620, 140},
                                   [&m] { m.CurrencyButtonPressed(); });
        refill.holder.Anchor({0.5f, 1}).Pos(0, -900);
        m.currencyButtonBg = &refill.holder.element();
        // "Refill" on the left, the price on the right: the currency's icon and the amount.
        refill.label.Stretch(40, 10, 300, 10);
        Localize(refill.label, kMainScreen, "nomorelivespopup.refill");
        // On a button 620 wide the label covers 40 to 320 from the left and the price 330 to 590,
        // so a long translation shrinks before it reaches the price. The pivot on the right edge
        // makes -30 the distance to the button's end.
        auto price =
            ui::Build(refill.button, "Price").Anchor({1, 0.5f}).Pivot({1, 0.5f}).Size(260, 110).Pos(-30, 0);
        m.currencyImage = &Picture(price, "CurrencyIcon", "", 86, -80, 0).Get<ui::Image>();
        auto amount = Box(price, "CurrencyAmount", 160, 100, 50, 0);
        m.currencyAmountText = &TextOf(Label(amount, "Text", 52, Color::White(), "popup.button", true));
        m.currencyAmountText->alignment = ui::TextAnchor::MiddleLeft;
        // The holders are listed, not the buttons inside them: hiding an offer turns its holder
        // off, while the button's own flag stays on.
        fit.parts = {&video.holder.element(), &refill.holder.element()};
        CloseButton(p, "NoMoreLivesCloseButton", [&m] { m.CloseButtonPressed(); });
    }));
}

// ---- Level failed ----

engine::Template LevelFailedPopup() {
    return WithTapSounds(PopupTemplate("LevelFailedPopup", {.panelSize = {860, 900}}, [](PopupParts& p) {
        auto& m = p.root->AddComponent<L::LevelFailedPopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        // A template, not an open popup: it only describes how to build one, so the manager can
        // open level start from here without knowing this file.
        m.levelStartPopupPrefab = LevelStartPopup();
        // Title, message and button label get no localization here. They go to the manager, which
        // has to fill all three or the popup shows them blank.
        m.titleText = PopupTitle(p, "").element().Find("Text")->GetComponent<ui::Text>();
        Picture(*p.panel, "LevelFailedIcon", kSadFaceIcon, 240, 0, 150);
        m.betterLuckText =
            &MessageText(Message(*p.panel, "LevelFailedMessage", 700, 120, 0, -50, 48, kPopupTeal));
        auto retry = HolderButton(*p.panel, "LevelFailedContinueButton", kPopupGreen, {0, -260}, {600, 140},
                                  [&m] { m.ContinueButtonPressed(); });
        m.retryButtonText = &TextOf(retry.label);
        CloseButton(p, "LevelFailedCloseButton", [&m] { m.CloseButtonPressed(); });
    }));
}

// ---- Revive ----

engine::Template RevivePopup() {
    return WithTapSounds(PopupTemplate("RevivePopup", {.panelSize = {860, 950}}, [](PopupParts& p) {
        auto& m = p.root->AddComponent<L::RevivePopupManager>();
        m.popupManager = Ref<PopupTransition>(p.transition);
        auto& fit = p.panel->AddComponent<FitPanelToContent>();
        // Both sprites are loaded while the popup is built, so the manager can set either on the
        // one icon below, which starts without a picture of its own.
        m.clockSprite = Sprite(*p.panel, kClockIcon);
        m.sadFaceSprite = Sprite(*p.panel, kSadFaceIcon);
        TitleOf(p, kGameScreen, "revivepopup.title");
        m.icon =
            &Picture(*p.panel, "ReviveIcon", "", 240, 0, 0).Anchor({0.5f, 1}).Pos(0, -310).Get<ui::Image>();
        // The seconds left, under the clock.
        auto timer = Box(*p.panel, "ReviveTimer", 300, 100, 0, 0).Anchor({0.5f, 1}).Pos(0, -490);
        m.timerText = &TextOf(Label(timer, "ReviveTimerText", 84, kPopupCoral, nullptr, true));
        // At the same place as the timer, -490, so the two are alternatives: seconds left or this
        // message. The teal colour means no style is applied.
        auto moves =
            Message(*p.panel, "ReviveMessage", 700, 100, 0, 0, 50, kPopupTeal).Anchor({0.5f, 1}).Pos(0, -490);
        m.movesText = &MessageText(moves);
        Localize(*m.movesText.get(), kGameScreen, "revivepopup.message");
        auto video = HolderButton(
            *p.panel, "ReviveVideoButton", kPopupTeal, {0, 0}, {600, 140}, [&m] { m.VideoButtonPressed(); },
            kVideoIcon);
        video.holder.Anchor({0.5f, 1}).Pos(0, -640);
        Localize(video.label, kGameScreen, "revivepopup.video");
        // Each offer's holder is given to the manager so it can be hidden by itself; the panel
        // then closes up through FitPanelToContent.
        m.rewardedVideoButtonBg = &video.holder.element();
        auto pay = HolderButton(*p.panel, "ReviveCurrencyButton", kPopupGreen, {0, 0}, {600, 140},
                                [&m] { m.CurrencyButtonPressed(); });
        pay.holder.Anchor({0.5f, 1}).Pos(0, -810);
        m.currencyButtonBg = &pay.holder.element();
        // The price alone, the currency's icon beside the amount.
        m.currencyIcon = &Picture(pay.button, "CurrencyIcon", "", 90, -70, 0).Get<ui::Image>();
        // The icon is centred 70 left of the middle of a 600 wide button, so it covers 185 to 275,
        // and the label starts at 300. Aligned left, the amount stays beside the icon whether it
        // has one digit or five.
        pay.label.Stretch(300, 10, 40, 10);
        TextOf(pay.label).alignment = ui::TextAnchor::MiddleLeft;
        m.currencyAmountText = &TextOf(pay.label);
        // Timer and message are listed too, so the panel still fits with both offers hidden: they
        // end at 540, which gives a height of 610. With only the video shown it is 710 + 70 = 780,
        // and with the currency button 950.
        fit.parts = {&timer.element(), &moves.element(), &video.holder.element(), &pay.holder.element()};
        m.closePopupButton = &CloseButton(p, "ReviveCloseButton", [&m] { m.CloseButtonPressed(); }).element();
    }));
}

engine::Template RevivePopupCurrency() {
    return WithTapSounds(PopupTemplate(
        "RevivePopupCurrency", {.kind = PopupKind::FadeIn, .panelSize = {860, 980}}, [](PopupParts& p) {
            auto& m = p.root->AddComponent<L::RevivePopupCurrencyManager>();
            m.fadeInManager = Ref<PopupTransition>(p.transition);
            PopupTopImage(p, "Icons/heart", {200, 200});
            // Lower than the title's usual place, to leave room for the heart on the panel's top
            // edge. Nothing is refitted in this popup, so its parts can be placed from the centre.
            TitleOf(p, kGameScreen, "revivepopup.title").Pos(0, -150);
            Localize(*Message(*p.panel, "ReviveCurrencyMessage", 700, 100, 0, 110, 50, kPopupTeal)
                          .element()
                          .Find("Text"),
                     kGameScreen, "revivepopup.message");
            auto pay = HolderButton(*p.panel, "RevivePayButton", kPopupGreen, {0, -60}, {600, 140},
                                    [&m] { m.CurrencyButtonPressed(); });
            m.reviveCurrencyButton = &pay.holder.element();
            m.currencyIcon = &Picture(pay.button, "CurrencyIcon", "", 90, -70, 0).Get<ui::Image>();
            pay.label.Stretch(300, 10, 40, 10);
            TextOf(pay.label).alignment = ui::TextAnchor::MiddleLeft;
            m.currencyText = &TextOf(pay.label);
            auto video = HolderButton(
                *p.panel, "ReviveCurrencyVideoButton", kPopupTeal, {0, -230}, {600, 140},
                [&m] { m.RewardedVideoButtonPressed(); }, kVideoIcon);
            Localize(video.label, kGameScreen, "revivepopup.video");
            // Used without the check StyledLevelStart makes, because this template asks for
            // PopupKind::FadeIn itself. Changing the kind above would call for that check here.
            p.fadeInManager->buttons.push_back(&pay.holder.element());
            p.fadeInManager->buttons.push_back(&video.holder.element());
            if (video.icon) p.fadeInManager->buttonIcons.push_back(video.icon);
            CloseButton(p, "ReviveCurrencyCloseButton", [&m] { m.CloseButtonPressed(); });
        }));
}

// ---- Quit level ----

namespace {
// Builds everything except the answer. The manager added here still needs Init with a callback
// that takes true for leaving; LevelPausePopup does that itself, and for QuitLevelPopup it is up
// to whoever opens it.
void BuildQuitLevelPopup(PopupParts& p) {
    auto& m = p.root->AddComponent<L::QuitLevelPopupManager>();
    m.popupManager = Ref<PopupTransition>(p.transition);
    // The two faces of a switch. Both are sliced at 47 like the buttons built below, so swapping
    // them keeps the same rounded ends.
    m.activeButtonSprite = ui::SlicedSprite(p.panel->runtime(), "UI/pill_green", 47);
    m.inactiveButtonSprite = ui::SlicedSprite(p.panel->runtime(), "UI/Popups/pill_off", 47);
    m.musicOnIconSprite = Sprite(*p.panel, kMusicOnIcon);
    m.musicOffIconSprite = Sprite(*p.panel, kMusicOffIcon);
    m.sfxOnIconSprite = Sprite(*p.panel, kSoundOnIcon);
    m.sfxOffIconSprite = Sprite(*p.panel, kSoundOffIcon);
    TitleOf(p, kGameScreen, "pausepopup.title");

    // Shares its place with the music and sound switches that follow, both centred at y = 170. The
    // manager holds both and shows one or the other.
    auto message = Message(*p.panel, "QuitLevelMessage", 700, 220, 0, 170, 48);
    Localize(MessageText(message), kGameScreen, "pausepopup.message");
    m.messageText = &MessageText(message);

    auto switches = Box(*p.panel, "MusicSfxButtonsPanel", 760, 240, 0, 170);
    m.musicSfxButtonsPanel = &switches.element();
    // Makes one switch with an icon above its label and returns only the label. The icon has no
    // sprite yet and the face starts as the active one, so the manager has to set both to the real
    // state. At x = -175 and 175 with a width of 330, the two switches are 20 apart.
    auto toggle = [&switches](const char* name, float x, std::function<void()> onClick) {
        auto button = Box(switches, name, 330, 200, x, 0)
                          .Sliced(ui::SlicedSprite(switches.element().runtime(), "UI/pill_green", 47))
                          .Button(std::move(onClick));
        Picture(button, "Icon", "", 96, 0, 32);
        auto label = Box(button, "Label", 300, 64, 0, -56);
        return &TextOf(Label(label, "Text", 38, Color::White(), "popup.button", true));
    };
    m.musicText = toggle("QuitLevelMusicButton", -175, [&m] { m.MusicButtonPressed(); });
    // Found by name because toggle returns only the text. The name must be the one passed just
    // above.
    m.musicButton = switches.element().Find("QuitLevelMusicButton");
    m.sfxText = toggle("QuitLevelSfxButton", 175, [&m] { m.SfxButtonPressed(); });
    m.sfxButton = switches.element().Find("QuitLevelSfxButton");

    auto resume = HolderButton(*p.panel, "QuitLevelContinueButton", kPopupGreen, {0, -90}, {600, 140},
                               [&m] { m.ContinueButtonPressed(); });
    Localize(resume.label, kGameScreen, "pausepopup.continue");
    auto exit = HolderButton(*p.panel, "QuitLevelExitButton", kPopupCoral, {0, -260}, {600, 140},
                             [&m] { m.ExitButtonPressed(); });
    Localize(exit.label, kGameScreen, "pausepopup.exit");
    // The life the level costs: a heart and "-1" at the button's right end.
    exit.label.Stretch(36, 10, 170, 10);
    // The heart is centred 120 from the button's right end and 86 wide, so it reaches 163 in, just
    // short of the 170 the label leaves free. It goes to the manager together with the "-1", so
    // both can be hidden when leaving costs no life.
    m.exitButtonHeartImage =
        &Picture(exit.button, "ExitHeart", "Icons/heart", 86, 0, 0).Anchor({1, 0.5f}).Pos(-120, 0).element();
    auto life = Box(exit.button, "ExitLife", 80, 90, 0, 0).Anchor({1, 0.5f}).Pos(-50, 0);
    m.exitButtonLifeText = &TextOf(Label(life, "Text", 46, Color::White(), "popup.button", true));
    m.exitButtonLifeText->SetText("-1");
    CloseButton(p, "QuitLevelCloseButton", [&m] { m.CloseButtonPressed(); });
}
}  // namespace

// Leaves the answer open: the opener must call Init on the manager, as the preview below does.
engine::Template QuitLevelPopup() {
    return WithTapSounds(PopupTemplate("QuitLevelPopup", {.panelSize = {860, 940}}, BuildQuitLevelPopup));
}

engine::Template LevelPausePopup() {
    // The screen's quit popup (its quitGamePopup), hence the name.
    return WithTapSounds(PopupTemplate("QuitGamePopup", {.panelSize = {860, 940}}, [](PopupParts& p) {
        // Has to come first, since it adds the manager that the next line looks up without a
        // check.
        BuildQuitLevelPopup(p);
        p.root->GetComponent<L::QuitLevelPopupManager>()->Init([](bool leave) {
            // Looked up when the player answers, not when the popup is built, so it is the level
            // flow of that moment. If there is none, or the answer is to stay, nothing more
            // happens here.
            auto* levels = L::LevelActionsManager::instance;
            if (leave && levels) levels->LeaveLevelFromPause();
        });
    }));
}

// Call this before the level flow opens any of these popups. The pause slot takes QuitLevelPopup,
// whose answer the flow sets itself, rather than LevelPausePopup, which comes with its answer
// already wired.
void UseLevelPopups(L::LevelActionsManager& levels) {
    levels.levelFailedPopupPrefab = LevelFailedPopup();
    levels.revivePopupPrefab = RevivePopup();
    levels.pausePopupPrefab = QuitLevelPopup();
    levels.objectivesPopupPrefab = ObjectivesPopup();
}

// ---- The preview ----

namespace {

// Says on screen what the last popup answered, so scripts can check the callbacks.
class PopupsPreviewStatus : public engine::Component {
  public:
    Ref<ui::Text> label;
    void Show(const std::string& text) {
        if (label) label->SetText(text);
        engine::LogInfo("Popups preview: " + text);
    }
};

// Never below 1, so the popups get a usable level even without a level manager: no manager or
// level 0 gives 1, level 7 gives 7.
int32_t PreviewLevel() {
    const auto* levels = L::LevelActionsManager::instance;
    return levels ? std::max(1, levels->getCurrLevel()) : 1;
}

// Draws from back to front in the order things are made: background, title, status line, buttons
// and finally the layer for popups. Anything added after that layer would cover the open popups.
void BuildPopupsPreview(engine::Runtime& rt, engine::Scene& scene) {
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kPopupPaper;
    Element& root = scene.CreateRoot("PopupsPreviewCanvas");
    root.rect().Stretch();
    root.AddComponent<ui::Canvas>();
    ui::Build(root, "Background").Stretch().Image("", kPopupPaper).Raycast(false);
    ui::Build(root, "Title")
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(-120, 120)
        .Pos(0, -120)
        .Text("Level popups", 72, kPopupInk)
        .Add<Vantor::Fonts::FontAttachment>("screen.title");
    auto& status = root.AddComponent<PopupsPreviewStatus>();
    status.label = &ui::Build(root, "PreviewStatusText")
                        .Anchors({0, 0}, {1, 0})
                        .Pivot({0.5f, 0})
                        .Size(-120, 90)
                        .Pos(0, 120)
                        .Text("Tap a button to open a popup", 36, kPopupInk)
                        .Get<ui::Text>();
    Element& buttons = ui::Build(root, "PreviewButtons").Stretch(0, 240, 0, 260);
    // Popups open on the layer made last, over everything else on the canvas.
    auto layerRef = std::make_shared<Ref<Element>>();
    // The callbacks handed to popups carry this reference by copy and test it on each use, rather
    // than capturing the local status reference.
    const Ref<PopupsPreviewStatus> keep(&status);
    auto say = [keep](std::string text) {
        if (keep) keep->Show(text);
    };

    // The name is the button's element name, for scripts to find; the label is what the player
    // reads. open gets the popup layer, and an entry that opens nothing may ignore it.
    struct Entry {
        const char* name;
        const char* label;
        std::function<void(Element& layer)> open;
    };
    // Some entries open their template directly and then call Init or set an action on its
    // manager; others go through LevelActionsManager, select the level first and do nothing if
    // there is no such manager. The latter show the templates that manager was given, so they test
    // the level flow as well as the popup.
    const std::vector<Entry> entries = {
        {"PreviewLevelStartPopup", "Level start",
         [](Element& layer) {
             OpenPopup(LevelStartPopup(), layer)
                 .GetComponent<L::LevelStartPopupManager>()
                 ->Init(PreviewLevel());
         }},
        {"PreviewObjectivesPopup", "Objectives",
         [say](Element& layer) {
             if (auto* levels = L::LevelActionsManager::instance) {
                 levels->SetSelectedLevel(PreviewLevel());
                 levels->showObjectivesPopup([say] { say("Objectives closed"); }, &layer, "Default", 20);
             }
         }},
        {"PreviewQuitPopup", "Quit game",
         [say](Element& layer) {
             OpenPopup(QuitPopup(), layer).GetComponent<Vantor::QuitPopupManager>()->SetContinueAction([say] {
                 say("Quit popup: continue");
             });
         }},
        {"PreviewNoMoreLivesPopup", "No more lives",
         [](Element& layer) {
             OpenPopup(NoMoreLivesPopup(), layer)
                 .GetComponent<Vantor::Lives::NoMoreLivesPopupManager>()
                 ->Init();
         }},
        {"PreviewLevelFailedPopup", "Level failed",
         [](Element& layer) {
             if (auto* levels = L::LevelActionsManager::instance) {
                 levels->SetSelectedLevel(PreviewLevel());
                 levels->LevelFailed(0, 0, &layer, "Default", 20);
             }
         }},
        {"PreviewRevivePopup", "Revive",
         [say](Element& layer) {
             if (auto* levels = L::LevelActionsManager::instance) {
                 levels->SetSelectedLevel(PreviewLevel());
                 levels->Revive(
                     [say](bool revived) { say(std::string("Revive: ") + (revived ? "true" : "false")); }, 0,
                     0, &layer, "Default", 20);
             }
         }},
        {"PreviewReviveCurrencyPopup", "Revive for coins",
         [say](Element& layer) {
             OpenPopup(RevivePopupCurrency(), layer)
                 .GetComponent<L::RevivePopupCurrencyManager>()
                 ->SetReviveAction([say](bool revived) {
                     say(std::string("Revive for coins: ") + (revived ? "true" : "false"));
                 });
         }},
        {"PreviewQuitLevelPopup", "Quit level",
         [say](Element& layer) {
             // Answered here rather than by the level flow, so leaving keeps the preview.
             auto* manager = OpenPopup(QuitLevelPopup(), layer).GetComponent<L::QuitLevelPopupManager>();
             manager->Init(
                 [say](bool leave) { say(std::string("Quit level: ") + (leave ? "true" : "false")); });
         }},
        {"PreviewLoseLifeButton", "Lose a life",
         [say](Element&) {
             if (auto* lives = Vantor::Lives::LivesActionManager::instance) {
                 lives->LifeLost();
                 say("Lives: " + std::to_string(lives->GetLives()));
             }
         }},
        {"PreviewLevelStartIrregularPopup", "Level start, Irregular",
         [](Element& layer) {
             // The three styled popups need the rewarded video id passed to Init next to the
             // level, unlike LevelStartPopup, whose Init gets the level alone.
             OpenPopup(LevelStartIrregularPopup(), layer)
                 .GetComponent<L::LevelStartIrregularPopupManager>()
                 ->Init(PreviewLevel(), L::ReadLevelStartPopupParams().rewardedVideoId);
         }},
        {"PreviewLevelStartObjectivePopup", "Level start, objectives",
         [](Element& layer) {
             OpenPopup(LevelStartObjectivePopup(), layer)
                 .GetComponent<L::LevelStartObjectivePopupManager>()
                 ->Init(PreviewLevel(), L::ReadLevelStartPopupParams().rewardedVideoId);
         }},
        {"PreviewLevelStartObjectiveStarsPopup", "Level start, objectives and stars",
         [](Element& layer) {
             OpenPopup(LevelStartObjectiveStarsPopup(), layer)
                 .GetComponent<L::LevelStartObjectiveStarsPopupManager>()
                 ->Init(PreviewLevel(), L::ReadLevelStartPopupParams().rewardedVideoId);
         }},
    };
    const auto pill = ui::SlicedSprite(rt, "UI/pill", 47);
    const Color colors[] = {kPopupGreen, kPopupTeal, kPopupMustard, kPopupCoral};
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // Centres are 125 apart and buttons 108 high, leaving 17 between them. The third entry, i
        // = 2, lands at -60 - 250 = -310. The list doesn't scroll, so each new entry reaches
        // further down the screen.
        const float y = -60.f - 125.f * static_cast<float>(i);
        // The handler keeps its own copy of open, because entries is gone once the scene is built.
        // It shares layerRef instead of taking the layer, which is made only after the buttons;
        // the reference is read at the tap. Colours repeat after four buttons.
        auto button = ui::Build(buttons, entry.name)
                          .Anchor({0.5f, 1})
                          .Size(760, 108)
                          .Pos(0, y)
                          .Sliced(pill, colors[i % 4])
                          .Button([layerRef, open = entry.open] {
                              if (*layerRef) open(**layerRef);
                          });
        ui::Build(button, "Label")
            .Stretch(30, 8, 30, 8)
            .Text(entry.label, 42, Color::White())
            .Add<Vantor::Fonts::FontAttachment>("button.label");
    }
    // After the buttons exist and before the popup layer is added. The popups don't depend on it,
    // as each template gets its sounds from WithTapSounds.
    AddTapSounds(root);
    *layerRef = &ui::Build(root, "PopupLayer").Stretch().element();
}

}  // namespace

// Only registers the scene; it is built when the runtime creates it. The runtime is captured by
// reference and so must outlive the registration.
void RegisterPopupsPreview(engine::Runtime& runtime) {
    runtime.RegisterScene("PopupsPreview",
                          [&runtime](engine::Scene& scene) { BuildPopupsPreview(runtime, scene); });
}

}  // namespace scenes
