#pragma once

// The outside services the start-up modules talk to, as small interfaces. Local stand-ins that
// work on this machine and offline are in local_services.h; a phone build puts the real ones
// behind the same interfaces.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---- Dependency check ----

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::string_view ToString(DependencyStatus status);

class CloudDependencies {
public:
    virtual ~CloudDependencies() = default;
    // Checks (and where it can, fixes) what the cloud services need on this device. The answer
    // comes on another thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) = 0;
};

// ---- Anonymous sign-in ----

struct CloudUser {
    std::string userId;
    std::string providerId;
};

struct SignInResult {
    bool ok = false;
    CloudUser user;     // when ok
    std::string error;  // when not
};

class CloudAuth {
public:
    virtual ~CloudAuth() = default;
    // The user kept from an earlier sign-in, on this device.
    virtual std::optional<CloudUser> CurrentUser() const = 0;
    virtual void SignOut() = 0;
    // The answer comes on another thread.
    virtual void SignInAnonymouslyAsync(std::function<void(SignInResult)> answer) = 0;
};

// ---- Remote configuration ----

enum class RemoteValueSource {
    Static,   // no value at all: the empty value
    Default,  // the in-app default registered by the game
    Remote,   // an activated value from the server
};

class RemoteValueConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A value as the service hands it out, with its conversions. The empty static value converts
// to 0, 0.0 and false; any other text that is not a number or a truth word throws
// RemoteValueConversionError.
struct RemoteConfigValue {
    std::string text;
    RemoteValueSource source = RemoteValueSource::Static;

    int64_t AsLong() const;
    double AsDouble() const;
    bool AsBool() const;  // "1", "true", "t", "yes", "y", "on" and their opposites, any case
};

struct FetchOutcome {
    bool ok = false;
    std::string error;  // when not ok
};

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // Registration runs in the background and is not awaited.
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
    // Fetches with the default cache expiration; the continuation runs on the main thread.
    virtual void FetchAsync(std::function<void(FetchOutcome)> continuation) = 0;
    // Makes the last fetched values the active ones, in the background.
    virtual void ActivateAsync() = 0;
    // The activated remote value, else the registered default, else the empty static value.
    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

// ---- File storage ----

struct StorageResult {
    bool ok = false;
    std::vector<uint8_t> bytes;  // a read's content, when ok
    std::string error;           // when not ok
};

class CloudFileStorage {
public:
    virtual ~CloudFileStorage() = default;
    // Each answer comes on another thread. Starting a request throws std::runtime_error when
    // the request cannot even be made (an object path that is not allowed, no service).
    // Reads the object's bytes; objects larger than maxBytes fail.
    virtual void GetBytesAsync(const std::string& object, size_t maxBytes, std::function<void(StorageResult)> answer) = 0;
    // Puts the bytes of a local file into the object.
    virtual void PutFileAsync(const std::string& localFile, const std::string& object,
                              std::function<void(StorageResult)> answer) = 0;
    virtual void DeleteAsync(const std::string& object, std::function<void(StorageResult)> answer) = 0;
};

// ---- Social SDK (start-up only) ----

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    // Both callbacks run on the main thread; onHide tells when the SDK covers the game.
    virtual void InitAsync(std::function<void()> onInitComplete, std::function<void(bool shown)> onHide) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace engine
