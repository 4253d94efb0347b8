/*
 * Runs the start-up refresh of the level files against a local folder that plays the cloud
 * storage, and checks which files are installed, which version is stored and when the actions
 * module reports. A test writes an archive as the stored object, starts the cloud and level
 * modules, then runs frames until the report. A good pack replaces the installed files and raises
 * the version; the failures tested leave both as they were, and start-up still finishes. The
 * archive has to be written before Start, since the download begins there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "levels/levels_fixture.h"
#include "platform/files/files.h"
#include "platform/zip/zip.h"

namespace {

using engine::LogLevel;
using engine::ServiceMode;
using Files = std::vector<std::pair<std::string, std::string>>;

// Level pack refreshes at start-up: stored pack version 2, parameter version 3, and the files
// of pack 2 installed.
class LevelPack : public levels_test::LevelsTest {
  public:
    // Public, since the prepare functions of the failure cases work on the fixture from outside
    // the class. The path is the local file behind an object name.
    std::filesystem::path Object(const std::string& name) const { return DataPath("cloud_storage") / name; }
    void Pack(const Files& files) {
        std::filesystem::create_directories(Object("Levels"));
        engine::zip::WriteZip(Object("Levels/levels_v3.zip"), files);
    }

  protected:
    // Version 3 against the stored 2 makes a refresh due, and it shows again in the object name,
    // levels_v3.zip.
    static constexpr const char* kParams = R"({"maxLevels": 3, "levelsVersionCode": 3})";

    void SetUp() override {
        store.SetInt("key_curr_level_versioncode", 2);
        DataFile("Vantor/Levels/unzipped/level_1.json", "pack 2 level 1");
        DataFile("Vantor/Levels/levels_v2.zip", "the pack 2 archive");
    }
    // The cloud modules, then the level modules, run until the actions module reports.
    void Start(ServiceMode storageMode = ServiceMode::Works, double storageDelay = 0) {
        auto& services = Services();
        // Set before the cloud modules start, so that it already applies to the download that Init
        // begins.
        services.storage.SetBehaviour({storageMode, storageDelay});
        StartCloud(false, true);
        StartData(kParams);
        actions = &AddModule<Vantor::Level::LevelActionsManager>("LevelActionsManager");
        // Subscribed before Init, which reports before it returns when no download is due. The
        // subscription is a member because other reports arrive while frames run, after Start has
        // returned.
        reported = actions->Initialized.Subscribe([this] { ++reports; });
        actions->Init();
    }
    // The frame limit turns a report that never comes into a failed assertion instead of an
    // endless loop.
    bool RunUntilReported(int maxFrames = 30) {
        return rt.RunUntil([this] { return reports > 0; }, maxFrames);
    }
    std::vector<std::string> Installed() const {
        return engine::ListFolder(DataPath("Vantor/Levels/unzipped"));
    }
    int StoredVersion() const { return store.GetInt("key_curr_level_versioncode", -1); }

    int reports = 0;
    engine::Subscription reported;
};

TEST_F(LevelPack, ANewPackInstallsItsLevelFilesAndRejectsOtherNames) {
    // Two entries are flat level files. The others cover a step up out of the folder, a valid name
    // inside a subfolder, another file type and a bare folder entry; each is skipped with its own
    // warning and does not stop the install.
    Pack({{"level_1.json", "pack 3 level 1"},
          {"level_2.json", "pack 3 level 2"},
          {"../evil.json", "evil"},
          {"Levels/level_3.json", "in a folder"},
          {"notes.txt", "?"},
          {"sub/", ""}});
    Start();
    ASSERT_TRUE(RunUntilReported());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(rt.log().Contains("Descargando archivos de niveles desde Firebase Storage", LogLevel::Info));
    EXPECT_TRUE(rt.log().Contains("Proceso de descarga de niveles finalizado con éxito :)", LogLevel::Info));
    EXPECT_TRUE(rt.log().Contains("Level Actions Manager inicializado", LogLevel::Info));
    EXPECT_EQ(Installed(), (std::vector<std::string>{"level_1.json", "level_2.json"}));
    for (const char* rejected : {"../evil.json", "Levels/level_3.json", "notes.txt", "sub/"})
        EXPECT_EQ(WarningsContaining(std::string("the entry \"") + rejected + "\" is not a level file"), 1u)
            << rejected;
    // Where ../evil.json would land if its path were followed from the unzipped folder: one level
    // up, in Vantor/Levels.
    EXPECT_FALSE(engine::Exists(DataPath("Vantor/Levels/evil.json")));
    EXPECT_FALSE(engine::Exists(DataPath("Vantor/Levels/Levels")));
    EXPECT_EQ(StoredVersion(), 3);
    EXPECT_EQ(data->getLevelData(2), "pack 3 level 2");
    // The earlier pack's archive goes; this one stays until the next refresh.
    EXPECT_EQ(engine::ListFolder(DataPath("Vantor/Levels")),
              (std::vector<std::string>{"levels_v3.zip", "unzipped"}));
    EXPECT_EQ(CountLevel(LogLevel::Error), 0u);
}

TEST_F(LevelPack, ACurrentPackDownloadsNothing) {
    store.SetInt("key_curr_level_versioncode", 3);
    Start();
    // No frame has run yet, so the report came from Init itself.
    EXPECT_EQ(reports, 1) << "reported within Init";
    EXPECT_FALSE(rt.log().Contains("Descargando archivos de niveles"));
    EXPECT_EQ(storage->PendingTasks(), 0u);
    EXPECT_EQ(Installed(), std::vector<std::string>{"level_1.json"});
}

// Every way a refresh can fail keeps the files and the version installed before.
struct FailureCase {
    const char* name;
    // Null when the absence of an archive is itself the case.
    std::function<void(LevelPack&)> prepare;
    ServiceMode storage = ServiceMode::Works;
    const char* error;  // part of the error line, if one
};

class LevelPackFailure : public LevelPack, public testing::WithParamInterface<FailureCase> {};

TEST_P(LevelPackFailure, KeepsTheInstalledFiles) {
    const FailureCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    Start(c.storage);
    ASSERT_TRUE(RunUntilReported());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(rt.log().Contains("Level Actions Manager inicializado", LogLevel::Info));
    EXPECT_FALSE(rt.log().Contains("finalizado con éxito"));
    const std::string unzipError = "Error: ocurrió un problema al descomprimir archivo de niveles: ";
    // A failure while unpacking logs one error with the shared prefix and the cause; a download
    // that fails or finds no object logs no such line.
    if (c.error) {
        EXPECT_EQ(CountLogged(unzipError, LogLevel::Error), 1u);
        EXPECT_EQ(ErrorsContaining(c.error), 1u);
    } else {
        EXPECT_EQ(CountLogged(unzipError, LogLevel::Error), 0u);
    }
    // Only the file of pack 2 remains, even when the first entry of the new archive was good: a
    // pack is installed whole or not at all.
    EXPECT_EQ(Installed(), std::vector<std::string>{"level_1.json"});
    EXPECT_EQ(data->getLevelData(1), "pack 2 level 1");
    EXPECT_EQ(StoredVersion(), 2);
    EXPECT_FALSE(engine::Exists(DataPath("Vantor/Levels/unzipped.staging")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPackFailure,
    testing::Values(FailureCase{"CorruptArchive",
                                [](LevelPack& pack) {
                                    std::filesystem::create_directories(pack.Object("Levels"));
                                    ASSERT_TRUE(engine::WriteFile(pack.Object("Levels/levels_v3.zip"),
                                                                  "not a zip archive at all"));
                                },
                                ServiceMode::Works, "not a zip archive"},
                    FailureCase{
                        "CorruptEntryAfterAGoodOne",
                        [](LevelPack& pack) {
                            pack.Pack({{"level_2.json", "good"}, {"level_3.json", std::string(3000, 'x')}});
                            // Break the second entry's compressed bytes, past its own header.
                            auto bytes = *engine::ReadBinaryFile(pack.Object("Levels/levels_v3.zip"));
                            std::string text(bytes.begin(), bytes.end());
                            // The first match is the name in the entry's own header, as a zip
                            // keeps its central directory at the end. Adding 12, the length of
                            // level_3.json, moves past the name, and the next 8 bytes become 0xFF.
                            const size_t second = text.find("level_3.json") + 12;
                            for (size_t i = second; i < second + 8 && i < text.size(); ++i)
                                text[i] = char(0xFF);
                            ASSERT_TRUE(engine::WriteFile(pack.Object("Levels/levels_v3.zip"), text));
                        },
                        ServiceMode::Works, "corrupt ("},
                    FailureCase{"AnEntryOverTheCap",
                                [](LevelPack& pack) {
                                    // 4u << 20 is 4194304, so this entry of 4194305 bytes is over
                                    // the limit by one.
                                    pack.Pack({{"level_2.json", std::string((4u << 20) + 1, ' ')}});
                                },
                                ServiceMode::Works, "more than the limit of 4194304"},
                    FailureCase{"NoLevelFileInThePack",
                                [](LevelPack& pack) {
                                    // The archive is valid, yet without a level file it counts as
                                    // a failure; installing it would leave the player with no
                                    // levels from a pack.
                                    pack.Pack({{"readme.txt", "?"}});
                                },
                                ServiceMode::Works, "the pack levels_v3.zip holds no level file"},
                    FailureCase{"NoSuchObject", nullptr, ServiceMode::Works, nullptr},
                    FailureCase{"DownloadFails",
                                [](LevelPack& pack) {
                                    pack.Pack({{"level_2.json", "good"}});
                                },
                                ServiceMode::Fails, nullptr}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(LevelPack, StartUpGoesOnAfterFifteenSecondsWithoutAnAnswer) {
    Pack({{"level_2.json", "late"}});
    // The answer takes 20 seconds and start-up waits 15, so the report comes first.
    Start(ServiceMode::Works, 20);
    const double start = rt.clock().unscaledTime;
    // At 60 frames a second, 20 * 60 frames are 20 seconds, which leaves room for the wait. The
    // 0.05 tolerance is there because the clock moves in whole frames and may pass the 15 seconds
    // slightly.
    ASSERT_TRUE(RunUntilReported(20 * 60));
    EXPECT_NEAR(rt.clock().unscaledTime - start, 15, 0.05);
    EXPECT_EQ(WarningsContaining("did not answer within 15 seconds"), 1u);
    // The answer that comes later installs nothing now; the next start tries again.
    ASSERT_TRUE(rt.RunUntil([this] { return storage->PendingTasks() == 0; }, 10 * 60));
    // The answer falls due about 5 seconds after the report. It is used up with a warning only, so
    // there is no second report, and version 2 and its file stay.
    EXPECT_EQ(WarningsContaining("arrived after start-up"), 1u);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(StoredVersion(), 2);
    EXPECT_EQ(Installed(), std::vector<std::string>{"level_1.json"});
}

TEST(LevelFileNames, OnlyFlatLevelFilesAreAccepted) {
    using Vantor::Level::LevelActionsManager;
    for (const char* good : {"level_1.json", "level_40.json", "level_007.json"})
        EXPECT_TRUE(LevelActionsManager::IsLevelFileName(good)) << good;
    // The whole name has to match, case included, with nothing but digits between level_ and
    // .json. A sign, space, letter or backslash there is refused, and so is a folder or slash in
    // front; leading zeros, as in level_007.json, are fine.
    for (const char* bad : {"level_.json", "level_1.json.bak", "level_1a.json", "Level_1.json",
                            "../level_1.json", "sub/level_1.json", "level_-1.json", "level_1.JSON", "level_1",
                            "", "/level_1.json", "level_1\\.json", "level_ 1.json"})
        EXPECT_FALSE(LevelActionsManager::IsLevelFileName(bad)) << bad;
}

}  // namespace
