/*
 * Keeps a mutex-guarded count of running calls and lets a waiter sleep until it reaches zero or
 * the limit passes.
 */
#include "platform/core/background.h"

#include <condition_variable>
#include <mutex>

namespace engine::background {
namespace {
std::mutex mutex;
std::condition_variable idle;
int running = 0;
}  // namespace

void Started() {
    std::lock_guard lock(mutex);
    ++running;
}

void Finished() {
    {
        std::lock_guard lock(mutex);
        --running;
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    idle.notify_all();
}

bool WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, limit, [] { return running <= 0; });
}

}  // namespace engine::background
