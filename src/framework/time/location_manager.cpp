/*
 * Runs one HTTP geolocation request in the background and copies its answer into the settings
 * store, from which the getters read. Init starts the request, Update polls it, and FinishLookup
 * parses the answer and stores it only when the service reports success. Initialization is
 * reported whether the request succeeds or fails, so start-up waits for an outcome but does not
 * depend on a good one. Until an answer is stored, the getters return whatever the store already
 * holds.
 */
#include "framework/time/location_manager.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/files/folders.h"
#include "platform/json/json.h"
#include "platform/storage/settings_store.h"

namespace Vantor::Location {

namespace {

// A missing or null field reads as empty, but a field of another type throws, so one malformed
// field rejects the whole answer.
std::string TextField(const nlohmann::json& j, const char* name) {
    if (!j.contains(name) || j.at(name).is_null()) return {};
    if (!j.at(name).is_string()) throw std::runtime_error(std::string("field ") + name + " is not a text");
    return j.at(name).get<std::string>();
}

int64_t DegreesField(const nlohmann::json& j, const char* name) {
    if (!j.contains(name) || j.at(name).is_null()) return 0;
    if (!j.at(name).is_number()) throw std::runtime_error(std::string("field ") + name + " is not a number");
    const double value = j.at(name).get<double>();
    // The bound is checked before rounding, so llround gets a finite value that fits. Halves round
    // away from zero: 40.5 becomes 41 and -34.5 becomes -35.
    if (!std::isfinite(value) || std::fabs(value) > 360) throw std::runtime_error(std::string("field ") + name + " is out of range");
    return std::llround(value);
}

}  // namespace

LocationManager::LocationData LocationManager::LocationData::Parse(const std::string& body) {
    // With exceptions switched off, malformed text comes back as a discarded value, which then
    // fails with the same error as valid JSON that is not an object.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("the answer is not a JSON object");
    LocationData data;
    data.status = TextField(j, "status");
    data.country = TextField(j, "country");
    data.countryCode = TextField(j, "countryCode");
    data.region = TextField(j, "region");
    data.regionName = TextField(j, "regionName");
    data.city = TextField(j, "city");
    data.lat = DegreesField(j, "lat");
    data.lon = DegreesField(j, "lon");
    return data;
}

LocationManager::~LocationManager() = default;

void LocationManager::Init() {
    if (lookup) return;
    const engine::GeolocationService* service = runtime().TryGet<engine::GeolocationService>();
    if (!service) {
        if (!ownService) {
            const auto* folders = runtime().TryGet<engine::Folders>();
            const auto settings = folders ? engine::TimeLocationSettings::Load(*folders) : engine::TimeLocationSettings{};
            ownService = std::make_unique<engine::HttpGeolocationService>(settings.geolocation);
        }
        service = ownService.get();
    }
    // The call keeps a bare pointer to the service, so the service has to outlive it; ownService
    // is declared before lookup and is therefore destroyed after it.
    lookup = std::make_unique<engine::BackgroundCall<engine::HttpResponse>>([service] { return service->Get(kRequestTarget); });
}

void LocationManager::Update(float) {
    if (lookup && lookup->Ready()) FinishLookup();
}

void LocationManager::FinishLookup() {
    // Emptying lookup first keeps Update from taking the same answer twice and lets a later Init
    // start a new request.
    const auto done = std::move(lookup);
    try {
        const engine::HttpResponse response = done->Take();
        if (!response.Ok()) throw std::runtime_error("HTTP/1.1 " + std::to_string(response.status));
        const LocationData data = LocationData::Parse(response.body);
        engine::LogInfo("Location data obtenido con éxito: " + engine::ToJson(data));
        // Any other status leaves the stored location untouched.
        if (data.status == "success") Store(data);
    } catch (const std::exception& e) {
        engine::LogError(std::string("Error al obtener datos de Location: ") + e.what());
    }
    engine::LogInfo("Location Manager iniciado con éxito");
    ReportInitialized();
}

void LocationManager::Store(const LocationData& data) {
    auto* store = runtime().TryGet<engine::SettingsStore>();
    if (!store) return;
    store->SetString(key_location_country, data.country);
    store->SetString(key_location_country_code, data.countryCode);
    store->SetString(key_location_region, data.region);
    store->SetString(key_location_region_name, data.regionName);
    store->SetString(key_location_city, data.city);
    store->SetString(key_location_latitude, std::to_string(data.lat));
    store->SetString(key_location_longitude, std::to_string(data.lon));
    store->Save();
}

std::string LocationManager::Stored(const char* key) const {
    const auto* store = runtime().TryGet<engine::SettingsStore>();
    return store ? store->GetString(key, "") : std::string{};
}

int64_t LocationManager::StoredNumber(const char* key) const {
    const std::string text = Stored(key);
    try {
        size_t used = 0;
        // The whole text must be a number: "12abc" parses as 12 but uses 2 of 5 characters, so it
        // yields 0.
        const int64_t value = std::stoll(text, &used);
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;  // absent or not a number
    }
}

void LocationManager::OnDestroy() {
    lookup.reset();  // waits for a running request, which uses the service
    ReleaseInstance(instance);
}

}  // namespace Vantor::Location
