#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/module/vantor_module.h"
#include "levels/levels_default_param_file.h"
#include "platform/render/sprite.h"

namespace Vantor::Level {

// The levels parameters and the player's level progress in the settings store: current and
// selected level, the powered-up flag, attempts, stars and the installed level-pack version.
// Every write is saved at once.
class LevelManager : public VantorModule {
  public:
    static inline LevelManager* instance = nullptr;

    // Where level files live, relative to the read-only asset folder and to the app data folder.
    static constexpr std::string_view kLevelsFolder = "Vantor/Levels/";
    static constexpr std::string_view kUnzippedFolder = "unzipped";

    LevelManager() { moduleType = ModuleType::Levels; }

    // Reads DefaultParams by the remote key "levels_params", CurrLevel from the store, and the
    // star sprites when levels have stars.
    void Init() override;

    // Built-in defaults (no levels) until Init has read the file.
    LevelsDefaultParamFile DefaultParams;
    // The first level not yet completed; changed in memory, stored by Save.
    int32_t CurrLevel = 1;
    std::map<int32_t, engine::SpritePtr> LockedStarsSpritesDict;
    std::map<int32_t, engine::SpritePtr> UnlockedStarsSpritesDict;

    // The text of the level's file: the downloaded copy when there is one, else the copy shipped
    // with the app; nothing when neither can be read.
    std::optional<std::string> getLevelData(int32_t level) const;

    // Stores CurrLevel.
    void Save();

    int32_t SelectedLevel() const;
    void SetSelectedLevel(int32_t level);
    bool PoweredUp() const;
    void SetPoweredUp(bool poweredUp);
    int32_t LevelsVersionCode() const;
    void SetLevelsVersionCode(int32_t version);

    void AddLevelRetryAttempt(int32_t level);
    int32_t GetLevelRetryAttempts(int32_t level) const;

    // Counts each obtained star of the level (up to totalStars, at most 3); nothing without stars.
    void SaveStarsObtained(int32_t level, bool star1Obtained, bool star2Obtained, bool star3Obtained);
    // starIndex 0, 1 or 2.
    bool IsStarObtained(int32_t level, int32_t starIndex) const;

    // "level_7.json".
    static std::string LevelFileName(int32_t level);
    // The app data folder's "Vantor/Levels", where packs are downloaded and unzipped; none without
    // folders in this run.
    std::optional<std::filesystem::path> DownloadFolder() const;

  protected:
    void Awake() override { ClaimInstance(instance); }
    void OnDestroy() override { ReleaseInstance(instance); }

  private:
    int GetStored(std::string_view key, int def) const;
    void Store(std::string_view key, int value);
};

}  // namespace Vantor::Level
