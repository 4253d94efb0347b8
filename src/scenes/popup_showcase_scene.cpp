// The popups' showcase: one button for each transition, each opening a popup built from the
// popup skeletons. `./play --scene PopupShowcase`.
#include <memory>
#include <string>

#include "platform/render/render_system.h"
#include "platform/ui/build.h"
#include "presentation/fonts/font_attachment.h"
#include "screens/popups/popup_template.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Element;
namespace ui = engine::ui;

// Says on screen how the last popup ended, so a script can check that its callback ran.
class PopupShowcaseStatus : public engine::Component {
  public:
    // Checked before use, so a missing label costs only the on-screen message; the count and the
    // log line still happen.
    engine::Ref<ui::Text> label;
    int closed = 0;
    // The count is shared by the three popups. Closing the standard popup and then the fade-in one
    // through their main buttons shows "Fade-in popup closed (2)".
    void Closed(const std::string& which) {
        ++closed;
        if (label) label->SetText(which + " closed (" + std::to_string(closed) + ")");
        engine::LogInfo("Popup showcase: " + which + " closed");
    }
};

// `status` is copied into each nested lambda because the popup is built, and later closed, after
// this function has returned. It is checked again at the end, since the showcase may be gone by
// then.
engine::Template StandardPopup(engine::Ref<PopupShowcaseStatus> status) {
    return PopupTemplate("StandardPopup", {.panelSize = {860, 900}}, [status](PopupParts& p) {
        PopupTitle(p, "Standard popup");
        PopupText(p, "This panel dropped in from above. Close it to watch it fly back out.");
        PopupButton(p, "OkButton", "Got it", kPopupGreen, {0, -290}, [t = p.transition, status] {
            // The report is handed to ClosePopup as its callback instead of being made on the tap.
            // PopupCloseButton below is given only the popup's parts, so it has no such callback
            // from here.
            t->ClosePopup([status] {
                if (status) status->Closed("Standard popup");
            });
        });
        PopupCloseButton(p);
    });
}

engine::Template FadeInPopup(engine::Ref<PopupShowcaseStatus> status) {
    return PopupTemplate(
        "FadeInPopup", {.kind = PopupKind::FadeIn, .panelSize = {860, 960}}, [status](PopupParts& p) {
            PopupTopImage(p, "Icons/gift", {220, 220});
            PopupTitle(p, "Fade-in popup").Pos(0, -150);
            // The insets run left, bottom, right, top: 330 units stay free below the text for the
            // button and 260 above it for the picture and the lowered title.
            PopupText(p, "The coin on the button wiggles while the popup is open.").Stretch(80, 330, 80, 260);
            PopupButton(
                p, "CollectButton", "Collect", kPopupTeal, {0, -300},
                [t = p.transition, status] {
                    t->ClosePopup([status] {
                        if (status) status->Closed("Fade-in popup");
                    });
                },
                "Icons/coin");
            PopupCloseButton(p);
        });
}

// Unlike the other two, this popup gets no close button, so "Lovely" is the one control built here
// that closes it.
engine::Template IrregularPopup(engine::Ref<PopupShowcaseStatus> status) {
    const PopupLook look{
        .kind = PopupKind::Irregular, .panelSize = {820, 860}, .panelColor = Color::Rgb(244, 236, 255)};
    return PopupTemplate("IrregularPopup", look, [status](PopupParts& p) {
        PopupTitle(p, "Irregular popup");
        PopupText(p, "It grows from nothing among spinning planets and twinkling stars.");
        PopupButton(p, "OkButton", "Lovely", kPopupCoral, {0, -270}, [t = p.transition, status] {
            t->ClosePopup([status] {
                if (status) status->Closed("Irregular popup");
            });
        });
    });
}

