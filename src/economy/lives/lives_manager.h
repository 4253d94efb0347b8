#pragma once

#include "economy/lives/lives_default_param_file.h"
#include "framework/module/vantor_module.h"

namespace Vantor::Lives {

// The lives parameters and the stored lives record. Only LivesActionManager changes the
// record.
class LivesManager : public VantorModule {
public:
    static inline LivesManager* instance = nullptr;

    LivesDefaultParamFile LivesParams;
    LivesGO Lives;

    LivesManager() { moduleType = ModuleType::Lives; }

    // Reads the parameters by the remote key "lives_params" and the stored record; a player
    // without one (or with one that does not read) gets a new record, saved at once.
    void Init() override;
    // Writes the record under "key_lives_data" and saves the store.
    void Save();

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    void StartNewRecord();
};

}  // namespace Vantor::Lives
