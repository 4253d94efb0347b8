/*
 * Answers time and geolocation requests without a network and decides which kind of service a run
 * gets. The time service builds an NTP reply from a clock value that BeginFrame stores in an
 * atomic, so Exchange can run on another thread. The geolocation service returns one constant
 * reply.
 */
#include "platform/services/local_time_location.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/clock.h"
#include "platform/net/udp.h"

namespace engine {

namespace {
const int64_t kNtpEpoch = ticks::FromDate(1900, 1, 1);

// Writes the highest byte first, as NTP expects: 0x01020304 becomes 01 02 03 04.
void PutBigEndian(std::vector<uint8_t>& packet, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) packet[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}
}  // namespace

std::vector<uint8_t> LocalNetworkTimeService::Exchange(const std::vector<uint8_t>& request) const {
    if (request.size() < 48) throw NetError("NTP request shorter than 48 bytes");
    std::vector<uint8_t> answer(48, 0);
    answer[0] = 0x24;  // no leap warning, version 4, mode 4 (server)
    answer[1] = 2;     // stratum
    // Loaded once, so seconds and fraction belong to the same instant.
    const int64_t since1900 = utc_.load() - kNtpEpoch;
    const auto seconds = static_cast<uint32_t>(since1900 / ticks::kPerSecond);
    // The remainder in units of 1/2^32 second: half a second gives 0x80000000. Multiplying comes
    // first, as the integer division would otherwise yield 0.
    const auto fraction = static_cast<uint32_t>((since1900 % ticks::kPerSecond) * 4294967296LL / ticks::kPerSecond);
    for (size_t at : {32u, 40u}) {  // receive and transmit times
        PutBigEndian(answer, at, seconds);
        PutBigEndian(answer, at + 4, fraction);
    }
    return answer;
}

HttpResponse LocalGeolocationService::Get(const std::string&) const {
    HttpResponse response;
    response.status = 200;
    response.body = R"({"status":"success","country":"Local","countryCode":"LO","region":"LO","regionName":"Local",)"
                    R"("city":"Local","lat":0,"lon":0})";
    return response;
}

void InstallTimeLocationForRun(Runtime& runtime, const Folders& folders) {
    const auto settingsFile = folders.AppDataFile("net_services.json");
    // The variable counts as soon as it is set, even to an empty text.
    const bool real = std::getenv("VANTOR_NET_SERVICES") || (settingsFile && std::filesystem::exists(*settingsFile));
    if (real) {
        InstallTimeLocationServices(runtime, TimeLocationSettings::Load(folders));
        return;
    }
    runtime.Alias<NetworkTimeService>(runtime.Provide(std::make_unique<LocalNetworkTimeService>(runtime)));
    runtime.Alias<GeolocationService>(runtime.Provide(std::make_unique<LocalGeolocationService>()));
}

}  // namespace engine
