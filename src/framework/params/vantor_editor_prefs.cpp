/*
 * Builds the storage keys of the development tools and fills in key patterns. Each key function
 * asks DataPath for the app data folder at the moment of the call and appends its fixed text, so
 * nothing is cached and a key follows the folder of the current runtime. Format works on its
 * arguments alone and needs no runtime.
 */
#include "framework/params/vantor_editor_prefs.h"

#include "platform/core/runtime.h"
#include "platform/files/folders.h"

namespace Vantor {

namespace {

// Both the runtime and its folders may be absent. The path is then empty and a key is just its
// fixed text, so a value stored in that state has a different key from one stored with a folder.
std::string DataPath() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    const engine::Folders* folders = rt ? rt->TryGet<engine::Folders>() : nullptr;
    return folders ? folders->AppData().string() : std::string();
}

}  // namespace

std::string VantorEditorPrefs::firebase_environment_key() { return DataPath() + "/key_vantor_firebase_environment"; }
std::string VantorEditorPrefs::firebase_remote_config_editor_window_save_on_close() {
    return DataPath() + "/key_vantor_firebase_remote_config_editor_window_save_on_close";
}
std::string VantorEditorPrefs::currencies_editor_window_save_on_close() {
    return DataPath() + "/key_currencies_editor_window_save_on_close";
}
std::string VantorEditorPrefs::levels_editor_window_save_on_close() {
    return DataPath() + "/key_levels_editor_window_save_on_close";
}
std::string VantorEditorPrefs::items_editor_window_save_on_close() {
    return DataPath() + "/key_items_editor_window_save_on_close";
}
std::string VantorEditorPrefs::languages_editor_window_save_on_close() {
    return DataPath() + "/key_languages_editor_window_save_on_close";
}
std::string VantorEditorPrefs::rewarded_videos_editor_window_save_on_close() {
    return DataPath() + "/key_rewarded_videos_editor_window_save_on_close";
}
std::string VantorEditorPrefs::ads_editor_window_save_on_close() {
    return DataPath() + "/key_ads_editor_window_save_on_close";
}
std::string VantorEditorPrefs::lives_editor_window_save_on_close() {
    return DataPath() + "/key_lives_editor_window_save_on_close";
}
std::string VantorEditorPrefs::rate_us_window_save_on_close() {
    // The text says "editor_window" although the function name does not; the text is what
    // identifies the stored value.
    return DataPath() + "/key_rate_us_editor_window_save_on_close";
}
// These three have no "/" between the path and the name.
std::string VantorEditorPrefs::daily_reward_window_save_on_close() {
    return DataPath() + "key_daily_reward_editor_save_on_close";
}
std::string VantorEditorPrefs::ladder_reward_window_save_on_close() {
    return DataPath() + "key_ladder_reward_editor_save_on_close";
}
std::string VantorEditorPrefs::iap_window_save_on_close() { return DataPath() + "key_iap_editor_save_on_close"; }

// Copies the pattern and replaces each "{0}" from left to right. With
// "key_level_{0}_star_1_obtained" and "12", the match at 10 gives "key_level_12_star_1_obtained".
// A pattern without "{0}" comes back unchanged.
std::string VantorEditorPrefs::Format(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    // The search resumes behind the inserted value, here at 10 + 2 = 12, so a value that itself
    // contains "{0}" is not expanded again and cannot keep the loop running.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

}  // namespace Vantor
