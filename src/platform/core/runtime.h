#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/element.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace engine {

class Runtime;

// An engine facility stepped by the frame loop (input, tweens, rendering, audio ...).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}          // before any component runs
    virtual void AfterUpdate(float) {}    // after Update and the routines, before LateUpdate
    virtual void Render() {}              // after LateUpdate
    virtual void EndFrame() {}            // after destroys and scene loads
};

struct RuntimeOptions {
    uint64_t seed = 1;
    bool echoLog = true;
};

// One run of the game (or one test): the frame loop, scenes, clocks, random source, log and
// the engine facilities. Nothing global outlives it.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame of dt seconds of real time (scaled by the clock's time scale for game time).
    void Step(float dt);
    // Scripted runs: each frame first waits (a few seconds at most) for the blocking calls
    // running on other threads, so their answers land in the same frame every run.
    void SetWaitForBackgroundCalls(bool wait) { waitForBackground_ = wait; }
    void RunFrames(int count, float dt = 1.f / 60);
    // Steps frames until the predicate holds or the limit is reached; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.f / 60);

    GameClock& clock() { return clock_; }
    DeviceClock& deviceClock() { return deviceClock_; }
    Random& random() { return random_; }
    Log& log() { return log_; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Replaces the current scene at the end of this frame.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // An element by name or path, in the active scene first, then among the survivors.
    Element* Find(std::string_view path) const;
    Element& Instantiate(const Template& t, Element& parent);
    Element& CreateElement(std::string name, bool active = true) { return active_->CreateRoot(std::move(name), active); }

    // Facilities: any engine service (settings store, folders ...) by its type; those that are
    // Subsystems are also stepped by the frame loop, in the order they were added.
    template <class T>
    T& Provide(std::unique_ptr<T> owned) {
        // One facility of a kind: a second would be stepped while Get reaches only one of them.
        if (T* existing = TryGet<T>()) {
            LogError(std::string("engine facility provided twice, keeping the first: ") + typeid(T).name());
            return *existing;
        }
        T& ref = *owned;
        if constexpr (std::is_base_of_v<Subsystem, T>) subsystems_.push_back(&ref);
        index_[std::type_index(typeid(T))] = &ref;
        services_.push_back(std::shared_ptr<void>(owned.release(), [](void* p) { delete static_cast<T*>(p); }));
        return ref;
    }
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        return Provide(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Makes a facility also reachable as one of its bases (a store as SettingsStore, say).
    template <class Base, class T>
    void Alias(T& facility) {
        index_[std::type_index(typeid(Base))] = static_cast<Base*>(&facility);
    }
    template <class T>
    T* TryGet() const {
        auto it = index_.find(std::type_index(typeid(T)));
        return it == index_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& Get() const {
        T* t = TryGet<T>();
        if (!t) throw std::logic_error(std::string("missing engine facility: ") + typeid(T).name());
        return *t;
    }

    // Application focus, as the window or the phone reports it.
    void SetApplicationFocus(bool focused);
    bool applicationFocused() const { return focused_; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    size_t behaviourCount() const { return behaviours_.size(); }
    size_t routineCount() const;

private:
    friend class Element;
    friend class Component;

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine routine;
        RoutineWait wait;
        bool running = false;
        bool stopped = false;
    };

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueDestroy(Element& e);
    void QueueDestroy(Component& c);
    void DestroyNow(Element& e);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void ProcessSceneLoads();
    void CompactBehaviours();

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    void Resume(RoutineEntry& entry);
    void StepRoutines();
    void Finish(RoutineEntry& entry);

    std::unique_ptr<Scene> NewScene(const std::string& name);
    void ActivateScene(std::unique_ptr<Scene> scene);

    RuntimeOptions options_;
    Log log_;
    GameClock clock_;
    DeviceClock deviceClock_;
    bool waitForBackground_ = false;
    Random random_;
    double fixedAccumulator_ = 0;
    bool focused_ = true;
    bool quitRequested_ = false;

    std::vector<std::shared_ptr<void>> services_;  // destroyed last added first
    std::vector<Subsystem*> subsystems_;
    std::unordered_map<std::type_index, void*> index_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingLoad_;
    struct PendingAsync {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> built;
    };
    std::vector<PendingAsync> pendingAsync_;

    std::vector<Component*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<Ref<Element>> destroyElements_;
    std::vector<Ref<Component>> destroyComponents_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
};

}  // namespace engine
