#pragma once

// Working local stand-ins for the outside services of cloud_services.h, and how a run gets
// them. Each can be told to work, fail or be unavailable, and to answer late (in game time):
//
//   <app data>/services.json, then $VANTOR_SERVICES (the same JSON text) over it:
//   {
//     "dependencies":  {"mode": "unavailable"},
//     "auth":          {"mode": "fails", "delay": 0.5},
//     "remote_config": {"mode": "works", "delay": 2, "file": "remote_config.json"},
//     "storage":       {"mode": "works", "bucket": "/path/to/bucket"},
//     "social":        {"mode": "works"},
//     "device":        {"language": "Spanish", "internetReachable": false}
//   }
//
// Modes are "works", "fails" and "unavailable"; delays are seconds of game time. Remote values
// come from the remote configuration file in the app data folder, an object of key -> value
// (a text, or any JSON value, which is handed out as its JSON text), so any parameter can be
// changed without a rebuild. Cloud files are the files of the bucket folder ("cloud_storage"
// in the app data folder unless set).

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/files/folders.h"
#include "platform/services/cloud_services.h"
#include "platform/services/device_info.h"
#include "platform/services/service_workers.h"

namespace engine {

enum class ServiceMode { Works, Fails, Unavailable };

struct ServiceBehaviour {
    ServiceMode mode = ServiceMode::Works;
    double delaySeconds = 0;
};

struct LocalServicesSettings {
    ServiceBehaviour dependencies;
    ServiceBehaviour auth;
    ServiceBehaviour remoteConfig;
    ServiceBehaviour storage;
    ServiceBehaviour social;
    std::string remoteConfigFile = "remote_config.json";  // relative to the app data folder
    std::filesystem::path storageBucket;                  // empty: <app data>/cloud_storage
    std::optional<std::string> systemLanguage;            // unset: the desktop's locale
    bool internetReachable = true;

    // services.json of the app data folder, then $VANTOR_SERVICES. A file or variable that is
    // not valid is logged and skipped.
    static LocalServicesSettings Load(const Folders& folders, const Environment& environment = SystemEnvironment());
    // Applies the JSON text over these settings; throws std::runtime_error naming what is wrong.
    void Apply(std::string_view json);
};

// ---- The stand-ins ----

class LocalCloudDependencies final : public CloudDependencies {
public:
    LocalCloudDependencies(ServiceWorkers& workers, ServiceBehaviour behaviour) : workers_(workers), behaviour_(behaviour) {}
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;
    void SetBehaviour(ServiceBehaviour b) { behaviour_ = b; }

private:
    ServiceWorkers& workers_;
    ServiceBehaviour behaviour_;
};

// Keeps the signed-in user in a small file of the app data folder, as a phone keeps it
// between runs. New anonymous ids come from a random source of its own, so signing in never
// shifts the game's random numbers.
class LocalCloudAuth final : public CloudAuth {
public:
    LocalCloudAuth(ServiceWorkers& workers, ServiceBehaviour behaviour, std::filesystem::path userFile, uint64_t idSeed);
    std::optional<CloudUser> CurrentUser() const override;
    void SignOut() override;
    void SignInAnonymouslyAsync(std::function<void(SignInResult)> answer) override;
    void SetBehaviour(ServiceBehaviour b) { behaviour_ = b; }

private:
    struct State {
        std::mutex mutex;
        std::optional<CloudUser> user;
        std::filesystem::path file;
    };
    ServiceWorkers& workers_;
    ServiceBehaviour behaviour_;
    Random ids_;
    std::shared_ptr<State> state_;
};

class LocalRemoteConfig final : public RemoteConfigService {
public:
    LocalRemoteConfig(ServiceWorkers& workers, ServiceBehaviour behaviour, std::filesystem::path remoteFile);
    void SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    void FetchAsync(std::function<void(FetchOutcome)> continuation) override;
    void ActivateAsync() override;
    RemoteConfigValue GetValue(std::string_view key) const override;
    void SetBehaviour(ServiceBehaviour b) { behaviour_ = b; }

    // Reads the remote configuration file: an object of key -> text (other JSON values are
    // kept as their JSON text). Throws std::runtime_error for text that is not such an object.
    static std::map<std::string, std::string> ParseRemoteValues(std::string_view json);

private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, std::string, std::less<>> defaults;
        std::optional<std::map<std::string, std::string, std::less<>>> fetched;
        std::map<std::string, std::string, std::less<>> active;
    };
    ServiceWorkers& workers_;
    ServiceBehaviour behaviour_;
    std::filesystem::path remoteFile_;
    std::shared_ptr<State> state_;
};

class LocalFileStorage final : public CloudFileStorage {
public:
    LocalFileStorage(ServiceWorkers& workers, ServiceBehaviour behaviour, std::filesystem::path bucket);
    void GetBytesAsync(const std::string& object, size_t maxBytes, std::function<void(StorageResult)> answer) override;
    void PutFileAsync(const std::string& localFile, const std::string& object,
                      std::function<void(StorageResult)> answer) override;
    void DeleteAsync(const std::string& object, std::function<void(StorageResult)> answer) override;
    void SetBehaviour(ServiceBehaviour b) { behaviour_ = b; }
    const std::filesystem::path& Bucket() const { return bucket_; }

private:
    std::filesystem::path ObjectPath(const std::string& object) const;  // throws when refused
    void Answer(std::function<StorageResult()> work, std::function<void(StorageResult)> answer);

    ServiceWorkers& workers_;
    ServiceBehaviour behaviour_;
    std::filesystem::path bucket_;
};

class LocalSocialSdk final : public SocialSdk {
public:
    LocalSocialSdk(ServiceWorkers& workers, ServiceBehaviour behaviour) : workers_(workers), behaviour_(behaviour) {}
    void InitAsync(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override;
    bool IsInitialized() const override { return *initialized_; }
    void SetBehaviour(ServiceBehaviour b) { behaviour_ = b; }

private:
    ServiceWorkers& workers_;
    ServiceBehaviour behaviour_;
    std::shared_ptr<std::atomic<bool>> initialized_ = std::make_shared<std::atomic<bool>>(false);
};

// Everything InstallLocalServices put into a runtime, for tests and debug screens that change
// a stand-in's behaviour while the game runs.
struct LocalServices {
    ServiceWorkers& workers;
    LocalCloudDependencies& dependencies;
    LocalCloudAuth& auth;
    LocalRemoteConfig& remoteConfig;
    LocalFileStorage& storage;
    LocalSocialSdk& social;
    DeviceInfo& device;
};

// Installs the stand-ins, reachable through their interfaces (runtime.Get<RemoteConfigService>()
// ...) and DeviceInfo. Needs the runtime's Folders. Once per runtime; a second call returns
// what the first installed.
LocalServices& InstallLocalServices(Runtime& runtime, const LocalServicesSettings& settings);
LocalServices& InstallLocalServices(Runtime& runtime);  // settings from LocalServicesSettings::Load

}  // namespace engine
