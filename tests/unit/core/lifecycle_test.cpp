/*
 * Tests the order in which the runtime calls component hooks as elements are created, switched,
 * destroyed, carried between scenes and built from templates, along with subsystems, transforms,
 * lookup and sibling order. Probe components write their hook calls to a shared journal, which the
 * tests compare as a whole, so an extra call fails as surely as a missing one. Updates are counted
 * apart and do not show in the journal. Much of what is tested turns on timing: Awake and OnEnable
 * come at once, Start waits for a frame, and destruction waits for the end of one.
 */
#include <gtest/gtest.h>

#include "support/runtime_fixture.h"

using engine::Element;
using testing_support::Probe;
using Journal = std::vector<std::string>;

namespace {
// The single-instance rule: a second copy destroys its own element when created.
struct Single : engine::Component {
    // Shared by all tests in the process, so a test that uses it has to destroy the instance
    // before it ends.
    static inline Single* instance = nullptr;
    void Awake() override {
        if (!instance) instance = this;
        else if (instance != this) element().Destroy();
    }
    // The rejected second copy is destroyed too; without this check it would clear the pointer to
    // the first.
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
}  // namespace

class Lifecycle : public testing_support::RuntimeTest {
protected:
    Probe& AddProbe(Element& e, const std::string& name) { return e.AddComponent<Probe>(journal, name); }
};

TEST_F(Lifecycle, ActiveElementAwakesAndEnablesAtCreationAndStartsNextFrame) {
    Element& e = rt.CreateElement("a");
    Probe& p = AddProbe(e, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    EXPECT_EQ(p.updates, 0);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start"}));
    EXPECT_EQ(p.updates, 1);
}

// Awake and Start come once, while OnEnable and OnDisable follow every switch. Start waits for a
// frame in which the element is active, so the switching before Frames(1) does not bring it on.
TEST_F(Lifecycle, InactiveElementAwakesOnFirstActivationOnly) {
    Element& e = rt.CreateElement("a", false);
    AddProbe(e, "a");
    Frames(2);
    EXPECT_TRUE(journal.empty());
    e.SetActive(true);
    e.SetActive(false);
    e.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"}));
}

// What counts is being active together with all parents: the child's own switch calls nothing
// while the parent is off. Start is absent because no frame runs.
TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
    Element& parent = rt.CreateElement("parent");
    Element& child = parent.AddChild("child", false);
    AddProbe(child, "c");
    parent.SetActive(false);
    child.SetActive(true);  // still inactive in the hierarchy
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

// Awake depends on the element being active, not on the component being enabled. Start waits until
// the component is first enabled.
TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
    Element& e = rt.CreateElement("a", false);
    Probe& p = AddProbe(e, "a");
    p.SetEnabled(false);
    e.SetActive(true);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start"}));
    EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsOnTheNextFrame) {
    Element& e = rt.CreateElement("a");
    Probe& p = AddProbe(e, "a");
    Probe* late = nullptr;
    p.onUpdate = [&] {
        // Adds the probe once only; the update runs again in the second frame.
        if (!late) late = &AddProbe(e, "late");
    };
    Frames(1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(journal.back(), "late.OnEnable");
    Frames(1);
    EXPECT_EQ(journal.back(), "late.Start");
    EXPECT_EQ(late->updates, 1);
}

// The first frame gives b one update and the second another, for a updates before b and the
// destruction waits until both are done.
TEST_F(Lifecycle, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    Element& a = rt.CreateElement("a");
    Element& b = rt.CreateElement("b");
    Probe& pa = AddProbe(a, "a");
    int bUpdates = 0;
    AddProbe(b, "b").onUpdate = [&] { ++bUpdates; };
    // A Ref turns empty when its target is destroyed, so it can still be tested after b is gone,
    // which a plain reference cannot.
    engine::Ref<Element> bRef(b);
    Frames(1);
    journal.clear();
    pa.onUpdate = [&] { b.Destroy(); };
    Frames(1);
    // b was destroyed during a's Update but still ran its own Update in that frame.
    EXPECT_EQ(bUpdates, 2);
    EXPECT_EQ(journal, (Journal{"b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_EQ(rt.Find("b"), nullptr);
}

// Unlike destruction, deactivation works at once: b keeps the single update from the first frame,
// because a, which runs earlier, switched it off in the second.
TEST_F(Lifecycle, DeactivationDuringUpdateStopsLaterUpdatesInTheSameFrame) {
    Element& a = rt.CreateElement("a");
    Element& b = rt.CreateElement("b");
    Probe& pa = AddProbe(a, "a");
    Probe& pb = AddProbe(b, "b");
    Frames(1);
    pa.onUpdate = [&] { b.SetActive(false); };
    Frames(1);
    EXPECT_EQ(pb.updates, 1);
}

// Destroy is called before the first frame, yet Start still runs in it, since removal comes at its
// end. The sleeping child never awoke, so it gets no OnDestroy either.
TEST_F(Lifecycle, DestroyingAParentDestroysChildrenAndOnlyAwokenComponentsGetOnDestroy) {
    Element& parent = rt.CreateElement("p");
    Element& awake = parent.AddChild("awake");
    Element& sleeping = parent.AddChild("sleeping", false);
    AddProbe(awake, "awake");
    AddProbe(sleeping, "sleeping");
    parent.Destroy();
    Frames(1);
    EXPECT_EQ(journal, (Journal{"awake.Awake", "awake.OnEnable", "awake.Start", "awake.OnDisable", "awake.OnDestroy"}));
}

// The second copy asks for its own destruction inside Awake and is gone after one frame, leaving
// the first registered. Destroying the first then clears the shared pointer.
TEST_F(Lifecycle, DestroyFromAwakeRemovesASecondInstance) {
    Element& first = rt.CreateElement("first");
    first.AddComponent<Single>();
    rt.CreateElement("second").AddComponent<Single>();
    Frames(1);
    EXPECT_EQ(Single::instance, first.GetComponent<Single>());
    EXPECT_EQ(rt.Find("second"), nullptr);
    first.Destroy();
    Frames(1);
    EXPECT_EQ(Single::instance, nullptr);
}

TEST_F(Lifecycle, FixedUpdateRunsAsOftenAsGameTimeRequires) {
    Element& e = rt.CreateElement("a");
    Probe& p = AddProbe(e, "a");
    rt.Step(0.f);   // Start
    // 0.1 / 0.02 gives 5 steps. The next 0.01 s is too short for a step but is kept, so a further
    // 0.01 s completes the sixth. With a time scale of 0 even a whole second adds none.
    rt.Step(0.1f);  // five fixed steps of 0.02 s
    EXPECT_EQ(p.fixedUpdates, 5);
    rt.Step(0.01f);
    EXPECT_EQ(p.fixedUpdates, 5);
    rt.Step(0.01f);
    EXPECT_EQ(p.fixedUpdates, 6);
    rt.clock().timeScale = 0;
    rt.Step(1.f);
    EXPECT_EQ(p.fixedUpdates, 6);
}

// The repeated loss of focus is no change and is not passed on. The journal ends each entry with 0
// for lost and 1 for gained.
TEST_F(Lifecycle, FocusReachesActiveComponentsOnly) {
    AddProbe(rt.CreateElement("on"), "on");
    AddProbe(rt.CreateElement("off", false), "off");
    journal.clear();
    rt.SetApplicationFocus(false);
    rt.SetApplicationFocus(false);
    rt.SetApplicationFocus(true);
    EXPECT_EQ(journal, (Journal{"on.Focus0", "on.Focus1"}));
}

TEST_F(Lifecycle, SurvivorsOutliveSceneChanges) {
    rt.RegisterScene("One", [](engine::Scene& s) { s.CreateRoot("local"); });
    rt.RegisterScene("Two", [](engine::Scene& s) { s.CreateRoot("other"); });
    rt.LoadScene("One");
    Frames(1);
    Element& keeper = rt.CreateElement("keeper");
    // Asked for on a child, survival applies to the whole tree, so the keeper root and its probe
    // stay as well. They are not disabled or awoken again on the way, as the journal shows.
    keeper.AddChild("inner").SurviveSceneChanges();
    AddProbe(keeper, "keeper");
    rt.LoadScene("Two");
    Frames(1);
    EXPECT_EQ(rt.activeScene().name(), "Two");
    EXPECT_NE(rt.Find("keeper/inner"), nullptr);
    EXPECT_EQ(rt.Find("local"), nullptr);
    EXPECT_NE(rt.Find("other"), nullptr);
    EXPECT_EQ(journal, (Journal{"keeper.Awake", "keeper.OnEnable", "keeper.Start"}));
}

// The hook on a finds b although b is created after it, so hooks are held back until the scene
// function returns. They then run component by component, Awake and OnEnable of a before those of
// b. Start is missing because the scene came up within this frame.
TEST_F(Lifecycle, SceneHooksRunAfterTheWholeSceneIsBuilt) {
    rt.RegisterScene("S", [this](engine::Scene& s) {
        Element& a = s.CreateRoot("a");
        AddProbe(a, "a").onAwake = [&s, this] { journal.push_back(s.Find("b") ? "b exists" : "b missing"); };
        AddProbe(s.CreateRoot("b"), "b");
    });
    rt.LoadScene("S");
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "b exists", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Ten frames are ample for the load, so only the flag holds it back. Until then the operation is
// not done, no hook runs and the old scene stays active; one frame after the flag is set, the
// scene takes over.
TEST_F(Lifecycle, AsyncLoadWaitsBuiltButInactiveUntilAllowed) {
    rt.RegisterScene("Next", [this](engine::Scene& s) { AddProbe(s.CreateRoot("n"), "n"); });
    auto op = rt.LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(rt.activeScene().name(), "Next");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(rt.activeScene().name(), "Next");
    EXPECT_EQ(journal, (Journal{"n.Awake", "n.OnEnable"}));
}

// The operation still ends as done, so code that waits for it does not wait forever.
TEST_F(Lifecycle, UnknownSceneIsLoggedAndIgnored) {
    auto op = rt.LoadSceneAsync("Nowhere");
    rt.LoadScene("Nowhere");
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(rt.log().Contains("Nowhere", engine::LogLevel::Error));
}

// The probe is added before the panel and button exist. If Awake ran inside AddComponent, the
// journal would read "no button".
TEST_F(Lifecycle, TemplateHooksSeeTheWholeTree) {
    engine::Template popup{"Popup", [this](Element& root) {
                               AddProbe(root, "root").onAwake = [&root, this] {
                                   journal.push_back(root.Find("Panel/Button") ? "button exists" : "no button");
                               };
                               root.AddChild("Panel").AddChild("Button");
                           }};
    Element& parent = rt.CreateElement("layer");
    Element& made = rt.Instantiate(popup, parent);
    EXPECT_EQ(made.parent(), &parent);
    EXPECT_EQ(journal, (Journal{"root.Awake", "button exists", "root.OnEnable"}));
}

TEST(RuntimeTeardown, DisablesAndDestroysEveryComponentOfEveryScene) {
    // Declared outside the block, since the probes write to it while the runtime is being
    // destroyed.
    Journal journal;
    {
        engine::Runtime rt(engine::RuntimeOptions{.echoLog = false});
        rt.CreateElement("x").AddComponent<Probe>(journal, "x");
        rt.persistentScene().CreateRoot("y").AddComponent<Probe>(journal, "y");
    }
    // The active scene is torn down before the persistent one, and each component is disabled
    // before it is destroyed. No Start appears because no frame ran.
    EXPECT_EQ(journal, (Journal{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable", "x.OnDisable", "x.OnDestroy",
                                "y.OnDisable", "y.OnDestroy"}));
    EXPECT_EQ(engine::Runtime::TryCurrent(), nullptr);
}

// The second call returns the existing instance and logs an error. Three frames count as 3 and not
// 6, so the subsystem is registered once.
TEST_F(Lifecycle, AFacilityProvidedTwiceKeepsTheFirst) {
    struct Counter : engine::Subsystem {
        int frames = 0;
        void BeginFrame() override { ++frames; }
    };
    Counter& first = rt.AddSubsystem<Counter>();
    Counter& second = rt.AddSubsystem<Counter>();
    Frames(3);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(rt.Get<Counter>().frames, 3);
    EXPECT_TRUE(rt.log().Contains("provided twice", engine::LogLevel::Error));
}

TEST_F(Lifecycle, WorldTransformComposesParents) {
    Element& parent = rt.CreateElement("p");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = 90;
    parent.transform().localScale = {2, 2, 1};
    Element& child = parent.AddChild("c");
    child.transform().localPosition = {1, 0, 0};
    child.transform().localRotation = 15;
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // (10, 0) to (10, 2). Rotations add up, 90 + 15 = 105.
    const engine::Vec3 world = child.WorldPosition();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_FLOAT_EQ(child.WorldRotation(), 105);
    EXPECT_FLOAT_EQ(child.WorldScale().x, 2);
    // The way back: (10, 4) less the parent's position is (0, 4), turned back by 90 degrees (4,
    // 0), and halved by the scale (2, 0).
    child.SetWorldPosition({10, 4, 0});
    EXPECT_NEAR(child.transform().localPosition.x, 2, 1e-4);
    EXPECT_NEAR(child.transform().localPosition.y, 0, 1e-4);
}

// Find may begin anywhere in the tree, but each further name must be a direct child, so
// "Panel/Label" fails with Button in between. FindExact must begin at the element's own children.
// Inactive elements such as the label are found too.
TEST_F(Lifecycle, FindTakesANameOrAPathStartingAtAnyDepth) {
    Element& root = rt.CreateElement("Root");
    Element& label = root.AddChild("Panel").AddChild("Button").AddChild("Label", false);
    root.AddChild("Other").AddChild("Label");
    EXPECT_EQ(rt.Find("Button/Label"), &label);
    EXPECT_EQ(rt.Find("Root/Panel/Button/Label"), &label);
    EXPECT_EQ(root.FindExact("Panel/Button/Label"), &label);
    EXPECT_EQ(root.FindExact("Button/Label"), nullptr);
    EXPECT_EQ(rt.Find("Panel/Label"), nullptr);
}

TEST_F(Lifecycle, SiblingOrderMoves) {
    Element& root = rt.CreateElement("Root");
    Element& a = root.AddChild("a");
    root.AddChild("b");
    Element& c = root.AddChild("c");
    // The order goes from a, b, c to b, c, a, and then to c, b, a once c is put first.
    a.SetAsLastSibling();  // a has no children of its own: the parent's count decides
    EXPECT_EQ(a.SiblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_EQ(c.SiblingIndex(), 0);
    EXPECT_EQ(root.child(1)->name(), "b");
}
