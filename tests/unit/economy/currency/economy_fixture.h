#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "framework/firebase/firebase_core_manager.h"
#include "framework/module_fixture.h"
#include "platform/render/renderer.h"
#include "platform/services/analytics_services.h"
#include "platform/ui/canvas.h"
#include "presentation/analytics/firebase_analytics_manager.h"

namespace economy_test {

// A module test whose resource folder holds exactly the pictures it is given, and whose
// analytics can be switched on to read back the events sent.
class EconomyTest : public framework_test::ModuleTest {
protected:
    // The resource paths that name a picture; every other path names none.
    void Pictures(std::set<std::string> paths) {
        engine::ui::CanvasSystem::Of(rt).SetTextureLoader(
            [paths = std::move(paths)](const std::string& path) -> std::shared_ptr<engine::Texture> {
                if (!paths.contains(path)) return nullptr;
                return std::make_shared<FakeTexture>();
            });
    }

    // The cloud core module with working dependencies and the analytics sink on a local log.
    void StartAnalytics() {
        Services();
        analytics = &rt.Provide(std::make_unique<engine::LocalAnalytics>());
        rt.Alias<engine::AnalyticsService>(*analytics);
        engine::Element& modules = rt.CreateElement("Analytics");
        modules.AddComponent<Vantor::Firebase::FirebaseCoreManager>();
        modules.AddComponent<Vantor::Firebase::FirebaseAnalyticsManager>();
        Frames(3);  // the dependency check answers from its thread
    }

    size_t ErrorsContaining(std::string_view text) { return CountLogged(text, engine::LogLevel::Error); }
    size_t WarningsContaining(std::string_view text) { return CountLogged(text, engine::LogLevel::Warning); }

    engine::LocalAnalytics* analytics = nullptr;

private:
    struct FakeTexture final : engine::Texture {
        FakeTexture() : Texture(8, 8) {}
    };
};

}  // namespace economy_test
