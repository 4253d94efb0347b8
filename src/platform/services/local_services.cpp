#include "platform/services/local_services.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace engine {

namespace fs = std::filesystem;

// ---- Settings ----

namespace {

// Matches the exact lowercase names. Anything else throws, so a misspelt mode is reported and not
// taken for "works".
ServiceMode ModeNamed(const std::string& name) {
    if (name == "works") return ServiceMode::Works;
    if (name == "fails") return ServiceMode::Fails;
    if (name == "unavailable") return ServiceMode::Unavailable;
    throw std::runtime_error("unknown mode \"" + name + "\" (works, fails or unavailable)");
}

// Only the keys that are present overwrite b, which lets a second text change the delay and keep
// the mode. A value of the wrong JSON type throws the library's exception, which Apply converts.
void ApplyBehaviour(const nlohmann::json& j, ServiceBehaviour& b) {
    if (j.contains("mode")) b.mode = ModeNamed(j.at("mode").get<std::string>());
    if (j.contains("delay")) b.delaySeconds = j.at("delay").get<double>();
}

}  // namespace

// Members the text does not mention keep their values, so several texts can be laid over one
// another.
void LocalServicesSettings::Apply(std::string_view text) {
    try {
        const auto j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("expected an object of services");
        for (const auto& [name, section] : j.items()) {
            if (!section.is_object()) throw std::runtime_error("\"" + name + "\" must be an object");
            if (name == "dependencies") ApplyBehaviour(section, dependencies);
            else if (name == "auth") ApplyBehaviour(section, auth);
            else if (name == "social") ApplyBehaviour(section, social);
            else if (name == "remote_config") {
                ApplyBehaviour(section, remoteConfig);
                if (section.contains("file")) remoteConfigFile = section.at("file").get<std::string>();
            } else if (name == "storage") {
                ApplyBehaviour(section, storage);
                if (section.contains("bucket")) storageBucket = section.at("bucket").get<std::string>();
            } else if (name == "device") {
                if (section.contains("language")) systemLanguage = section.at("language").get<std::string>();
                if (section.contains("internetReachable")) internetReachable = section.at("internetReachable").get<bool>();
            } else {
                // Rejecting unknown names makes a typo such as "storge" show up in the log instead
                // of silently leaving the defaults in force.
                throw std::runtime_error("unknown service \"" + name + "\"");
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, so they are rethrown as
        // the one type the callers are promised.
        throw std::runtime_error(e.what());
    }
}

LocalServicesSettings LocalServicesSettings::Load(const Folders& folders, const Environment& environment) {
    LocalServicesSettings settings;
    const fs::path file = folders.AppData() / "services.json";
    if (auto text = ReadTextFile(file)) {
        try {
            settings.Apply(*text);
        } catch (const std::exception& e) {
            LogError("Ignored the service settings " + file.string() + ": " + e.what());
        }
    }
    // Applied after the file, so it wins key by key. With {"auth":{"mode":"fails","delay":2}} in
    // the file and {"auth":{"delay":0.5}} here, sign-in still fails, but after 0.5 seconds.
    if (auto text = environment("VANTOR_SERVICES"); text && !text->empty()) {
        try {
            settings.Apply(*text);
        } catch (const std::exception& e) {
            LogError(std::string("Ignored the service settings of $VANTOR_SERVICES: ") + e.what());
        }
    }
    return settings;
}

// ---- Dependency check ----

void LocalCloudDependencies::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
    // Worked out at the time of the call, so a SetBehaviour while the job waits does not change
    // this answer. Fails maps to UnavailableOther.
    const DependencyStatus status = behaviour_.mode == ServiceMode::Works         ? DependencyStatus::Available
                                    : behaviour_.mode == ServiceMode::Unavailable ? DependencyStatus::UnavailableMissing
                                                                                  : DependencyStatus::UnavailableOther;
    workers_.Post(behaviour_.delaySeconds, [answer = std::move(answer), status] { answer(status); });
}

// ---- Sign-in ----

LocalCloudAuth::LocalCloudAuth(ServiceWorkers& workers, ServiceBehaviour behaviour, fs::path userFile, uint64_t idSeed)
    : workers_(workers), behaviour_(behaviour), ids_(idSeed), state_(std::make_shared<State>()) {
    state_->file = std::move(userFile);
    // Restores the user of the last run. Without a readable file nobody is signed in.
    if (auto text = ReadTextFile(state_->file)) {
        try {
            const auto j = nlohmann::json::parse(*text);
            // Both fields are read before the assignment, and at() throws for a missing key, so
            // user is either complete or stays empty.
            state_->user = CloudUser{j.at("userId").get<std::string>(), j.at("providerId").get<std::string>()};
        } catch (const nlohmann::json::exception&) {
            // A broken record of the last user is as good as none: the game signs in anew.
        }
    }
}

std::optional<CloudUser> LocalCloudAuth::CurrentUser() const {
    // Sign-in jobs write the user on the worker thread. The caller gets a copy that stays valid
    // after the lock is released.
    std::lock_guard lock(state_->mutex);
    return state_->user;
}

void LocalCloudAuth::SignOut() {
    std::lock_guard lock(state_->mutex);
    state_->user.reset();
    // With an error code, remove does not throw when there is no file, as after signing out twice.
    std::error_code ec;
    fs::remove(state_->file, ec);
}

void LocalCloudAuth::SignInAnonymouslyAsync(std::function<void(SignInResult)> answer) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    // The id is drawn on the calling thread, before the job is posted, so the worker never touches
    // ids_. Each call advances the sequence, even one that is going to fail.
    for (int i = 0; i < 28; ++i) id += kAlphabet[ids_.Range(0, static_cast<int>(sizeof kAlphabet) - 1)];
    const ServiceMode mode = behaviour_.mode;
    // Captures the shared state rather than this, so the job does not depend on the lifetime of
    // the LocalCloudAuth object.
    workers_.Post(behaviour_.delaySeconds, [state = state_, mode, id, answer = std::move(answer)] {
        if (mode == ServiceMode::Unavailable) return answer({false, {}, "The authentication service is unavailable"});
        if (mode == ServiceMode::Fails) return answer({false, {}, "The sign-in did not complete: network error"});
        CloudUser user{id, "anonymous"};
        {
            // Memory and file change under one lock. Otherwise a SignOut could run between the two
            // steps and leave a record on disk for a user who is no longer signed in.
            std::lock_guard lock(state->mutex);
            state->user = user;
            nlohmann::json j = {{"userId", user.userId}, {"providerId", user.providerId}};
            WriteFile(state->file, j.dump());
        }
        // Called after the lock is released, because the callback may ask for CurrentUser, which
        // takes the same non-recursive mutex.
        answer({true, user, {}});
    });
}

