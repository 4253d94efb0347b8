/*
 * Keeps the live values in one map and the edits since the last save in another. Getters read only
 * values_; Set and DeleteKey update both maps, and Save passes the edits to the subclass's
 * Persist.
 */
#include "platform/storage/settings_store.h"

namespace engine {

// Returns null both for a missing key and for one stored with another type, which is how the
// getters fall back to their default.
template <class T>
const T* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SettingsStore::GetInt(std::string_view key, int def) const {
    const int* v = Find<int>(key);
    return v ? *v : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const float* v = Find<float>(key);
    return v ? *v : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string def) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::move(def);
}

void SettingsStore::Set(std::string_view key, SettingValue value) {
    values_.insert_or_assign(std::string(key), value);
    changes_.insert_or_assign(std::string(key), std::move(value));
}

// Deleting an unknown key records nothing, so it causes no save.
void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changes_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier edits can be dropped because cleared_ wipes the storage before any later edits are
// written.
void SettingsStore::DeleteAll() {
    values_.clear();
    changes_.clear();
    cleared_ = true;
}

bool SettingsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (!Persist({cleared_, changes_})) return false;
    changes_.clear();
    cleared_ = false;
    return true;
}

}  // namespace engine
