/*
 * Supplies network time and IP geolocation over UDP and HTTP, with their addresses and timeouts
 * read from JSON. TimeLocationSettings::Load starts from the built-in defaults and runs each
 * source through Apply, which takes a source whole or rejects it whole.
 * InstallTimeLocationServices then hands each service its own part of the result and registers it
 * under its interface. The services keep that part from construction on, so settings loaded later
 * do not reach them.
 */
#include "platform/services/time_location_services.h"

#include <time.h>

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/net/udp.h"

namespace engine {

namespace {

// An absent timeout keeps the current one. 0, -5, 1.5 and "3000" in quotes all throw, so a present
// value is either a positive integer or an error.
std::chrono::milliseconds ReadTimeout(const nlohmann::json& section, std::chrono::milliseconds current) {
    if (!section.contains("timeout_ms")) return current;
    const auto& value = section.at("timeout_ms");
    if (!value.is_number_integer() || value.get<int64_t>() <= 0)
        throw std::runtime_error("\"timeout_ms\" must be a positive whole number");
    return std::chrono::milliseconds(value.get<int64_t>());
}

std::string ReadText(const nlohmann::json& section, const char* name, std::string current) {
    if (!section.contains(name)) return current;
    if (!section.at(name).is_string())
        throw std::runtime_error(std::string("\"") + name + "\" must be a text");
    return section.at(name).get<std::string>();
}

}  // namespace

void TimeLocationSettings::Apply(std::string_view text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("expected an object of services");
    // All edits go to a copy that replaces *this only at the end. If a good "ntp" section is
    // followed by a bad "geolocation" one, the throw leaves the old ntp values in place too.
    TimeLocationSettings next = *this;
    for (const auto& [name, section] : j.items()) {
        if (!section.is_object()) throw std::runtime_error("\"" + name + "\" must be an object");
        if (name == "ntp") {
            next.ntp.host = ReadText(section, "host", next.ntp.host);
            if (section.contains("port")) {
                const auto& port = section.at("port");
                // The range is checked on the 64-bit value, before the cast: 65536 cast to
                // uint16_t would become 0.
                if (!port.is_number_integer() || port.get<int64_t>() <= 0 || port.get<int64_t>() > 65535)
                    throw std::runtime_error("\"port\" must be a port number");
                next.ntp.port = static_cast<uint16_t>(port.get<int64_t>());
            }
            next.ntp.timeout = ReadTimeout(section, next.ntp.timeout);
        } else if (name == "geolocation") {
            next.geolocation.address = ReadText(section, "address", next.geolocation.address);
            next.geolocation.timeout = ReadTimeout(section, next.geolocation.timeout);
        } else {
            throw std::runtime_error("unknown service \"" + name + "\"");
        }
    }
    *this = std::move(next);
}

TimeLocationSettings TimeLocationSettings::Load(const Folders& folders) {
    TimeLocationSettings settings;
    // Catches errors per source, so a rejected file does not stop the environment variable from
    // being applied. Because Apply builds on the current values, a host from the file survives a
    // variable that sets only the port.
    auto apply = [&](const std::string& text, const std::string& origin) {
        try {
            settings.Apply(text);
        } catch (const std::exception& e) {
            LogError("Ignoring " + origin + ": " + e.what());
        }
    };
    const auto file = folders.AppData() / "net_services.json";
    if (auto text = ReadTextFile(file)) apply(*text, file.string());
    if (const char* env = std::getenv("VANTOR_NET_SERVICES")) apply(env, "VANTOR_NET_SERVICES");
    return settings;
}

std::vector<uint8_t> UdpNetworkTimeService::Exchange(const std::vector<uint8_t>& request) const {
    return UdpExchange(settings_.host, settings_.port, request, settings_.timeout);
}

HttpResponse HttpGeolocationService::Get(const std::string& target) const {
    // Address and target are joined with nothing in between, so the target has to bring its own
    // leading slash.
    return HttpGet(settings_.address + target, settings_.timeout);
}

int64_t SinceBootTicks() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    // One tick is 100 nanoseconds: 2 s and 500 ns give 20,000,000 + 5 = 20,000,005. The cast comes
    // first so that the multiplication is done in 64 bits.
    return static_cast<int64_t>(now.tv_sec) * 10'000'000 + now.tv_nsec / 100;
}

// Each service is looked up by its interface and on its own, so an implementation provided earlier
// stays while the other one is still installed. The alias is what makes that lookup find the
// concrete class.
void InstallTimeLocationServices(Runtime& rt, const TimeLocationSettings& settings) {
    if (!rt.TryGet<NetworkTimeService>()) {
        auto& ntp = rt.Provide(std::make_unique<UdpNetworkTimeService>(settings.ntp));
        rt.Alias<NetworkTimeService>(ntp);
    }
    if (!rt.TryGet<GeolocationService>()) {
        auto& geo = rt.Provide(std::make_unique<HttpGeolocationService>(settings.geolocation));
        rt.Alias<GeolocationService>(geo);
    }
}

}  // namespace engine