// ---- Remote configuration ----

LocalRemoteConfig::LocalRemoteConfig(ServiceWorkers& workers, ServiceBehaviour behaviour, fs::path remoteFile)
    : workers_(workers), behaviour_(behaviour), remoteFile_(std::move(remoteFile)), state_(std::make_shared<State>()) {}

// Texts are taken as they are, since dump() would put quotes around them.
// {"a":"x","b":3,"c":[1,2]} gives "x", "3" and "[1,2]".
std::map<std::string, std::string> LocalRemoteConfig::ParseRemoteValues(std::string_view text) {
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (!j.is_object()) throw std::runtime_error("expected an object of key -> value");
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : j.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

// Works in every mode, but the defaults arrive with a job: GetValue does not see them until a
// later frame has run it.
void LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
    workers_.Post(0, [state = state_, defaults = std::move(defaults)] {
        std::lock_guard lock(state->mutex);
        // The two maps have different comparators and therefore different types, so the content is
        // copied over as a range. It replaces earlier defaults as a whole.
        state->defaults = {defaults.begin(), defaults.end()};
    });
}

// Reads the file into fetched only. GetValue keeps returning the old values until ActivateAsync
// has run.
void LocalRemoteConfig::FetchAsync(std::function<void(FetchOutcome)> continuation) {
    const ServiceMode mode = behaviour_.mode;
    workers_.Post(behaviour_.delaySeconds, [&workers = workers_, state = state_, mode, file = remoteFile_,
                                            continuation = std::move(continuation)] {
        FetchOutcome outcome{true, {}};
        if (mode == ServiceMode::Unavailable) {
            outcome = {false, "The remote configuration service is unavailable"};
        } else if (mode == ServiceMode::Fails) {
            outcome = {false, "The fetch did not complete: no network"};
        } else {
            std::map<std::string, std::string> values;
            // A missing file counts as a successful fetch of no values. Activating it empties the
            // remote values, and the defaults show through again.
            if (auto text = ReadTextFile(file)) {
                try {
                    values = ParseRemoteValues(*text);
                } catch (const std::exception& e) {
                    outcome = {false, file.string() + ": " + e.what()};
                }
            }
            // After a parse error the result of an earlier fetch stays in place.
            if (outcome.ok) {
                std::lock_guard lock(state->mutex);
                // emplace on an optional discards what it held, so a second fetch before
                // activation replaces the first and does not merge with it.
                state->fetched.emplace(values.begin(), values.end());
            }
        }
        // The main queue runs once the released jobs are done, so the continuation follows in the
        // same BeginFrame that released the fetch.
        workers.PostToMainThread([continuation, outcome] { continuation(outcome); });
    });
}

