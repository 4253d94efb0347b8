// The settings screen's panel, and "SettingsPreview", a development scene that shows it alone
// with the menu music (the main scene's navigation bar normally shows it).
#include "scenes/settings_panel.h"

#include <string>

#include "platform/render/render_system.h"
#include "platform/ui/build.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/fonts/font_attachment.h"
#include "presentation/language/language_attachment.h"
#include "scenes/audio_sources.h"
#include "scenes/palette.h"
#include "screens/popups/popup_template.h"
#include "screens/settings/settings_screen_manager.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Element;
namespace ui = engine::ui;

constexpr const char* kTexts = "settings_screen";
// Used both as the header's height and as the list's top inset, so the two meet without a gap or
// an overlap.
constexpr float kHeaderHeight = 250;
constexpr float kRowWidth = 920;
constexpr float kRowHeight = 170;
constexpr Color kValueInk = Color::Rgb(138, 114, 98);
constexpr Color kChevron = Color::Rgb(201, 176, 146);

// Ties a label to one key of the settings texts. The labels here get their Text component before
// this call, because SetText runs at once.
void Localize(Element& e, const char* code) {
    auto& attachment = e.AddComponent<Vantor::Language::LanguageAttachment>();
    attachment.languageFile = kTexts;
    attachment.languageKey = code;
    attachment.SetText();  // it was enabled before it knew its text, when the panel is already shown
}

engine::SpritePtr Picture(engine::Runtime& rt, const std::string& name) {
    return ui::CanvasSystem::Of(rt).LoadSprite("UI/Settings/" + name);
}

// The flag affects only the looks: the arrow and the room the label leaves for it. What a tap does
// is not set here, since AddRow attaches no click handler and hands the button to the settings
// manager instead.
struct Row {
    const char* name;
    const char* text;
    const char* icon;
    bool chevron;  // opens something (a page, a popup, a scene) rather than switching
};

// One button of the list: the icon is child 0 (the music and sound icons change on it), the
// label child 1.
engine::Ref<ui::Button> AddRow(engine::Runtime& rt, Element& content, const Row& row) {
    auto button = ui::Build(content, row.name)
                      .Size(kRowWidth, kRowHeight)
                      .Sliced(ui::SlicedSprite(rt, "UI/Settings/row", 56));
    button.Button();
    button.Child("Icon")
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Size(118, 118)
        .Pos(34, 4)
        .Image(Picture(rt, row.icon))
        .Raycast(false);
    // The icon ends at 34 + 118 = 152, so the label starts clear of it at 180. On the right the
    // chevron takes 64 + 40 = 104 units, hence the inset of 110; without one, 60 is enough. Of the
    // row's 920 units the label gets 630 or 680.
    auto label = button.Child("Label")
                     .Stretch(180, 20, row.chevron ? 110 : 60, 20)
                     .Text("", 46, kPopupInk, ui::TextAnchor::MiddleLeft)
                     .Raycast(false);
    label.Get<ui::Text>().SetBold(true);
    // Translations differ in length, so the text may shrink from 46 down to 26 to fit its box.
    label.Get<ui::Text>().SetAutoSize(true, 26, 46);
    Localize(label.element(), row.text);
    if (row.chevron)
        button.Child("Chevron")
            .Anchor({1, 0.5f})
            .Pivot({1, 0.5f})
            .Size(64, 64)
            .Pos(-40, 4)
            .Image(Picture(rt, "chevron"), kChevron)
            .Raycast(false);
    return engine::Ref<ui::Button>(&button.Get<ui::Button>());
}

}  // namespace

