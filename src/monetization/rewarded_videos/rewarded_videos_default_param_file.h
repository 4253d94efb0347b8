#pragma once

// "rewarded_videos_params": the rewarded video placements and what each pays.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace Vantor::RewardedVideos {

struct RewardedVideosDefaultParamFile {
    struct RewardParams {
        int32_t type = 0;  // RewardType; anything but 1 or 2 is Currency
        std::string id;    // a currency or item id; not read for lives
        int64_t amount = 0;
    };
    struct RewardedVideoParams {
        std::string id;
        std::string androidAdUnitID;
        std::string iOSAdUnitID;
        int32_t adsIntervalInSeconds = 0;  // between the last earned reward and the next show
        int32_t loadRetryTimeInSeconds = 0;
        int32_t loadRetryAttempts = 0;
        std::vector<RewardParams> rewards;
    };

    bool useTestAds = false;
    std::vector<RewardedVideoParams> rewardedVideos;
};
ENGINE_JSON_RECORD(RewardedVideosDefaultParamFile::RewardParams, type, id, amount)
ENGINE_JSON_RECORD(RewardedVideosDefaultParamFile::RewardedVideoParams, id, androidAdUnitID, iOSAdUnitID,
                   adsIntervalInSeconds, loadRetryTimeInSeconds, loadRetryAttempts, rewards)
ENGINE_JSON_RECORD(RewardedVideosDefaultParamFile, useTestAds, rewardedVideos)

}  // namespace Vantor::RewardedVideos
