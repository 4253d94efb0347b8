// The first-run terms popup: a title, the terms with their two links in a scrolling box, the
// agreement toggle and the accept button.
#include "scenes/terms_popup.h"

#include "platform/ui/scroll_rect.h"
#include "screens/popups/popup_template.h"
#include "screens/terms/terms_of_services_popup_manager.h"

namespace scenes {

namespace {
using engine::Color;
using engine::Element;
namespace ui = engine::ui;
using namespace Vantor::TermsOfService;

engine::SpritePtr SlicedPill(engine::Runtime& rt, const char* path) { return ui::SlicedSprite(rt, path, 47); }

// The code doubles as the element's name, by which TermsPopup finds the paragraph again to place
// it. The text starts empty and shrinks from the given size down to 18 if its box is too small.
void Paragraph(Element& parent, const char* code, TextType type, int size, float height) {
    auto b = ui::Build(parent, code).Size(0, height).Text("", size, kPopupInk);
    b.Get<ui::Text>().SetAutoSize(true, 18, size);
    b.Add<TermsOfServiceTextFormatter>().Get<TermsOfServiceTextFormatter>().textType = type;
}
}  // namespace

engine::Template TermsPopup(std::function<std::string()> startFirstLevel) {
    // The callback is captured by value because the builder runs later, when the popup is opened,
    // and the parameter is gone by then.
    return PopupTemplate("TermsPopup", {.kind = PopupKind::FadeIn, .panelSize = {940, 1320}},
                         [startFirstLevel](PopupParts& p) {
        engine::Runtime& rt = p.panel->runtime();
        auto& manager = p.root->AddComponent<TermsOfServicesPopupManager>();
        manager.fadeInManager = engine::Ref<PopupTransition>(p.transition);
        manager.startFirstLevel = startFirstLevel;

        // The bottom inset of 400 keeps this block clear of the toggle and its sentence, which is
        // centred at 300 and reaches up to 355, and of the button under them.
        Element& texts = ui::Build(*p.panel, "Texts").Stretch(60, 400, 60, 50).element();
        texts.AddComponent<TermsOfServicesPopupTextManager>();
        Paragraph(texts, "terms.title", TextType::Title, 64, 0);
        // Replaces the whole rect, so the height of 0 passed to Paragraph no longer matters. The
        // title takes the top 90 units and the subtitle those from 100 to 160, which leaves 20
        // before the box at 180.
        texts.Find("terms.title")->rect() = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                             .anchoredPosition = {0, 0}, .sizeDelta = {0, 90}};
        Paragraph(texts, "terms.subtitle", TextType::Subtitle, 42, 0);
        texts.Find("terms.subtitle")->rect() = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                .anchoredPosition = {0, -100}, .sizeDelta = {0, 60}};

        // The terms themselves scroll inside a box below the subtitle.
        auto box = ui::Build(texts, "TermsBox").Stretch(0, 0, 0, 180).Image("", Color::Rgb(250, 236, 212));
        auto& scroll = box.Add<ui::ScrollRect>().Get<ui::ScrollRect>();
        scroll.horizontal = false;
        // The box is its own viewport, so the terms are clipped at its edges.
        scroll.SetViewport(box.element());
        auto content = ui::Build(box, "Content").Stretch(24, 0, 24, 0);
        scroll.SetContent(content.element());
        // Placed by hand: this text runs from 20 to 210 below the top of the content and the next
        // from 230 to 420. If one grows taller, the other has to move.
        auto text1 = ui::Build(content, "terms.text1").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 190).Pos(0, -20)
                         .Text("", 38, kPopupInk);
        // Of the two texts only this one gets the hyperlink manager, and it must be a raycast
        // target for taps on its links to arrive.
        text1.Add<TermsOfServiceTextFormatter>().Add<TermsOfServicesHyperlinkManager>();
        text1.Get<ui::Text>().raycastTarget = true;
        auto text2 = ui::Build(content, "terms.text2").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 190)
                         .Pos(0, -230).Text("", 38, kPopupInk);
        text2.Add<TermsOfServiceTextFormatter>();
        manager.scrollRect = engine::Ref<ui::ScrollRect>(&scroll);

        // The agreement toggle and its sentence.
        auto toggle = ui::Build(*p.panel, "AcceptToggle").Anchor({0, 0}).Pivot({0, 0.5f}).Size(90, 90).Pos(70, 300)
                          .Image(SlicedPill(rt, "UI/pill_grey"), Color::White()).Toggle(false);
        auto check = ui::Build(toggle, "Check").Stretch(16, 16, 16, 16).Image(SlicedPill(rt, "UI/pill_green"));
        toggle.Get<ui::Toggle>().graphic = engine::Ref<ui::Graphic>(&check.Get<ui::Graphic>());
        manager.acceptToggle = engine::Ref<ui::Toggle>(&toggle.Get<ui::Toggle>());
        // Starts at 180, which is 20 to the right of the toggle's edge at 70 + 90. Being 260
        // narrower than the panel, it ends 80 before the right side.
        auto agree = ui::Build(*p.panel, "terms.agree").Anchors({0, 0}, {1, 0}).Pivot({0, 0.5f}).Size(-260, 110)
                         .Pos(180, 300).Text("", 34, kPopupInk, ui::TextAnchor::MiddleLeft);
        agree.Get<ui::Text>().SetAutoSize(true, 18, 34);
        agree.Add<TermsOfServiceTextFormatter>();
        agree.element().AddComponent<TermsOfServicesPopupTextManager>();

        // The accept button sits on a background that shows whether it can be pressed.
        const auto active = SlicedPill(rt, "UI/pill_green"), inactive = SlicedPill(rt, "UI/pill_grey");
        // The manager gets both looks, while the background itself begins with the inactive one.
        // Change the toggle's starting value and this has to change with it.
        manager.activeButtonBgSprite = active;
        manager.inactiveButtonBgSprite = inactive;
        auto bg = ui::Build(*p.panel, "AcceptButtonBg").Anchor({0.5f, 0}).Size(600, 140).Pos(0, 140).Sliced(inactive);
        // The button's own image is fully transparent, so the background shows through while the
        // whole pill takes the taps.
        auto accept = ui::Build(bg, "AcceptButton").Stretch().Image("", Color::Clear())
                          .Button([&manager] { manager.AcceptButtonPressed(); });
        auto label = ui::Build(accept, "terms.accept").Stretch(20, 10, 20, 10).Text("", 50, Color::White());
        label.Add<TermsOfServiceTextFormatter>().Get<TermsOfServiceTextFormatter>().textType = TextType::Subtitle;
        label.element().AddComponent<TermsOfServicesPopupTextManager>();
        manager.acceptButton = engine::Ref<ui::Button>(&accept.Get<ui::Button>());
        // Some popups come without this manager, hence the check. The background is listed and not
        // the button, because the button and its label are its children and go along with it.
        if (p.fadeInManager) p.fadeInManager->buttons.push_back(&bg.element());
    });
}

}  // namespace scenes
