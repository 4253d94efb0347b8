/*
 * Installs the downloaded level pack at start-up and then carries a level through start,
 * completion, failure, revive and pause. Init compares the stored pack version with the configured
 * one; a download answer or a timeout, whichever comes first, ends start-up through FinishInit.
 * The level methods take their state and parameters from LevelManager and fall back to neutral
 * values when it is absent. Completion pays rewards and saves progress before it opens a popup or
 * raises its event, while the revive and pause popups report back through callbacks that hold
 * checked references to this manager.
 */
#include "levels/level_actions_manager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "economy/currency/currency_manager.h"
#include "economy/items/item_manager.h"
#include "framework/firebase/firebase_storage_manager.h"
#include "levels/game_screen_param_file.h"
#include "levels/level_manager.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/storage/settings_store.h"
#include "platform/zip/zip.h"
#include "popups/level_complete/level_complete_popup_manager.h"
#include "popups/level_popups_common.h"
#include "popups/objectives/objectives_popup_manager.h"
#include "popups/quit_level/quit_level_popup_manager.h"
#include "popups/revive/revive_popup_manager.h"
#include "screens/popups/popup_template.h"

namespace Vantor::Level {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRemoteLevelsFolder = "Levels/";
// Staging, installed and previous folders share one parent, so installing is a matter of renames
// instead of a second copy of the files.
constexpr std::string_view kStagingFolder = "unzipped.staging";
constexpr std::string_view kPreviousFolder = "unzipped.previous";

// Version 7 gives levels_v7.zip. The same name serves the remote path, the local download and the
// clean-up that spares the current pack.
std::string PackName(int32_t version) {
    return "levels_v" + std::to_string(version) + ".zip";
}

LevelManager* Data() {
    return LevelManager::instance;
}

// Without a level module the callers read default parameters; the static object keeps the returned
// reference valid.
const LevelsDefaultParamFile& Params() {
    static const LevelsDefaultParamFile kNone;
    return Data() ? Data()->DefaultParams : kNone;
}

// A swap cut short (the app killed between its two renames) leaves the installed files aside;
// they go back before anything reads them.
void RecoverInterruptedSwap(const fs::path& folder) {
    // Errors are ignored here, so a failed recovery does not stop start-up.
    std::error_code ec;
    const fs::path installed = folder / LevelManager::kUnzippedFolder, previous = folder / kPreviousFolder;
    if (!fs::exists(installed, ec) && fs::is_directory(previous, ec)) fs::rename(previous, installed, ec);
}

}  // namespace

