// The main scene, "MenuScreen": the level map (the home panel) with its status tabs and event
// panels, the shop, events, more and settings panels, and the navigation bar that switches them.
#include "scenes/menu_screen.h"

#include <cmath>
#include <string>

#include "platform/render/render_system.h"
#include "platform/scene2d/particle_burst.h"
#include "platform/ui/build.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/fonts/font_attachment.h"
#include "presentation/language/language_attachment.h"
#include "presentation/ui_effects/ui_effects.h"
#include "puzzle/hud_manager.h"
#include "scenes/audio_sources.h"
#include "scenes/level_popups.h"
#include "scenes/palette.h"
#include "scenes/rate_us_popup.h"
#include "scenes/settings_panel.h"
#include "screens/level_map/home_screen_manager.h"
#include "screens/level_map/level_screen_manager.h"
#include "screens/level_map/road_layout.h"
#include "screens/navigation/bottom_hud_manager.h"
#include "screens/navigation/currency_panel_manager.h"
#include "screens/navigation/lives_panel_manager.h"
#include "screens/navigation/stretchable_panel_manager.h"
#include "screens/popups/popup_template.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
using engine::Vec2;
namespace ui = engine::ui;
namespace M = Vantor::LevelMap;
namespace N = Vantor::Navigation;
namespace FX = Vantor::UIEffects;

// Localize pairs each key it is given with this one language file, so the key of a new label on
// this screen belongs there.
constexpr const char* kTexts = "main_screen";
constexpr Color kMeadow = Color::Rgb(153, 206, 130);
constexpr Color kTabInk = Color::White();
// Each half-stretch of road runs this far past the halfway point, so the two square ends meet
// without a seam.
constexpr float kRoadOverlap = 4;
constexpr float kRoadHeight = 80;  // the road picture's height; the road itself is 54 of it
// Besides sizing the bar, this height enters the road's resting position and the debug button's
// offset, so changing it moves all three.
constexpr float kNavBarHeight = 200;
constexpr float kTabsHeight = 170;  // the status tabs and their margin, under the top edge

// Names are relative to UI/Menu. Pictures kept elsewhere, such as those under Icons or UI/Game,
// are loaded through the canvas system directly.
engine::SpritePtr Picture(engine::Runtime& rt, const std::string& name) {
    return ui::CanvasSystem::Of(rt).LoadSprite("UI/Menu/" + name);
}

// Callers create their Text empty and leave the words to the attachment, so a string set on the
// label by hand has no place here.
void Localize(Element& e, const char* code) {
    auto& attachment = e.AddComponent<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = kTexts;
    attachment.languageKey = code;
}

// Makes bold text on a single line that lets touches through to the button beneath. Since wrapping
// is off, callers whose translated text may be too long turn on auto size themselves.
ui::Builder Label(ui::Builder parent, std::string name, int size, Color color,
                  ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    auto label = parent.Child(std::move(name)).Text("", size, color, alignment).Raycast(false);
    label.Get<ui::Text>().SetBold(true);
    label.Get<ui::Text>().SetWordWrap(false);
    return label;
}

// ---- The road ----

// A half-stretch of road from a button (`from`) to the halfway point (`to`).
engine::Ref<ui::Image> RoadStretch(engine::Runtime& rt, Element& road, const std::string& name, Vec2 from,
                                   Vec2 to) {
    // The pivot is the middle of the picture's left end, so the stretch turns around `from` and
    // the whole overlap falls at the far end. From (0, 0) to (30, 40) the distance is 50, the
    // length 54 and the rotation about 53 degrees.
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y) + kRoadOverlap;
    auto stretch = ui::Build(road, name)
                       .Anchor({0.5f, 0})
                       .Pivot({0, 0.5f})
                       .Pos(from.x, from.y)
                       .Size(length, kRoadHeight)
                       .Rotation(std::atan2(d.y, d.x) * 180 / 3.14159265f)
                       .Image(Picture(rt, "road"))
                       .Raycast(false);
    return engine::Ref<ui::Image>(&stretch.Get<ui::Image>());
}

