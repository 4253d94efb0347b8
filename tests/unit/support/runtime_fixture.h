#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace testing_support {

// A fresh, quiet runtime with a fixed seed and a simulated device clock for every test.
// The journal is declared first so that it outlives the runtime's teardown hooks.
class RuntimeTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;

    RuntimeTest() : rt(engine::RuntimeOptions{.seed = 7, .echoLog = false}) {
        rt.deviceClock().UseSimulated(engine::ticks::FromDate(2026, 1, 1));
    }
    void Frames(int n) { rt.RunFrames(n); }

    engine::Runtime rt;
};

// Writes "name.Hook" into a journal for every hook it receives; hooks can run an action.
class Probe : public engine::Component {
public:
    Probe(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void FixedUpdate(float) override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool focused) override { journal_.push_back(name_ + ".Focus" + (focused ? "1" : "0")); }

private:
    void Note(const char* hook, const std::function<void()>& action) {
        journal_.push_back(name_ + "." + hook);
        if (action) action();
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

}  // namespace testing_support