// Accepts only the prefix, decimal digits and the suffix: level_12.json passes, while
// level_1a.json and ../level_1.json do not. An accepted name therefore holds no path separator and
// stays directly inside the folder it is joined to.
bool LevelActionsManager::IsLevelFileName(std::string_view name) {
    constexpr std::string_view kPrefix = "level_", kSuffix = ".json";
    // Prefix and suffix take 11 characters together, so the comparison demands at least one digit
    // and turns away level_.json.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Start-up: the level pack ----

void LevelActionsManager::Init() {
    // Has to be set before any path reaches FinishInit, which does nothing while the flag is
    // false.
    refreshing_ = true;
    LevelManager* data = Data();
    const int32_t version = Params().levelsVersionCode;
    // A stored version equal to or newer than the configured one needs no download, and start-up
    // ends at once.
    if (!data || data->LevelsVersionCode() >= version) return FinishInit();
    auto folder = data->DownloadFolder();
    auto* storage = Firebase::FirebaseStorageManager::instance;
    if (!folder || !storage) {
        engine::LogError("Error: no app data folder or storage module to download the level pack " +
                         PackName(version));
        return FinishInit();
    }
    RecoverInterruptedSwap(*folder);

    engine::LogInfo("Descargando archivos de niveles desde Firebase Storage");
    const std::string pack = PackName(version);
    // The callback holds a reference that it checks before use, because the answer can come after
    // this manager is gone. The version is captured by value so that the pack installed is the one
    // requested, even if the parameters change meanwhile.
    storage->downloadFile(std::string(kRemoteLevelsFolder) + pack,
                          std::string(LevelManager::kLevelsFolder) + pack,
                          [ref = engine::Ref<LevelActionsManager>(this), version](bool ok) {
                              if (LevelActionsManager* self = ref.get())
                                  self->OnLevelPackDownloaded(version, ok);
                          });
    // The answer may have come at once (no connection, no signed-in user).
    if (refreshing_) timeout_ = StartRoutine(LevelPackTimeout());
}

engine::Routine LevelActionsManager::LevelPackTimeout() {
    co_await engine::WaitSecondsRealtime(kLevelPackTimeoutSeconds);
    // The answer may have ended start-up during the wait, in which case there is nothing left to
    // do.
    if (!refreshing_) co_return;
    timeout_ = 0;  // this routine ends here; nothing to stop
    engine::LogWarning(
        "Warning: the level pack download did not answer within 15 seconds; the level files "
        "installed before are used");
    FinishInit();
}

void LevelActionsManager::OnLevelPackDownloaded(int32_t version, bool ok) {
    // Start-up went on without it: the stored version stays, so the next start tries again.
    if (!refreshing_) {
        engine::LogWarning("Warning: the level pack " + PackName(version) +
                           " arrived after start-up; it is "
                           "installed at the next start");
        return;
    }
    // A failed download or installation still leads to FinishInit, so the game starts with the
    // level files it has.
    if (ok) InstallLevelPack(version);
    FinishInit();
}

// Unpacks into a staging folder, moves the installed folder aside, renames staging into its place
// and only then records the version. A failure before the swap leaves the installed files as they
// were, and a failed second rename tries to put them back. Exceptions in these steps are logged
// here and not passed on, so the caller can go on to finish start-up.
void LevelActionsManager::InstallLevelPack(int32_t version) {
    LevelManager* data = Data();
    auto folder = data ? data->DownloadFolder() : std::nullopt;
    if (!folder) return;
    const std::string pack = PackName(version);
    const fs::path staging = *folder / kStagingFolder;
    const fs::path installed = *folder / LevelManager::kUnzippedFolder;
    const fs::path previous = *folder / kPreviousFolder;
    std::error_code ec;
    try {
        // Leftovers of an interrupted unpacking would otherwise be installed together with the new
        // files.
        fs::remove_all(staging);
        fs::create_directories(staging);
        uint64_t total = 0;
        int accepted = 0;
        {
            // The reader lives in its own block, so it is destroyed before the folders are
            // swapped.
            engine::zip::ZipReader reader(*folder / pack);
            for (const engine::zip::Entry& entry : reader.entries()) {
                // Entry names are outside input that becomes a path: only flat level files.
                if (entry.isDirectory || !IsLevelFileName(entry.name)) {
                    engine::LogWarning("Warning: level pack " + pack + ": the entry \"" + entry.name +
                                       "\" is not a level file and is skipped");
                    continue;
                }
                std::string bytes;
                // Each file may take the smaller of the per-file limit and what is left of the
                // pack limit. With 90 of 100 units used, the next file gets at most 10, however
                // large the per-file limit is. The subtraction relies on Extract keeping to the
                // cap it is given.
                const uint64_t cap = std::min(kMaxLevelFileBytes, kMaxLevelPackBytes - total);
                reader.Extract(
                    entry, [&bytes](const char* chunk, size_t n) { bytes.append(chunk, n); }, cap);
                total += bytes.size();
                if (!engine::WriteFile(staging / entry.name, bytes))
                    throw std::runtime_error("could not write " + (staging / entry.name).string());
                ++accepted;
            }
        }
        // Without this check a pack of skipped entries would replace the installed levels with an
        // empty folder.
        if (accepted == 0) throw std::runtime_error("the pack " + pack + " holds no level file");

        // The installed files step aside only once the new ones are all written.
        fs::remove_all(previous);
        // On a first installation there is no folder to move aside.
        if (fs::exists(installed)) fs::rename(installed, previous);
        // The error code form returns instead of throwing, which leaves room to put the previous
        // folder back before the failure is reported.
        fs::rename(staging, installed, ec);
        if (ec) {
            fs::rename(previous, installed);
            throw fs::filesystem_error("could not install the level files", staging, installed, ec);
        }
        // From here the new files are in place, so errors while deleting leftovers are ignored and
        // do not undo the installation.
        fs::remove_all(previous, ec);
        // Earlier packs go; this one stays until the next refresh.
        for (const std::string& name : engine::ListFolder(*folder))
            if (name != pack && fs::is_regular_file(*folder / name, ec)) fs::remove(*folder / name, ec);

        // Recorded last: if anything earlier fails or the app is killed, the old version remains
        // and the next start downloads the pack again.
        data->SetLevelsVersionCode(version);
        engine::LogInfo("Proceso de descarga de niveles finalizado con éxito :)");
    } catch (const std::exception& e) {
        engine::LogError(std::string("Error: ocurrió un problema al descomprimir archivo de niveles: ") +
                         e.what());
        // Partly unpacked files are dropped. The error code form keeps a file system error here
        // from escaping the handler.
        fs::remove_all(staging, ec);
    }
}

void LevelActionsManager::FinishInit() {
    // The download answer, the timeout and the early exits of Init all end here. The first to
    // arrive clears the flag and the others return, so initialization is reported once for each
    // Init.
    if (!refreshing_) return;
    refreshing_ = false;
    // Stops the timer when the answer came first. LevelPackTimeout zeroes the handle before
    // calling, so the routine never tries to stop itself.
    if (timeout_) StopRoutine(timeout_);
    timeout_ = 0;
    engine::LogInfo("Level Actions Manager inicializado");
    ReportInitialized();
}

// ---- Level data ----

std::optional<LevelGO> LevelActionsManager::getLevelData(int32_t level) const {
    // An absent level and an unreadable one both give nullopt, but only the unreadable one is
    // logged here. The text is parsed anew on each call, so callers that need several values
    // should keep the result.
    LevelManager* data = Data();
    if (!data) return std::nullopt;
    auto text = data->getLevelData(level);
    if (!text) return std::nullopt;
    try {
        return engine::FromJson<LevelGO>(*text);
    } catch (const std::exception& e) {
        engine::LogError("Error: the level file " + LevelManager::LevelFileName(level) +
                         " cannot be read: " + e.what());
    }
    return std::nullopt;
}

bool LevelActionsManager::hasStars() const {
    return Params().hasStars;
}

int32_t LevelActionsManager::getTotalStars(int32_t level) const {
    auto levelData = getLevelData(level);
    if (!levelData) return 0;
    for (const LevelParamGO& param : levelData->levelParams) {
        // The star count is an ordinary level parameter, recognised by the id set in the default
        // parameters. If its text is invalid the search goes on to a later parameter with the same
        // id, and ends at 0.
        if (param.id != Params().starsParamId) continue;
        int32_t stars = 0;
        const std::string& text = param.initValue;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stars);
        // The whole text has to be consumed: "3" gives 3, while "3.5" stops after one character
        // and an empty text reports an error.
        if (error == std::errc() && end == text.data() + text.size()) return stars;
        engine::LogWarning("Warning: level " + std::to_string(level) + ": the star count \"" + text +
                           "\" is not a whole number");
    }
    return 0;
}

