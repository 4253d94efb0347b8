#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value; the alternative is the type the key was last set with.
using SettingValue = std::variant<int, float, std::string>;

// The engine's key-value store for the game's small saved state. Values live in memory;
// Save writes what changed since the last save. A getter on a key stored with another type
// returns the default, like the phone engines the game code was written against.
// Not thread-safe: the game touches it from the main thread only.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes since the last successful save all at once or not at all.
    // On failure the changes are kept for the next try and false is returned.
    // Nothing saves implicitly: changes not saved are lost with the store.
    bool Save();
    bool HasUnsavedChanges() const { return cleared_ || !changes_.empty(); }

protected:
    // What Save hands to the implementation: a key mapped to nullopt was deleted.
    struct Changes {
        bool clearedFirst = false;
        const std::map<std::string, std::optional<SettingValue>, std::less<>>& keys;
    };

    SettingsStore() = default;
    virtual bool Persist(const Changes& changes) = 0;
    // Fills the store from storage at open, without marking anything changed.
    void Load(std::string key, SettingValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }

private:
    void Set(std::string_view key, SettingValue value);
    template <class T>
    const T* Find(std::string_view key) const;

    std::map<std::string, SettingValue, std::less<>> values_;
    std::map<std::string, std::optional<SettingValue>, std::less<>> changes_;
    bool cleared_ = false;
};

// Keeps everything in memory and "saves" instantly; for tests and runs without a data folder.
class MemorySettingsStore final : public SettingsStore {
public:
    MemorySettingsStore() = default;
    int SaveCount() const { return saves_; }

protected:
    bool Persist(const Changes&) override {
        ++saves_;
        return true;
    }

private:
    int saves_ = 0;
};

}  // namespace engine
