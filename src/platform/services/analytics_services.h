#pragma once

// The analytics services the game reports to, and their local stand-ins: events are kept in
// memory for tests and appended, one JSON object a line, to a file in the app data folder, so
// a developer can list what a session reported.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// Named events with typed parameters.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) = 0;
};

// The publisher's kit: game start, level start and level complete with an attempt number.
class PublisherKit {
public:
    virtual ~PublisherKit() = default;
    virtual void GameStarted() = 0;
    virtual void HideDebugOverlay() = 0;
    virtual void LevelStarted(int level, int attempt) = 0;
    virtual void LevelCompleted(int level, int attempt) = 0;
};

class LocalAnalytics final : public AnalyticsService {
public:
    // No file: memory only.
    explicit LocalAnalytics(std::optional<std::filesystem::path> file = std::nullopt) : file_(std::move(file)) {}
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) override;

    std::vector<AnalyticsEvent> Events() const;
    std::vector<std::string> EventNames() const;
    // Reads back a file written by a LocalAnalytics (for listing a past session).
    static std::vector<AnalyticsEvent> ReadFile(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> file_;
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

// Logs each call, as the kit's own console output would.
class LocalPublisherKit final : public PublisherKit {
public:
    void GameStarted() override;
    void HideDebugOverlay() override;
    void LevelStarted(int level, int attempt) override;
    void LevelCompleted(int level, int attempt) override;

    struct Call {
        std::string what;
        int level = 0, attempt = 0;
        bool operator==(const Call&) const = default;
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::vector<Call> calls_;
};

}  // namespace engine