engine::SpritePtr LevelActionsManager::getLockedStarSprite(int32_t starIndex) const {
    // Star indexes start at 0, so with totalStars at 3 the indexes 0 to 2 are looked up and 3
    // gives null. An index in range but without a sprite gives null as well.
    if (!Data() || !hasStars() || starIndex < 0 || Params().totalStars < starIndex + 1) return nullptr;
    auto it = Data()->LockedStarsSpritesDict.find(starIndex);
    return it == Data()->LockedStarsSpritesDict.end() ? nullptr : it->second;
}

engine::SpritePtr LevelActionsManager::getUnlockedStarSprite(int32_t starIndex) const {
    if (!Data() || !hasStars() || starIndex < 0 || Params().totalStars < starIndex + 1) return nullptr;
    auto it = Data()->UnlockedStarsSpritesDict.find(starIndex);
    return it == Data()->UnlockedStarsSpritesDict.end() ? nullptr : it->second;
}

bool LevelActionsManager::IsStarObtained(int32_t level, int32_t starIndex) const {
    return Data() && Data()->IsStarObtained(level, starIndex);
}

int32_t LevelActionsManager::getCurrLevel() const {
    // With no level module the current level reads as 1, the first level, while the selected level
    // reads as 0, which is no valid level.
    return Data() ? Data()->CurrLevel : 1;
}
int32_t LevelActionsManager::getSelectedLevel() const {
    return Data() ? Data()->SelectedLevel() : 0;
}
void LevelActionsManager::SetSelectedLevel(int32_t selectedLevel) {
    if (Data()) Data()->SetSelectedLevel(selectedLevel);
}
void LevelActionsManager::SetPoweredUp(bool poweredUp) {
    if (Data()) Data()->SetPoweredUp(poweredUp);
}
bool LevelActionsManager::IsPoweredUp() const {
    return Data() && Data()->PoweredUp();
}

