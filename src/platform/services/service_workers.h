#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"

namespace engine {

// The background of the outside-service stand-ins: a real worker thread on which their answers
// run, and a queue of continuations for the main thread.
//
// A job is released at the start of the first frame at least `delaySeconds` of game time after
// it was posted (never in the frame that posted it), and that frame waits until the worker has
// run it. So answers really arrive on another thread, yet always in the same frame of a run:
// headless runs and tests stay reproducible, and "slow" means slow in game time.
class ServiceWorkers final : public Subsystem {
public:
    ServiceWorkers() = default;
    ~ServiceWorkers() override;
    ServiceWorkers(const ServiceWorkers&) = delete;
    ServiceWorkers& operator=(const ServiceWorkers&) = delete;

    // From the main thread or from a job (then it counts from the frame running that job).
    void Post(double delaySeconds, std::function<void()> job);
    // Runs on the main thread at the start of the next frame (after that frame's jobs), or in
    // this frame's start when posted by one of its jobs.
    void PostToMainThread(std::function<void()> continuation);

    size_t PendingJobs() const;
    bool OnWorkerThread() const { return std::this_thread::get_id() == workerId_; }

    void BeginFrame() override;

private:
    struct Job {
        double due;
        int64_t postedInFrame;
        std::function<void()> run;
    };
    void WorkerLoop();
    // Current game time and frame, or zeros when no runtime runs (posted from a job).
    static double Now();
    static int64_t Frame();

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the worker: something to run, or stop
    std::condition_variable drained_;   // the main thread: the released batch has run
    std::vector<Job> waiting_;          // not yet due
    std::deque<std::function<void()>> released_;
    size_t running_ = 0;
    std::vector<std::function<void()>> mainQueue_;
    double releaseTime_ = 0;     // of the frame whose jobs are running
    int64_t releaseFrame_ = 0;
    bool stop_ = false;
    std::thread worker_;
    std::thread::id workerId_;
};

}  // namespace engine