// One level button: three faces, the number, star slots and a crown. The number label goes on
// the face shown.
M::LevelButtonManager& LevelButton(engine::Runtime& rt, Element& buttons, int index) {
    // The index counts from 0 and must be below kButtonsPerPanel, while the element's name counts
    // from 1: index 0 makes "LevelButton 1".
    const Vec2 at = M::kButtonPositions[static_cast<size_t>(index)];
    // The root's picture is fully transparent and serves as the 200 by 200 touch area. The faces,
    // number, stars and crown all have raycasts switched off, so none of them takes a press from
    // it.
    auto root = ui::Build(buttons, "LevelButton " + std::to_string(index + 1))
                    .Anchor({0.5f, 0})
                    .Pos(at.x, at.y)
                    .Size(200, 200)
                    .Image("", Color{1, 1, 1, 0});
    auto& manager = root.Add<M::LevelButtonManager>().Get<M::LevelButtonManager>();
    root.Button([&manager] { manager.LevelButtonPressed(); });
    manager.button = &root.Get<ui::Button>();

    auto current =
        root.Child("CurrentFace").Size(240, 240).Image(Picture(rt, "level_current")).Raycast(false);
    // The highlight's glow is the face's first child.
    current.Child("Glow")
        .Size(320, 320)
        .Image(Picture(rt, "level_current_glow"), Color{1, 0.93f, 0.6f, 0})
        .Raycast(false);
    // The glow starts with alpha 0, so nothing of it is seen until its colour is changed.
    current.Add<M::LevelButtonAnimation>();
    auto done = root.Child("DoneFace").Size(200, 200).Image(Picture(rt, "level_done")).Raycast(false);
    auto locked = root.Child("LockedFace").Size(200, 200).Image(Picture(rt, "level_locked")).Raycast(false);
    // All three faces are left active on the same centre. Picking the one to show is the manager's
    // part, which is why it gets a pointer to each.
    manager.currentLevelImage = &current.element();
    manager.unlockedLevelImage = &done.element();
    manager.lockedLevelImage = &locked.element();

    // The faces' discs sit 8 units above their pictures' centres.
    auto number = done.Child("Number").Stretch(0, 16, 0, 0).Text("", 56, Color::White()).Raycast(false);
    // The label's 16-unit bottom margin raises its centre by half of that, the 8 units by which
    // the discs are off centre.
    number.Get<ui::Text>().SetBold(true);
    number.Get<ui::Text>().SetWordWrap(false);
    manager.levelNumberText = &number.Get<ui::Text>();

    const auto starSprite = ui::CanvasSystem::Of(rt).LoadSprite("Icons/star_locked");
    const auto starFilled = ui::CanvasSystem::Of(rt).LoadSprite("Icons/star_unlocked");
    // Pointers to the manager's three separate fields let one loop fill them: pass 0 sets star1Bg,
    // pass 2 sets star3Bg.
    engine::Ref<Element>* slots[] = {&manager.star1Bg, &manager.star2Bg, &manager.star3Bg};
    // The slots start hidden and get no position here, so they lie on top of one another at the
    // button's centre until they are placed.
    for (int s = 0; s < 3; ++s) {
        auto slot = root.Child("Star" + std::to_string(s + 1))
                        .Size(64, 64)
                        .Image(starSprite)
                        .Raycast(false)
                        .Active(false);
        // The filled star is a child covering the empty one, and it is active from the start.
        // Showing a slot therefore shows a filled star unless this child is switched off as well.
        slot.Child("Filled").Stretch().Image(starFilled).Raycast(false);
        *slots[s] = &slot.element();
    }
    auto crown =
        root.Child("Crown").Size(96, 77).Pos(0, 104).Image(Picture(rt, "crown")).Raycast(false).Active(false);
    manager.crown = &crown.element();
    return manager;
}

// The way into the champions mode, beside the last level once every level is done.
Element& ChampionsEntry(engine::Runtime& rt, Element& panel) {
    // The entry starts hidden and is given only an anchor, no place beside the road.
    // BuildRoadPanel hands it to the panel's manager.
    auto entry = ui::Build(panel, "ChampionsEntry").Anchor({0.5f, 0}).Size(260, 330).Active(false);
    auto cup = entry.Child("ChampionsButton")
                   .Anchor({0.5f, 1})
                   .Pivot({0.5f, 1})
                   .Size(260, 260)
                   .Image(Picture(rt, "champions_entry"));
    cup.Button([] {
        // The map is looked up at the moment of the press because BuildRoadPanel, which makes this
        // entry, is not given one. Where no LevelScreenManager exists the press does nothing.
        if (auto* map = M::LevelScreenManager::instance) map->ChampionsEntryPressed();
    });
    // The bounce sits on the cup, so the badge, a child of the cup, goes along with it. The label
    // pill hangs on the entry instead and keeps still.
    auto& bounce = cup.Add<FX::BounceAnimation>().Get<FX::BounceAnimation>();
    bounce.bounceHeight = 24;
    bounce.bounceTime = 0.9f;
    auto badge = cup.Child("Badge")
                     .Anchor({1, 1})
                     .Size(72, 72)
                     .Pos(-40, -36)
                     .Image(Picture(rt, "badge_star"))
                     .Raycast(false);
    badge.Add<FX::BlinkEffect>();

    auto pill = entry.Child("Label")
                    .Anchor({0.5f, 0})
                    .Pivot({0.5f, 0})
                    .Size(300, 92)
                    .Pos(0, 0)
                    .Sliced(ui::SlicedSprite(rt, "UI/pill", 47), Color::Rgb(232, 103, 74))
                    .Raycast(false);
    // The mask hides the shine outside the pill. The pill reaches 150 units to each side of its
    // centre, while the 70-wide streak rests at -260, covering -295 to -225, and ends at 260, so
    // without the mask it would be seen beside the pill.
    pill.Add<ui::RectMask>();
    auto text = Label(pill, "Text", 44, Color::White());
    text.Stretch(20, 8, 20, 0);
    text.Get<ui::Text>().SetAutoSize(true, 20, 44);
    Localize(text.element(), "championsintro.title");
    auto streak =
        pill.Child("Shine").Size(70, 110).Pos(-260, 0).Image(Picture(rt, "shine_streak")).Raycast(false);
    auto& shine = streak.Add<FX::ButtonShineAnimation>().Get<FX::ButtonShineAnimation>();
    shine.initPos = {-260, 0};
    shine.endPos = {260, 0};
    shine.animDuration = 0.7f;
    shine.animLoopDelay = 2.2f;
    return entry.element();
}

