/*
 * Works out where the asset, resource and app data folders lie and turns relative names into paths
 * inside them. Locate picks the folders from the command line value and an environment lookup
 * passed in as a function; the constructor only stores them. The first AppData call tries to
 * create the data folder, and AppDataFile goes through AppData, so asking for a data file's path
 * can touch the disk. Names that could leave a folder are refused by JoinInside.
 */
#include "platform/files/folders.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace engine {

namespace fs = std::filesystem;

Environment SystemEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        // The value is copied into a string at once, because a later change to the environment can
        // invalidate the pointer getenv returns.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

Folders::Folders(fs::path streamingAssets, fs::path resources, fs::path appData)
    : streamingAssets_(std::move(streamingAssets)),
      resources_(std::move(resources)),
      appData_(std::move(appData)) {}

Folders Folders::Locate(std::optional<fs::path> dataDirFromCommandLine, const Environment& environment) {
    // An empty variable counts as unset, as shells make it easy to set one to nothing.
    auto variable = [&environment](const char* name) {
        auto value = environment(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    fs::path assets;
    if (auto dir = variable("VANTOR_ASSETS_DIR")) {
        assets = *dir;
    } else {
#ifdef VANTOR_SOURCE_DIR
        assets = fs::path(VANTOR_SOURCE_DIR) / "assets";
#else
        assets = "assets";
#endif
    }

    fs::path data;
    if (dataDirFromCommandLine && !dataDirFromCommandLine->empty()) {
        data = *dataDirFromCommandLine;
    } else if (auto dir = variable("VANTOR_DATA_DIR")) {
        data = *dir;
    } else if (auto xdg = variable("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        data = fs::path(*xdg) / "vantor";  // a relative one is invalid and ignored, as the XDG rules say
    } else if (auto home = variable("HOME")) {
        data = fs::path(*home) / ".local" / "share" / "vantor";
    } else {
        data = fs::temp_directory_path() / "vantor";
    }
    // With VANTOR_ASSETS_DIR=/opt/v the first two are /opt/v/StreamingAssets and /opt/v/Resources;
    // the data folder gets no subfolder added here.
    return Folders(assets / "StreamingAssets", assets / "Resources", data);
}

const fs::path& Folders::AppData() const {
    // Tried once: a folder that cannot be made is reported here and by each failing write.
    if (!appDataTried_) {
        appDataTried_ = true;
        std::error_code ec;
        // A folder that already exists is no error, and the error_code form reports failure
        // through ec instead of throwing, so the path is returned either way.
        fs::create_directories(appData_, ec);
        if (ec) LogError("Could not create the app data folder " + appData_.string() + ": " + ec.message());
    }
    return appData_;
}

std::optional<fs::path> Folders::StreamingAsset(std::string_view relative) const {
    return JoinInside(streamingAssets_, relative);
}

std::optional<fs::path> Folders::Resource(std::string_view relative) const {
    return JoinInside(resources_, relative);
}

std::optional<fs::path> Folders::AppDataFile(std::string_view relative) const {
    return JoinInside(AppData(), relative);
}

}  // namespace engine