// ---- The level flow ----

void LevelActionsManager::LevelStart() {
    const int32_t level = getSelectedLevel();
    // The attempt is recorded before the event, so it is already counted when listeners run.
    if (Data()) Data()->AddLevelRetryAttempt(level);
    OnLevelStarted.Raise(level);
}

// Picks at most one set, by kind of condition first: an unconditional set wins over all others,
// then score sets, then time sets. The result points into the given vector and is valid only as
// long as that vector is unchanged; null means that no reward is due.
const RewardSetParam* ChooseRewardSet(const std::vector<RewardSetParam>& sets, float timeSeconds,
                                      int64_t score) {
    using Type = LevelsDefaultParamFile::ConditionType;
    auto first = [&sets](Type type) {
        return std::find_if(sets.begin(), sets.end(),
                            [type](const RewardSetParam& s) { return s.condition.type == type; });
    };
    if (auto none = first(Type::None); none != sets.end()) return &*none;

    // One score set is enough to leave time out of the decision, even if the score reaches none of
    // the thresholds.
    if (first(Type::Score) != sets.end()) {
        const RewardSetParam* best = nullptr;
        int64_t bestValue = 0;
        // Finds the highest threshold reached: with 100, 500 and 1000, a score of 700 selects 500.
        // The order in the list does not matter, except that the first of two equal thresholds is
        // kept.
        for (const RewardSetParam& set : sets)
            if (set.condition.type == Type::Score && set.condition.value <= score &&
                set.condition.value > bestValue) {
                best = &set;
                bestValue = set.condition.value;
            }
        return best;
    }

    const RewardSetParam* best = nullptr;
    float bestValue = std::numeric_limits<float>::max();
    // Finds the tightest time limit still met: with 30, 60 and 90 seconds, finishing in 45 selects
    // 60, and finishing in 100 selects none. Meeting a limit exactly counts.
    for (const RewardSetParam& set : sets) {
        const auto value = static_cast<float>(set.condition.value);
        if (set.condition.type == Type::Time && value >= timeSeconds && value < bestValue) {
            best = &set;
            bestValue = value;
        }
    }
    return best;
}

// Adds the reward to the amount already owned. It does not save; levelComplete saves currencies
// and items once after all rewards of the set are paid.
void LevelActionsManager::PayReward(const RewardItemParam& reward) const {
    // An id the catalogue lacks pays nothing; the rest of the completion goes on.
    switch (reward.type) {
        case LevelsDefaultParamFile::RewardType::Currency:
            if (auto* currencies = Currency::CurrencyManager::instance) {
                if (auto* currency = currencies->Currency(reward.id))
                    currency->SetAmount(currency->Amount() + reward.amount);
            } else {
                engine::LogError("Error: no currency module to pay the reward " + reward.id);
            }
            return;
        case LevelsDefaultParamFile::RewardType::Item:
            if (auto* items = Item::ItemManager::instance) {
                if (auto* item = items->Item(reward.id))
                    item->SetAmount(item->Amount() + reward.amount);
                else
                    engine::LogError("Error: Item " + reward.id + " no existe");
            } else {
                engine::LogError("Error: no item module to pay the reward " + reward.id);
            }
            return;
    }
    // Both known types return above, so only a number outside the enumeration gets here.
    engine::LogError("Error: the level reward " + reward.id + " has the unknown type " +
                     std::to_string(static_cast<int32_t>(reward.type)));
}