// Call this from the fetch's continuation or later. Posted right after a fetch with a delay of 2
// seconds, it would run first and find nothing to activate.
void LocalRemoteConfig::ActivateAsync() {
    workers_.Post(0, [state = state_] {
        std::lock_guard lock(state->mutex);
        // Replaces the whole active set, so keys absent from the new fetch fall back to their
        // defaults. Without a pending fetch the active values stay.
        if (state->fetched) state->active = std::move(*state->fetched);
        state->fetched.reset();
    });
}

// An activated remote value wins over a default, and a key found in neither gives a
// default-constructed value. The maps' std::less<> allows the search by string_view without
// building a string.
RemoteConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->active.find(key); it != state_->active.end()) return {it->second, RemoteValueSource::Remote};
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return {it->second, RemoteValueSource::Default};
    return {};
}

// ---- File storage ----

LocalFileStorage::LocalFileStorage(ServiceWorkers& workers, ServiceBehaviour behaviour, fs::path bucket)
    : workers_(workers), behaviour_(behaviour), bucket_(std::move(bucket)) {}

// Runs on the caller's thread before anything is posted, so an unavailable service or a refused
// name is an exception, and answer is never called. The Fails mode passes here and is reported
// through the answer.
fs::path LocalFileStorage::ObjectPath(const std::string& object) const {
    if (behaviour_.mode == ServiceMode::Unavailable) throw std::runtime_error("The file storage service is unavailable");
    auto path = JoinInside(bucket_, object);
    if (!path || object.empty()) throw std::runtime_error("Invalid object path \"" + object + "\"");
    return *path;
}

// Common path of the three requests. In the Fails mode work is not run at all, so the bucket stays
// untouched.
void LocalFileStorage::Answer(std::function<StorageResult()> work, std::function<void(StorageResult)> answer) {
    const bool fails = behaviour_.mode == ServiceMode::Fails;
    workers_.Post(behaviour_.delaySeconds, [fails, work = std::move(work), answer = std::move(answer)] {
        answer(fails ? StorageResult{false, {}, "The request did not complete: network error"} : work());
    });
}

void LocalFileStorage::GetBytesAsync(const std::string& object, size_t maxBytes,
                                     std::function<void(StorageResult)> answer) {
    const fs::path path = ObjectPath(object);
    Answer(
        [path, object, maxBytes]() -> StorageResult {
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) return {false, {}, "Object " + object + " does not exist."};
            const auto size = fs::file_size(path, ec);
            // Checked before reading, so that an oversized object is not loaded into memory. The
            // limit is inclusive: with maxBytes 1024, a file of 1024 bytes passes and one of 1025
            // is refused.
            if (!ec && size > maxBytes)
                return {false, {}, "Object " + object + " is " + std::to_string(size) + " bytes, over the limit of " +
                                       std::to_string(maxBytes) + " bytes"};
            auto bytes = ReadBinaryFile(path);
            if (!bytes) return {false, {}, "Object " + object + " could not be read"};
            return {true, std::move(*bytes), {}};
        },
        std::move(answer));
}

