/*
 * Checks the settings for the time server and the geolocation service: their defaults, a partial
 * change through Apply, and the refusal of bad text. Apply takes JSON, overrides only the values
 * given and throws std::runtime_error without keeping half of a bad text.
 */
#include <gtest/gtest.h>

#include "platform/services/time_location_services.h"

namespace {

TEST(TimeLocationSettings, DefaultsPointAtPublicServices) {
    const engine::TimeLocationSettings settings;
    EXPECT_EQ(settings.ntp.port, 123);
    EXPECT_EQ(settings.ntp.timeout, std::chrono::milliseconds(3000));
    EXPECT_EQ(settings.geolocation.timeout, std::chrono::milliseconds(3000));
    EXPECT_FALSE(settings.ntp.host.empty());
}

TEST(TimeLocationSettings, AppliesWhatIsGiven) {
    engine::TimeLocationSettings settings;
    settings.Apply(R"({"ntp":{"host":"127.0.0.1","port":12345,"timeout_ms":50},"geolocation":{"address":"http://127.0.0.1:8080"}})");
    EXPECT_EQ(settings.ntp.host, "127.0.0.1");
    EXPECT_EQ(settings.ntp.port, 12345);
    EXPECT_EQ(settings.ntp.timeout, std::chrono::milliseconds(50));
    EXPECT_EQ(settings.geolocation.address, "http://127.0.0.1:8080");
    // The geolocation section gave only an address, so its timeout is still the default.
    EXPECT_EQ(settings.geolocation.timeout, std::chrono::milliseconds(3000));
}

TEST(TimeLocationSettings, RefusesBadTextWithoutChangingAnything) {
    // The last text matters most: its host "a" is valid and comes before the unknown section, yet
    // it must not be kept.
    for (const char* text : {"", "[]", R"({"ntp":1})", R"({"ntp":{"port":0}})", R"({"ntp":{"port":70000}})",
                             R"({"ntp":{"host":5}})", R"({"geolocation":{"timeout_ms":-1}})",
                             R"({"ntp":{"host":"a"},"weather":{}})"}) {
        SCOPED_TRACE(text);
        engine::TimeLocationSettings settings;
        const std::string host = settings.ntp.host;
        EXPECT_THROW(settings.Apply(text), std::runtime_error);
        EXPECT_EQ(settings.ntp.host, host);
    }
}

}  // namespace
