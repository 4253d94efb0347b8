/*
 * Gathers the texts that identify stored settings and the relative paths of default parameter
 * files, so that modules share one spelling. The constants are fixed at compile time and need no
 * runtime, while the key functions build a new string from the app data folder at each call.
 * Constants containing "{0}" are patterns that have to pass through Format before they name a
 * single setting. Changing a key's text cuts the link to values already saved under the old one.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Vantor {

// Names of stored settings and read-only asset files shared by the modules.
class VantorEditorPrefs {
public:
    static constexpr std::string_view terms_key_terms_accepted = "key_terms_accepted";
    // A path relative to the asset folder, not a settings key; the other "Vantor/..." constants
    // are of the same kind.
    static constexpr std::string_view ftue_default_params_filename = "Vantor/ftue_params.json";
    static constexpr std::string_view audio_key_audio_data = "key_audio_data";
    // One setting per currency: the raw pattern, used without Format, would give them all the same
    // key.
    static constexpr std::string_view currencies_key_currency_data = "key_currency_{0}_data";
    static constexpr std::string_view levels_key_curr_level = "key_curr_level";
    static constexpr std::string_view levels_key_selected_level = "key_selected_level";
    static constexpr std::string_view levels_key_powered_up = "key_level_poweredup";
    // Ends in an underscore and has no "{0}", so Format would return it unchanged; a varying part
    // has to be joined at the end.
    static constexpr std::string_view levels_key_retry_attempts = "key_level_retry_attempts_";
    static constexpr std::string_view levels_key_curr_versioncode = "key_curr_level_versioncode";
    // The three star keys take the level in "{0}", while the star's number is part of the fixed
    // text. Level 7 gives "key_level_7_star_1_obtained", so each star of each level is a separate
    // setting.
    static constexpr std::string_view levels_key_star_1_obtained = "key_level_{0}_star_1_obtained";
    static constexpr std::string_view levels_key_star_2_obtained = "key_level_{0}_star_2_obtained";
    static constexpr std::string_view levels_key_star_3_obtained = "key_level_{0}_star_3_obtained";
    static constexpr std::string_view items_key_item_data = "key_item_{0}_data";
    static constexpr std::string_view languages_key_curr_language = "key_language_curr_language";
    static constexpr std::string_view languages_key_curr_versioncode = "key_curr_language_versioncode";
    // This key and the next begin with "ads_key_" where the others begin with "key_"; the spelling
    // is part of the stored name.
    static constexpr std::string_view ads_key_level_events_count = "ads_key_level_events_count";
    static constexpr std::string_view ads_key_last_level_event_shown = "ads_key_last_level_event_shown";
    static constexpr std::string_view lives_key_lives_data = "key_lives_data";
    static constexpr std::string_view rate_us_key_rate_us_data = "key_rate_us_data";
    static constexpr std::string_view daily_reward_key_daily_reward_data = "key_daily_reward_data";
    static constexpr std::string_view ladder_reward_key_ladder_reward_data = "key_ladder_reward_data";
    static constexpr std::string_view loading_screen_default_params_filename = "Vantor/loading_screen_params.json";
    static constexpr std::string_view objectives_popup_default_param_file = "Vantor/objectives_popup_param.json";
    static constexpr std::string_view quit_level_popup_default_param_file = "Vantor/quit_level_popup_params.json";
    // The size is written out, so a third value needs the 2 changed as well.
    static constexpr std::array<std::string_view, 2> firebase_environment_values = {"development", "production"};

    // Settings of the development tools: the app data folder's path followed by a fixed text.
    static std::string firebase_environment_key();
    static std::string firebase_remote_config_editor_window_save_on_close();
    static std::string currencies_editor_window_save_on_close();
    static std::string levels_editor_window_save_on_close();
    static std::string items_editor_window_save_on_close();
    static std::string languages_editor_window_save_on_close();
    static std::string rewarded_videos_editor_window_save_on_close();
    static std::string ads_editor_window_save_on_close();
    static std::string lives_editor_window_save_on_close();
    static std::string rate_us_window_save_on_close();
    static std::string daily_reward_window_save_on_close();
    static std::string ladder_reward_window_save_on_close();
    static std::string iap_window_save_on_close();

    // "{0}" of a key name replaced, as in "key_currency_{0}_data" -> "key_currency_coins_data".
    static std::string Format(std::string_view pattern, std::string_view value);
};

}  // namespace Vantor
