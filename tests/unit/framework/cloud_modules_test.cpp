/*
 * Runs the core, sign-in, storage and Facebook modules against local services whose behaviour each
 * case chooses, and checks answers, log lines and files on disk. The cloud modules start in order:
 * core, then sign-in, then storage, which needs a signed-in user. Requests either answer inside
 * the call, when a check fails up front, or in a later frame, so tests advance frames until the
 * answer arrives. Tables of cases share one runtime: each round removes the old modules or resets
 * the services before it starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/facebook/facebook_manager.h"
#include "module_fixture.h"

namespace Vantor {
namespace {

using namespace Firebase;
using engine::LogLevel;
using engine::ServiceMode;

class CloudModulesTest : public framework_test::ModuleTest {
protected:
    // Puts an object straight into the bucket, which the local storage service keeps as the
    // cloud_storage folder of the app data, so no upload is needed first.
    void Object(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(engine::WriteFile(DataPath("cloud_storage") / name, bytes));
    }
    // A download with its answer kept; answers arrive in a later frame's update.
    struct Answer {
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer of
        // false.
        std::optional<bool> ok;
        int64_t frame = -1;
        std::thread::id thread;
    };
    // The callback keeps a reference to answer, so the caller's Answer must live until the
    // download has been answered. Frame and thread are recorded inside the callback, because
    // afterwards it can no longer be seen when and where it ran.
    void Download(const std::string& from, const std::string& to, Answer& answer) {
        storage->downloadFile(from, to, [this, &answer](bool ok) {
            answer.ok = ok;
            answer.frame = rt.clock().frameCount;
            answer.thread = std::this_thread::get_id();
        });
    }
};

// The module counts as initialized once its check has finished, whatever the result: all three
// cases end with the same closing log line, and only FirebaseAvailable and the line before tell
// success from failure.
TEST_F(CloudModulesTest, CoreChecksDependenciesAndReportsFromItsUpdate) {
    struct Case {
        const char* name;
        ServiceMode mode;
        bool available;
        const char* line;
        LogLevel level;
    };
    const Case cases[] = {
        {"available", ServiceMode::Works, true, "Dependencias de Firebase disponibles :)", LogLevel::Info},
        {"unavailable", ServiceMode::Unavailable, false,
         "Error: Dependencias de Firebase no disponibles: UnavailableMissing", LogLevel::Error},
        {"broken", ServiceMode::Fails, false, "Error: Dependencias de Firebase no disponibles: UnavailableOther",
         LogLevel::Error},
    };
    auto& services = Services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier core has to be gone before the next is added, since a second core next to a
        // living one destroys its own element. The frame after Destroy lets the removal take
        // effect.
        if (auto* e = rt.Find("Core")) e->Destroy();
        Frames(1);
        rt.log().ClearCaptured();
        services.dependencies.SetBehaviour({c.mode});
        core = &AddModule<FirebaseCoreManager>("Core");
        // Checked before a frame has run: adding the module must not report by itself, the result
        // comes from a later update.
        EXPECT_FALSE(core->initialized);
        ASSERT_TRUE(rt.RunUntil([&] { return core->initialized; }, 5));
        EXPECT_EQ(core->FirebaseAvailable(), c.available);
        EXPECT_EQ(FirebaseCoreManager::ServicesAvailable(), c.available);
        EXPECT_TRUE(rt.log().Contains(c.line, c.level));
        EXPECT_EQ(rt.log().Captured().back().message, "Firebase Core inicializado");
    }
}

// Services() is deliberately not called here. A runtime with no services must give the same result
// as services that are unavailable, not a crash or an endless wait.
TEST_F(CloudModulesTest, CoreChecksWithoutAnyServicesInstalled) {
    core = &AddModule<FirebaseCoreManager>("Core");
    ASSERT_TRUE(rt.RunUntil([&] { return core->initialized; }, 5));
    EXPECT_FALSE(core->FirebaseAvailable());
    EXPECT_TRUE(rt.log().Contains("Error: Dependencias de Firebase no disponibles: UnavailableMissing", LogLevel::Error));
}

TEST_F(CloudModulesTest, SecondCoreModuleDestroysItsOwnElement) {
    Services();
    auto& first = AddModule<FirebaseCoreManager>("Core");
    // The reference is good only until the next frame, in which the element is removed, so the
    // test looks the element up by name instead of using second again.
    auto& second = AddModule<FirebaseCoreManager>("Core2");
    Frames(1);
    EXPECT_EQ(FirebaseCoreManager::instance, &first);
    EXPECT_EQ(rt.Find("Core2"), nullptr);
    (void)second;
    first.element().Destroy();
    Frames(1);
    // The static instance must be cleared with its module; otherwise a later core would take
    // itself for a duplicate.
    EXPECT_EQ(FirebaseCoreManager::instance, nullptr);
}

TEST_F(CloudModulesTest, SignInReplacesAnEarlierUserByANewAnonymousOne) {
    // Written before the services are installed, so that CurrentUser already finds the saved user
    // in the check below.
    DataFile("cloud_user.json", R"({"userId": "previous-user", "providerId": "anonymous"})");
    auto& services = Services();
    ASSERT_TRUE(services.auth.CurrentUser());
    StartCloud(false, false);
    ASSERT_TRUE(auth->User());
    const std::string first = auth->User()->userId;
    // Comparing with the saved id proves that the module did not simply keep the user it found.
    EXPECT_NE(first, "previous-user");
    EXPECT_EQ(first.size(), 28u);
    EXPECT_TRUE(rt.log().Contains("Login de Firebase exitoso :) => " + first + " | anonymous", LogLevel::Info));
    EXPECT_EQ(rt.log().Captured().back().message, "Firebase Auth inicializado");

    // The next start signs in anew.
    auth->element().Destroy();
    Frames(1);
    auth = &AddModule<FirebaseAuthManager>("Auth2");
    auth->Init();
    ASSERT_TRUE(rt.RunUntil([&] { return auth->initialized; }, 5));
    ASSERT_TRUE(auth->User());
    EXPECT_NE(auth->User()->userId, first);
    // The module's user and the service's must be the same one, so a stale copy from the first
    // sign-in would show up here.
    EXPECT_EQ(services.auth.CurrentUser()->userId, auth->User()->userId);
}

// A failed sign-in still sets initialized, so whatever waits for the module can go on; the missing
// user is what marks the failure.
TEST_F(CloudModulesTest, SignInFailuresStillReport) {
    struct Case {
        const char* name;
        ServiceMode dependencies;
        ServiceMode auth;
        const char* error;  // nullptr: none
        int frames;         // frames from Init to Initialized
    };
    const Case cases[] = {
        {"services unavailable: at once", ServiceMode::Unavailable, ServiceMode::Works, nullptr, 0},
        {"sign-in fails", ServiceMode::Works, ServiceMode::Fails,
         "Error al realizar Login de Firebase: The sign-in did not complete: network error", 1},
        {"sign-in service unavailable", ServiceMode::Works, ServiceMode::Unavailable,
         "Error al realizar Login de Firebase: The authentication service is unavailable", 1},
    };
    auto& services = Services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modules are rebuilt in each round, because the sign-in result depends on what the
        // core found and neither may carry over the state of the case before.
        for (const char* name : {"Core", "Auth"})
            if (auto* e = rt.Find(name)) e->Destroy();
        Frames(1);
        rt.log().ClearCaptured();
        services.dependencies.SetBehaviour({c.dependencies});
        services.auth.SetBehaviour({c.auth});
        core = &AddModule<FirebaseCoreManager>("Core");
        ASSERT_TRUE(rt.RunUntil([&] { return core->initialized; }, 5));
        // Cleared a second time because an unavailable core logs an error of its own. Without this
        // the first case would count one error where it expects none from the sign-in module.
        rt.log().ClearCaptured();
        auth = &AddModule<FirebaseAuthManager>("Auth");
        const int64_t start = rt.clock().frameCount;
        auth->Init();
        ASSERT_TRUE(rt.RunUntil([&] { return auth->initialized; }, 5));
        // Zero frames means that Init itself reported: without services there is nothing to wait
        // for. A real attempt, even a failing one, is answered one frame later.
        EXPECT_EQ(rt.clock().frameCount - start, c.frames);
        EXPECT_FALSE(auth->User());
        EXPECT_EQ(CountLevel(LogLevel::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(rt.log().Contains(c.error, LogLevel::Error));
        }
    }
}

TEST_F(CloudModulesTest, DownloadOutcomes) {
    struct Case {
        const char* name;
        std::string object;
        std::string destination;
        // The defaults describe a reachable, working service and a download that fails with a
        // warning in a later frame; a case spells out fields only as far as the last one it
        // changes.
        ServiceMode storageMode = ServiceMode::Works;
        bool reachable = true;
        bool ok = false;
        const char* line = nullptr;
        LogLevel level = LogLevel::Warning;
        bool atOnce = false;  // answered inside downloadFile
    };
    // The limit is 1024 * 1024 = 1048576 bytes. limit.bin has exactly that size and passes, while
    // big.bin has one byte more, 1048577, and is refused.
    const std::string mib(1024 * 1024, 'x');
    Object("Languages/main_screen.csv", "key,English\n");
    Object("big.bin", mib + "x");
    Object("limit.bin", mib);
    // A folder already stands where the last case wants to write its file, which makes the write
    // fail after the download itself has worked.
    std::filesystem::create_directories(DataPath("occupied"));
    const Case cases[] = {
        {"a file into a new folder", "Languages/main_screen.csv", "Vantor/Languages/main_screen.csv",
         ServiceMode::Works, true, true, "successfully downloaded to", LogLevel::Info},
        {"exactly the limit", "limit.bin", "limit.bin", ServiceMode::Works, true, true},
        {"over the limit", "big.bin", "big.bin", ServiceMode::Works, true, false,
         "Error downloading Firebase file big.bin: Object big.bin is 1048577 bytes, over the limit of 1048576 bytes"},
        {"no such object", "nothing.csv", "nothing.csv", ServiceMode::Works, true, false,
         "Error downloading Firebase file nothing.csv: Object nothing.csv does not exist."},
        {"network error", "limit.bin", "a.bin", ServiceMode::Fails, true, false,
         "Error downloading Firebase file limit.bin: The request did not complete: network error"},
        {"service unavailable: the start throws", "limit.bin", "a.bin", ServiceMode::Unavailable, true, false,
         "Error downloading Firebase file limit.bin: The file storage service is unavailable"},
        {"an object path that leaves the bucket", "../cloud_user.json", "b.json", ServiceMode::Works, true, false,
         "Error downloading Firebase file ../cloud_user.json: Invalid object path"},
        {"no internet", "limit.bin", "a.bin", ServiceMode::Works, false, false,
         "Error downloading file limit.bin: No Internet Connection", LogLevel::Error, true},
        {"a destination outside the app data folder", "limit.bin", "../escape.bin", ServiceMode::Works, true, false,
         "is outside the app data folder", LogLevel::Error, true},
        {"an absolute destination", "limit.bin", "/tmp/escape.bin", ServiceMode::Works, true, false,
         "is outside the app data folder", LogLevel::Error, true},
        {"the destination cannot be written", "limit.bin", "occupied", ServiceMode::Works, true, false,
         "Error writing Firebase File "},
    };
    auto& services = Services();
    // The modules are started once, while everything still works, and serve all cases. Only the
    // storage mode and the connection change between cases, so a failure belongs to the download
    // and not to the sign-in.
    StartCloud(false, true);
    ASSERT_TRUE(storage->HasStorage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.storage.SetBehaviour({c.storageMode});
        // Set in every round, so the case without internet does not affect those after it.
        services.device.SetInternetReachable(c.reachable);
        rt.log().ClearCaptured();
        Answer answer;
        const int64_t start = rt.clock().frameCount;
        Download(c.object, c.destination, answer);
        // Tested before another frame runs: missing internet and a destination outside the data
        // folder are refused inside the call, while errors of the service come later.
        EXPECT_EQ(answer.ok.has_value(), c.atOnce);
        ASSERT_TRUE(rt.RunUntil([&] { return answer.ok.has_value(); }, 5));
        EXPECT_EQ(*answer.ok, c.ok);
        // Callers may touch the runtime from their callback, so the answer must arrive on the
        // thread that runs the frames.
        EXPECT_EQ(answer.thread, std::this_thread::get_id());
        if (!c.atOnce) {
            EXPECT_EQ(answer.frame, start + 1);
        }
        // The request is logged in every case, even for those refused at once, so this line must
        // be written before the checks.
        EXPECT_TRUE(rt.log().Contains("Downloading file from Firebase Storage:\nOrig File: " + c.object +
                                      "\nDest File: " + c.destination));
        if (c.line) {
            EXPECT_TRUE(rt.log().Contains(c.line, c.level));
        }
        // A good download leaves the exact bytes of the object at the destination, and no file
        // with the .download suffix beside it.
        if (c.ok) {
            EXPECT_EQ(engine::ReadTextFile(DataPath(c.destination)), engine::ReadTextFile(DataPath("cloud_storage") / c.object));
            EXPECT_FALSE(engine::Exists(DataPath(c.destination + ".download")));
        }
        // Finished tasks must be dropped after failures too, or they would pile up in the module
        // that all cases share.
        EXPECT_EQ(storage->PendingTasks(), 0u);
    }
    // The relative escape path, resolved from the app data folder, would land in its parent, so
    // that is where a leaked file would show.
    EXPECT_FALSE(engine::Exists(folders.AppData().parent_path() / "escape.bin"));
    EXPECT_FALSE(engine::Exists(DataPath("occupied.download")));
}

TEST_F(CloudModulesTest, ADestinationWithoutAFolderCreatesNone) {
    Object("a.csv", "a");
    Services();
    StartCloud(false, true);
    // Listed after StartCloud, so that whatever starting the modules writes is in both lists and
    // only the download can make a difference.
    const auto before = engine::ListFolder(folders.AppData());
    Answer answer;
    Download("a.csv", "a.csv", answer);
    ASSERT_TRUE(rt.RunUntil([&] { return answer.ok.has_value(); }, 5));
    auto after = engine::ListFolder(folders.AppData());
    // The downloaded file is the one expected change. Once it is taken out, an extra folder or a
    // leftover partial file makes the lists differ.
    std::erase(after, "a.csv");
    EXPECT_EQ(after, before);
}

// Both downloads finish in the same frame, yet the one requested last answers first. Callers must
// not rely on answers coming in the order of their requests.
TEST_F(CloudModulesTest, DownloadsFinishingInOneFrameAnswerLaterAddedFirst) {
    Object("one.csv", "1");
    Object("two.csv", "2");
    Services();
    StartCloud(false, true);
    std::vector<std::string> order;
    storage->downloadFile("one.csv", "one.csv", [&](bool ok) { order.push_back(ok ? "one" : "one failed"); });
    storage->downloadFile("two.csv", "two.csv", [&](bool ok) { order.push_back(ok ? "two" : "two failed"); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"two", "one"}));
}

TEST_F(CloudModulesTest, AnAnswerArrivesOnlyAfterTheServiceDelay) {
    Object("slow.csv", "s");
    auto& services = Services();
    StartCloud(false, true);
    // With a delay of 0.5 there is still no answer after 29 frames, whereas without a delay it
    // would have come after one.
    services.storage.SetBehaviour({ServiceMode::Works, 0.5});
    Answer answer;
    Download("slow.csv", "slow.csv", answer);
    Frames(29);
    EXPECT_FALSE(answer.ok);
    ASSERT_TRUE(rt.RunUntil([&] { return answer.ok.has_value(); }, 3));
    EXPECT_TRUE(*answer.ok);
}

// No frame runs between the three calls and the check of the answers, so each must call back
// before it returns. Both ways of having no user, no services and a failed sign-in, must look the
// same to the caller.
TEST_F(CloudModulesTest, WithoutASignedInUserEveryOperationAnswersFalseAtOnce) {
    struct Case {
        const char* name;
        ServiceMode dependencies;
        ServiceMode auth;
    };
    const Case cases[] = {{"services unavailable", ServiceMode::Unavailable, ServiceMode::Works},
                          {"sign-in failed", ServiceMode::Works, ServiceMode::Fails}};
    auto& services = Services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"Core", "Auth", "Storage"})
            if (auto* e = rt.Find(name)) e->Destroy();
        Frames(1);
        services.dependencies.SetBehaviour({c.dependencies});
        services.auth.SetBehaviour({c.auth});
        StartCloud(false, true);
        EXPECT_FALSE(storage->HasStorage());
        rt.log().ClearCaptured();
        std::vector<bool> answers;
        storage->downloadFile("a", "a", [&](bool ok) { answers.push_back(ok); });
        // There is no local file named a, yet this call too must report the missing user, as the
        // count of three errors below requires.
        storage->uploadFile("a", "a", [&](bool ok) { answers.push_back(ok); });
        storage->deleteFile("a", [&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(CountLogged("Error: The user is not authenticated in Firebase", LogLevel::Error), 3u);
    }
}

TEST_F(CloudModulesTest, UploadAndDelete) {
    Services();
    StartCloud(false, true);
    DataFile("saves/progress.json", "{\"level\": 4}");
    std::optional<bool> uploaded, missing, deleted, deletedAgain;
    storage->uploadFile("saves/progress.json", "backups/progress.json", [&](bool ok) { uploaded = ok; });
    storage->uploadFile("saves/none.json", "backups/none.json", [&](bool ok) { missing = ok; });
    // The local file is looked for before any request is made, so this answer is already there
    // without a frame, while the valid upload is still waiting.
    EXPECT_EQ(missing, false);
    EXPECT_TRUE(rt.log().Contains("Error: File to upload does not exist", LogLevel::Error));
    ASSERT_TRUE(rt.RunUntil([&] { return uploaded.has_value(); }, 5));
    EXPECT_TRUE(*uploaded);
    EXPECT_EQ(engine::ReadTextFile(DataPath("cloud_storage/backups/progress.json")), "{\"level\": 4}");

    storage->deleteFile("backups/progress.json", [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(rt.RunUntil([&] { return deleted.has_value(); }, 5));
    EXPECT_TRUE(*deleted);
    // Deleting is not repeatable without notice: the object is gone after the first call, so the
    // second answers false and logs an error.
    storage->deleteFile("backups/progress.json", [&](bool ok) { deletedAgain = ok; });
    ASSERT_TRUE(rt.RunUntil([&] { return deletedAgain.has_value(); }, 5));
    EXPECT_FALSE(*deletedAgain);
    EXPECT_TRUE(rt.log().Contains("Error deleting Firebase file: Object backups/progress.json does not exist.",
                                  LogLevel::Error));
}

// As with the cloud modules, initialized means that the attempt is over. Whether the SDK came up
// is told only by the True or False at the end of the log line.
TEST_F(CloudModulesTest, FacebookReportsWhetherTheSdkCameUp) {
    struct Case {
        const char* name;
        ServiceMode mode;
        const char* line;
    };
    const Case cases[] = {{"initialised", ServiceMode::Works, "Facebook Manager inicializado: True"},
                          {"not initialised", ServiceMode::Fails, "Facebook Manager inicializado: False"}};
    auto& services = Services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (auto* e = rt.Find("Facebook")) e->Destroy();
        Frames(1);
        services.social.SetBehaviour({c.mode});
        auto& facebook = AddModule<FacebookManager>("Facebook");
        facebook.Init();
        // Init only starts the work, so even a failure is reported in a later frame and not inside
        // the call.
        EXPECT_FALSE(facebook.initialized);
        ASSERT_TRUE(rt.RunUntil([&] { return facebook.initialized; }, 5));
        EXPECT_EQ(rt.log().Captured().back().message, c.line);
    }
}

}  // namespace
}  // namespace Vantor
