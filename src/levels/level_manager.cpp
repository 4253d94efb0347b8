/*
 * Loads the level settings, serves the text of level files and keeps the player's progress in the
 * settings store. Single values pass through GetStored and Store, which tolerate a run without a
 * store: reads give the default and writes are dropped. The current level also lives in memory:
 * Init reads it once, and later changes reach the store only through Save. Level text is looked up
 * in the unzipped download folder first and in the shipped assets second.
 */
#include "levels/level_manager.h"

#include <array>
#include <system_error>

#include "framework/params/data_default_params_helper.h"
#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_editor_prefs.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/canvas.h"

namespace Vantor::Level {

namespace {

constexpr int kMaxStoredStars = 3;

// A std::exception from the read is logged and answered with a default record. That record has
// hasStars false, so Init then loads no sprites and the star methods do nothing.
LevelsDefaultParamFile ReadParams() {
    try {
        return DataDefaultParamsHelper::GetRemoteParam<LevelsDefaultParamFile>(
            RemoteConfigParams::key_levels_params, RemoteConfigParams::file_levels_params);
    } catch (const std::exception& e) {
        engine::LogError(std::string(RemoteConfigParams::file_levels_params) + ": " + e.what());
    }
    return {};
}

// Stars count from 1 here while the key array counts from 0, so star 2 uses kKeys[1]. There is no
// range check: callers must pass 1 to 3.
std::string StarKey(int32_t level, int star) {
    static constexpr std::array<std::string_view, kMaxStoredStars> kKeys = {
        VantorEditorPrefs::levels_key_star_1_obtained, VantorEditorPrefs::levels_key_star_2_obtained,
        VantorEditorPrefs::levels_key_star_3_obtained};
    return VantorEditorPrefs::Format(kKeys[static_cast<size_t>(star - 1)], std::to_string(level));
}

std::string RetryKey(int32_t level) {
    return std::string(VantorEditorPrefs::levels_key_retry_attempts) + std::to_string(level);
}

}  // namespace

void LevelManager::Init() {
    // The parameters come first because the star loading below depends on hasStars and totalStars.
    // A player with nothing stored starts at level 1.
    DefaultParams = ReadParams();
    CurrLevel = GetStored(VantorEditorPrefs::levels_key_curr_level, 1);
    // A repeated Init must not keep sprites of stars that the new parameters no longer have.
    LockedStarsSpritesDict.clear();
    UnlockedStarsSpritesDict.clear();
    if (DefaultParams.hasStars) {
        auto& canvas = engine::ui::CanvasSystem::Of(runtime());
        for (int32_t i = 0; i < DefaultParams.totalStars; ++i) {
            // The star count and the sprite list are separate settings and may disagree. With
            // totalStars 3 and two entries, index 2 is logged and skipped, so neither map has a
            // key 2 and lookups must allow for that.
            if (static_cast<size_t>(i) >= DefaultParams.starSpriteParams.size()) {
                engine::LogWarning("Warning: " + std::string(RemoteConfigParams::file_levels_params) +
                                   " has no starSpriteParams entry for star " + std::to_string(i));
                continue;
            }
            const StarSpriteParam& sprites = DefaultParams.starSpriteParams[static_cast<size_t>(i)];
            LockedStarsSpritesDict[i] = canvas.LoadSprite(sprites.lockedSprite);
            UnlockedStarsSpritesDict[i] = canvas.LoadSprite(sprites.unlockedSprite);
        }
    }
    engine::LogInfo("Level Manager inicializado");
    ReportInitialized();
}

std::string LevelManager::LevelFileName(int32_t level) {
    return "level_" + std::to_string(level) + ".json";
}

std::optional<std::filesystem::path> LevelManager::DownloadFolder() const {
    auto* folders = runtime().TryGet<engine::Folders>();
    if (!folders) return std::nullopt;
    return folders->AppData() / kLevelsFolder;
}

std::optional<std::string> LevelManager::getLevelData(int32_t level) const {
    const std::string name = LevelFileName(level);
    // A downloaded copy wins; the shipped one is read only when there is none (a pack may add
    // levels the app does not ship, whose missing asset would only warn).
    if (auto folder = DownloadFolder()) {
        // Level 7 becomes "Vantor/Levels/unzipped/level_7.json" under the app data folder.
        const std::filesystem::path downloaded = *folder / kUnzippedFolder / name;
        if (engine::Exists(downloaded)) {
            if (auto text = engine::ReadTextFile(downloaded)) {
                engine::LogInfo("Retornando archivo desde el Persistent Data Path");
                return text;
            }
            // An unreadable download must not cost the player the level: the shipped copy serves.
            engine::LogError("Ocurrió un error al obtener el archivo de datos del nivel " +
                             std::to_string(level) + ": Could not read \"" + downloaded.string() + "\"");
        }
    }
    engine::LogInfo("Retornando archivo desde el Streaming Assets Path");
    // Plain joining works only because kLevelsFolder ends in a slash.
    return VantorStreamingAssetsHelper::readStreamingAssetFileData(std::string(kLevelsFolder) + name);
}

int LevelManager::GetStored(std::string_view key, int def) const {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    return store ? store->GetInt(key, def) : def;
}

// Saving on each call means that progress does not depend on a later flush, at the price of one
// save per value written.
void LevelManager::Store(std::string_view key, int value) {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    if (!store) return;
    store->SetInt(key, value);
    store->Save();
}

void LevelManager::Save() {
    Store(VantorEditorPrefs::levels_key_curr_level, CurrLevel);
}

// Yields 0 until a level has been selected, and also when there is no store.
int32_t LevelManager::SelectedLevel() const {
    return GetStored(VantorEditorPrefs::levels_key_selected_level, 0);
}
void LevelManager::SetSelectedLevel(int32_t level) {
    Store(VantorEditorPrefs::levels_key_selected_level, level);
}

bool LevelManager::PoweredUp() const {
    // The flag is kept as an integer, and only exactly 1 reads as true.
    return GetStored(VantorEditorPrefs::levels_key_powered_up, 0) == 1;
}
void LevelManager::SetPoweredUp(bool poweredUp) {
    Store(VantorEditorPrefs::levels_key_powered_up, poweredUp ? 1 : 0);
}

int32_t LevelManager::LevelsVersionCode() const {
    return GetStored(VantorEditorPrefs::levels_key_curr_versioncode, 0);
}
void LevelManager::SetLevelsVersionCode(int32_t version) {
    Store(VantorEditorPrefs::levels_key_curr_versioncode, version);
}

void LevelManager::AddLevelRetryAttempt(int32_t level) {
    // Reads the stored count and writes it back plus one, so a level never retried goes from 0 to
    // 1.
    Store(RetryKey(level), GetLevelRetryAttempts(level) + 1);
}

int32_t LevelManager::GetLevelRetryAttempts(int32_t level) const {
    return GetStored(RetryKey(level), 0);
}

void LevelManager::SaveStarsObtained(int32_t level, bool star1Obtained, bool star2Obtained,
                                     bool star3Obtained) {
    if (!DefaultParams.hasStars) return;
    // Uses the store directly instead of calling Store, so that all stars of a completion share a
    // single save after the loop.
    auto* store = runtime().TryGet<engine::SettingsStore>();
    if (!store) return;
    const bool obtained[kMaxStoredStars] = {star1Obtained, star2Obtained, star3Obtained};
    // Both limits apply: with totalStars 2 the third flag is ignored, and with totalStars 5 still
    // only three stars are stored, which also keeps k inside the flag array.
    for (int k = 1; k <= kMaxStoredStars && k <= DefaultParams.totalStars; ++k) {
        const std::string key = StarKey(level, k);
        // This is a counter, not a flag. A star earned twice before goes to 3 when obtained again
        // and stays at 2 when missed, so a worse replay never takes a star away.
        store->SetInt(key, store->GetInt(key, 0) + (obtained[k - 1] ? 1 : 0));
    }
    store->Save();
}

bool LevelManager::IsStarObtained(int32_t level, int32_t starIndex) const {
    // The range check must precede StarKey, which indexes a three-entry array unchecked. Turning
    // stars off in the parameters hides the stored ones without deleting them.
    if (!DefaultParams.hasStars || starIndex < 0 || starIndex >= kMaxStoredStars) return false;
    // starIndex counts from 0 and StarKey from 1, so index 0 reads the key of star 1.
    return GetStored(StarKey(level, starIndex + 1), 0) > 0;
}

}  // namespace Vantor::Level
