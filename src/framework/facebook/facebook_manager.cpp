/*
 * Starts the social SDK and reports this module initialised when the SDK answers, or at once when
 * the runtime has none.
 */
#include "framework/facebook/facebook_manager.h"

#include "platform/core/log.h"
#include "platform/services/cloud_services.h"

namespace Vantor {

void FacebookManager::Init() {
    engine::SocialSdk* sdk = runtime().TryGet<engine::SocialSdk>();
    if (!sdk) return OnInitComplete();
    // The callback goes through the reference, so an answer that finds no module does nothing.
    sdk->InitAsync(
        [ref = engine::Ref<FacebookManager>(this)] {
            if (FacebookManager* self = ref.get()) self->OnInitComplete();
        },
        [](bool) {});
}

void FacebookManager::OnInitComplete() {
    engine::SocialSdk* sdk = runtime().TryGet<engine::SocialSdk>();
    engine::LogInfo(std::string("Facebook Manager inicializado: ") + (sdk && sdk->IsInitialized() ? "True" : "False"));
    ReportInitialized();
}

}  // namespace Vantor
