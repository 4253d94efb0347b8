#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/module/vantor_module.h"
#include "platform/json/json.h"
#include "platform/services/time_location_services.h"

namespace Vantor::Location {

// Asks the IP geolocation service once at start for the player's coarse location and keeps
// it in the settings store. The request runs on a thread of its own; its answer is taken up in
// the next update on the main thread.
class LocationManager : public VantorModule {
public:
    static inline LocationManager* instance = nullptr;

    static constexpr const char* kRequestTarget = "/json?fields=status,country,countryCode,region,regionName,city,lat,lon";
    static constexpr const char* key_location_country = "key_location_country";
    static constexpr const char* key_location_country_code = "key_location_country_code";
    static constexpr const char* key_location_region = "key_location_region";
    static constexpr const char* key_location_region_name = "key_location_region_name";
    static constexpr const char* key_location_city = "key_location_city";
    static constexpr const char* key_location_latitude = "key_location_latitude";
    static constexpr const char* key_location_longitude = "key_location_longitude";

    // The service's answer, read by field name.
    struct LocationData {
        std::string status;
        std::string country;
        std::string countryCode;
        std::string region;
        std::string regionName;
        std::string city;
        int64_t lat = 0;
        int64_t lon = 0;

        // Missing fields keep their defaults; coordinates are rounded to whole degrees.
        // Throws std::runtime_error for text that is not a JSON object of these fields.
        static LocationData Parse(const std::string& body);
    };

    LocationManager() { moduleType = ModuleType::Location; }
    ~LocationManager() override;

    void Init() override;

    std::string Country() const { return Stored(key_location_country); }
    std::string CountryCode() const { return Stored(key_location_country_code); }
    std::string Region() const { return Stored(key_location_region); }
    std::string RegionName() const { return Stored(key_location_region_name); }
    std::string City() const { return Stored(key_location_city); }
    int64_t Latitude() const { return StoredNumber(key_location_latitude); }
    int64_t Longitude() const { return StoredNumber(key_location_longitude); }

protected:
    void Awake() override { ClaimInstance(instance); }
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void FinishLookup();
    void Store(const LocationData& data);
    std::string Stored(const char* key) const;
    int64_t StoredNumber(const char* key) const;

    std::unique_ptr<engine::GeolocationService> ownService;  // when the runtime provides none
    std::unique_ptr<engine::BackgroundCall<engine::HttpResponse>> lookup;
};

}  // namespace Vantor::Location

namespace Vantor::Location {
ENGINE_JSON_RECORD(LocationManager::LocationData, status, country, countryCode, region, regionName, city, lat, lon)
}
