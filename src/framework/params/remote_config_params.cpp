/*
 * Joins the key and file constants of the header into one table and finds a default file by its
 * remote key. The table is built once and then only read, so callers may keep references to it.
 */
#include "framework/params/remote_config_params.h"

namespace Vantor {

const std::vector<RemoteConfigDefaultParam>& RemoteConfigParams::remoteConfigParams() {
    using P = RemoteConfigParams;
    // A local static is initialised at the first call, and the language guarantees that this
    // happens once even when several threads call together.
    static const std::vector<RemoteConfigDefaultParam> params = [] {
        // Written by hand: a pair declared in the header but left out here is unknown to
        // DefaultFileOf, and GetRemoteParam called with the key alone then throws ParamFileError.
        const std::pair<std::string_view, std::string_view> pairs[] = {
            {P::key_currencies_params, P::file_currencies_params},
            {P::key_items_params, P::file_items_params},
            {P::key_levels_params, P::file_levels_params},
            {P::key_languages_params, P::file_languages_params},
            {P::key_rewarded_videos_params, P::file_rewarded_videos_params},
            {P::key_ads_params, P::file_ads_params},
            {P::key_lives_params, P::file_lives_params},
            {P::key_rate_us_params, P::file_rate_us_params},
            {P::key_iap_params, P::file_iap_params},
            {P::key_daily_rewards_params, P::file_daily_rewards_params},
            {P::key_ladder_rewards_params, P::file_ladder_rewards_params},
            {P::key_level_objectives_params, P::file_level_objectives_params},
            {P::key_free_coins_params, P::file_free_coins_params},
            {P::key_game_screen_params, P::file_game_screen_params},
            {P::key_levels_screen_params, P::file_levels_screen_params},
            {P::key_settings_screen_params, P::file_settings_screen_params},
            {P::key_shop_screen_params, P::file_shop_screen_params},
            {P::key_daily_reward_popup_params, P::file_daily_reward_popup_params},
            {P::key_level_complete_popup_params, P::file_level_complete_popup_params},
            {P::key_level_start_popup_params, P::file_level_start_popup_params},
            {P::key_no_more_lives_popup_params, P::file_no_more_lives_popup_params},
            {P::key_purchase_coins_popup_params, P::file_purchase_coins_popup_params},
            {P::key_revive_popup_params, P::file_revive_popup_params},
        };
        std::vector<RemoteConfigDefaultParam> list;
        // The views are copied into strings that the entries own.
        for (const auto& [key, file] : pairs) list.push_back({std::string(key), std::string(file)});
        return list;
    }();
    return params;
}

std::optional<std::string> RemoteConfigParams::DefaultFileOf(std::string_view key) {
    // A plain scan with exact, case-sensitive comparison: "ads_params" gives
    // "Vantor/ads_params.json", "Ads_params" gives nothing. If a key were listed twice, the first
    // entry would win.
    for (const auto& param : remoteConfigParams())
        if (param.paramName == key) return param.file;
    return std::nullopt;
}

}  // namespace Vantor