// Builds a pill-shaped button centred on its parent, with `y` as the offset of its middle from the
// parent's middle, upwards being positive.
ui::Builder MenuButton(Element& parent, const std::string& name, const std::string& label, Color color,
                       float y, std::function<void()> onClick) {
    auto base = ui::CanvasSystem::Of(parent.runtime()).LoadSprite("UI/pill");
    std::shared_ptr<engine::Sprite> pill;
    if (base) {
        // The border is changed on a copy, so other users of the loaded sprite keep theirs. If the
        // picture did not load, `pill` stays null and is passed on that way.
        pill = std::make_shared<engine::Sprite>(*base);
        for (float& b : pill->border) b = 47;
    }
    auto button = ui::Build(parent, name)
                      .Anchor({0.5f, 0.5f})
                      .Size(700, 150)
                      .Pos(0, y)
                      .Image(pill, color)
                      .Button(std::move(onClick));
    // Sliced drawing keeps the border areas unstretched, so the pill's round ends hold their shape
    // at this width.
    button.Get<ui::Image>().type = ui::Image::Type::Sliced;
    ui::Build(button, "Label")
        .Stretch(30, 10, 30, 10)
        .Text(label, 46, Color::White())
        .Add<Vantor::Fonts::FontAttachment>("button.label");
    return button;
}

void BuildPopupShowcase(engine::Scene& scene) {
    Element& root = scene.CreateRoot("PopupShowcaseCanvas");
    root.rect().Stretch();
    root.AddComponent<ui::Canvas>();
    ui::Build(root, "Background").Stretch().Image("", kPopupPaper).Raycast(false);

    ui::Build(root, "Title")
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(-120, 120)
        .Pos(0, -180)
        .Text("Popups", 72, kPopupInk)
        .Add<Vantor::Fonts::FontAttachment>("screen.title");
    auto& status = root.AddComponent<PopupShowcaseStatus>();
    // The address is that of the Text component, which belongs to its element, so it stays valid
    // after the temporary builder is gone.
    status.label = &ui::Build(root, "StatusText")
                        .Anchors({0, 0}, {1, 0})
                        .Pivot({0.5f, 0})
                        .Size(-120, 90)
                        .Pos(0, 220)
                        .Text("Tap a button to open a popup", 36, kPopupInk)
                        .Get<ui::Text>();

    // Popups open on the layer made last, over everything else on the canvas.
    auto popups = std::make_shared<engine::Ref<Element>>();
    const engine::Ref<PopupShowcaseStatus> keep(&status);
    // Turns a popup function into a click handler. The buttons need the popup layer before it
    // exists, so they share a pointer to a reference that is still empty here and is filled on the
    // function's last line. The handler reads it at the moment of the tap and does nothing if it
    // is empty. Each tap makes a fresh template.
    auto open = [popups, keep](engine::Template (*make)(engine::Ref<PopupShowcaseStatus>)) {
        return [popups, keep, make] {
            if (*popups) OpenPopup(make(keep), **popups);
        };
    };
    // The buttons' middles are 200 apart and each is 150 high, which leaves gaps of 50.
    MenuButton(root, "OpenPopupButton", "Standard popup", kPopupGreen, 220, open(StandardPopup));
    MenuButton(root, "OpenFadeInPopupButton", "Fade-in popup", kPopupMustard, 20, open(FadeInPopup));
    MenuButton(root, "OpenIrregularPopupButton", "Irregular popup", kPopupTeal, -180, open(IrregularPopup));
    *popups = &ui::Build(root, "PopupLayer").Stretch().element();
}

}  // namespace

void RegisterPopupShowcase(engine::Runtime& runtime) {
    runtime.RegisterScene("PopupShowcase", [&runtime](engine::Scene& scene) {
        // Without a render system only the clear colour is skipped; the scene is built all the
        // same.
        if (auto* render = runtime.TryGet<engine::RenderSystem>()) render->clearColor = kPopupPaper;
        BuildPopupShowcase(scene);
    });
}

}  // namespace scenes
