#pragma once

#include <cstdint>
#include <functional>

#include "levels/level_objectives_param_file.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/json/json.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/popups/popup_transition.h"

namespace Vantor::Level {

// "Vantor/objectives_popup_param.json", read from the read-only asset folder only.
struct ObjectivesPopupParamFile {
    bool showSingleObjectiveWithText = false;
};
ENGINE_JSON_RECORD(ObjectivesPopupParamFile, showSingleObjectiveWithText)

// The level's objectives, shown for a moment when a level begins; it closes itself.
class ObjectivesPopupManager : public engine::Component {
  public:
    static constexpr float kShownSeconds = 2;

    engine::Ref<PopupTransition> popupManager;
    engine::Template objectivePanelPrefab;  // ObjectivePanelPrefab
    engine::Ref<engine::Element> objectivesPanel;
    engine::Ref<engine::ui::Text> title;
    // The single objective's picture and text.
    engine::Ref<engine::Element> singleObjectivePanel;
    engine::Ref<engine::ui::Image> singleObjectiveIcon;
    // What the popup says when the levels have no objectives to show.
    engine::Ref<engine::Element> noObjectivesPanel;
    ObjectivesPopupParamFile paramFile;
    GameLevelObjectivesParamFile objParams;
    int32_t levelNumber = 0;

    void Init(int32_t levelNumber, std::function<void()> closePopupAction);

  protected:
    void Awake() override;

  private:
    engine::Routine CloseLater();

    std::function<void()> closePopupAction_;
};

}  // namespace Vantor::Level
