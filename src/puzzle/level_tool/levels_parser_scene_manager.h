#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

// The development scene that writes the level files: type how many levels, press the button,
// and level files 1 to that number are made from their scene tables.
class LevelsParserSceneManager : public engine::Component {
public:
    engine::Ref<engine::ui::InputField> levelsAmountField;
    engine::Ref<engine::ui::Text> textPanel;
    engine::Ref<engine::ui::Button> actionButton;

    void ActionButtonPressed();

protected:
    void Start() override;

private:
    engine::Subscription actionClick_;
};