// Fills an existing panel from back to front: background, header, then the scrolling list. The
// settings manager is added once the list exists and then receives its buttons, icons and list
// elements. The labels start empty and get their words through Localize.
void BuildSettingsPanel(engine::Runtime& rt, Element& panel) {
    ui::Builder root(panel);
    root.Child("SettingsBackground").Stretch().Image("", kPaper).Raycast(false);

    auto header =
        root.Child("SettingsHeader").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, kHeaderHeight);
    auto title = header.Child("SettingsTitle").Stretch(80, 40, 80, 60).Text("", 72, kPopupInk);
    title.Add<Vantor::Fonts::FontAttachment>("screen.title");
    title.Get<ui::Text>().SetBold(true);
    title.Get<ui::Text>().raycastTarget = false;
    Localize(title.element(), "settingsscreen.title");

    // The list between the header and the navigation bar; the manager fits it to the safe area.
    auto list = root.Child("SettingsList")
                    .Stretch(0, kSettingsPanelBottomMargin, 0, kHeaderHeight)
                    .Image("", Color::Clear());
    auto& scroll = list.Add<ui::ScrollRect>().Get<ui::ScrollRect>();
    scroll.horizontal = false;
    // The list element is its own viewport, so the content scrolls within the area between the
    // header and the bottom margin.
    scroll.SetViewport(list.element());
    // Pinned to the top edge with no height of its own; the size fitter below derives the height
    // from the rows. Eight rows of 170 with seven gaps of 26 and the padding of 20 and 40 come to
    // 1602 units.
    auto content = list.Child("SettingsContent").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
    auto& column = content.Add<ui::VerticalLayoutGroup>().Get<ui::VerticalLayoutGroup>();
    column.padding = {.left = 0, .right = 0, .top = 20, .bottom = 40};
    column.spacing = 26;
    column.childAlignment = ui::TextAnchor::UpperCenter;
    content.Add<ui::ContentSizeFitter>().Get<ui::ContentSizeFitter>().verticalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.SetContent(content.element());

    auto& manager = panel.AddComponent<Vantor::SettingsScreenManager>();
    Element& rows = content.element();
    // The column stacks its children in the order they were added, so the order of these calls is
    // the order on screen.
    manager.musicButton = AddRow(rt, rows, {"MusicButton", "settingsscreen.music", "icon_music_on", false});
    manager.soundButton = AddRow(rt, rows, {"SoundButton", "settingsscreen.sound", "icon_sound_on", false});
    manager.languagesButton =
        AddRow(rt, rows, {"LanguageButton", "settingsscreen.language", "icon_language", false});
    // The language button also names the language in use, in that language.
    if (auto* languages = manager.languagesButton.get()) {
        Element& button = languages->element();
        // Its label gives up room on the right for the name.
        engine::RectTransform& label = button.Find("Label")->rect();
        // The label stretches with its row, so reducing sizeDelta narrows it, by 150 on each side
        // of its middle. The shift of 150 to the left then puts the left edge back at 180, while
        // the right inset grows from 60 to 360. The width drops from 680 to 380. The two numbers
        // belong together: the shift has to stay half of the reduction.
        label.sizeDelta.x -= 300;
        label.anchoredPosition.x -= 150;
        auto value = ui::Build(button, "LanguageName")
                         .Anchor({1, 0.5f})
                         .Pivot({1, 0.5f})
                         .Size(320, 90)
                         .Pos(-50, 4)
                         .Text("", 40, kValueInk, ui::TextAnchor::MiddleRight)
                         .Raycast(false);
        // Language names vary in length as well, so this text may shrink to 24.
        value.Get<ui::Text>().SetAutoSize(true, 24, 40);
        Localize(value.element(), "settingsscreen.languagename");
    }
    manager.rateUsButton = AddRow(rt, rows, {"RateUsButton", "settingsscreen.rateus", "icon_rate", true});
    manager.termsOfUseButton =
        AddRow(rt, rows, {"TermsOfUseButton", "settingsscreen.terms", "icon_terms", true});
    manager.privacyPolicyButton =
        AddRow(rt, rows, {"PrivacyPolicyButton", "settingsscreen.privacy", "icon_privacy", true});
    manager.restorePurchasesButton =
        AddRow(rt, rows, {"RestorePurchasesButton", "settingsscreen.restore", "icon_restore", true});
    manager.debugScreenButton =
        AddRow(rt, rows, {"DebugScreenButton", "settingsscreen.debug", "icon_debug", true});

    // The "on" pictures have the same names as the icons the two rows were built with, so a
    // renamed picture has to be changed in both places.
    manager.musicOnSprite = Picture(rt, "icon_music_on");
    manager.musicOffSprite = Picture(rt, "icon_music_off");
    manager.soundOnSprite = Picture(rt, "icon_sound_on");
    manager.soundOffSprite = Picture(rt, "icon_sound_off");
    // The scroll view and its viewport are on the same element, the list, but the manager holds a
    // separate reference to each.
    manager.scroll = engine::Ref<ui::ScrollRect>(&scroll);
    manager.scrollViewport = engine::Ref<Element>(&list.element());
    manager.scrollContent = engine::Ref<Element>(&content.element());
    manager.header = engine::Ref<Element>(&header.element());

    // Comes after the last row so that the whole panel is in place; a button added below this call
    // would not yet exist when it runs.
    AddTapSounds(panel);
}

// Builds the panel with the same function as the real screen, on a canvas of its own, and adds the
// music and sound effects here because BuildSettingsPanel adds only the tap sounds.
void RegisterSettingsPreview(engine::Runtime& runtime) {
    runtime.RegisterScene("SettingsPreview", [&runtime](engine::Scene& scene) {
        // The same colour as the panel's background, so any part of the screen the panel leaves
        // uncovered does not stand out.
        if (auto* render = runtime.TryGet<engine::RenderSystem>()) render->clearColor = kPaper;
        Element& root = scene.CreateRoot("SettingsPreviewCanvas");
        root.rect().Stretch();
        root.AddComponent<ui::Canvas>();
        Element& panel = ui::Build(root, "SettingsPanel").Stretch().element();
        BuildSettingsPanel(runtime, panel);
        AddMusic(runtime, root, kMenuMusic);
        AddSoundEffects(runtime, root);
    });
}

}  // namespace scenes