void LocalFileStorage::PutFileAsync(const std::string& localFile, const std::string& object,
                                    std::function<void(StorageResult)> answer) {
    const fs::path path = ObjectPath(object);
    Answer(
        [path, localFile]() -> StorageResult {
            // The local file is read when the job runs, not at the call, so the caller has to keep
            // it in place until the answer arrives.
            auto bytes = ReadBinaryFile(localFile);
            if (!bytes) return {false, {}, "The local file " + localFile + " could not be read"};
            if (!WriteFile(path, std::span<const uint8_t>(*bytes)))
                return {false, {}, "The object " + path.string() + " could not be written"};
            return {true, {}, {}};
        },
        std::move(answer));
}

void LocalFileStorage::DeleteAsync(const std::string& object, std::function<void(StorageResult)> answer) {
    const fs::path path = ObjectPath(object);
    Answer(
        [path, object]() -> StorageResult {
            std::error_code ec;
            // remove returns false when there was nothing to delete, so a second delete of the
            // same object is answered as a failure.
            if (!fs::remove(path, ec)) return {false, {}, "Object " + object + " does not exist."};
            return {true, {}, {}};
        },
        std::move(answer));
}

// ---- Social SDK ----

void LocalSocialSdk::InitAsync(std::function<void()> onInitComplete, std::function<void(bool)>) {
    // The completion callback is called in every mode. Only IsInitialized tells whether the start
    // succeeded.
    const bool works = behaviour_.mode == ServiceMode::Works;
    workers_.Post(behaviour_.delaySeconds, [&workers = workers_, works, flag = initialized_, done = std::move(onInitComplete)] {
        // Set before the continuation is queued, so the callback already sees the final state.
        flag->store(works);
        workers.PostToMainThread(done);
    });
}

// ---- Installing ----

LocalServices& InstallLocalServices(Runtime& runtime, const LocalServicesSettings& settings) {
    // On a repeated call the settings passed in are ignored.
    if (auto* installed = runtime.TryGet<LocalServices>()) return *installed;
    const Folders& folders = runtime.Get<Folders>();
    const fs::path appData = folders.AppData();

    auto& workers = runtime.AddSubsystem<ServiceWorkers>();
    auto& dependencies = runtime.Provide(std::make_unique<LocalCloudDependencies>(workers, settings.dependencies));
    runtime.Alias<CloudDependencies>(dependencies);
    // Drawn from a copy: the game's own sequence stays as it was.
    const uint64_t idSeed = Random(runtime.random()).Next() ^ 0x9E3779B97F4A7C15ull;
    auto& auth = runtime.Provide(
        std::make_unique<LocalCloudAuth>(workers, settings.auth, appData / "cloud_user.json", idSeed));
    runtime.Alias<CloudAuth>(auth);
    // A file name that JoinInside refuses falls back to the standard one in the app data folder.
    auto remoteFile = JoinInside(appData, settings.remoteConfigFile).value_or(appData / "remote_config.json");
    auto& remoteConfig = runtime.Provide(std::make_unique<LocalRemoteConfig>(workers, settings.remoteConfig, remoteFile));
    runtime.Alias<RemoteConfigService>(remoteConfig);
    // A relative bucket lies in the app data folder.
    const fs::path bucket = appData / (settings.storageBucket.empty() ? fs::path("cloud_storage") : settings.storageBucket);
    // An absolute bucket setting is used as it stands, because the path operator / drops the left
    // side when the right side is absolute.
    auto& storage = runtime.Provide(std::make_unique<LocalFileStorage>(workers, settings.storage, bucket));
    runtime.Alias<CloudFileStorage>(storage);
    auto& social = runtime.Provide(std::make_unique<LocalSocialSdk>(workers, settings.social));
    runtime.Alias<SocialSdk>(social);
    auto& device = runtime.Provide(std::make_unique<DeviceInfo>(
        settings.systemLanguage.value_or(DeviceInfo::LocaleLanguage()), settings.internetReachable));

    // The struct holds references only; the objects themselves were handed to the runtime above.
    return runtime.Provide(std::make_unique<LocalServices>(
        LocalServices{workers, dependencies, auth, remoteConfig, storage, social, device}));
}

LocalServices& InstallLocalServices(Runtime& runtime) {
    // Tested here as well, so that a repeated call does not read the settings and log their errors
    // again.
    if (auto* installed = runtime.TryGet<LocalServices>()) return *installed;
    return InstallLocalServices(runtime, LocalServicesSettings::Load(runtime.Get<Folders>()));
}

}  // namespace engine
