#pragma once

#include "framework/module/vantor_module.h"

namespace Vantor {

// Starts the social SDK; reports whether it came up, and never holds the start-up back.
class FacebookManager : public VantorModule {
public:
    static inline FacebookManager* instance = nullptr;

    void Init() override;

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    void OnInitComplete();
};

}  // namespace Vantor
