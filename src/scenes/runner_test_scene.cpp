// A small scene that exists to prove the scenario runner: after two seconds of game time it
// shows a "Ready" element, logs a line and stores a setting.
#include "platform/core/component.h"
#include "platform/storage/settings_store.h"

namespace scenes {
namespace {

class RunnerTestTicker : public engine::Component {
protected:
    void Start() override { StartRoutine(BecomeReady()); }

    engine::Routine BecomeReady() {
        co_await engine::WaitSeconds(2);
        if (engine::Element* ready = element().Find("Ready")) ready->SetActive(true);
        engine::LogInfo("RunnerTest ready");
        auto& store = runtime().Get<engine::SettingsStore>();
        store.SetInt("runner_test_ready", store.GetInt("runner_test_ready") + 1);
        store.Save();
    }
};

}  // namespace

void RegisterRunnerTest(engine::Runtime& runtime) {
    runtime.RegisterScene("RunnerTest", [](engine::Scene& scene) {
        engine::Element& root = scene.CreateRoot("Root");
        root.AddComponent<RunnerTestTicker>();
        root.AddChild("Ready", false);
    });
}

}  // namespace scenes