// Checks the selected level, pays the reward, advances progress, saves, and then tells the popup
// and the listeners. The checks come before any change, so a rejected level pays nothing, saves
// nothing and raises no event.
void LevelActionsManager::levelComplete(float timeSeconds, int64_t score, bool star1Obtained,
                                        bool star2Obtained, bool star3Obtained,
                                        engine::Element* levelCompletePopupParent,
                                        const std::string& popupSortingLayer, int popupSortingOrder) {
    LevelManager* data = Data();
    if (!data) {
        engine::LogError("Error: no level module to complete the level");
        return;
    }
    const int32_t level = data->SelectedLevel();
    const int32_t cur = data->CurrLevel;
    const LevelsDefaultParamFile& params = data->DefaultParams;
    if (level > params.maxLevels) {
        engine::LogError("Error: nivel seleccionado " + std::to_string(level) +
                         " es mayor al máximo configurado para este juego");
        return;
    }
    // Levels count from 1 while the configuration list counts from 0. This check keeps the index
    // level - 1 inside the list, which may be shorter than maxLevels.
    if (level < 1 || params.levels.size() < static_cast<size_t>(level)) {
        engine::LogError("Error: No existe configuración para el nivel " + std::to_string(level));
        return;
    }

    const RewardSetParam* rewardSet =
        ChooseRewardSet(params.levels[static_cast<size_t>(level - 1)].rewardSets, timeSeconds, score);
    if (rewardSet)
        for (const RewardItemParam& reward : rewardSet->rewards) PayReward(reward);
    // Only finishing the furthest level moves progress on: completing 5 with the current level at
    // 5 gives 6, while replaying 3 leaves it at 5. After the last level the value is maxLevels +
    // 1, so readers must not take it for an existing level.
    if (level == cur) data->CurrLevel = cur + 1;

    data->SaveStarsObtained(level, star1Obtained, star2Obtained, star3Obtained);
    // Everything is saved before the popup and the event, either of which may lead out of the
    // level.
    if (auto* currencies = Currency::CurrencyManager::instance) currencies->save();
    if (auto* items = Item::ItemManager::instance) items->Save();
    data->Save();

    // The popup is optional: without a parent or a usable template the completion still counts and
    // the event is still raised.
    if (levelCompletePopupParent && levelCompletePopupPrefab.build) {
        engine::Element& popup = OpenPopup(levelCompletePopupPrefab, *levelCompletePopupParent,
                                           popupSortingLayer, popupSortingOrder);
        if (auto* manager = popup.GetComponentInChildren<LevelCompletePopupManager>(true))
            manager->Init(level, rewardSet);
        else
            engine::LogError("Error: the level complete popup template has no LevelCompletePopupManager");
    }
    // The reward set may be null, and otherwise points into the level module's parameters, so
    // listeners should copy what they want to keep.
    OnLevelComplete.Raise(level, timeSeconds, score, rewardSet);
}

void LevelActionsManager::LevelFailed(float timeSeconds, int64_t score,
                                      engine::Element* levelFailedPopupParent,
                                      const std::string& popupSortingLayer, int popupSortingOrder) {
    const int32_t level = getSelectedLevel();
    // As on completion, a missing popup does not hold back the event. Nothing is paid or saved on
    // failure.
    if (levelFailedPopupParent && levelFailedPopupPrefab.build)
        OpenPopup(levelFailedPopupPrefab, *levelFailedPopupParent, popupSortingLayer, popupSortingOrder);
    OnLevelFailed.Raise(level, timeSeconds, score);
}

