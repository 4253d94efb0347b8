#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/module_fixture.h"
#include "platform/core/clock.h"
#include "platform/services/time_location_services.h"

namespace time_test {

// A server answer: version 3, the given mode and stratum, a transmit time of `seconds` since
// 1900 and `fraction` of a second.
inline std::vector<uint8_t> NtpAnswer(uint32_t seconds, uint32_t fraction = 0, int mode = 4, int stratum = 2,
                                      size_t size = 48) {
    std::vector<uint8_t> answer(48, 0);
    answer[0] = static_cast<uint8_t>((3 << 3) | mode);
    answer[1] = static_cast<uint8_t>(stratum);
    for (int i = 0; i < 4; ++i) {
        answer[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        answer[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    answer.resize(size);
    return answer;
}

inline const int64_t kNtpEra = engine::ticks::FromDate(1900, 1, 1);

// Whole NTP seconds of a civil time.
inline uint32_t NtpSeconds(int64_t ticks) { return static_cast<uint32_t>((ticks - kNtpEra) / engine::ticks::kPerSecond); }

// A time server that plays back a script of answers (an empty answer: the exchange throws).
class ScriptedTimeService final : public engine::NetworkTimeService {
public:
    void Push(std::vector<uint8_t> answer) {
        std::lock_guard lock(mutex_);
        script_.push_back(std::move(answer));
    }
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>&) const override {
        std::lock_guard lock(mutex_);
        ++calls_;
        if (script_.empty()) throw engine::NetError("no answer from test in time");
        auto answer = std::move(script_.front());
        script_.pop_front();
        if (answer.empty()) throw engine::NetError("no answer from test in time");
        return answer;
    }
    int Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::deque<std::vector<uint8_t>> script_;
    mutable int calls_ = 0;
};

class TimeTest : public framework_test::ModuleTest {
protected:
    // Frames until done, giving background calls real time to answer.
    bool RunUntilReal(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    ScriptedTimeService& ScriptedTime() {
        auto& service = rt.Provide(std::make_unique<ScriptedTimeService>());
        rt.Alias<engine::NetworkTimeService>(service);
        return service;
    }
};

}  // namespace time_test
