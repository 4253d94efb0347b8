#pragma once

#include <optional>
#include <string>

#include "framework/module/vantor_module.h"

namespace Vantor::TermsOfService {

// Whether the player accepted the terms and privacy policy: stored as 1 under
// "key_terms_accepted"; any other value, or none, is not accepted.
class TermsOfServicesManager : public VantorModule {
public:
    static inline TermsOfServicesManager* instance = nullptr;
    std::optional<std::string> TermsText;  // not used

    TermsOfServicesManager() { moduleType = ModuleType::Terms_Of_Service; }
    void Init() override;
    bool TermsAccepted() const;
    void SetTermsAccepted(bool accepted);

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

class TermsOfServicesActionManager : public VantorModule {
public:
    static inline TermsOfServicesActionManager* instance = nullptr;
    TermsOfServicesActionManager() { moduleType = ModuleType::Terms_Of_Service; }
    void Init() override;

protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }
};

}  // namespace Vantor::TermsOfService
