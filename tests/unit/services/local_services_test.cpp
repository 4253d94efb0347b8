/*
 * Tests the local versions of the online services and the worker threads they answer from. A job
 * posted to ServiceWorkers runs on a worker during a later frame, and whatever it hands to
 * PostToMainThread runs on the main thread, so the tests post or call first, advance with Frames
 * and only then look at results. JSON settings decide whether a service works, fails or is
 * unavailable. The remaining tests cover the signed-in user kept on disk, the conversion of remote
 * values and the language taken from a locale name.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/module_fixture.h"
#include "platform/services/local_services.h"

namespace engine {
namespace {

class ServiceWorkersTest : public testing_support::RuntimeTest {
protected:
    ServiceWorkers& workers = rt.AddSubsystem<ServiceWorkers>();
};

TEST_F(ServiceWorkersTest, JobsRunOnAWorkerThreadInTheNextFrameAndTheFrameWaitsForThem) {
    // A plain variable written by the worker; reading it after Frames(1) relies on the frame
    // having waited for the job.
    std::thread::id ranOn;
    std::atomic<int64_t> ranInFrame{-1};
    workers.Post(0, [&] {
        ranOn = std::this_thread::get_id();
        ranInFrame = 0;  // the worker never reads the runtime
    });
    // Posting only queues the job; it stays pending until a frame is run.
    EXPECT_EQ(workers.PendingJobs(), 1u);
    Frames(1);
    // Done before this frame's components ran, on another thread.
    EXPECT_EQ(ranInFrame, 0);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // A default-constructed id stands for no thread, so this rules out that ranOn was simply never
    // written.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_EQ(workers.PendingJobs(), 0u);
}

TEST_F(ServiceWorkersTest, DelaysAreGameTime) {
    struct Case {
        double delay;
        int frameOfAnswer;  // at 60 frames per second
    };
    // The delay times 60 gives the frame: 0.5 s is answered in frame 30. Zero and negative delays
    // both mean the very next frame.
    for (const Case c : {Case{0, 1}, Case{0.5, 30}, Case{1.0, 60}, Case{-3, 1}}) {
        SCOPED_TRACE(c.delay);
        std::atomic<bool> done{false};
        workers.Post(c.delay, [&] { done = true; });
        int frames = 0;
        // The limit of 200 frames turns a job that never runs into a failed comparison instead of
        // an endless loop; the longest delay needs 60.
        while (!done && frames < 200) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frameOfAnswer);
    }
}

TEST_F(ServiceWorkersTest, ContinuationsRunOnTheMainThreadInTheFrameOfTheirJob) {
    std::vector<std::string> order;
    std::thread::id continuationThread;
    workers.Post(0, [&] {
        workers.PostToMainThread([&] {
            continuationThread = std::this_thread::get_id();
            order.push_back("continuation of the job");
        });
        // This job is posted from inside a running job, so it belongs to the next frame and its
        // continuation must be absent after the first one.
        workers.Post(0, [&] { workers.PostToMainThread([&] { order.push_back("follow-up job"); }); });
    });
    // Queued before the frame starts, so it comes ahead of the continuation that the worker adds
    // during the frame.
    workers.PostToMainThread([&] { order.push_back("posted from the main thread"); });
    Frames(1);
    EXPECT_EQ(continuationThread, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<std::string>{"posted from the main thread", "continuation of the job"}));
    Frames(1);
    EXPECT_EQ(order.back(), "follow-up job");  // a job's own job waits for the next frame
}

TEST_F(ServiceWorkersTest, PendingJobsAreDroppedWhenTheRunEnds) {
    auto witness = std::make_shared<int>(0);
    workers.Post(10, [witness] { ++*witness; });
    // One owner is the local variable and the other is the copy captured by the queued job, so the
    // job is still held.
    EXPECT_EQ(witness.use_count(), 2);
    // The runtime's teardown (at the end of the test) frees the job without running it; here
    // a second subsystem shows the same on its own.
    {
        ServiceWorkers other;
        // With no frame run before the block ends, the destructor meets a job that is already due
        // and must still drop it.
        other.Post(0, [witness] { ++*witness; });
    }
    EXPECT_EQ(*witness, 0);
}

TEST(LocalServicesSettings, AppliesTheJsonOfFileAndVariable) {
    LocalServicesSettings s;
    s.Apply(R"({"remote_config": {"mode": "fails", "delay": 1.5, "file": "rc.json"},
               "storage": {"mode": "unavailable", "bucket": "/srv/bucket"},
               "device": {"language": "German", "internetReachable": false},
               "dependencies": {"mode": "works"}})");
    EXPECT_EQ(s.remoteConfig.mode, ServiceMode::Fails);
    EXPECT_DOUBLE_EQ(s.remoteConfig.delaySeconds, 1.5);
    EXPECT_EQ(s.remoteConfigFile, "rc.json");
    EXPECT_EQ(s.storage.mode, ServiceMode::Unavailable);
    EXPECT_EQ(s.storageBucket, "/srv/bucket");
    EXPECT_EQ(s.systemLanguage, "German");
    EXPECT_FALSE(s.internetReachable);
    // The JSON has no auth section, so that service keeps its default mode.
    EXPECT_EQ(s.auth.mode, ServiceMode::Works);

    // In turn: a top level that is no object, an unknown section, an unknown mode, a section that
    // is no object, a delay that is no number, and cut-off JSON. Each must throw rather than be
    // skipped.
    for (const char* bad : {"[1]", R"({"radio": {}})", R"({"auth": {"mode": "sometimes"}})", R"({"auth": 3})",
                            R"({"auth": {"delay": "soon"}})", "{"}) {
        SCOPED_TRACE(bad);
        LocalServicesSettings t;
        EXPECT_THROW(t.Apply(bad), std::runtime_error);
    }
}

class LocalServicesTest : public framework_test::ModuleTest {};

TEST_F(LocalServicesTest, SettingsComeFromTheDataFolderThenTheEnvironment) {
    DataFile("services.json", R"({"auth": {"mode": "fails"}, "social": {"mode": "fails"}})");
    auto environment = [](const char* name) -> std::optional<std::string> {
        // The variable names social alone, so it overrides that section while auth keeps the value
        // from the file.
        if (std::string(name) == "VANTOR_SERVICES") return R"({"social": {"mode": "works", "delay": 2}})";
        return std::nullopt;
    };
    const auto s = LocalServicesSettings::Load(folders, environment);
    EXPECT_EQ(s.auth.mode, ServiceMode::Fails);
    EXPECT_EQ(s.social.mode, ServiceMode::Works);
    EXPECT_DOUBLE_EQ(s.social.delaySeconds, 2);

    DataFile("services.json", "{broken");
    // Unlike Apply, Load does not pass the parse error on: it logs it and goes on with defaults,
    // so a broken file cannot stop the start.
    const auto fallback = LocalServicesSettings::Load(folders, [](const char*) { return std::nullopt; });
    EXPECT_EQ(fallback.auth.mode, ServiceMode::Works);
    EXPECT_TRUE(rt.log().Contains("Ignored the service settings", LogLevel::Error));
}

TEST_F(LocalServicesTest, InstallsOncePerRun) {
    auto& first = Services();
    // A second install returns the existing set instead of building another, so references taken
    // from the first stay the ones in use.
    auto& second = InstallLocalServices(rt);
    EXPECT_EQ(&first, &second);
    // Lookup by the service interface must lead to the very objects of the installed set, hence
    // the comparison of addresses.
    EXPECT_EQ(&rt.Get<RemoteConfigService>(), &first.remoteConfig);
    EXPECT_EQ(&rt.Get<CloudFileStorage>(), &first.storage);
    EXPECT_EQ(first.storage.Bucket(), DataPath("cloud_storage"));
}

TEST_F(LocalServicesTest, TheSignedInUserIsKeptBetweenRuns) {
    auto& services = Services();
    EXPECT_FALSE(services.auth.CurrentUser());
    std::optional<SignInResult> result;
    services.auth.SignInAnonymouslyAsync([&](SignInResult r) { result = r; });
    Frames(1);
    // The optional is tested first because it stays empty if the callback has not run within the
    // frame.
    ASSERT_TRUE(result && result->ok);
    // What the next run's stand-in reads back.
    LocalCloudAuth nextRun(services.workers, {}, DataPath("cloud_user.json"), 1);
    ASSERT_TRUE(nextRun.CurrentUser());
    EXPECT_EQ(nextRun.CurrentUser()->userId, result->user.userId);
    // Signing out must also clear what is stored in the file, since the next line builds a fresh
    // object from the same path and expects no user.
    nextRun.SignOut();
    EXPECT_FALSE(LocalCloudAuth(services.workers, {}, DataPath("cloud_user.json"), 1).CurrentUser());
}

TEST_F(LocalServicesTest, SigningInLeavesTheGameRandomNumbersAlone) {
    Random untouched(7);  // the fixture's seed
    auto& services = Services();
    std::optional<SignInResult> result;
    services.auth.SignInAnonymouslyAsync([&](SignInResult r) { result = r; });
    services.auth.SignInAnonymouslyAsync([&](SignInResult) {});
    Frames(1);
    // Two sign-ins took place, so if either had drawn from the game's generator, its next number
    // would differ from that of the untouched one with the same seed.
    EXPECT_EQ(rt.random().Next(), untouched.Next());
}

TEST_F(LocalServicesTest, RemoteValuesFileTurnsAnyValueIntoText) {
    const auto values = LocalRemoteConfig::ParseRemoteValues(
        R"({"text": "{\"a\": 1}", "object": {"a": 1}, "number": 5, "flag": true, "list": [1, "x"]})");
    // A JSON string is passed through as it stands, keeping its inner space, while the equal
    // object below is written out compactly as {"a":1}.
    EXPECT_EQ(values.at("text"), R"({"a": 1})");
    EXPECT_EQ(values.at("object"), R"({"a":1})");
    EXPECT_EQ(values.at("number"), "5");
    EXPECT_EQ(values.at("flag"), "true");
    EXPECT_EQ(values.at("list"), R"([1,"x"])");
    EXPECT_THROW(LocalRemoteConfig::ParseRemoteValues("[]"), std::runtime_error);
    EXPECT_THROW(LocalRemoteConfig::ParseRemoteValues("{"), std::runtime_error);
}

TEST(RemoteConfigValue, ConvertsLikeTheService) {
    using S = RemoteValueSource;
    struct Case {
        const char* text;
        S source;
        std::optional<int64_t> asLong;  // nullopt: throws
        std::optional<double> asDouble;
        std::optional<bool> asBool;
    };
    // Empty text converts to zero values only from the Static source; from Remote it throws. One
    // above INT64_MAX no longer fits a long but still works as a double, and `1e3` is accepted as
    // a double only. Booleans take words such as TRUE, off and yes, ignoring case and outer
    // spaces, as well as 1 and 0, but not 12.
    const Case cases[] = {
        {"", S::Static, 0, 0.0, false},
        {"", S::Remote, {}, {}, {}},
        {"12", S::Remote, 12, 12.0, {}},
        {"+12", S::Default, 12, 12.0, {}},
        {" -9 ", S::Remote, -9, -9.0, {}},
        {"9223372036854775807", S::Remote, INT64_MAX, 9223372036854775807.0, {}},
        {"9223372036854775808", S::Remote, {}, 9223372036854775808.0, {}},
        {"2.5", S::Remote, {}, 2.5, {}},
        {"1e3", S::Remote, {}, 1000.0, {}},
        {"1", S::Remote, 1, 1.0, true},
        {"0", S::Remote, 0, 0.0, false},
        {"TRUE", S::Remote, {}, {}, true},
        {" off ", S::Remote, {}, {}, false},
        {"yes", S::Remote, {}, {}, true},
        {"12abc", S::Remote, {}, {}, {}},
        {"maybe", S::Remote, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RemoteConfigValue v{c.text, c.source};
        if (c.asLong) {
            EXPECT_EQ(v.AsLong(), *c.asLong);
        } else {
            EXPECT_THROW(v.AsLong(), RemoteValueConversionError);
        }
        if (c.asDouble) {
            EXPECT_DOUBLE_EQ(v.AsDouble(), *c.asDouble);
        } else {
            EXPECT_THROW(v.AsDouble(), RemoteValueConversionError);
        }
        if (c.asBool) {
            EXPECT_EQ(v.AsBool(), *c.asBool);
        } else {
            EXPECT_THROW(v.AsBool(), RemoteValueConversionError);
        }
    }
}

TEST(DeviceInfo, LanguageOfTheDesktopLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Only the language part counts, in either case and with or without country and encoding:
    // `EN_us` gives English. Unlisted codes and the C locale give Unknown.
    for (const Case c : {Case{"es_ES.UTF-8", "Spanish"}, Case{"de_DE", "German"}, Case{"pt_BR.utf8", "Portuguese"},
                         Case{"fr", "French"}, Case{"EN_us", "English"}, Case{"ja_JP.UTF-8", "Japanese"},
                         Case{"xx_YY", "Unknown"}, Case{"C.UTF-8", "Unknown"}}) {
        EXPECT_EQ(DeviceInfo::LanguageOfLocale(c.locale), c.language) << c.locale;
    }
    auto env = [](std::optional<std::string> all, std::optional<std::string> lang) {
        // Captures by value because the returned function outlives the parameters `all` and
        // `lang`.
        return [=](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "LC_ALL") return all;
            if (std::string(name) == "LANG") return lang;
            return std::nullopt;
        };
    };
    // LC_ALL wins over LANG when it names a language.
    EXPECT_EQ(DeviceInfo::LocaleLanguage(env("it_IT.UTF-8", "en_US.UTF-8")), "Italian");
    // C names no language, so the lookup moves on to LANG instead of stopping at Unknown.
    EXPECT_EQ(DeviceInfo::LocaleLanguage(env("C", "es_MX.UTF-8")), "Spanish");
    EXPECT_EQ(DeviceInfo::LocaleLanguage(env(std::nullopt, std::nullopt)), "Unknown");
}

}  // namespace
}  // namespace engine