// ---- Tabs and event panels ----

// A status tab: the background (which takes the hit of a prize) holds the icon and counter.
struct Tab {
    // Plain pointers into the scene tree, which keeps the elements. LivesTab and CoinTab use them
    // while they attach their own parts, then return the root.
    Element* root;
    Element* bg;
    Element* icon;
};

// Each tab is created at the same spot, so the three tabs of the menu lie on top of one another
// until they are moved. The map receives their roots for that reason among others, and nothing in
// this function spaces them.
Tab StatusTab(engine::Runtime& rt, Element& home, const std::string& name) {
    auto root = ui::Build(home, name).Anchor({0, 1}).Pivot({0, 1}).Size(251, 96).Pos(72, -40);
    auto bg = root.Child("Bg").Size(251, 96).Sliced(ui::SlicedSprite(rt, "UI/Menu/tab", 48)).Raycast(false);
    // The Image is added here, before its picture is known, because both callers fetch it:
    // LivesTab gives it the heart, and CoinTab passes it to the currency panel.
    auto icon = bg.Child("Icon").Anchor({0, 0.5f}).Size(116, 116).Pos(16, 4).Image("").Raycast(false);
    return {&root.element(), &bg.element(), &icon.element()};
}

Element& LivesTab(engine::Runtime& rt, Element& home) {
    Tab tab = StatusTab(rt, home, "LivesTab");
    auto& lives = tab.root->AddComponent<N::LivesPanelManager>();
    // This wraps the icon that StatusTab has already made, so the calls below add to that element.
    ui::Builder icon(*tab.icon);
    icon.Get<ui::Image>().SetSprite(ui::CanvasSystem::Of(rt).LoadSprite("Icons/heart"));
    // The heartbeat is on the icon, and the number and the unlimited sign are the icon's children,
    // so they pulse together with the heart.
    auto& heartbeat = icon.Add<FX::HeartbeatAnimation>().Get<FX::HeartbeatAnimation>();
    heartbeat.bounceScale = 1.12f;
    heartbeat.bounceTime = 0.45f;
    auto count = Label(icon, "LivesText", 46, Color::White());
    count.Stretch(0, 12, 0, 0);
    lives.livesText = &count.Get<ui::Text>();
    // The unlimited sign takes the same place as the lives number. It starts hidden, and showing
    // both at once would draw one over the other.
    auto unlimited = icon.Child("UnlimitedLives")
                         .Size(80, 80)
                         .Pos(0, 4)
                         .Image(Picture(rt, "unlimited"))
                         .Raycast(false)
                         .Active(false);
    lives.unlimitedLivesImage = &unlimited.element();
    auto counter = Label(ui::Builder(*tab.bg), "LivesCounter", 38, kTabInk);
    // The 118 units on the left keep the text clear of the icon. With 18 on the right, 251 - 118 -
    // 18 = 115 units remain, which is why the counter may shrink from 38 down to 20.
    counter.Stretch(118, 8, 18, 8);
    counter.Get<ui::Text>().SetAutoSize(true, 20, 38);
    lives.livesCounter = &counter.Get<ui::Text>();
    return *tab.root;
}

