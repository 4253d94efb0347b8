/*
 * Runs VantorModulesLoader over scripted modules and checks the order in which it starts them,
 * what it counts and what progress it shows. Build puts the modules and the loader on inactive
 * elements, fills the loader's fields and then activates both; from there the tests advance frames
 * until a condition holds. The modules write their steps into one shared journal, while the
 * percentage event fills progress and the bar callback sets barFill. Tests that run several chains
 * call Reset between them, because modules are looked up by name under Metagame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/module/vantor_metagame.h"
#include "framework/module/vantor_modules_loader.h"
#include "framework/template/template_manager.h"
#include "support/runtime_fixture.h"

namespace Vantor {
namespace {

using ModuleType = VantorModule::ModuleType;

// How a test module ends its start-up.
enum class Ends { AtOnce, NextFrame, Throws, ReportsThenThrows, ByItself, WhenTold };

// A module whose start-up follows the chosen Ends value. It holds the journal by reference, so all
// modules of a test write into one sequence and their steps can be compared by index.
class TestModule : public VantorModule {
public:
    TestModule(std::vector<std::string>& journal, std::string name, Ends ends, ModuleType type)
        : journal_(journal), name_(std::move(name)), ends_(ends) {
        moduleType = type;
    }
    int inits = 0;

    // AtOnce reports inside this call, NextFrame leaves the report to Update, and WhenTold leaves
    // it to Report(). A throwing module never writes "Init returned". A module that reports in
    // here writes no "Reported" entry either, as that one comes from Update.
    void Init() override {
        ++inits;
        journal_.push_back(name_ + ".Init");
        switch (ends_) {
            case Ends::AtOnce: ReportInitialized(); break;
            case Ends::NextFrame: pending_ = true; break;
            case Ends::Throws: throw std::runtime_error("no parameters");
            case Ends::ReportsThenThrows: ReportInitialized(); throw std::runtime_error("late failure");
            case Ends::ByItself:
            case Ends::WhenTold: break;
        }
        journal_.push_back(name_ + ".Init returned");
    }
    // Lets a test choose the moment of the report from outside, or report twice.
    void Report() { ReportInitialized(); }

protected:
    void Update(float) override {
        // ByItself needs no Init call: it reports in its first update, and the check of
        // initialized keeps it from reporting again in later frames.
        if (ends_ == Ends::ByItself && !initialized) pending_ = true;
        if (!pending_) return;
        // Cleared before reporting, so one request gives one report.
        pending_ = false;
        journal_.push_back(name_ + ".Reported");
        ReportInitialized();
    }

private:
    std::vector<std::string>& journal_;
    std::string name_;
    Ends ends_;
    bool pending_ = false;
};

// Describes one module of a chain. The defaults give an active module that reports inside Init;
// switchedOff is turned into a module type by Module().
struct ModuleSpec {
    Ends ends = Ends::AtOnce;
    bool switchedOff = false;
};

// The defaults make the full chain: core, sign-in and Facebook, plus 2 secondary, 10 data and 12
// action modules, 27 in all.
struct ChainSetup {
    int secondary = 2;
    std::vector<ModuleSpec> data = std::vector<ModuleSpec>(10);
    std::vector<ModuleSpec> action = std::vector<ModuleSpec>(12);
    // The core module has to report without being told, since the loader does not call its Init;
    // the journal in GroupsStartInChainOrder has no "Core.Init".
    Ends coreEnds = Ends::ByItself;
};

class ModulesLoaderTest : public testing_support::RuntimeTest {
protected:
    ModulesLoaderTest() {
        // Alpha: every kind up to Terms_Of_Service on; DailyRewards stands for a switched-off one.
        TemplateManager::SetTemplateParams({Template::Alpha, std::vector<bool>(18, false)});
        // The event belongs to the class and not to one loader, so this single subscription also
        // hears the loaders built after a Reset.
        progressSub = VantorModulesLoader::PercentageChangedAction.Subscribe([this](float p) { progress.push_back(p); });
    }

    // A switched-off module differs from an active one by its type alone: DailyRewards is off
    // under the template parameters set in the constructor.
    TestModule& Module(engine::Element& parent, const std::string& name, ModuleSpec spec) {
        return parent.AddChild(name).AddComponent<TestModule>(journal, name, spec.ends,
                                                                spec.switchedOff ? ModuleType::DailyRewards
                                                                                 : ModuleType::Core);
    }

    // Builds the modules under a surviving element and the loader, as the loading screen does.
    void Build(const ChainSetup& setup, VantorModule* core = nullptr) {
        // Both elements start inactive, so nothing runs while the loader's fields are still being
        // filled.
        engine::Element& meta = rt.CreateElement("Metagame", false);
        meta.AddComponent<VantorMetagame>();
        engine::Element& loaderElement = rt.CreateElement("Loader", false);
        loader = &loaderElement.AddComponent<VantorModulesLoader>();
        // A core passed in by the test may live outside Metagame and may have reported already.
        loader->firebaseCoreModule = core ? core : &Module(meta, "Core", {setup.coreEnds});
        loader->firebaseAuthModule = &Module(meta, "Auth", {Ends::NextFrame});
        loader->facebookModule = &Module(meta, "Facebook", {Ends::NextFrame});
        for (int i = 0; i < setup.secondary; ++i)
            loader->firebaseSecondaryModules.push_back(&Module(meta, "Secondary" + std::to_string(i), {Ends::NextFrame}));
        for (size_t i = 0; i < setup.data.size(); ++i)
            loader->dataModules.push_back(&Module(meta, "Data" + std::to_string(i), setup.data[i]));
        for (size_t i = 0; i < setup.action.size(); ++i)
            loader->actionModules.push_back(&Module(meta, "Action" + std::to_string(i), setup.action[i]));
        // The null second entry makes every chain built here also run with a missing bar.
        loader->loadingScreenBars = {[this](float f) { barFill = f; }, nullptr};
        // The loader opens this scene at the end of the chain, so it must be registered before the
        // chain runs.
        rt.RegisterScene("LoadedScreen", [](engine::Scene& s) { s.CreateRoot("LoadedRoot"); });
        // The modules become active before the loader does, so the loader starts with its modules
        // in place.
        meta.SetActive(true);
        loaderElement.SetActive(true);
    }

    // Ends an earlier chain of the same test, its main screen load included.
    void Reset() {
        journal.clear();
        progress.clear();
        // The loader is still null when a loop calls Reset before its first Build.
        if (loader) loader->element().Destroy();
        if (auto* meta = rt.Find("Metagame")) meta->Destroy();
        loader = nullptr;
        Frames(3);
    }

    // The loader waits 2 s before it asks for the main screen. At 60 frames a second that is about
    // 120 of the 200 frames, which leaves some 80 for the modules.
    bool RunUntilLoaded(int maxFrames = 200) {
        return rt.RunUntil([&] { return loader && loader->mainScreenRequested(); }, maxFrames);
    }
    // Gives the first match, or journal.size() when the entry is absent. An absent entry thus
    // compares as later than every written one, and "IndexOf(x) < journal.size()" asks whether x
    // has been written.
    size_t IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == entry) return i;
        return journal.size();
    }
    TestModule* Named(const std::string& path) {
        engine::Element* e = rt.Find("Metagame/" + path);
        return e ? e->GetComponent<TestModule>() : nullptr;
    }

    std::vector<std::string> journal;
    std::vector<float> progress;
    engine::Subscription progressSub;
    VantorModulesLoader* loader = nullptr;
    // Below any real fraction, so it shows that no fill has arrived yet.
    float barFill = -1;
};

TEST_F(ModulesLoaderTest, FullChainCounts27StepsWith26ProgressEvents) {
    Build({});
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(loader->totalModules, 27);
    EXPECT_EQ(loader->loadedModules, 27);
    ASSERT_EQ(progress.size(), 26u);
    // Core, sign-in, the two secondary modules; then the Facebook step raises nothing.
    std::vector<float> expected;
    // Step 5 is Facebook: core, sign-in and two secondary modules come before it. The vectors are
    // compared exactly, so the expected values use the same float division, step / 27.
    for (int step = 1; step <= 27; ++step)
        if (step != 5) expected.push_back(static_cast<float>(step) / 27.f);
    EXPECT_EQ(progress, expected);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(loader->dataModulesActiveCount, 10);
    EXPECT_EQ(loader->actionModulesActiveCount, 12);
    EXPECT_FLOAT_EQ(barFill, 1.0f);  // filled in the frames of the 2 s wait
}

TEST_F(ModulesLoaderTest, GroupsStartInChainOrder) {
    ChainSetup setup;
    setup.data = {ModuleSpec{Ends::NextFrame}, ModuleSpec{Ends::NextFrame}};
    setup.action = {ModuleSpec{Ends::NextFrame}};
    Build(setup);
    ASSERT_TRUE(RunUntilLoaded());
    const std::vector<std::string> inits = [&] {
        std::vector<std::string> out;
        // Matching the end of the entry keeps "Init" and drops "Init returned" and "Reported".
        for (const auto& e : journal)
            if (e.ends_with(".Init")) out.push_back(e);
        return out;
    }();
    EXPECT_EQ(inits, (std::vector<std::string>{"Auth.Init", "Secondary0.Init", "Secondary1.Init", "Facebook.Init",
                                               "Data0.Init", "Data1.Init", "Action0.Init"}));
    // Facebook waits for both secondary modules, actions for both data modules.
    EXPECT_LT(IndexOf("Secondary1.Reported"), IndexOf("Facebook.Init"));
    // The modules here report a frame after Init, so an action started too early would stand
    // before Data1's report.
    EXPECT_LT(IndexOf("Data1.Reported"), IndexOf("Action0.Init"));
}

// The chain has 3 + 1 + 1 + 1 = 6 modules. With core, sign-in, the secondary module and Facebook
// counted, the loaded fraction is 4/6, while the last event still says 3/6.
TEST_F(ModulesLoaderTest, BarsFollowTheLoadedFractionIncludingTheFacebookStep) {
    ChainSetup setup;
    setup.secondary = 1;
    setup.data = {ModuleSpec{Ends::WhenTold}};
    setup.action = {ModuleSpec{Ends::NextFrame}};
    Build(setup);
    // Run until the Facebook step is counted; the data module holds the chain there.
    ASSERT_TRUE(rt.RunUntil([&] { return loader->loadedModules == 4; }, 50));
    // The bars are filled during a frame, so one more has to run after the count changes.
    Frames(1);
    const float expected = 4.f / 6.f;
    EXPECT_FLOAT_EQ(loader->GetLoadedPercent(), expected);
    EXPECT_FLOAT_EQ(barFill, expected);
    EXPECT_FLOAT_EQ(progress.back(), 3.f / 6.f);  // no event for this step
    Named("Data0")->Report();
    ASSERT_TRUE(RunUntilLoaded());
}

TEST_F(ModulesLoaderTest, SwitchedOffModulesAreDeactivatedAndCounted) {
    struct Case {
        const char* name;
        std::vector<ModuleSpec> data;
        std::vector<ModuleSpec> action;
    };
    const ModuleSpec on{Ends::NextFrame}, off{Ends::NextFrame, true}, onAtOnce{Ends::AtOnce};
    // The position of the switched-off module matters. When it is last and the others reported
    // inside Init, no later report will come, so reaching it must itself complete the group. When
    // it is first, the group is completed by a later report.
    const Case cases[] = {
        {"all data modules off", {off, off, off}, {on}},
        {"last data module off", {onAtOnce, onAtOnce, off}, {on}},
        {"first data module off", {off, on, on}, {on}},
        {"all action modules off", {on}, {off, off}},
        {"everything off", {off}, {off}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ChainSetup setup;
        setup.data = c.data;
        setup.action = c.action;
        Build(setup);
        ASSERT_TRUE(RunUntilLoaded());
        // Switched-off modules stay in the total, so the fraction still reaches 1 only because
        // they are counted as loaded.
        EXPECT_EQ(loader->loadedModules, loader->totalModules);
        for (size_t i = 0; i < c.data.size(); ++i) {
            TestModule* m = Named("Data" + std::to_string(i));
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->element().activeSelf(), !c.data[i].switchedOff) << "Data" << i;
            EXPECT_EQ(m->inits, c.data[i].switchedOff ? 0 : 1) << "Data" << i;
        }
        for (size_t i = 0; i < c.action.size(); ++i)
            EXPECT_EQ(Named("Action" + std::to_string(i))->inits, c.action[i].switchedOff ? 0 : 1) << "Action" << i;
    }
}

TEST_F(ModulesLoaderTest, LastDataModuleSwitchedOffStartsTheActionsFromWithinTheDataLoop) {
    ChainSetup setup;
    setup.data = {ModuleSpec{Ends::AtOnce}, ModuleSpec{Ends::AtOnce, true}};
    setup.action = {ModuleSpec{Ends::NextFrame}};
    Build(setup);
    // Stops as soon as the action module has started; the rest of the chain does not matter here.
    ASSERT_TRUE(rt.RunUntil([&] { return IndexOf("Action0.Init") < journal.size(); }, 50));
    // Facebook reported, and in that same handler's data loop the actions started.
    EXPECT_EQ(journal[IndexOf("Facebook.Reported") + 1], "Data0.Init");
    // Data0 reports inside Init, but the group is complete only once the switched-off Data1 has
    // been handled. Action0 therefore starts right after Data0's Init returns, not inside it.
    EXPECT_EQ(journal[IndexOf("Data0.Init returned") + 1], "Action0.Init");
}

TEST_F(ModulesLoaderTest, ModuleReportingInsideInitStartsTheNextGroupBeforeInitReturns) {
    ChainSetup setup;
    setup.data = {ModuleSpec{Ends::AtOnce}};
    setup.action = {ModuleSpec{Ends::AtOnce}};
    Build(setup);
    ASSERT_TRUE(RunUntilLoaded());
    // The only data module completes its group from inside Init, so the calls nest: Data0.Init,
    // Action0.Init, Action0.Init returned, Data0.Init returned. Code after a report in Init can
    // therefore run after later groups have started.
    EXPECT_LT(IndexOf("Action0.Init"), IndexOf("Data0.Init returned"));
    EXPECT_LT(IndexOf("Action0.Init returned"), IndexOf("Data0.Init returned"));
}

TEST_F(ModulesLoaderTest, EmptyListsCountAsReportedAtOnce) {
    struct Case {
        const char* name;
        int secondary;
        size_t data;
        size_t action;
    };
    const Case cases[] = {{"no secondary", 0, 2, 2}, {"no data", 1, 0, 2}, {"no actions", 1, 2, 0}, {"nothing", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ChainSetup setup;
        setup.secondary = c.secondary;
        setup.data.assign(c.data, ModuleSpec{Ends::NextFrame});
        setup.action.assign(c.action, ModuleSpec{Ends::NextFrame});
        Build(setup);
        ASSERT_TRUE(RunUntilLoaded());
        // Core, sign-in and Facebook are always present. "no secondary" gives 3 + 0 + 2 + 2 = 7
        // and "nothing" gives 3.
        EXPECT_EQ(loader->totalModules, static_cast<int>(3 + c.secondary + c.data + c.action));
        EXPECT_EQ(loader->loadedModules, loader->totalModules);
        // Facebook normally waits for the secondary modules, so an empty secondary list must not
        // hold it back.
        EXPECT_EQ(Named("Facebook")->inits, 1);
    }
}

TEST_F(ModulesLoaderTest, ThrowingInitIsLoggedByNameAndCounted) {
    ChainSetup setup;
    // The failed module comes first, so this also shows that the loop goes on to start Data1 after
    // the exception.
    setup.data = {ModuleSpec{Ends::Throws}, ModuleSpec{Ends::NextFrame}};
    setup.action = {ModuleSpec{Ends::ReportsThenThrows}};
    Build(setup);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_TRUE(rt.log().Contains("Error: TestModule.Init failed: no parameters", engine::LogLevel::Error));
    EXPECT_TRUE(rt.log().Contains("Error: TestModule.Init failed: late failure", engine::LogLevel::Error));
    // The module that reported and then threw counts once.
    EXPECT_EQ(loader->loadedModules, loader->totalModules);
    // Counting both the report and the exception would give 2 here.
    EXPECT_EQ(loader->actionModulesActiveCount, 1);
}

TEST_F(ModulesLoaderTest, ReportingTwiceCountsOnce) {
    ChainSetup setup;
    setup.data = {ModuleSpec{Ends::WhenTold}, ModuleSpec{Ends::WhenTold}};
    setup.action = {ModuleSpec{Ends::NextFrame}};
    Build(setup);
    ASSERT_TRUE(rt.RunUntil([&] { return Named("Data0")->inits == 1; }, 50));
    Named("Data0")->Report();
    Named("Data0")->Report();
    EXPECT_EQ(loader->dataModulesActiveCount, 1);
    // Had the second report counted, the group of two would look complete and Action0 would have
    // started while Data1 was still waiting.
    EXPECT_EQ(Named("Action0")->inits, 0);
    EXPECT_TRUE(rt.log().Contains("TestModule raised Initialized more than once", engine::LogLevel::Warning));
    Named("Data1")->Report();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(loader->loadedModules, loader->totalModules);
}

TEST_F(ModulesLoaderTest, CoreThatReportedBeforeTheLoaderListenedIsCounted) {
    ChainSetup setup;
    setup.data = {ModuleSpec{}};
    setup.action = {ModuleSpec{}};
    // This element is active from the start, unlike those in Build, so its module can report
    // before a loader exists.
    engine::Element& early = rt.CreateElement("Early");
    auto& core = early.AddComponent<TestModule>(journal, "EarlyCore", Ends::ByItself, ModuleType::Core);
    Frames(2);
    // The case depends on this: the report is already over, so the loader has to read the
    // initialized flag, as no further event will come.
    ASSERT_TRUE(core.initialized);
    Build(setup, &core);
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(loader->loadedModules, loader->totalModules);
}

TEST_F(ModulesLoaderTest, MainScreenOpensTwoSecondsAfterTheLastReport) {
    ChainSetup setup;
    setup.data = {ModuleSpec{}};
    setup.action = {ModuleSpec{Ends::NextFrame}};
    Build(setup);
    ASSERT_TRUE(rt.RunUntil([&] { return loader->loadedModules == loader->totalModules; }, 50));
    const double lastReport = rt.clock().time;
    ASSERT_TRUE(rt.RunUntil([&] { return rt.activeScene().name() == "LoadedScreen"; }, 400));
    // The small tolerance absorbs rounding in the summed frame times. The upper bound leaves four
    // frames of 1/60 s for the change of scene.
    EXPECT_GE(rt.clock().time - lastReport, 2.0 - 1e-6);
    EXPECT_LT(rt.clock().time - lastReport, 2.0 + 4.0 / 60);
    // The modules survived the change of scene.
    EXPECT_NE(rt.Find("Metagame/Data0"), nullptr);
}

TEST_F(ModulesLoaderTest, PostLoadedActionSetsTermsTextOnlyWhenNotAccepted) {
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "not accepted");
        // The outer optional tells whether setTermsText was called at all, the inner one is the
        // text it was given. A call that passes nullopt thus still counts as a call.
        std::optional<std::optional<std::string>> termsText;
        int noAdsRefreshes = 0;
        engine::Element& e = rt.CreateElement("Loader" + std::to_string(accepted));
        auto& l = e.AddComponent<VantorModulesLoader>();
        l.termsAccepted = [accepted] { return accepted; };
        l.setTermsText = [&](std::optional<std::string> text) { termsText = text; };
        l.refreshNoAdsPurchased = [&] { ++noAdsRefreshes; };
        // Called directly on a loader without modules, so no chain or wait is involved.
        l.PostModulesLoadedAction();
        EXPECT_EQ(noAdsRefreshes, 1);
        EXPECT_EQ(termsText.has_value(), !accepted);
    }
}

TEST_F(ModulesLoaderTest, MissingOrDestroyedBarsAreSkipped) {
    struct Bar : engine::Component {
        float fill = 0;
        void SetFillAmount(float f) { fill = f; }
    };
    ChainSetup setup;
    setup.data = {ModuleSpec{}};
    setup.action = {ModuleSpec{}};
    Build(setup);
    auto& kept = rt.CreateElement("Kept").AddComponent<Bar>();
    auto& gone = rt.CreateElement("Gone").AddComponent<Bar>();
    // Replaces the bars set by Build before any frame has run.
    loader->loadingScreenBars = {VantorModulesLoader::FillOf(kept), VantorModulesLoader::FillOf(gone), nullptr};
    // Destroyed after FillOf made its callback, so the callback outlives its bar and has to cope
    // with that.
    gone.element().Destroy();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_FLOAT_EQ(kept.fill, 1.0f);
}

}  // namespace
}  // namespace Vantor
