/*
 * Advances the game one frame at a time: Step moves the clocks, calls subsystems, component hooks
 * and routines in a fixed order, and at the end of the frame frees destroyed objects and swaps
 * scenes. Destroying something or loading a scene is therefore mostly a request put in a queue
 * that a later phase of Step empties. Hooks may add or remove components in the middle of a loop,
 * so the loops go by index over a count taken beforehand, and a removed component leaves a null in
 * behaviours_ until CompactBehaviours closes the gaps. Routines are kept as heap entries that are
 * resumed in place and swept once stopped.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/core/background.h"

namespace engine {

namespace {
// Set first in the constructor and cleared last in the destructor, so hooks and facility
// destructors that run during teardown can still reach the runtime.
Runtime* g_current = nullptr;
// Slack for comparing a summed time with a limit: a sum that rounding left at 0.9999999999 still
// counts as having reached 1.
constexpr double kTimeEpsilon = 1e-9;  // frame times summed in floating point
}  // namespace

namespace detail {
int64_t CurrentFrame() { return Runtime::Current().clock().frameCount; }
double CurrentGameTime() { return Runtime::Current().clock().time; }
double CurrentRealTime() { return Runtime::Current().clock().unscaledTime; }
}  // namespace detail

// The nameless empty scene gives active_ a value from the start, because ActivateScene and Find
// dereference it without a null check. Scene loads replace active_ and leave persistent_ alone.
Runtime::Runtime(RuntimeOptions options) : options_(options), random_(options.seed) {
    assert(!g_current && "one runtime at a time");
    g_current = this;
    log_.SetEchoToTerminal(options.echoLog);
    SetCurrentLog(&log_);
    persistent_ = NewScene("DontDestroyOnLoad");
    persistent_->holder_->held_ = false;
    persistent_->holder_->RefreshActive();
    active_ = NewScene("");
    active_->holder_->held_ = false;
    active_->holder_->RefreshActive();
}

// The order matters: OnDisable and OnDestroy handlers run while facilities, log and clock still
// exist, and the objects those handlers may use are released afterwards.
Runtime::~Runtime() {
    // Tear down like an app quitting: every component gets OnDisable and OnDestroy.
    for (auto* scene : {active_.get(), persistent_.get()})
        if (scene) DestroyNow(*scene->holder_);
    for (auto& pending : pendingAsync_)
        if (pending.built) DestroyNow(*pending.built->holder_);
    routines_.clear();
    active_.reset();
    persistent_.reset();
    pendingAsync_.clear();
    subsystems_.clear();
    // Emptied before the facilities go, so a lookup from a facility's destructor gives null
    // instead of a pointer to one already deleted.
    index_.clear();
    while (!services_.empty()) services_.pop_back();  // last added goes first
    SetCurrentLog(nullptr);
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    assert(g_current && "no runtime");
    return *g_current;
}

// Null outside the lifetime of a runtime, for callers that can't be sure there is one; Current
// asserts instead.
Runtime* Runtime::TryCurrent() { return g_current; }

// ---- Frame loop ----

void Runtime::Step(float dt) {
    if (waitForBackground_) background::WaitIdle(std::chrono::seconds(5));
    // The scaled delta is computed once, so a time scale changed by a hook takes effect in the
    // next Step. With dt 0.02 and scale 0.5, unscaled time gains 0.02 and game time 0.01.
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.time += clock_.deltaTime;
    ++clock_.frameCount;
    deviceClock_.Advance(dt);

    // The size is read again on each pass, so a subsystem added by another's BeginFrame is still
    // reached, and growth of the vector does no harm to an index.
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->BeginFrame();

    // Only components that existed before this frame run in it.
    const size_t count = behaviours_.size();
    // started_ is set before the call, so Start runs once even if the component disables itself
    // inside it. An inactive component is passed over and gets its Start in the first frame that
    // finds it active.
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        if (c && !c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }

    // Game time is paid out in whole fixed steps and the rest is carried over: an accumulator
    // worth 2.5 steps runs FixedUpdate twice and keeps half a step. At time scale 0 nothing is
    // added. The epsilon can leave the accumulator a hair below zero, which later frames even out.
    fixedAccumulator_ += clock_.deltaTime;
    while (fixedAccumulator_ + kTimeEpsilon >= GameClock::kFixedDeltaTime) {
        fixedAccumulator_ -= GameClock::kFixedDeltaTime;
        clock_.fixedTime += GameClock::kFixedDeltaTime;
        for (size_t i = 0; i < count; ++i)
            if (Component* c = behaviours_[i]; c && c->started_ && c->IsActiveAndEnabled())
                c->FixedUpdate(static_cast<float>(GameClock::kFixedDeltaTime));
    }

    // A component enabled after the Start pass above still has started_ false, so its first Update
    // waits for the next frame, after its Start.
    for (size_t i = 0; i < count; ++i)
        if (Component* c = behaviours_[i]; c && c->started_ && c->IsActiveAndEnabled()) c->Update(clock_.deltaTime);

    StepRoutines();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->AfterUpdate(clock_.deltaTime);

    for (size_t i = 0; i < count; ++i)
        if (Component* c = behaviours_[i]; c && c->started_ && c->IsActiveAndEnabled())
            c->LateUpdate(clock_.deltaTime);

    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Render();

    // The first pass clears what this frame's hooks queued before scenes change; the second takes
    // what the hooks of the scene change queued. Compacting must wait until the component loops
    // are over, since it moves slots.
    ProcessDestroys();
    ProcessSceneLoads();
    ProcessDestroys();
    CompactBehaviours();
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->EndFrame();
}

void Runtime::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

// The predicate is tested before each step and once more after the last, so one that already holds
// costs no frame and maxFrames 0 still gets a test. Unlike RunFrames, this goes on after Quit.
bool Runtime::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

// A repeated report of the same state is dropped. Components that are active but not yet started
// are told too.
void Runtime::SetApplicationFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = behaviours_[i]; c && c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
}

// ---- Components and destruction ----

void Runtime::Register(Component& c) {
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
}

// Nulls the slot instead of erasing it, because a frame loop may be walking the vector. The
// comparison with &c makes a second call harmless, even when the slot has since passed to another
// component.
void Runtime::Unregister(Component& c) {
    if (c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        behaviours_[c.slot_] = nullptr;
        behavioursDirty_ = true;
    }
}

// Slots A, null, B become A, B, and B's slot_ must drop from 2 to 1 or Unregister would no longer
// find it.
void Runtime::CompactBehaviours() {
    if (!behavioursDirty_) return;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    behavioursDirty_ = false;
}

// The flag keeps an element from being queued twice. ProcessDestroys checks each Ref for null, as
// the element may have gone with its parent by then.
void Runtime::QueueDestroy(Element& e) {
    if (e.destroyPending_) return;
    e.destroyPending_ = true;
    destroyElements_.emplace_back(&e);
}

void Runtime::QueueDestroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    destroyComponents_.emplace_back(&c);
}

void Runtime::ProcessDestroys() {
    // OnDestroy handlers may destroy more; keep going until nothing is queued.
    while (!destroyElements_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out first, so handlers can append to the member while this batch is
        // walked; the outer loop picks up what they add.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        auto elements = std::move(destroyElements_);
        destroyElements_.clear();
        for (auto& ref : elements)
            if (Element* e = ref.get()) DestroyNow(*e);
    }
}

// Routines are stopped before OnDestroy, so none is stepped for an owner that is gone. The erase
// comes last because c may not exist after it.
void Runtime::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.element_->NotifyComponent(c, false);
    StopRoutines(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    Unregister(c);
    auto& list = c.element_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Calls no hook itself: it gathers the tree's components, an element's own before its children's,
// so DestroyNow can walk a list that doesn't change when hooks alter the tree.
static void CallOnDestroy(Runtime& rt, Element& e, std::vector<Component*>& out) {
    for (auto& c : e.components())
        if (!std::count(out.begin(), out.end(), c.get())) out.push_back(c.get());
    for (auto& child : e.children()) CallOnDestroy(rt, *child, out);
}

// Works in passes over the whole tree: deactivate, then OnDestroy, then release. Setting
// destroyPending_ first turns a QueueDestroy of this element from a handler into a no-op.
void Runtime::DestroyNow(Element& e) {
    e.destroyPending_ = true;
    if (e.activeInHierarchy_) e.Propagate(false);
    std::vector<Component*> all;
    CallOnDestroy(*this, e, all);
    for (Component* c : all) {
        StopRoutines(*c);
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        c->destroyed_ = true;
        Unregister(*c);
    }
    // An element with sceneOfRoot_ set is emptied but stays; any other is removed from its
    // parent's list, so it must have a parent.
    if (e.sceneOfRoot_) {
        e.children_.clear();
        e.components_.clear();
        return;
    }
    auto& siblings = e.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &e; });
    if (it != siblings.end()) siblings.erase(it);  // frees the subtree
}

// ---- Scenes ----

std::unique_ptr<Scene> Runtime::NewScene(const std::string& name) {
    // Scene's constructor is private to its friends, which rules out make_unique.
    return std::unique_ptr<Scene>(new Scene(*this, name));
}

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

// Just records the name: a later call in the same frame replaces it, while an unregistered name
// leaves an earlier request standing.
void Runtime::LoadScene(const std::string& name) {
    if (!builders_.count(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!builders_.count(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        // Reported as done so that a caller waiting on isDone doesn't wait forever.
        op->isDone = true;
        return op;
    }
    pendingAsync_.push_back({name, op, nullptr});
    return op;
}

// The old scene is still activeScene() while its OnDestroy handlers run; the new one takes its
// place before its own hooks do.
void Runtime::ActivateScene(std::unique_ptr<Scene> scene) {
    DestroyNow(*active_->holder_);
    active_ = std::move(scene);
    // Every element exists before any hook runs, as when a scene file is loaded.
    active_->holder_->held_ = false;
    active_->holder_->RefreshActive();
}

void Runtime::ProcessSceneLoads() {
    if (!pendingLoad_.empty()) {
        // Cleared before any hook runs, so a LoadScene call from the new scene's hooks is kept for
        // the next frame.
        const std::string name = std::exchange(pendingLoad_, {});
        for (auto& pending : pendingAsync_) {  // a direct load replaces waiting ones
            if (pending.built) DestroyNow(*pending.built->holder_);
            pending.op->isDone = true;
        }
        pendingAsync_.clear();
        auto scene = NewScene(name);
        builders_[name](*scene);
        ActivateScene(std::move(scene));
        return;
    }
    // With nothing else loading, a scene requested in frame 10 is built at the end of frame 10 and
    // activated at the end of frame 11, or later if activation is held back.
    for (size_t i = 0; i < pendingAsync_.size(); ++i) {
        auto& pending = pendingAsync_[i];
        if (!pending.built) {
            pending.built = NewScene(pending.name);
            builders_[pending.name](*pending.built);
            pending.op->progress = 0.9f;
            continue;  // activation comes at the earliest on the next frame
        }
        if (!pending.op->allowSceneActivation) continue;
        // Both are taken out before the erase, which ends the life of pending; hooks run by
        // ActivateScene may also grow the vector.
        auto op = pending.op;
        auto scene = std::move(pending.built);
        pendingAsync_.erase(pendingAsync_.begin() + static_cast<long>(i));
        ActivateScene(std::move(scene));
        op->progress = 1;
        op->isDone = true;
        return;  // one scene change per frame
    }
}

Element* Runtime::Find(std::string_view path) const {
    if (Element* e = active_->Find(path)) return e;
    return persistent_->Find(path);
}

Element& Runtime::Instantiate(const Template& t, Element& parent) {
    Element& root = parent.AddChild(t.name);
    // Hold the new tree inactive while it is built so its hooks see it whole.
    root.held_ = true;
    root.RefreshActive();
    t.build(root);
    root.held_ = false;
    root.RefreshActive();
    return root;
}

// ---- Routines ----

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
    // Ids start at 1, so 0 can stand for "not started". Otherwise the routine runs up to its first
    // wait before this returns.
    if (!routine || !owner.IsActiveAndEnabled()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    // The awaitables write their wait through this pointer, so it must be set before the first
    // Resume. It stays valid when routines_ grows, as the entry itself doesn't move.
    entry->routine.handle().promise().wait = &entry->wait;
    entry->wait.resumePoint = entry->routine.handle();
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    const RoutineId id = e.id;
    Resume(e);
    return id;
}

// Resumes the innermost routine: if A awaits B and B waits, B goes on, and when it ends control
// passes straight to A within this call. The running flag keeps a stop issued from inside from
// destroying the frame being executed; Finish does that once control is back.
void Runtime::Resume(RoutineEntry& e) {
    e.wait.kind = RoutineWait::Kind::None;
    e.running = true;
    e.wait.resumePoint.resume();
    e.running = false;
    if (e.wait.finished || e.stopped) Finish(e);
}

void Runtime::Finish(RoutineEntry& e) {
    e.stopped = true;
    e.routine = Routine();  // destroys the coroutine frames
}

// An unknown or already stopped id does nothing. The entry stays in the vector until StepRoutines
// sweeps it, so stopping from within a loop doesn't shift the others.
void Runtime::StopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            if (!e->running) Finish(*e);
        }
}

void Runtime::StopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) Finish(*e);
        }
}

void Runtime::StepRoutines() {
    // Routines started during this pass lie beyond count; they already ran their first part in
    // StartRoutine.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running) continue;
        const RoutineWait& w = e.wait;
        if (w.frame >= clock_.frameCount) continue;  // began waiting this frame
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::GameTime: ready = clock_.time + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::RealTime: ready = clock_.unscaledTime + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::Condition: ready = w.condition && w.condition(); break;
        }
        // Checked again because evaluating the condition may itself have stopped this routine.
        if (ready && !e.stopped) Resume(e);
    }
    std::erase_if(routines_, [](const auto& e) { return e->stopped && !e->running; });
}

size_t Runtime::routineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->stopped; });
}

}  // namespace engine