Element& CoinTab(engine::Runtime& rt, Element& home, const std::string& name) {
    Tab tab = StatusTab(rt, home, name);
    // Nothing here says which currency the tab shows. The panel manager only receives the images
    // and texts it has to fill, so the same code serves both coin tabs.
    auto& panel = tab.root->AddComponent<N::CurrencyPanelManager>();
    panel.panelBg = tab.bg->GetComponent<ui::Image>();
    panel.currencyImage = tab.icon->GetComponent<ui::Image>();
    auto counter = Label(ui::Builder(*tab.bg), "Counter", 44, kTabInk);
    counter.Stretch(118, 8, 18, 8);
    counter.Get<ui::Text>().SetAutoSize(true, 20, 44);
    panel.currencyCounter = &counter.Get<ui::Text>();
    // The prize text hangs on the root and not on Bg, so whatever moves or scales the background
    // when a prize hits it leaves this text alone.
    auto prize =
        Label(ui::Builder(*tab.root), "PrizeText", 48, Color::Rgb(255, 217, 138)).Size(251, 96).Active(false);
    panel.prizeText = &prize.Get<ui::Text>();
    return *tab.root;
}

// An event feature's card, shown while its feature is available.
Element& EventCard(engine::Runtime& rt, Element& column, const std::string& name, const char* text,
                   const char* icon, std::function<void()> onPress) {
    auto card =
        ui::Build(column, name).Size(170, 190).Sliced(ui::SlicedSprite(rt, "UI/panel", 32)).Active(false);
    card.Button(std::move(onPress));
    // The column's layout group works from these preferred sizes, so they repeat the card's own
    // 170 by 190. Change both together.
    auto& layout = card.Add<ui::LayoutElement>().Get<ui::LayoutElement>();
    layout.preferredWidth = 170;
    layout.preferredHeight = 190;
    card.Child("Icon")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Size(112, 112)
        .Pos(0, -10)
        .Image(ui::CanvasSystem::Of(rt).LoadSprite(icon))
        .Raycast(false);
    auto label = Label(card, "Label", 28, kInk);
    // With anchors at both sides, the width is relative to the card: 170 - 16 = 154 units, 8 free
    // on each side.
    label.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(-16, 56).Pos(0, 10);
    label.Get<ui::Text>().SetAutoSize(true, 14, 28);
    // `text` is a language key such as "eventcard.dailyreward", not the words to show.
    Localize(label.element(), text);
    return card.element();
}

// One flag mirrors everything: the left column has anchor and pivot x at 0 and a 24-unit inset,
// the right one has them at 1 and an inset of -24. The drop of 170 matches kTabsHeight, so the
// cards begin under the status tabs; keep the two in step.
Element& EventColumn(Element& home, const std::string& name, bool left) {
    auto column = ui::Build(home, name)
                      .Anchor({left ? 0.f : 1.f, 1})
                      .Pivot({left ? 0.f : 1.f, 1})
                      .Size(170, 640)
                      .Pos(left ? 24.f : -24.f, -170);
    auto& group = column.Add<ui::VerticalLayoutGroup>().Get<ui::VerticalLayoutGroup>();
    // Three cards would take 3 * 190 + 2 * 20 = 610 of the column's 640 units, so a fourth would
    // run past its end.
    group.spacing = 20;
    group.childAlignment = ui::TextAnchor::UpperCenter;
    return column.element();
}

// ---- Panels of features still to come ----

