#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Vantor {

// The loading screen: fades in, starts the modules, and rotates eight tips in the player's
// language while the module loader fills the bars.
class LoadingScreenManager : public engine::Component {
public:
    engine::Ref<engine::Element> metaGameObject;
    engine::Ref<engine::Element> modulesLoaderObject;
    engine::Ref<engine::Element> logoObject;
    engine::Ref<engine::Element> loadingTextObject;
    engine::Ref<engine::Element> loadingBarBgObject;
    engine::Ref<engine::Element> messagesPanelObject;
    engine::Ref<engine::ui::Text> messagesText;
    engine::Ref<engine::ui::Image> fadeInImage;
    std::vector<std::vector<std::string>> csvData;
    std::string currLanguage;
    static constexpr const char* defaultLanguage = "English";
    std::array<std::string, 8> loadingTexts;
    engine::TweenHandle seq;
    int loadingTextIndex = 0;

    static constexpr const char* kTextsFile = "Vantor/Languages/loading_screen.csv";

    // The text in the current language, else the English one, else nothing.
    std::optional<std::string> GetText(const std::string& key) const;
    std::optional<std::string> GetText(const std::string& key, const std::string& language) const;

    // Scale and y of the logo, loading text, bar background and tip panel for a screen shape.
    struct Layout {
        float scale, logoY, loadingTextY, barY, tipsY;
    };
    static Layout LayoutFor(float heightToWidth);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ChooseLanguage();
    void StartTipAnimation();
    void ShowTip();
};

}  // namespace Vantor
