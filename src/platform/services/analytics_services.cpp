/*
 * Keeps reported events and publisher calls in memory, writes events to the log and, when a path
 * is set, to a file that outlives the session. LogEvent stores an event, turns the stored copy
 * into JSON through ToJson and appends it as one line; ReadFile reverses that mapping. Both sides
 * must agree on the keys "event" and "params".
 */
#include "platform/services/analytics_services.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

namespace {
// Starts from an empty object so that an event without parameters writes {} and not null. A
// repeated parameter name ends up with its last value.
nlohmann::ordered_json ToJson(const AnalyticsEvent& e) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : e.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return {{"event", e.name}, {"params", params}};
}
}  // namespace

void LocalAnalytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    // Held through the file append too, so concurrent calls cannot mix their lines and the file
    // keeps the order of events_.
    std::lock_guard lock(mutex_);
    events_.push_back({name, std::move(parameters)});
    const auto json = ToJson(events_.back());
    // The parameters ride along in the log, where scenario scripts can read them.
    LogInfo("Analytics event: " + name + (events_.back().parameters.empty() ? "" : " " + json["params"].dump()));
    if (!file_) return;
    std::ofstream out(*file_, std::ios::app);
    if (out) out << json.dump() << '\n';
}

std::vector<AnalyticsEvent> LocalAnalytics::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> LocalAnalytics::EventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& e : events_) names.push_back(e.name);
    return names;
}

std::vector<AnalyticsEvent> LocalAnalytics::ReadFile(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("event")) continue;  // a line cut by a crash
        AnalyticsEvent e{j["event"].get<std::string>(), {}};
        for (const auto& [key, value] : j["params"].items()) {
            // Integers are tested first because is_number also holds for them: 3 comes back as
            // int64_t, while a double is written as 3.0 and comes back as double.
            if (value.is_number_integer()) e.parameters.push_back({key, value.get<int64_t>()});
            else if (value.is_number()) e.parameters.push_back({key, value.get<double>()});
            else if (value.is_string()) e.parameters.push_back({key, value.get<std::string>()});
        }
        events.push_back(std::move(e));
    }
    return events;
}

void LocalPublisherKit::GameStarted() {
    calls_.push_back({"game start"});
    LogInfo("Publisher kit: game start");
}

// Recorded without a log line; level and attempt stay 0, as for a game start.
void LocalPublisherKit::HideDebugOverlay() { calls_.push_back({"hide overlay"}); }

void LocalPublisherKit::LevelStarted(int level, int attempt) {
    calls_.push_back({"level start", level, attempt});
    LogInfo("Publisher kit: level start " + std::to_string(level) + ", attempt " + std::to_string(attempt));
}

void LocalPublisherKit::LevelCompleted(int level, int attempt) {
    calls_.push_back({"level complete", level, attempt});
    LogInfo("Publisher kit: level complete " + std::to_string(level) + ", attempt " + std::to_string(attempt));
}

}  // namespace engine
