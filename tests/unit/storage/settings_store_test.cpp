/*
 * Tests the typed key-value settings store, first in memory and then backed by an SQLite file.
 * Changes stay in memory until Save, so most file tests change a store, let it go out of scope and
 * open a second one on the same path to see what really reached the disk. Others cover a damaged
 * file, a path that cannot be used and a process killed while saving. The file tests share a
 * fixture that supplies a temporary folder and an emptied log, because some of them count log
 * entries exactly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/storage/sqlite_settings_store.h"
#include "unit/files/temp_folder.h"

namespace engine {
namespace {

TEST(SettingsStoreTypes, KeyHoldsOneValueOfOneType) {
    MemorySettingsStore store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");

    EXPECT_EQ(store.GetInt("i", -1), 7);
    // Reading under another type yields the caller's default and never converts: the int 7 does
    // not come back as 7.0f, nor the text "12" further down as 12.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "def"), "def");

    EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store.GetInt("f", -1), -1);

    EXPECT_EQ(store.GetString("s"), "12");
    EXPECT_EQ(store.GetInt("s", -1), -1);

    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
}

TEST(SettingsStoreTypes, SettingAnotherTypeReplacesTheValue) {
    MemorySettingsStore store;
    store.SetInt("k", 5);
    store.SetString("k", "five");
    // A key has a single slot, so the int is gone once text is set, not kept beside it.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    store.SetFloat("k", 5.0f);
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("k"), 5.0f);
}

TEST(SettingsStoreTypes, SaveOnlyWhenSomethingChanged) {
    MemorySettingsStore store;
    // With nothing pending, Save succeeds without writing, which is why the save count stays 0.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 0);
    // Deleting a key that does not exist is no change and must not cause a write.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.SaveCount(), 1);
}

class SettingsSqliteTest : public ::testing::Test {
protected:
    // The captured log outlasts a single test, and entries left by an earlier one would upset the
    // exact counts below.
    void SetUp() override { CurrentLog().ClearCaptured(); }

    test::TempFolder folder_;
    // Initialized from folder_, which therefore has to be declared before it.
    std::filesystem::path file_ = folder_ / "data" / "settings.db";
};

TEST_F(SettingsSqliteTest, ValuesAndTypesSurviveReopening) {
    {
        // The inner scope destroys this store, so the checks after it read from the file and not
        // from its memory.
        SqliteSettingsStore store(file_);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        store.SetFloat("whole", 3.0f);  // must come back a float, not an int
        store.SetFloat("tenth", 0.1f);
        store.SetString("number", "42");
        store.SetString("empty", "");
        store.SetString("text", "Grüße 🌍, 'quoted' \"too\"");
        ASSERT_TRUE(store.Save());
    }
    SqliteSettingsStore store(file_);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetFloat("whole"), 3.0f);
    EXPECT_EQ(store.GetInt("whole", -1), -1);
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.GetString("number"), "42");
    EXPECT_EQ(store.GetInt("number", -1), -1);
    EXPECT_TRUE(store.HasKey("empty"));
    // Empty text is a stored value: the default "def" must not replace it.
    EXPECT_EQ(store.GetString("empty", "def"), "");
    EXPECT_EQ(store.GetString("text"), "Grüße 🌍, 'quoted' \"too\"");
    // Loading the values must not mark them as changed.
    EXPECT_FALSE(store.HasUnsavedChanges());
}

// Each case starts from a saved {a=1, b=2}, applies its changes and saves (or not),
// then looks at what a reopened store holds.
struct PersistCase {
    const char* name;
    std::function<void(SettingsStore&)> change;
    // When false, the store is destroyed with its changes pending, which shows that the destructor
    // does not save them.
    bool save;
    // Complete for the keys a, b and c: one that is not listed must be absent from the reopened
    // store.
    std::map<std::string, int> expected;
};

class SettingsPersistTest : public SettingsSqliteTest,
                                  public ::testing::WithParamInterface<PersistCase> {};

TEST_P(SettingsPersistTest, ReopenedStoreHoldsWhatWasSaved) {
    {
        SqliteSettingsStore store(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        // Applied after the first save, so deletions act on rows already in the file and not just
        // on pending values.
        GetParam().change(store);
        if (GetParam().save) {
            ASSERT_TRUE(store.Save());
        }
    }
    SqliteSettingsStore store(file_);
    for (const char* key : {"a", "b", "c"}) {
        auto it = GetParam().expected.find(key);
        EXPECT_EQ(store.HasKey(key), it != GetParam().expected.end()) << key;
        if (it != GetParam().expected.end()) {
            EXPECT_EQ(store.GetInt(key), it->second) << key;
        }
    }
}

// The last argument names each test after its case; these names have to be unique and free of
// spaces for the test framework.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPersistTest,
    ::testing::Values(
        PersistCase{"Delete", [](SettingsStore& s) { s.DeleteKey("a"); }, true, {{"b", 2}}},
        PersistCase{"DeleteAll", [](SettingsStore& s) { s.DeleteAll(); }, true, {}},
        PersistCase{"DeleteAllThenSet",
                    [](SettingsStore& s) {
                        // The save has to keep this order: clearing the file after writing c would
                        // lose the new value.
                        s.DeleteAll();
                        s.SetInt("c", 3);
                    },
                    true,
                    {{"c", 3}}},
        PersistCase{"SetThenDelete",
                    [](SettingsStore& s) {
                        // The later deletion must cancel the pending 10 as well as remove the
                        // saved 1.
                        s.SetInt("a", 10);
                        s.DeleteKey("a");
                    },
                    true,
                    {{"b", 2}}},
        PersistCase{"DeleteThenSet",
                    [](SettingsStore& s) {
                        // The reverse order: the pending deletion must not take the new 11 with
                        // it.
                        s.DeleteKey("a");
                        s.SetInt("a", 11);
                    },
                    true,
                    {{"a", 11}, {"b", 2}}},
        PersistCase{"UnsavedChangesAreLost",
                    [](SettingsStore& s) {
                        s.SetInt("a", 10);
                        s.DeleteKey("b");
                        s.SetInt("c", 3);
                    },
                    false,
                    {{"a", 1}, {"b", 2}}},
        PersistCase{"UnsavedDeleteAllIsLost", [](SettingsStore& s) { s.DeleteAll(); }, false,
                    {{"a", 1}, {"b", 2}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SettingsSqliteTest, SavesAfterASaveWriteOnlyLaterChanges) {
    SqliteSettingsStore store(file_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    // If the earlier DeleteAll were still remembered at this save, c would be wiped from the file
    // along with the rest.
    store.SetInt("d", 4);
    ASSERT_TRUE(store.Save());

    // Opened while the first store is still alive, so the saved data must be visible to a second
    // connection too.
    SqliteSettingsStore reopened(file_);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_EQ(reopened.GetInt("c"), 3);
    EXPECT_EQ(reopened.GetInt("d"), 4);
}

TEST_F(SettingsSqliteTest, BrokenFileIsLoggedMovedAsideAndReplacedOnSave) {
    std::filesystem::create_directories(file_.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store opens the file.
    std::ofstream(file_) << "this is not a database, just some text that is long enough to be noticed";
    {
        SqliteSettingsStore store(file_);
        EXPECT_FALSE(store.IsOpen());
        ASSERT_TRUE(CurrentLog().Contains(file_.string(), LogLevel::Error));
        EXPECT_EQ(CurrentLog().Captured().size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(file_.string() + ".broken"));
        EXPECT_FALSE(std::filesystem::exists(file_));

        // Without an open file the store still works from memory; the save below then creates a
        // new database at the path just vacated.
        store.SetInt("a", 1);
        EXPECT_EQ(store.GetInt("a"), 1);
        ASSERT_TRUE(store.Save());
        EXPECT_TRUE(store.IsOpen());
    }
    SqliteSettingsStore reopened(file_);
    EXPECT_TRUE(reopened.IsOpen());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    // Still the single entry from the first open: neither the save nor the reopening logged
    // anything more.
    EXPECT_EQ(CurrentLog().Captured().size(), 1u);
}

TEST_F(SettingsSqliteTest, UnusablePathStaysInMemoryAndReportsFailedSaveOnce) {
    std::filesystem::create_directories(file_);  // a folder where the file should be
    SqliteSettingsStore store(file_);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(CurrentLog().Contains(file_.string(), LogLevel::Error));

    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    // The second attempt fails as well but adds no log entry, so repeated saves do not flood the
    // log.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
    // A failed save keeps the changes pending, so a later attempt still has them to write.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(CurrentLog().Captured().size(), 2u);  // the open and the first failed save
}

std::string CounterKey(int k) { return "counter" + std::to_string(k); }

// A child process saves 50 keys set to its iteration number over and over and is killed
// at a random moment. Every reopen must see one whole save: the last the child reported,
// or the one it had committed but not yet reported.
TEST_F(SettingsSqliteTest, KillDuringSavesNeverLeavesAMixedOrBrokenFile) {
    constexpr int kKeys = 50;
    constexpr int kKills = 25;
    {
        SqliteSettingsStore store(file_);
        for (int k = 0; k < kKeys; ++k) store.SetInt(CounterKey(k), 0);
        ASSERT_TRUE(store.Save());
    }
    // A fixed seed repeats the same delays of up to 40 ms, although the exact point of each kill
    // still depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    int stored = 0;
    int completedSaves = 0;
    for (int round = 0; round < kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // No store is open in the parent here: an SQLite connection must not be carried across a
        // fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SqliteSettingsStore store(file_);
            // Continues one above the stored value, so numbers keep rising over the rounds and an
            // old save cannot pass for a new one.
            for (int i = store.GetInt(CounterKey(0)) + 1;; ++i) {
                for (int k = 0; k < kKeys; ++k) store.SetInt(CounterKey(k), i);
                // The number is reported only after Save has returned, so at most one committed
                // save can be unreported. _exit leaves without running the test framework's
                // cleanup in the child.
                if (!store.Save() || write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent must drop its own write end, or the read loop below would never see the end
        // of the pipe.
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so it can no longer touch the file when the parent opens
        // it.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;

        // Starts from the previous round's value in case the child was killed before reporting
        // anything.
        int reported = stored;
        for (int i; read(pipeFds[0], &i, sizeof i) == sizeof i;) {
            reported = i;
            ++completedSaves;
        }
        close(pipeFds[0]);

        SqliteSettingsStore store(file_);
        ASSERT_TRUE(store.IsOpen()) << "round " << round;
        int value = store.GetInt(CounterKey(0), -1);
        // If 17 was the last number reported, the file may hold 17, or 18 when the kill fell
        // between commit and report.
        ASSERT_TRUE(value == reported || value == reported + 1)
            << "round " << round << ": " << value << " after reported save " << reported;
        // One key that differs from the first would mean that parts of two saves were mixed.
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(store.GetInt(CounterKey(k), -1), value) << "round " << round;
        // Takes the value found, not the one reported, because the next child counts on from what
        // the file holds.
        stored = value;
    }
    EXPECT_GT(completedSaves, kKills) << "the child hardly ever got to save; the test proved little";
}

}  // namespace
}  // namespace engine