void ComingSoonPanel(engine::Runtime& rt, Element& panel, const char* title, const char* message,
                     const std::string& picture) {
    // The shop, events and more panels share this layout and differ only in the arguments. `title`
    // and `message` are language keys, and `picture` is a name under UI/Menu.
    ui::Builder root(panel);
    root.Child("Background").Stretch().Image("", kPaper);
    auto heading = root.Child("Title")
                       .Anchors({0, 1}, {1, 1})
                       .Pivot({0.5f, 1})
                       .Size(-120, 130)
                       .Pos(0, -110)
                       .Text("", 72, kPopupInk)
                       .Raycast(false);
    heading.Get<ui::Text>().SetBold(true);
    heading.Add<Vantor::Fonts::FontAttachment>("screen.title");
    Localize(heading.element(), title);

    auto card = root.Child("Card")
                    .Size(880, 900)
                    .Pos(0, 40)
                    .Sliced(ui::SlicedSprite(rt, "UI/panel", 32))
                    .Raycast(false);
    // The initial width and height repeat the card's 880 by 900, so the stretching starts from the
    // size the card really has. Change them together.
    auto& stretch = card.Add<N::StretchablePanel>().Get<N::StretchablePanel>();
    stretch.stretchType = N::StretchType::Vertical;
    stretch.initialWidth = 880;
    stretch.initialHeight = 900;
    stretch.stretchPercent = 0.35f;
    auto& manager = root.Add<N::StretchablePanelManager>().Get<N::StretchablePanelManager>();
    // The manager sits on the panel's root and the stretchable part on the card, so the card is
    // entered in the list by hand.
    manager.stretchablePanels.emplace_back(&stretch);
    // On short screens (tablets) the card would crowd the title and the bar.
    root.Add<N::EditorScreenRatioResizer>().Get<N::EditorScreenRatioResizer>().background = &card.element();

    auto art = card.Child("Picture")
                   .Anchor({0.5f, 0.5f})
                   .Size(300, 300)
                   .Pos(0, 170)
                   .Image(Picture(rt, picture))
                   .Raycast(false);
    auto& shake = art.Add<FX::ShakeAnimation>().Get<FX::ShakeAnimation>();
    shake.shakeAngle = 6;
    shake.shakeTime = 0.5f;
    auto soon = card.Child("Soon")
                    .Size(480, 84)
                    .Pos(0, -60)
                    .Sliced(ui::SlicedSprite(rt, "UI/pill", 47), kPopupMustard)
                    .Raycast(false);
    auto soonText = Label(soon, "Text", 40, kPopupInk);
    soonText.Stretch(24, 6, 24, 0);
    // The side margins leave 480 - 48 = 432 units for a translated word, so a long one shrinks
    // from 40 towards 20 instead of leaving the pill.
    soonText.Get<ui::Text>().SetAutoSize(true, 20, 40);
    Localize(soonText.element(), "comingsoon.title");
    auto body = card.Child("Message")
                    .Anchors({0, 0}, {1, 0})
                    .Pivot({0.5f, 0})
                    .Size(-120, 260)
                    .Pos(0, 60)
                    .Text("", 42, kPopupInk)
                    .Raycast(false);
    body.Add<Vantor::Fonts::FontAttachment>("popup.body");
    Localize(body.element(), message);
}

// ---- The navigation bar ----

engine::Template NavButton(engine::Runtime& rt, const char* name, const char* icon, const char* text) {
    // This returns a recipe: the lambda runs each time a button is made from the template, not
    // now. The icon name is copied into a string, but `text` stays a bare pointer, so it must
    // outlive the template; the callers pass literals.
    return {name, [&rt, icon = std::string(icon), text](Element& root) {
                auto button = ui::Builder(root).Size(200, 180).Image("", Color{1, 1, 1, 0});
                // Each button wants 200 units, may be squeezed to 150, and takes an equal share of
                // spare width through its flexible width of 1. The separators have 0 there and
                // stay 8 wide.
                auto& layout = button.Add<ui::LayoutElement>().Get<ui::LayoutElement>();
                layout.minWidth = 150;
                layout.preferredWidth = 200;
                layout.flexibleWidth = 1;
                layout.preferredHeight = 180;
                auto& manager = button.Add<N::BottomHUDButtonManager>().Get<N::BottomHUDButtonManager>();
                // The selected picture's name is derived from the icon's: "nav_home" gives
                // "nav_home_selected". A new button therefore needs both pictures.
                manager.selectedButtonSprite = Picture(rt, icon + "_selected");
                // Child 0 the icon, child 1 the label.
                button.Child("Icon")
                    .Anchor({0.5f, 0.5f})
                    .Size(96, 96)
                    .Pos(0, 18)
                    .Image(Picture(rt, icon))
                    .Raycast(false);
                auto label = Label(button, "Label", 28, Color{1, 1, 1, 0.85f});
                label.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(-10, 44).Pos(0, 10);
                label.Get<ui::Text>().SetAutoSize(true, 14, 28);
                Localize(label.element(), text);
                // The flash is added after the icon and the label so that those keep child indices
                // 0 and 1. Further children belong after them too.
                auto touch =
                    button.Child("TouchFlash").Size(160, 160).Image(Picture(rt, "nav_flash")).Raycast(false);
                auto& sparks = touch.Add<engine::ParticleBurst>().Get<engine::ParticleBurst>();
                sparks.count = 14;
                // Without this the buttons would throw sparks as soon as the bar is filled, before
                // anyone touches them.
                sparks.playOnAwake = false;
                sparks.lifetime = {0.3f, 0.6f};
                sparks.speed = {140, 280};
                sparks.size = {14, 26};
                sparks.startColorA = Color::Rgb(255, 217, 138);
                sparks.startColorB = Color::White();
                sparks.sprite = ui::CanvasSystem::Of(rt).LoadSprite("UI/Game/sparkle");
                touch.Add<FX::ButtonTouchParticlesManager>();
            }};
}

engine::Template NavSeparator(engine::Runtime& rt) {
    return {"Separator", [&rt](Element& root) {
                auto line = ui::Builder(root).Size(8, 120).Image(Picture(rt, "nav_separator")).Raycast(false);
                auto& layout = line.Add<ui::LayoutElement>().Get<ui::LayoutElement>();
                // Equal minimum and preferred widths, with no flexible share, fix the line at 8
                // units however wide the row is.
                layout.minWidth = layout.preferredWidth = 8;
                layout.preferredHeight = 120;
                layout.flexibleWidth = 0;
            }};
}

