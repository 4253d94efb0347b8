#pragma once

#include "platform/core/component.h"

namespace Vantor {

// On the scene element that holds every module: keeps it, and so all modules, alive across
// scene changes for the whole run.
class VantorMetagame : public engine::Component {
protected:
    void Awake() override { element().SurviveSceneChanges(); }
};

}  // namespace Vantor
