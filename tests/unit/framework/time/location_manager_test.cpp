/*
 * Runs the location module against a local HTTP responder and checks what it stores, logs and
 * reports. The getters read from the store, so values of an earlier lookup stay visible when a new
 * one brings nothing usable. Whatever the answer, the module has to end up initialized, and the
 * tests wait for that in real time before they look at the store.
 */
#include <gtest/gtest.h>

#include "framework/time/location_manager.h"
#include "framework/time/time_fixture.h"
#include "net/local_responders.h"

namespace {

using Vantor::Location::LocationManager;

class LocationTest : public time_test::TimeTest {
protected:
    // Can be called repeatedly in one test: the responder and the services are set up once, and
    // later calls only change the answer. Each call adds a new module, so a caller that loops has
    // to destroy the previous one.
    LocationManager& Lookup(const std::string& answer) {
        if (!server) {
            server = std::make_unique<net_test::LocalHttpResponder>(answer);
            engine::TimeLocationSettings settings;
            settings.geolocation.address = server->Address();
            engine::InstallTimeLocationServices(rt, settings);
        }
        // Repeats the constructor's answer on the first call; later calls depend on it.
        server->SetAnswer(answer);
        auto& module = AddModule<LocationManager>("Location");
        initSub = module.Initialized.Subscribe([this] { ++initializedCount; });
        module.Init();
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(RunUntilReal([&] { return module.initialized; }));
        return module;
    }
    // Old and 7 occur in none of the answers tried against them, so a stray write would show.
    void StoreOld() {
        store.SetString(LocationManager::key_location_country, "Old");
        store.SetString(LocationManager::key_location_latitude, "7");
    }

    // Created by the first Lookup, so tests that never call it run without a server.
    std::unique_ptr<net_test::LocalHttpResponder> server;
    int initializedCount = 0;
    engine::Subscription initSub;
};

TEST_F(LocationTest, SuccessIsStored) {
    auto& module = Lookup(net_test::LocalHttpResponder::Answer(
        200, R"({"status":"success","country":"Spain","countryCode":"ES","region":"MD",)"
             R"("regionName":"Madrid","city":"Madrid","lat":40.4165,"lon":-3.7026})"));
    // Has to stop the test on failure, because the next check reads element 0.
    ASSERT_EQ(server->RequestLines().size(), 1u);
    EXPECT_EQ(server->RequestLines()[0],
              "GET /json?fields=status,country,countryCode,region,regionName,city,lat,lon HTTP/1.0");
    EXPECT_EQ(module.Country(), "Spain");
    EXPECT_EQ(module.CountryCode(), "ES");
    EXPECT_EQ(module.Region(), "MD");
    EXPECT_EQ(module.RegionName(), "Madrid");
    EXPECT_EQ(module.City(), "Madrid");
    EXPECT_EQ(module.Latitude(), 40);
    // Coordinates are rounded to the nearest whole number: -3.7026 becomes -4, where cutting off
    // the fraction would give -3.
    EXPECT_EQ(module.Longitude(), -4);
    // The key is spelled out to pin the stored name itself; with another name, values already
    // stored would no longer be found.
    EXPECT_EQ(store.GetString("key_location_longitude"), "-4");
    EXPECT_GE(store.SaveCount(), 1);
    // The logged text holds the rounded 40 and -4, so it is written from the values kept and not
    // copied from the answer.
    EXPECT_TRUE(rt.log().Contains(
        R"(Location data obtenido con éxito: {"status":"success","country":"Spain","countryCode":"ES","region":"MD","regionName":"Madrid","city":"Madrid","lat":40,"lon":-4})",
        engine::LogLevel::Info));
    EXPECT_EQ(CountLogged("Location Manager iniciado con éxito", engine::LogLevel::Info), 1u);
    EXPECT_EQ(initializedCount, 1);
}

TEST_F(LocationTest, AnswersThatStoreNothing) {
    struct Case {
        const char* what;
        std::string answer;
        const char* logged;  // error text, or nullptr for an answer read but not stored
    };
    const Case cases[] = {
        {"failed status", net_test::LocalHttpResponder::Answer(200, R"({"status":"fail","country":"X"})"), nullptr},
        {"captive portal page", net_test::LocalHttpResponder::Answer(200, "<html>Sign in to Wi-Fi</html>"),
         "Error al obtener datos de Location: the answer is not a JSON object"},
        {"JSON that is not an object", net_test::LocalHttpResponder::Answer(200, "[1,2]"),
         "Error al obtener datos de Location: the answer is not a JSON object"},
        {"wrong field type", net_test::LocalHttpResponder::Answer(200, R"({"status":"success","lat":"north"})"),
         "Error al obtener datos de Location: field lat is not a number"},
        {"error status", net_test::LocalHttpResponder::Answer(503, "busy"), "Error al obtener datos de Location: HTTP"},
        {"not HTTP", "garbage", "Error al obtener datos de Location: not an HTTP answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt.log().ClearCaptured();
        StoreOld();
        // Read after StoreOld, so that its own writes cannot disturb the comparison.
        const int savesBefore = store.SaveCount();
        auto& module = Lookup(c.answer);
        EXPECT_EQ(module.Country(), "Old");
        EXPECT_EQ(module.Latitude(), 7);
        EXPECT_EQ(store.SaveCount(), savesBefore);
        if (c.logged)
            EXPECT_EQ(CountLogged(c.logged, engine::LogLevel::Error), 1u);
        else
            EXPECT_EQ(CountLevel(engine::LogLevel::Error), 0u);
        EXPECT_EQ(CountLogged("Location Manager iniciado con éxito", engine::LogLevel::Info), 1u);
        EXPECT_TRUE(module.initialized);
        // The module of this row has to go before the next row adds another, and the frame lets
        // the removal take effect.
        module.element().Destroy();
        Frames(1);
    }
}

TEST_F(LocationTest, NobodyListeningStillInitializes) {
    uint16_t port = 0;
    // The socket is bound but does not listen, so connecting fails. It stays open until the end so
    // that no other process can take the port meanwhile.
    const int fd = net_test::BindLoopback(SOCK_STREAM, port);
    engine::TimeLocationSettings settings;
    settings.geolocation.address = "http://127.0.0.1:" + std::to_string(port);
    engine::InstallTimeLocationServices(rt, settings);
    auto& module = AddModule<LocationManager>("Location");
    module.Init();
    ASSERT_TRUE(RunUntilReal([&] { return module.initialized; }));
    EXPECT_EQ(CountLogged("Error al obtener datos de Location: cannot connect", engine::LogLevel::Error), 1u);
    ::close(fd);
}

TEST_F(LocationTest, AbsentValuesReadAsEmptyAndZero) {
    auto& module = AddModule<LocationManager>("Location");
    // A value must be a number as a whole: "12abc" reads as 0, not as 12. Init is never called, so
    // the getters work on the store alone.
    store.SetString(LocationManager::key_location_longitude, "12abc");
    EXPECT_EQ(module.Country(), "");
    EXPECT_EQ(module.City(), "");
    EXPECT_EQ(module.Latitude(), 0);
    EXPECT_EQ(module.Longitude(), 0);
}

}  // namespace