N::BottomHUDManager& NavigationBar(engine::Runtime& rt, Element& canvas) {
    const auto barSprite = ui::SlicedSprite(rt, "UI/Menu/navbar", 64);
    auto bar = ui::Build(canvas, "NavigationBar")
                   .Anchor({0.5f, 0})
                   .Pivot({0.5f, 0})
                   .Size(ui::kCanvasWidth, kNavBarHeight)
                   .Image(barSprite);
    // Image() was used above instead of Sliced(), so slicing is switched on by hand. Otherwise the
    // picture's corners would stretch along with the bar.
    bar.Get<ui::Image>().type = ui::Image::Type::Sliced;
    auto& hud = bar.Add<N::BottomHUDManager>().Get<N::BottomHUDManager>();
    // The manager has a separate field for each of these bar pictures. A sliced picture fits any
    // division of the bar, so one sprite fills all four.
    hud.bar2Sprite = hud.bar3Sprite = hud.bar4Sprite = hud.bar5Sprite = barSprite;

    // The row is left empty here; its buttons and separators come from the templates set below. It
    // begins 14 units under the bar's top edge and is 180 high, so it ends at 194 of the bar's
    // 200.
    auto buttons =
        bar.Child("ButtonsBar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-24, 180).Pos(0, -14);
    auto& row = buttons.Add<ui::HorizontalLayoutGroup>().Get<ui::HorizontalLayoutGroup>();
    row.childAlignment = ui::TextAnchor::MiddleCenter;
    row.childControlWidth = true;
    hud.buttonsBar = &buttons.element();

    // The selector stands on the same bottom edge as the bar but is 238 high against 200, so it
    // rises 38 units above it. It lies over the buttons, and raycasts are off so that presses
    // still reach them.
    auto selector = bar.Child("Selector")
                        .Anchor({0.5f, 0})
                        .Pivot({0.5f, 0})
                        .Size(216, 238)
                        .Sliced(ui::SlicedSprite(rt, "UI/Menu/nav_selector", 60))
                        .Raycast(false);
    selector.Child("SelectorIcon")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Size(128, 128)
        .Pos(0, -24)
        .Image("")
        .Raycast(false);
    // Counted from the selector's top edge, the icon takes 24 to 152 and this label 154 to 200, so
    // they don't overlap. Moving or resizing one means checking the other.
    auto selectorLabel = Label(selector, "SelectorLabel", 30, kPopupInk);
    selectorLabel.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-16, 46).Pos(0, -154);
    selectorLabel.Get<ui::Text>().SetAutoSize(true, 14, 30);
    hud.selectorBar = &selector.element();

    // These are templates, so no button exists yet. The returned manager also still lacks its
    // panels, which BuildMenuScreen assigns right after this function returns.
    hud.homeButtonPrefab = NavButton(rt, "HomeButton", "nav_home", "navbar.home");
    hud.shopButtonPrefab = NavButton(rt, "ShopButton", "nav_shop", "navbar.shop");
    hud.eventsButtonPrefab = NavButton(rt, "EventsButton", "nav_events", "navbar.events");
    hud.moreButtonPrefab = NavButton(rt, "MoreButton", "nav_more", "navbar.more");
    hud.settingsButtonPrefab = NavButton(rt, "SettingsButton", "nav_settings", "navbar.settings");
    hud.buttonSeparatorPrefab = NavSeparator(rt);
    return hud;
}

// ---- The scene ----

