#pragma once

#include "framework/ftue/ftue_default_param_file.h"
#include "framework/module/vantor_module.h"

namespace Vantor::FTUE {

// Says whether the first-time experience lasts: during the first levels a completed level
// leads straight into the next one instead of back to the map.
class FTUEManager : public VantorModule {
  public:
    static inline FTUEManager* instance = nullptr;

    FTUEDefaultParamFile paramFile;

    FTUEManager() { moduleType = ModuleType::FTUE; }

    // Reads the parameter file from the read-only asset folder only.
    void Init() override;

    // True while the current level is below ftueLevels.
    bool IsFTUEActive() const;
    // Through the shared instance: false without one (the module switched off or missing).
    static bool IsActive() { return instance && instance->IsFTUEActive(); }

  protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

}  // namespace Vantor::FTUE