// Opens the revive popup and hands it a callback for the player's answer. A refusal becomes a
// normal failure through LevelFailed, with the time, score and popup placement given here. If no
// popup can be opened, neither the action nor the failure runs.
void LevelActionsManager::Revive(std::function<void(bool)> reviveAction, float timeSeconds, int64_t score,
                                 engine::Element* revivePopupParent, const std::string& popupSortingLayer,
                                 int popupSortingOrder) {
    if (!revivePopupParent || !revivePopupPrefab.build) {
        engine::LogError("Error: no revive popup to open");
        return;
    }
    engine::Element& popup =
        OpenPopup(revivePopupPrefab, *revivePopupParent, popupSortingLayer, popupSortingOrder);
    // The answer comes after this call has returned, so the texts are copied, and the manager and
    // the parent are held as references that can be checked for having gone.
    auto answer = [self = engine::Ref<LevelActionsManager>(this), reviveAction = std::move(reviveAction),
                   timeSeconds, score, parent = engine::Ref<engine::Element>(revivePopupParent),
                   popupSortingLayer, popupSortingOrder](bool revived) {
        // The caller's action runs first and may tear down the scene, which is why self is tested
        // after it. If only the parent is gone, LevelFailed gets null, skips its popup and still
        // raises the event.
        if (reviveAction) reviveAction(revived);
        if (!revived && self)
            self->LevelFailed(timeSeconds, score, parent.get(), popupSortingLayer, popupSortingOrder);
    };
    // The template may carry either of two managers. Just one branch runs, so the callback is
    // moved only once.
    if (auto* manager = popup.GetComponentInChildren<RevivePopupManager>(true))
        manager->SetReviveAction(std::move(answer));
    else if (auto* currency = popup.GetComponentInChildren<RevivePopupCurrencyManager>(true))
        currency->SetReviveAction(std::move(answer));
    else
        engine::LogError("Error: the revive popup template has no revive popup manager");
}

void LevelActionsManager::Pause(std::function<void(bool)> pauseAction, float, int64_t,
                                engine::Element* pausePopupParent, const std::string& popupSortingLayer,
                                int popupSortingOrder) {
    if (!pausePopupParent || !pausePopupPrefab.build) {
        engine::LogError("Error: no pause popup to open");
        return;
    }
    engine::Element& popup =
        OpenPopup(pausePopupPrefab, *pausePopupParent, popupSortingLayer, popupSortingOrder);
    auto* manager = popup.GetComponentInChildren<QuitLevelPopupManager>(true);
    if (!manager) {
        engine::LogError("Error: the pause popup template has no QuitLevelPopupManager");
        return;
    }
    // The caller's action hears both answers, to resume or to leave; only leaving goes on to load
    // the map scene. As with revive, self is tested after the action has run.
    manager->Init(
        [self = engine::Ref<LevelActionsManager>(this), pauseAction = std::move(pauseAction)](bool leave) {
            if (pauseAction) pauseAction(leave);
            if (leave && self) self->LeaveLevelFromPause();
        });
}

void LevelActionsManager::LeaveLevelFromPause() {
    // Its interstitial is shown here once the ads module exists.
    [[maybe_unused]] const GameScreenParamFile params = ReadGameScreenParams();
    runtime().LoadSceneAsync(MapSceneName(runtime()));
}

void LevelActionsManager::showObjectivesPopup(std::function<void()> closePopupAction,
                                              engine::Element* popupParent,
                                              const std::string& popupSortingLayer, int popupSortingOrder) {
    if (!popupParent || !objectivesPopupPrefab.build) {
        engine::LogError("Error: no objectives popup to open");
        return;
    }
    engine::Element& popup =
        OpenPopup(objectivesPopupPrefab, *popupParent, popupSortingLayer, popupSortingOrder);
    // The close action belongs to the popup from here on. If the popup or its manager is missing,
    // the action is dropped without being called.
    if (auto* manager = popup.GetComponentInChildren<ObjectivesPopupManager>(true))
        manager->Init(getSelectedLevel(), std::move(closePopupAction));
    else
        engine::LogError("Error: the objectives popup template has no ObjectivesPopupManager");
}

// The switch has no default label, so compilers can warn when a new type is not handled; values
// outside the enumeration fall through to the last return.
const char* ToString(LevelsDefaultParamFile::RewardType type) {
    switch (type) {
        case LevelsDefaultParamFile::RewardType::Currency:
            return "Currency";
        case LevelsDefaultParamFile::RewardType::Item:
            return "Item";
    }
    return "Unknown";
}

}  // namespace Vantor::Level
