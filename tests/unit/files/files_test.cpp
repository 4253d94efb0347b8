/*
 * Tests of reading, writing and listing files, of joining untrusted relative paths to a base
 * folder, and of choosing the program's data and asset folders. File tests work in a temporary
 * folder and start with an empty captured log, so they can check both the result on disk and
 * whether an error was reported. Folder tests pass in a made-up environment instead of the
 * process's own, which keeps them independent of the machine's settings.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "unit/files/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // The log outlives a single test, and some tests expect it to be empty, so earlier entries are
    // dropped first.
    void SetUp() override { CurrentLog().ClearCaptured(); }
    test::TempFolder folder_;
};

struct JoinCase {
    std::string relative;
    std::optional<std::string> inside;  // expected path under the base, nullopt when refused
};
// Lets GoogleTest print the path instead of raw bytes. It is found through the type of its
// argument, so it must stay in the same namespace as JoinCase.
void PrintTo(const JoinCase& c, std::ostream* os) { *os << '"' << c.relative << '"'; }

class FilesJoinInsideTest : public FilesTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(FilesJoinInsideTest, StaysInsideOrIsRefusedWithAnError) {
    const JoinCase& c = GetParam();
    auto joined = JoinInside(folder_.Path(), c.relative);
    if (c.inside) {
        ASSERT_TRUE(joined.has_value());
        // An empty relative path must give the base itself. Appending an empty path would add a
        // trailing separator, and the two would then compare unequal.
        EXPECT_EQ(*joined, c.inside->empty() ? folder_.Path() : folder_.Path() / *c.inside);
        EXPECT_TRUE(CurrentLog().Captured().empty());
    } else {
        EXPECT_FALSE(joined.has_value()) << *joined;
        EXPECT_TRUE(CurrentLog().Contains("Refused the path", LogLevel::Error));
    }
}

// A ".." component is refused wherever it stands, even in "Data/..", which would only lead back to
// the base. Accepted paths come back as written, so "./Data/x" keeps its dot. The last case gives
// its length of 8 explicitly; without it the string would end at the NUL as a plain "a" and the
// part behind it would go untested.
INSTANTIATE_TEST_SUITE_P(Files, FilesJoinInsideTest,
                         ::testing::Values(JoinCase{"Data/levels.json", "Data/levels.json"},
                                           JoinCase{"./Data/x", "./Data/x"}, JoinCase{"", ""},
                                           JoinCase{"a..b/c..", "a..b/c.."},  // dots in names are fine
                                           JoinCase{"..", std::nullopt}, JoinCase{"../secret", std::nullopt},
                                           JoinCase{"Data/../../secret", std::nullopt},
                                           JoinCase{"Data/..", std::nullopt},
                                           JoinCase{"/etc/passwd", std::nullopt},
                                           JoinCase{"//etc", std::nullopt},
                                           JoinCase{std::string("a\0/../..", 8), std::nullopt}));

TEST_F(FilesTest, WriteCreatesFoldersAndReadsBackTextAndBytes) {
    fs::path file = folder_ / "a" / "b" / "save.json";
    ASSERT_TRUE(WriteFile(file, std::string_view("first")));
    ASSERT_TRUE(WriteFile(file, std::string_view("second, longer")));
    EXPECT_EQ(ReadTextFile(file), "second, longer");

    // The zero bytes and line endings show that nothing is cut at a NUL or translated on the way.
    const std::vector<std::uint8_t> bytes = {0, 1, 255, '\n', '\r', 0};
    ASSERT_TRUE(WriteFile(folder_ / "blob", bytes));
    EXPECT_EQ(ReadBinaryFile(folder_ / "blob"), bytes);
    EXPECT_EQ(ReadTextFile(folder_ / "blob")->size(), bytes.size());

    ASSERT_TRUE(WriteFile(folder_ / "empty", std::string_view()));
    // An empty file reads as an empty string, which callers can tell from the nullopt given for a
    // missing file.
    EXPECT_EQ(ReadTextFile(folder_ / "empty"), "");

    // No temporary files are left next to the written ones.
    EXPECT_EQ(ListFolder(folder_ / "a" / "b"), std::vector<std::string>{"save.json"});
}

// A missing file is an ordinary answer for the caller to handle, so neither path may put anything
// in the log.
TEST_F(FilesTest, ReadingWhatIsNotAReadableFileGivesNothing) {
    fs::create_directories(folder_ / "folder");
    for (const fs::path& p : {folder_ / "missing", folder_ / "folder"}) {
        EXPECT_EQ(ReadTextFile(p), std::nullopt) << p;
        EXPECT_EQ(ReadBinaryFile(p), std::nullopt) << p;
    }
    EXPECT_TRUE(CurrentLog().Captured().empty());
}

// A write fails if a parent in the path is a plain file or if the target is a folder. The final
// listing shows that neither attempt left a temporary file behind or damaged what was there.
TEST_F(FilesTest, WriteThatCannotHappenIsLoggedAndLeavesNothing) {
    ASSERT_TRUE(WriteFile(folder_ / "plain", std::string_view("x")));
    EXPECT_FALSE(WriteFile(folder_ / "plain" / "under-a-file", std::string_view("y")));
    fs::create_directories(folder_ / "dir");
    EXPECT_FALSE(WriteFile(folder_ / "dir", std::string_view("over a folder")));
    EXPECT_TRUE(CurrentLog().Contains((folder_ / "dir").string(), LogLevel::Error));
    EXPECT_EQ(ListFolder(folder_.Path()), (std::vector<std::string>{"dir", "plain"}));
}

TEST_F(FilesTest, ExistsAndListFolder) {
    ASSERT_TRUE(WriteFile(folder_ / "b.txt", std::string_view("b")));
    ASSERT_TRUE(WriteFile(folder_ / "a.txt", std::string_view("a")));
    ASSERT_TRUE(WriteFile(folder_ / "sub" / "c.txt", std::string_view("c")));
    // Names come back sorted, though b.txt was written first. Subfolders are listed but not
    // entered, so c.txt is absent.
    EXPECT_EQ(ListFolder(folder_.Path()), (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
    EXPECT_TRUE(ListFolder(folder_ / "nowhere").empty());
    EXPECT_TRUE(Exists(folder_ / "sub"));
    EXPECT_TRUE(Exists(folder_ / "sub" / "c.txt"));
    EXPECT_FALSE(Exists(folder_ / "nowhere"));
}

// A child rewrites one file over and over with a whole version of one letter and is killed
// at random moments: the file must always hold one whole version.
TEST_F(FilesTest, KillDuringWritesLeavesAWholeFile) {
    constexpr std::size_t kSize = 256 * 1024;
    const fs::path file = folder_ / "state.bin";
    ASSERT_TRUE(WriteFile(file, std::string(kSize, 'A')));
    // The fixed seed repeats the same delays on each run, though where the child is when killed
    // still depends on scheduling.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    for (int round = 0; round < 15; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves this loop only by being killed or through _exit, which skips
            // destructors and exit handlers; a normal return would run the rest of the test, and
            // its clean-up, a second time in the child.
            for (char letter = 'B';; letter = letter == 'Z' ? 'A' : letter + 1)
                if (!WriteFile(file, std::string(kSize, letter))) _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Also proves that the child was still writing: one that stopped after a failed write
        // would have exited normally.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        auto text = ReadTextFile(file);
        ASSERT_TRUE(text.has_value());
        // A partial write would show as a wrong size here, or as a mix of letters in the next
        // check.
        ASSERT_EQ(text->size(), kSize) << "round " << round;
        EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos) << "round " << round;
    }
}

// The returned lookup owns its map, so it does not depend on the caller's variables. An unset name
// gives nullopt and a name set to "" gives an empty string, which lets a case test the two
// separately.
Environment FakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    };
}

// Paths in the cases start with ROOT, replaced by a temp folder so the created app data
// folder is cleaned up.
struct DataDirCase {
    const char* name;
    std::optional<std::string> commandLine;
    std::map<std::string, std::string> environment;
    std::string expected;
};

class FilesDataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(FilesDataDirTest, AppDataFolderFollowsTheOrderOfPrecedence) {
    test::TempFolder root;
    // Replaces the four letters of ROOT with the temporary folder: "ROOT/xdg" becomes the folder's
    // path plus "/xdg". Other values pass unchanged, so "relative" stays relative.
    auto place = [&root](std::string s) { return s.starts_with("ROOT") ? root.Path().string() + s.substr(4) : s; };
    const DataDirCase& c = GetParam();
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : c.environment) environment[name] = place(value);
    std::optional<fs::path> commandLine;
    if (c.commandLine) commandLine = place(*c.commandLine);

    Folders folders = Folders::Locate(commandLine, FakeEnvironment(environment));
    EXPECT_EQ(folders.AppData(), fs::path(place(c.expected)));
    // Asking for the folder must also have created it.
    EXPECT_TRUE(fs::is_directory(folders.AppData()));
}

const std::map<std::string, std::string> kAllSet = {
    {"VANTOR_DATA_DIR", "ROOT/env"}, {"XDG_DATA_HOME", "ROOT/xdg"}, {"HOME", "ROOT/home"}};

// The order is command line, VANTOR_DATA_DIR, XDG_DATA_HOME, HOME. The first two are used as
// given, while "vantor" is added under XDG_DATA_HOME and ".local/share/vantor" under HOME.
INSTANTIATE_TEST_SUITE_P(
    Files, FilesDataDirTest,
    ::testing::Values(
        DataDirCase{"CommandLineWins", "ROOT/cli", kAllSet, "ROOT/cli"},
        DataDirCase{"ThenTheVariable", std::nullopt, kAllSet, "ROOT/env"},
        DataDirCase{"EmptyVariableIsUnset", std::nullopt,
                    {{"VANTOR_DATA_DIR", ""}, {"XDG_DATA_HOME", "ROOT/xdg"}}, "ROOT/xdg/vantor"},
        DataDirCase{"ThenXdg", std::nullopt, {{"XDG_DATA_HOME", "ROOT/xdg"}, {"HOME", "ROOT/home"}},
                    "ROOT/xdg/vantor"},
        DataDirCase{"RelativeXdgIsIgnored", std::nullopt, {{"XDG_DATA_HOME", "relative"}, {"HOME", "ROOT/home"}},
                    "ROOT/home/.local/share/vantor"},
        DataDirCase{"ThenHome", std::nullopt, {{"HOME", "ROOT/home"}}, "ROOT/home/.local/share/vantor"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(FilesFolders, AssetsComeFromTheSourceTreeOrTheVariable) {
    Folders fromTree = Folders::Locate(fs::path("/tmp/unused"), FakeEnvironment({}));
    EXPECT_TRUE(fs::is_directory(fromTree.StreamingAssets())) << fromTree.StreamingAssets();
    EXPECT_TRUE(fs::is_directory(fromTree.Resources())) << fromTree.Resources();

    // Only paths are compared from here on, so /opt/game does not have to exist.
    Folders moved = Folders::Locate(fs::path("/tmp/unused"), FakeEnvironment({{"VANTOR_ASSETS_DIR", "/opt/game"}}));
    EXPECT_EQ(moved.StreamingAssets(), "/opt/game/StreamingAssets");
    EXPECT_EQ(moved.Resources(), "/opt/game/Resources");
    EXPECT_EQ(moved.StreamingAsset("Data/words.csv"), fs::path("/opt/game/StreamingAssets/Data/words.csv"));
    // Refused although the target would still lie under the assets folder: a resource may not
    // leave Resources.
    EXPECT_EQ(moved.Resource("../StreamingAssets/x"), std::nullopt);
}

TEST(FilesFolders, AppDataFolderIsCreatedOnFirstUse) {
    test::TempFolder temp;
    fs::path data = temp / "new" / "vantor";
    Folders folders("/nowhere/a", "/nowhere/r", data);
    // Constructing the object touches nothing on disk; the call to AppData creates the folder
    // along with its missing parent.
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(folders.AppData(), data);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(folders.AppDataFile("settings.db"), data / "settings.db");
}

}  // namespace
}  // namespace engine