void BuildMenuScreen(engine::Runtime& rt, engine::Scene& scene) {
    // Children made later are drawn over earlier ones, so the order of the blocks below matters:
    // the panels come before the navigation bar, and in the home panel the background comes before
    // the road, the cards and the tabs. The map manager is made early because later blocks store
    // their elements in it and capture it in their press handlers.
    if (auto* render = rt.TryGet<engine::RenderSystem>()) render->clearColor = kMeadow;
    Element& canvas = scene.CreateRoot("MenuCanvas");
    canvas.rect().Stretch();
    canvas.AddComponent<ui::Canvas>();
    Element& popups = scene.CreateRoot("PopupCanvas");
    popups.rect().Stretch();
    // Sorting order 10 lifts the popups over the whole menu canvas, navigation bar included, since
    // that canvas keeps the default order.
    popups.AddComponent<ui::Canvas>().SetSorting("Default", 10);

    // The five panels cover the same area and are all left active here. The navigation bar gets
    // them at the end of this function and is what switches between them.
    auto panels = ui::Build(canvas, "Panels").Stretch();
    auto home = panels.Child("HomePanel").Stretch();
    auto shop = panels.Child("ShopPanel").Stretch();
    auto events = panels.Child("EventsPanel").Stretch();
    auto more = panels.Child("MorePanel").Stretch();
    auto settings = panels.Child("SettingsPanel").Stretch();

    // The map manager sits on the canvas and not on HomePanel, so switching that panel off does
    // not switch the manager off with it.
    auto& map = canvas.AddComponent<M::LevelScreenManager>();
    map.homePanel = &home.element();
    map.popupCanvas = &popups;
    map.quitPopupPrefab = QuitPopup();
    map.rateUsPopupPrefab = RateUsPopup();
    map.noMoreLivesPopupPrefab = NoMoreLivesPopup();
    map.levelStartPopupPrefab = LevelStartPopup();
    auto& homeScreen = home.Add<M::HomeScreenManager>().Get<M::HomeScreenManager>();
    homeScreen.levelScreenManager = &map;

    // The map: the meadow stays, the road scrolls over it.
    home.Child("MapBackground").Stretch().Image(Picture(rt, "map_background"));
    // The road rests so that the current level stands halfway between the bar and the tabs,
    // whatever the screen's height.
    const float canvasHeight = ui::CanvasSystem::Of(rt).canvasHeight();
    // `free` is the height left between the bar and the tabs. On a canvas 1920 high with no top
    // inset it is 1920 - 200 - 170 = 1550, so the middle lies at 200 + 775 = 975. Subtracting
    // kCurrentSpotY below puts the current level, and not the scroll's own edge, at that height.
    const float free = canvasHeight - kNavBarHeight - kTabsHeight - M::LevelScreenManager::TopInset(rt);
    auto scroll = home.Child("LevelsScroll").Stretch().Pos(0, kNavBarHeight + free / 2 - M::kCurrentSpotY);
    map.levelsScrollTransform = &scroll.element();
    // Both panels are built alike and at the same position. Setting one above the other and giving
    // them their levels is not done here.
    map.levelPanel1 = &BuildRoadPanel(rt, scroll.element(), "LevelPanel1");
    map.levelPanel2 = &BuildRoadPanel(rt, scroll.element(), "LevelPanel2");

    // The event panels: one slot per feature; a feature not in the game yet has no panel.
    Element& left = EventColumn(home.element(), "LeftEventsPanel", true);
    Element& right = EventColumn(home.element(), "RightEventsPanel", false);
    map.leftEventsPanel = &left;
    map.rightEventsPanel = &right;
    // The handlers hold the map by reference. That works because the map is a component of the
    // canvas these cards belong to, so the cards don't outlast it.
    map.dailyRewardEventPanel = &EventCard(rt, left, "DailyRewardEventPanel", "eventcard.dailyreward",
                                           "Icons/gift", [&map] { map.ShowDailyRewardPopup(); });
    map.freeCoinsEventPanel = &EventCard(rt, left, "FreeCoinsEventPanel", "eventcard.freecoins", "Icons/coin",
                                         [&map] { map.ClaimFreeCoins(); });
    map.ladderRewardEventPanel = &EventCard(rt, right, "LadderRewardEventPanel", "eventcard.ladderreward",
                                            "Icons/star_unlocked", [&map] { map.showLadderRewardPopup(); });

    // The status tabs.
    map.livesTab = &LivesTab(rt, home.element());
    // The map gives the coin tabs their currencies.
    map.currency1Tab = &CoinTab(rt, home.element(), "Currency1Tab");
    map.currency2Tab = &CoinTab(rt, home.element(), "Currency2Tab");

    // The debug screens, in development builds only.
    auto debug = home.Child("MapDebugButton")
                     .Anchor({0, 0})
                     .Pivot({0, 0})
                     .Size(110, 44)
                     .Pos(16, kNavBarHeight + 24)
                     .Image("", kAccent)
                     .Button([&map] { map.SettingsButtonPressed(); });
    debug.Child("Label").Stretch().Text("DEBUG", 22, Color::White()).Raycast(false);
    // The button is built in every case and merely hidden outside development builds.
    debug.Active(Vantor::Puzzle::IsDevelopmentBuild());

    // The fade has to stay the last child of the home panel so that it covers the map, the cards
    // and the tabs. Raycasts are off, so it never swallows a touch, even while it is visible.
    auto fade = home.Child("FadeInBackground").Stretch().Image("", kPaper).Raycast(false);
    map.fadeInBackground = &fade.Get<ui::Image>();

    // The other panels.
    ComingSoonPanel(rt, shop.element(), "navbar.shop", "comingsoon.shop", "soon_shop");
    ComingSoonPanel(rt, events.element(), "navbar.events", "comingsoon.events", "soon_events");
    ComingSoonPanel(rt, more.element(), "navbar.more", "comingsoon.more", "soon_more");
    BuildSettingsPanel(rt, settings.element());

    // The bar is a child of the canvas, made after the panels, so it stays on top of whichever
    // panel is open and is not hidden with any of them.
    auto& bar = NavigationBar(rt, canvas);
    bar.homePanel = &home.element();
    bar.shopPanel = &shop.element();
    bar.eventsPanel = &events.element();
    bar.morePanel = &more.element();
    bar.settingsPanel = &settings.element();

    AddMusic(rt, canvas, kMenuMusic);
    AddSoundEffects(rt, canvas);
    AddTapSounds(canvas);
}

}  // namespace

