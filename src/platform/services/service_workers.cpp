/*
 * Runs posted jobs one at a time on a single worker thread, in step with the frames. BeginFrame
 * releases the jobs that are due, waits until the worker has finished them and then runs the
 * queued continuations on its own thread. One mutex guards the queues and counters, and it is
 * never held while a job or continuation runs.
 */
#include "platform/services/service_workers.h"

#include <algorithm>

namespace engine {

ServiceWorkers::~ServiceWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Jobs not yet started are dropped, while one already running is finished before join
        // returns.
        waiting_.clear();  // answers nobody is left to receive
        released_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

double ServiceWorkers::Now() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->clock().time : 0;
}

int64_t ServiceWorkers::Frame() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->clock().frameCount : 0;
}

void ServiceWorkers::Post(double delaySeconds, std::function<void()> job) {
    // A job posting a job: the worker has no business reading the runtime's clock, so the
    // follow-up counts from the frame that released its parent.
    const bool fromWorker = OnWorkerThread();
    std::lock_guard lock(mutex_);
    const double now = fromWorker ? releaseTime_ : Now();
    const int64_t frame = fromWorker ? releaseFrame_ : Frame();
    // A negative delay counts as 0.
    waiting_.push_back({now + std::max(0.0, delaySeconds), frame, std::move(job)});
}

void ServiceWorkers::PostToMainThread(std::function<void()> continuation) {
    std::lock_guard lock(mutex_);
    mainQueue_.push_back(std::move(continuation));
}

size_t ServiceWorkers::PendingJobs() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + released_.size() + running_;
}

void ServiceWorkers::BeginFrame() {
    const double now = Now();
    const int64_t frame = Frame();
    std::unique_lock lock(mutex_);
    releaseTime_ = now;
    releaseFrame_ = frame;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // A job posted in frame 10 runs in frame 11 at the earliest, even without a delay. The
        // small tolerance absorbs rounding in the summed times.
        if (it->postedInFrame < frame && it->due <= now + 1e-9) {
            released_.push_back(std::move(it->run));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    if (!released_.empty()) {
        // The thread starts with the first released job.
        if (!worker_.joinable()) {
            worker_ = std::thread([this] { WorkerLoop(); });
            workerId_ = worker_.get_id();
        }
        wake_.notify_one();
        // Blocks the calling thread, so a job must not wait for that thread in turn.
        drained_.wait(lock, [this] { return released_.empty() && running_ == 0; });
    }
    // Taken out first, so a continuation queued by another one waits for the next frame.
    auto continuations = std::move(mainQueue_);
    mainQueue_.clear();
    lock.unlock();
    for (auto& c : continuations) c();
}

void ServiceWorkers::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !released_.empty(); });
        if (stop_) return;
        auto job = std::move(released_.front());
        released_.pop_front();
        // Keeps BeginFrame waiting while the queue is empty but the last job still runs.
        ++running_;
        lock.unlock();
        job();
        lock.lock();
        --running_;
        if (released_.empty() && running_ == 0) drained_.notify_all();
    }
}

}  // namespace engine
