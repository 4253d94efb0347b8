/*
 * Holds the fixed names under which parameter records are looked up, each remote key beside the
 * path of its default copy, and the record type that carries such pairs. The constants can be used
 * directly, while the table function offers the same pairs as a list for searching or walking
 * through. A pair has to appear both as constants here and as a row of the table in the source
 * file.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace Vantor {

// A list of key and file pairs in a form that can be read from or written to JSON. The entry type
// is also the element type of the built-in table.
struct RemoteConfigDefaultParamsFile {
    struct RemoteConfigDefaultParam {
        // Owned strings rather than views, so an entry does not depend on the lifetime of the text
        // it was made from.
        std::string paramName;  // the remote key
        std::string file;       // the default file, relative to the read-only asset folder
    };
    std::vector<RemoteConfigDefaultParam> defaultParams;
};
// The entry is registered ahead of the outer record, which contains a vector of it. Both lines
// name the members, so a renamed, added or removed member has to be changed here too.
ENGINE_JSON_RECORD(RemoteConfigDefaultParamsFile::RemoteConfigDefaultParam, paramName, file)
ENGINE_JSON_RECORD(RemoteConfigDefaultParamsFile, defaultParams)

using RemoteConfigDefaultParam = RemoteConfigDefaultParamsFile::RemoteConfigDefaultParam;

// The remote keys of the parameter files and their default copies.
class RemoteConfigParams {
public:
    // Each file name is its key with "Vantor/" in front and ".json" behind, but both are spelled
    // out, so a change to one does not carry over to the other. The key must match the name used
    // in the remote configuration; otherwise no remote value is found and the default file is
    // used.
    static constexpr std::string_view key_currencies_params = "currencies_params";
    // The constants view string literals, which live for the whole program, so they can be used
    // and copied at any time without allocation.
    static constexpr std::string_view file_currencies_params = "Vantor/currencies_params.json";
    static constexpr std::string_view key_items_params = "items_params";
    static constexpr std::string_view file_items_params = "Vantor/items_params.json";
    // Several keys begin alike ("levels_params", "levels_screen_params",
    // "level_objectives_params"). Lookup compares whole keys, so none of them can stand in for
    // another.
    static constexpr std::string_view key_levels_params = "levels_params";
    static constexpr std::string_view file_levels_params = "Vantor/levels_params.json";
    static constexpr std::string_view key_languages_params = "languages_params";
    static constexpr std::string_view file_languages_params = "Vantor/languages_params.json";
    static constexpr std::string_view key_rewarded_videos_params = "rewarded_videos_params";
    static constexpr std::string_view file_rewarded_videos_params = "Vantor/rewarded_videos_params.json";
    static constexpr std::string_view key_ads_params = "ads_params";
    static constexpr std::string_view file_ads_params = "Vantor/ads_params.json";
    static constexpr std::string_view key_lives_params = "lives_params";
    static constexpr std::string_view file_lives_params = "Vantor/lives_params.json";
    static constexpr std::string_view key_rate_us_params = "rate_us_params";
    static constexpr std::string_view file_rate_us_params = "Vantor/rate_us_params.json";
    // Not every module kind has a pair: there is none for Location, Server_Time, Terms_Of_Service,
    // Music_Sfx or FTUE.
    static constexpr std::string_view key_iap_params = "iap_params";
    static constexpr std::string_view file_iap_params = "Vantor/iap_params.json";
    // Plural "rewards" here, but singular in "daily_reward_popup_params" further down; they are
    // two separate records.
    static constexpr std::string_view key_daily_rewards_params = "daily_rewards_params";
    static constexpr std::string_view file_daily_rewards_params = "Vantor/daily_rewards_params.json";
    static constexpr std::string_view key_ladder_rewards_params = "ladder_rewards_params";
    static constexpr std::string_view file_ladder_rewards_params = "Vantor/ladder_rewards_params.json";
    static constexpr std::string_view key_level_objectives_params = "level_objectives_params";
    static constexpr std::string_view file_level_objectives_params = "Vantor/level_objectives_params.json";
    // The one pair without the "_params" ending.
    static constexpr std::string_view key_free_coins_params = "free_coins";
    static constexpr std::string_view file_free_coins_params = "Vantor/free_coins.json";
    // The four screen pairs start here. They are looked up in the same way as the ones above.
    static constexpr std::string_view key_game_screen_params = "game_screen_params";
    static constexpr std::string_view file_game_screen_params = "Vantor/game_screen_params.json";
    static constexpr std::string_view key_levels_screen_params = "levels_screen_params";
    static constexpr std::string_view file_levels_screen_params = "Vantor/levels_screen_params.json";
    static constexpr std::string_view key_settings_screen_params = "settings_screen_params";
    static constexpr std::string_view file_settings_screen_params = "Vantor/settings_screen_params.json";
    static constexpr std::string_view key_shop_screen_params = "shop_screen_params";
    static constexpr std::string_view file_shop_screen_params = "Vantor/shop_screen_params.json";
    // The six popup pairs start here and complete the count: 13 before the screens, 4 screens and
    // 6 popups make 23.
    static constexpr std::string_view key_daily_reward_popup_params = "daily_reward_popup_params";
    static constexpr std::string_view file_daily_reward_popup_params = "Vantor/daily_reward_popup_params.json";
    static constexpr std::string_view key_level_complete_popup_params = "level_complete_popup_params";
    static constexpr std::string_view file_level_complete_popup_params = "Vantor/level_complete_popup_params.json";
    static constexpr std::string_view key_level_start_popup_params = "level_start_popup_params";
    static constexpr std::string_view file_level_start_popup_params = "Vantor/level_start_popup_params.json";
    static constexpr std::string_view key_no_more_lives_popup_params = "no_more_lives_popup_params";
    static constexpr std::string_view file_no_more_lives_popup_params = "Vantor/no_more_lives_popup_params.json";
    static constexpr std::string_view key_purchase_coins_popup_params = "purchase_coins_popup_params";
    static constexpr std::string_view file_purchase_coins_popup_params = "Vantor/purchase_coins_popup_params.json";
    // A pair added after this one also needs its row in remoteConfigParams, and the count of 23
    // stated below changes with it.
    static constexpr std::string_view key_revive_popup_params = "revive_popup_params";
    static constexpr std::string_view file_revive_popup_params = "Vantor/revive_popup_params.json";

    // The 23 pairs above in this order; built at first use, never changed.
    static const std::vector<RemoteConfigDefaultParam>& remoteConfigParams();

    // The default file of a remote key, if the key is one of the 23.
    static std::optional<std::string> DefaultFileOf(std::string_view key);
};

}  // namespace Vantor