// Builds one reusable piece of the map: grounds, road, buttons and the champions entry, all handed
// to the panel's manager. It needs no LevelScreenManager, so it can be called outside the menu
// scene. Levels are not assigned here.
Vantor::LevelMap::LevelsPanelManager& BuildRoadPanel(engine::Runtime& rt, engine::Element& scroll,
                                                     const std::string& name) {
    auto panel =
        ui::Build(scroll, name).Anchor({0.5f, 0}).Pivot({0.5f, 0}).Size(ui::kCanvasWidth, M::kPanelHeight);
    auto& manager = panel.Add<M::LevelsPanelManager>().Get<M::LevelsPanelManager>();
    // The ground keeps the panel's full height when the last panel is cut short; tens of levels
    // take the two grounds in turn.
    auto ground = panel.Child("Ground")
                      .Anchor({0.5f, 0})
                      .Pivot({0.5f, 0})
                      .Size(ui::kCanvasWidth, M::kPanelHeight)
                      .Image(Picture(rt, "map_panel"))
                      .Raycast(false);
    manager.ground = &ground.Get<ui::Image>();
    manager.groundSprites = {Picture(rt, "map_panel"), Picture(rt, "map_panel_b")};
    // The pivot at the top hangs this picture from the panel's bottom edge, 1100 units downwards,
    // to fill the space beneath the first level. It is hidden until a panel needs it.
    auto start = panel.Child("StartGround")
                     .Anchor({0.5f, 0})
                     .Pivot({0.5f, 1})
                     .Size(ui::kCanvasWidth, 1100)
                     .Image(Picture(rt, "map_start"))
                     .Raycast(false)
                     .Active(false);
    manager.startGround = &start.element();
    // The road's parent is made before the buttons' parent so that the stretches run under the
    // buttons, although they are added after them.
    auto road = panel.Child("Road").Stretch();
    auto buttons = panel.Child("Buttons").Stretch();
    // This list only keeps the buttons in order for the loop below; the components belong to their
    // elements.
    std::vector<M::LevelButtonManager*> made;
    for (int i = 0; i < M::kButtonsPerPanel; ++i) made.push_back(&LevelButton(rt, buttons.element(), i));
    // Each button owns the road from halfway to its neighbours; the halves meet on the panel's
    // edges between panels.
    for (int i = 0; i < M::kButtonsPerPanel; ++i) {
        const Vec2 at = M::kButtonPositions[static_cast<size_t>(i)];
        // The first and last buttons have a neighbour in another panel, whose position is given in
        // this panel's coordinates. With buttons at (-200, 300) and (200, 500), the lower one's
        // road out and the upper one's road in both end at (0, 400).
        const Vec2 below =
            i == 0 ? M::PreviousPanelLastButton() : M::kButtonPositions[static_cast<size_t>(i - 1)];
        const Vec2 above = i + 1 == M::kButtonsPerPanel ? M::NextPanelFirstButton()
                                                        : M::kButtonPositions[static_cast<size_t>(i + 1)];
        made[i]->prevLineImage =
            RoadStretch(rt, road.element(), "RoadIn " + std::to_string(i + 1), at, (at + below) * 0.5f);
        made[i]->nextLineImage =
            RoadStretch(rt, road.element(), "RoadOut " + std::to_string(i + 1), at, (at + above) * 0.5f);
        // Appended in position order, so entry i of the manager's list is the button at
        // kButtonPositions[i].
        manager.buttons.emplace_back(made[i]);
    }
    manager.championsEntry = &ChampionsEntry(rt, panel.element());
    return manager;
}

void RegisterMenuScreen(engine::Runtime& runtime) {
    // The scene is built later, through this reference, so the runtime must outlive the
    // registration.
    runtime.RegisterScene("MenuScreen", [&runtime](engine::Scene& s) { BuildMenuScreen(runtime, s); });
}

}  // namespace scenes
