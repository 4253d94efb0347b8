#!/usr/bin/env python3
"""Writes the default parameter files of the game into assets/StreamingAssets.

Every tunable value of the economy lives here, so a balance change is one edit
and the copies that the debug screens read (Vantor/<Area>/...) never drift
from the defaults (Vantor/...). Enumerations are written as their numbers.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(REPO, "assets", "StreamingAssets")
MAX_LEVELS = 40
COIN = "currency_coin"

# Enumerations
CURRENCY, ITEM, LIVES = 0, 1, 2        # reward types (No_Ads is 2 in the ladder file)
NO_ADS = 2
COND_NONE = 0
CONSUMABLE, NON_CONSUMABLE = 0, 1
TAB_DISABLED, TAB_LEFT, TAB_CENTER, TAB_RIGHT = 0, 1, 2, 3
SCREEN_DISABLED, SCREEN_HOME, SCREEN_SHOP, SCREEN_EVENTS, SCREEN_MORE, SCREEN_SETTINGS = range(6)
BANNER, SMART_BANNER = 0, 4
AD_BOTTOM = 1
RATE_BY_LEVEL = 1
LANG_EN, LANG_ES, LANG_FR, LANG_DE, LANG_IT, LANG_PT = range(6)
TEMPLATE_PRODUCTION = 2


def level_coins(n):
    """Coins paid for completing level n: a little more every ten levels, a bonus on every fifth."""
    base = 10 + 5 * ((n - 1) // 10)
    return base + (15 if n % 5 == 0 else 0)


def levels_params():
    return {
        "maxLevels": MAX_LEVELS,
        # The word game reports no stars; the sprites stay configured for the map buttons.
        "hasStars": False,
        "starsParamId": "stars",
        "totalStars": 3,
        "starSpriteParams": [{"lockedSprite": "Icons/star_locked", "unlockedSprite": "Icons/star_unlocked"}] * 3,
        "levelsVersionCode": 0,
        # One reward set per level with the condition None: the game screen reports
        # score 0 and time 0, so a Score or Time condition would never pay.
        "levels": [{"rewardSets": [{"condition": {"type": COND_NONE, "value": 0},
                                    "rewards": [{"type": CURRENCY, "id": COIN, "amount": level_coins(n)}]}]}
                   for n in range(1, MAX_LEVELS + 1)],
    }


def rewarded(vid, rewards=(), interval=0):
    return {"id": vid, "androidAdUnitID": f"rv_{vid}_android", "iOSAdUnitID": f"rv_{vid}_ios",
            "adsIntervalInSeconds": interval, "loadRetryTimeInSeconds": 15, "loadRetryAttempts": 3,
            "rewards": list(rewards)}


def iap(iap_id, icon, kind, products):
    return {"iapId": iap_id, "icon": icon, "androidIapId": iap_id, "iosIapId": iap_id,
            "iapType": kind, "products": products}


def coins(amount):
    return [{"productType": CURRENCY, "productId": COIN, "amount": amount}]


def card(iap_id, one_time=False, discount=0.0, title=""):
    return {"iapId": iap_id, "isOneTime": one_time, "hasDiscount": discount > 0,
            "discount": discount, "cardTitleId": title}


FILES = {
    "currencies_params.json": {
        "defaultParams": [{"id": COIN, "icon": "Icons/coin", "shopScreenIcon": "Icons/coin_shop",
                           "initAmount": 100, "levelUnlock": 1}],
    },
    "items_params.json": {
        "itemTypes": ["booster"],
        # Kept for the item screens; no reward or shop entry hands it out, since
        # hints are paid with coins or a video.
        "items": [{"id": "item_hint", "icon": "Icons/item_hint", "shopScreenIcon": "Icons/item_hint_shop",
                   "purchasePopupIcon": "Icons/item_hint_popup", "type": "booster", "initAmount": 0,
                   "unlockLevel": 1, "currencyValue": COIN, "amountValue": 25}],
    },
    "levels_params.json": levels_params(),
    "languages_params.json": {
        "defaultLanguage": LANG_EN,
        "languagesVersionCode": 0,
        "availableLanguages": [LANG_EN, LANG_ES, LANG_FR, LANG_DE, LANG_IT, LANG_PT],
        "translationFiles": ["main_screen", "game_screen", "shop_screen", "settings_screen", "items",
                             "terms_and_conditions"],
    },
    "rewarded_videos_params.json": {
        "useTestAds": True,
        "rewardedVideos": [
            rewarded("hint", interval=20),
            rewarded("free_coins", [{"type": CURRENCY, "id": COIN, "amount": 25}]),
            rewarded("no_more_lives", [{"type": LIVES, "id": "", "amount": 1}]),
            rewarded("revive"),
            rewarded("level_start_powerup"),
            rewarded("level_complete_wheel"),
            rewarded("daily_reward_double"),
            rewarded("ladder_reward"),
        ],
    },
    "ads_params.json": {
        "noAdsIAP": "no_ads",
        "useTestAds": True,
        "bannerParams": [{"id": "banner_map", "enabled": True, "androidAdUnitId": "banner_map_android",
                          "iOSAdUnitId": "banner_map_ios", "levelUnlock": 3, "loadRetryTimeInSeconds": 20,
                          "loadRetryAttempts": 3, "adPosition": AD_BOTTOM, "bannerSize": SMART_BANNER,
                          "minAspectRatio": 1.6}],
        # No interstitial before level 5, at most one every two levels and two
        # minutes, and none right after the milestone levels.
        "interstitialParams": [{"id": "interstitial_level_end", "enabled": True,
                                "androidAdUnitId": "interstitial_level_end_android",
                                "iOSAdUnitId": "interstitial_level_end_ios", "levelUnlock": 5,
                                "adsIntervalInSeconds": 120, "levelEndEventsInterval": 2,
                                "levelExceptions": [10, 20, 30, 40], "loadRetryTimeInSeconds": 20,
                                "loadRetryAttempts": 3}],
    },
    "lives_params.json": {"useLives": True, "initialLives": 5, "maxNormalLives": 5, "maxTotalLives": 8,
                          "livesRefreshTimeInMinutes": 25},
    "rate_us_params.json": {"requiredLevel": 6, "rateIntervalType": RATE_BY_LEVEL, "rateInterval": 15},
    "iap_params.json": {"inAppPurchases": [
        iap("no_ads", "Icons/iap_no_ads", NON_CONSUMABLE, coins(300)),
        iap("coins_250", "Icons/iap_coins_1", CONSUMABLE, coins(250)),
        iap("coins_700", "Icons/iap_coins_2", CONSUMABLE, coins(700)),
        iap("coins_1500", "Icons/iap_coins_3", CONSUMABLE, coins(1500)),
        iap("coins_4000", "Icons/iap_coins_4", CONSUMABLE, coins(4000)),
    ]},
    "daily_rewards_params.json": {
        "unlockLevel": 2,
        "daySkipRule": 0,   # Reset: a missed day starts the week again
        "loopEndRule": 0,   # Reset: after day 7 the calendar starts over
        "days": [{"rewards": [{"rewardType": CURRENCY, "rewardId": COIN, "rewardAmount": a}]}
                 for a in (20, 25, 30, 40, 50, 60, 100)],
    },
    "ladder_rewards_params.json": {
        "unlockLevel": 5,
        "ladderDurationInHours": 24,
        "ladders": [
            {"rewardedVideoId": "ladder_reward", "rewards": [{"rewardType": CURRENCY, "rewardId": COIN, "rewardAmount": 30}]},
            {"rewardedVideoId": "ladder_reward", "rewards": [{"rewardType": CURRENCY, "rewardId": COIN, "rewardAmount": 50}]},
            {"rewardedVideoId": "ladder_reward", "rewards": [{"rewardType": NO_ADS, "rewardId": "", "rewardAmount": 1}]},
            {"rewardedVideoId": "ladder_reward", "rewards": [{"rewardType": CURRENCY, "rewardId": COIN, "rewardAmount": 75}]},
            {"rewardedVideoId": "ladder_reward", "rewards": [{"rewardType": CURRENCY, "rewardId": COIN, "rewardAmount": 150}]},
        ],
    },
    "level_objectives_params.json": {"hasObjectives": False, "objectives": []},
    "free_coins.json": {"unlockLevel": 3, "rewardedVideoId": "free_coins", "shortWaitTime": 10,
                        "shortWaitTimeAmount": 3, "longWaitTime": 240},
    "game_screen_params.json": {"interstitialId": "interstitial_level_end"},
    "levels_screen_params.json": {
        "livesTabPosition": TAB_LEFT, "currency1TabPosition": TAB_RIGHT, "currency2TabPosition": TAB_DISABLED,
        "currency1Id": COIN, "currency2Id": "",
        "button1Screen": SCREEN_SHOP, "button2Screen": SCREEN_HOME, "button3Screen": SCREEN_SETTINGS,
        "button4Screen": SCREEN_DISABLED, "button5Screen": SCREEN_DISABLED,
        "completedRoadColorR": 0.38, "completedRoadColorG": 0.76, "completedRoadColorB": 0.44,
        "completedRoadAnimColorR": 0.55, "completedRoadAnimColorG": 0.88, "completedRoadAnimColorB": 0.6,
        "bannerId": "banner_map",
    },
    # Restore purchases has no action behind it, so its button stays hidden.
    "settings_screen_params.json": {"musicButton": True, "soundButton": True, "languageButton": True,
                                    "rateUsButton": True, "termsOfUseButton": True,
                                    "privacyPolicyButton": True, "restorePurchasesButton": False},
    "shop_screen_params.json": {"rows": [
        {"iapItems": [card("no_ads", one_time=True, title="shopscreen.noads.title")]},
        {"iapItems": [card("coins_250"), card("coins_700")]},
        {"iapItems": [card("coins_1500", discount=0.2), card("coins_4000", discount=0.35)]},
    ]},
    "daily_reward_popup_params.json": {"rewardedVideoId": "daily_reward_double"},
    "level_complete_popup_params.json": dict(
        {"useRewardRoulette": True, "showObjectives": False, "showStars": False, "showReward": True,
         "rewardedVideoId": "level_complete_wheel"},
        # The wheel always at least doubles the prize, since the player watched a video for it.
        **{f"roulette{i}RewardMultiplier": m for i, m in enumerate((2, 3, 2, 4, 2, 3, 2, 5), 1)},
        **{f"roulette{i}RewardOddsFactor": o for i, o in enumerate((30, 15, 30, 8, 30, 15, 30, 4), 1)}),
    # The word game never reads the powered-up flag, so no video is offered for it.
    "level_start_popup_params.json": {"showStars": False, "showObjective": False, "showTextObjective": False,
                                      "showPowerupButton": False, "rewardedVideoId": "level_start_powerup"},
    "no_more_lives_popup_params.json": {"useCurrency": True, "currencyId": COIN, "currencyAmount": 120,
                                        "currencyLivesReward": 5, "rewardedVideoId": "no_more_lives"},
    "purchase_coins_popup_params.json": {"iapId1": "coins_250", "iapId2": "coins_700",
                                         "iapId3": "coins_1500", "iapId4": "coins_4000"},
    "revive_popup_params.json": {"useRewardedVideos": True, "rewardedVideoId": "revive", "useCurrency": True,
                                 "currencyId": COIN, "currencyAmount": 50, "timerInSeconds": 10},
    # Read-only asset files outside the remote configuration.
    "template.json": {"template": TEMPLATE_PRODUCTION, "activeModules": [True] * 18},
    "ftue_params.json": {"ftueLevels": 4},
    "objectives_popup_param.json": {"showSingleObjectiveWithText": False},
    "quit_level_popup_params.json": {"useSoundAndSfxButtons": True},
}

# Copies read by the parameter debug screen, by file.
DEBUG_COPIES = {
    "currencies_params.json": "Currencies",
    "items_params.json": "Items",
    "levels_params.json": "Levels",
    "languages_params.json": "Languages",
    "rewarded_videos_params.json": "Rewarded Videos",
    "ads_params.json": "Ads",
    "lives_params.json": "Lives",
    "rate_us_params.json": "RateUs",
}

# Whole-text files: compared as a whole by the game, so no trailing newline.
PLAIN = {
    "Vantor/graphicStyle.json": "Papercut",
    "Firebase/environment.json": "development",
}


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for name, record in FILES.items():
        text = json.dumps(record, ensure_ascii=False, indent=4) + "\n"
        write(f"Vantor/{name}", text)
        if name in DEBUG_COPIES:
            write(f"Vantor/{DEBUG_COPIES[name]}/{name}", text)
    for rel, text in PLAIN.items():
        write(rel, text)
    print(f"{len(FILES)} parameter files, {len(DEBUG_COPIES)} debug copies")


if __name__ == "__main__":
    main()
