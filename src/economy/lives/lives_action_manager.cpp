/*
 * Derives the lives from stored times and the current clock, with no running timer. refreshLives()
 * brings the LivesManager record up to date; the getters for changing values call it before they
 * read, and LifeLost() and AddLives() before they change the count. Unlimited time is applied at
 * once when server time is available, otherwise kept as minutes until RefreshUnlimitedLivesCache()
 * can convert it. Without a LivesManager, getters return 0 or false and changes do nothing.
 */
#include "economy/lives/lives_action_manager.h"

#include <algorithm>

#include "framework/time/server_time_manager.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace Vantor::Lives {

using Time::ServerTimeManager;

void LivesActionManager::Init() {
    engine::LogInfo("Módulo Live Actions Manager cargado con éxito");
    ReportInitialized();
    // Comes last because it does nothing while initialized is false.
    RefreshUnlimitedLivesCache();
}

void LivesActionManager::OnEnable() {
    // Minutes kept while server time was missing are applied as soon as it arrives.
    serverTimeObtained = ServerTimeManager::ServerTimeObtained.Subscribe([this] { RefreshUnlimitedLivesCache(); });
}

int64_t LivesActionManager::Now() const {
    if (auto* serverTime = ServerTimeManager::instance) return serverTime->ServerTime();
    return runtime().deviceClock().LocalNow();
}

bool LivesActionManager::ServerTimeAvailable() const {
    return ServerTimeManager::instance && ServerTimeManager::instance->ServerTimeAvailable();
}

bool LivesActionManager::UseLives() const { return Data() ? Data()->LivesParams.useLives : false; }

int32_t LivesActionManager::GetLives() {
    refreshLives();
    return Data() ? Data()->Lives.Lives : 0;
}

int32_t LivesActionManager::GetMaxLives() const { return Data() ? Data()->LivesParams.maxNormalLives : 0; }

int64_t LivesActionManager::GetNextLifeTime() {
    refreshLives();
    return Data() ? Data()->Lives.NextLifeTime : 0;
}

int64_t LivesActionManager::GetUnlimitedLivesTimeout() {
    refreshLives();
    return Data() ? Data()->Lives.UnlimitedLivesTimeOut : 0;
}

bool LivesActionManager::HasUnlimitedLives() {
    refreshLives();
    return Data() && Data()->Lives.HasUnlimitedLives;
}

// Raises LivesRefreshed even when nothing changed. A listener should use the event's arguments,
// since calling GetLives() from it would raise the event again.
void LivesActionManager::refreshLives() {
    LivesManager* data = Data();
    if (!data) return;
    LivesGO& lives = data->Lives;
    const LivesDefaultParamFile& params = data->LivesParams;
    const int64_t now = Now();
    const int64_t refresh = int64_t{params.livesRefreshTimeInMinutes} * engine::ticks::kPerMinute;
    bool changed = false;
    // The next time advances from its old value, not from now, so a partly elapsed interval is
    // kept. With 2 lives, a maximum of 5, a 25-minute interval and a life due 30 minutes ago, two
    // lives are added and the next is due in 20 minutes.
    while (lives.NextLifeTime < now && lives.Lives < params.maxNormalLives) {
        ++lives.Lives;
        lives.NextLifeTime += refresh;
        changed = true;
    }
    if (lives.HasUnlimitedLives && lives.UnlimitedLivesTimeOut < now) {
        lives.HasUnlimitedLives = false;
        lives.NextLifeTime = 0;
        // The end of unlimited lives leaves the player the total maximum, not the normal one.
        if (lives.Lives < params.maxNormalLives) lives.Lives = params.maxTotalLives;
        changed = true;
    }
    // At or above the normal maximum no life is pending, which 0 marks.
    if (lives.Lives >= params.maxNormalLives) lives.NextLifeTime = 0;
    if (changed) data->Save();
    LivesRefreshed.Raise(lives.Lives, lives.HasUnlimitedLives, lives.NextLifeTime);
}

void LivesActionManager::LifeLost() {
    LivesManager* data = Data();
    if (!data || data->Lives.HasUnlimitedLives) return;
    // Lives already due are credited before one is taken.
    refreshLives();
    LivesGO& lives = data->Lives;
    lives.Lives = std::max(0, lives.Lives - 1);
    const int64_t now = Now();
    // A countdown already running is kept, so losing a second life does not delay the next one.
    // From a full 5 lives the time is 0, and a new interval starts now.
    if (lives.NextLifeTime < now)
        lives.NextLifeTime = now + int64_t{data->LivesParams.livesRefreshTimeInMinutes} * engine::ticks::kPerMinute;
    data->Save();
}

void LivesActionManager::AddLives(int32_t added) {
    LivesManager* data = Data();
    if (!data) return;
    refreshLives();
    LivesGO& lives = data->Lives;
    // The sum is made in 64 bits so that it cannot overflow before the cap: 7 lives plus 3 with a
    // total maximum of 8 gives 8.
    lives.Lives = static_cast<int32_t>(std::min<int64_t>(int64_t{lives.Lives} + added, data->LivesParams.maxTotalLives));
    data->Save();
    // Clears the pending life time if the normal maximum is now reached, and announces the new
    // count.
    refreshLives();
}

bool LivesActionManager::AddUnlimitedLivesTime(int32_t timeInMinutes) {
    LivesManager* data = Data();
    if (!data) return false;
    LivesGO& lives = data->Lives;
    if (ServerTimeAvailable()) {
        const int64_t now = Now();
        // Time still running is extended, not replaced: 10 minutes left plus 30 gives 40, while an
        // expired timeout gives 30 from now.
        const int64_t base = lives.UnlimitedLivesTimeOut > now ? lives.UnlimitedLivesTimeOut : now;
        lives.UnlimitedLivesTimeOut = base + int64_t{timeInMinutes} * engine::ticks::kPerMinute;
        lives.HasUnlimitedLives = true;
        data->Save();
        return true;
    }
    // Kept in minutes, not ticks, because there is no server time yet to count from.
    lives.UnlimitedLivesTimeOnCache += timeInMinutes;
    data->Save();
    return false;
}

void LivesActionManager::RefreshUnlimitedLivesCache() {
    LivesManager* data = Data();
    if (!data || !initialized || !ServerTimeAvailable() || data->Lives.UnlimitedLivesTimeOnCache <= 0) return;
    LivesGO& lives = data->Lives;
    const int64_t now = Now();
    const int64_t base = lives.UnlimitedLivesTimeOut > now ? lives.UnlimitedLivesTimeOut : now;
    lives.UnlimitedLivesTimeOut = base + lives.UnlimitedLivesTimeOnCache * engine::ticks::kPerMinute;
    // Cleared in the same save that stores the new timeout, so the kept minutes are granted only
    // once.
    lives.UnlimitedLivesTimeOnCache = 0;
    lives.HasUnlimitedLives = true;
    data->Save();
}

}  // namespace Vantor::Lives
